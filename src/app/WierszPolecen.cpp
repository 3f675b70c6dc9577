/*
 * Turns the program's arguments into one decision: run with or without a file, print the help,
 * print the version, or report an error, together with the text to print. CzytajWierszPolecen does
 * the full parse from a string list, while CzyTylkoTekst is a plain scan of argv that needs no Qt
 * object. Both spell out the same four options on their own, so a change to one must be matched in
 * the other.
 */
#include "app/WierszPolecen.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstring>

namespace {
QString Tr(const char *ATekst)
{
    return QCoreApplication::translate("WierszPolecen", ATekst);
}
} // namespace

TWierszPolecen CzytajWierszPolecen(const QStringList &AArgumenty)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("WierszPolecen", "Przedmiar z rysunków budowlanych: pomiary w metrach "
                                                     "i metrach kwadratowych na obrazie lub stronie PDF."));
    const QCommandLineOption pomoc({QStringLiteral("h"), QStringLiteral("help")},
                                   Tr("Wyświetla tę pomoc i kończy."));
    const QCommandLineOption wersja({QStringLiteral("v"), QStringLiteral("version")},
                                    Tr("Wyświetla wersję programu i kończy."));
    parser.addOption(pomoc);
    parser.addOption(wersja);
    parser.addPositionalArgument(
        Tr("PLIK"), Tr("Obraz (JPEG, PNG, BMP), rysunek PDF albo projekt Wymiarni (.wmr) do otwarcia."),
        Tr("[PLIK]"));

    TWierszPolecen wynik;
    // parse() only reports failure, whereas process() would print and end the program itself; here
    // the caller decides that.
    if (!parser.parse(AArgumenty)) {
        wynik.Akcja = TWierszPolecen::TAkcja::Blad;
        wynik.Tekst = parser.errorText() + QLatin1Char('\n') + parser.helpText();
        return wynik;
    }
    // Help comes before the version, and both before the file count, so `--help a b` prints the
    // help and not an error.
    if (parser.isSet(pomoc)) {
        wynik.Akcja = TWierszPolecen::TAkcja::Pomoc;
        wynik.Tekst = parser.helpText();
        return wynik;
    }
    if (parser.isSet(wersja)) {
        wynik.Akcja = TWierszPolecen::TAkcja::Wersja;
        wynik.Tekst =
            QStringLiteral("wymiarnia ") + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return wynik;
    }
    const QStringList pliki = parser.positionalArguments();
    if (pliki.size() > 1) {
        wynik.Akcja = TWierszPolecen::TAkcja::Blad;
        wynik.Tekst = Tr("Podaj jeden plik, nie więcej.") + QLatin1Char('\n') + parser.helpText();
        return wynik;
    }
    // value(0) gives an empty string for an empty list, so without a file Akcja stays Uruchom and
    // Plik stays empty.
    wynik.Plik = pliki.value(0);
    return wynik;
}

bool CzyTylkoTekst(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        // After "--" everything is a file name, so `-- --help` opens a file called --help.
        if (std::strcmp(a, "--") == 0)
            return false;
        for (const char *opcja : {"-h", "--help", "-v", "--version"})
            if (std::strcmp(a, opcja) == 0)
                return true;
    }
    return false;
}
