/*
 * Turns the program's arguments into one decision for the caller, in two independent passes.
 * CzyTylkoTekst scans the raw argv with plain string compares, so it can run before any
 * application object exists. CzytajWierszPolecen then does the full reading with Qt's parser and
 * hands back the action with its file or text; it prints nothing and never ends the process. The
 * option spellings stand in both functions, so a change to one must be made in the other.
 */
#include "app/WierszPolecen.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstring>

TWierszPolecen CzytajWierszPolecen(const QStringList &AArgumenty)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("WierszPolecen", "Przedmiar z rysunków budowlanych: pomiary w metrach "
                                                     "i metrach kwadratowych na obrazie lub stronie PDF."));
    const QCommandLineOption pomoc(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("WierszPolecen", "Wyświetla tę pomoc i kończy."));
    const QCommandLineOption wersja(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("WierszPolecen", "Wyświetla wersję programu i kończy."));
    parser.addOption(pomoc);
    parser.addOption(wersja);
    parser.addPositionalArgument(
        QCoreApplication::translate("WierszPolecen", "PLIK"),
        QCoreApplication::translate(
            "WierszPolecen", "Obraz (JPEG, PNG, BMP), rysunek PDF albo projekt Wymiarni (.wmr) do otwarcia."),
        QCoreApplication::translate("WierszPolecen", "[PLIK]"));

    TWierszPolecen wynik;
    // parse() only reports failure, whereas process() would print and exit by itself.
    if (!parser.parse(AArgumenty)) {
        wynik.Akcja = TWierszPolecen::TAkcja::Blad;
        wynik.Tekst = parser.errorText() + QLatin1Char('\n') + parser.helpText();
        return wynik;
    }
    // Help is tested before the version and before the file count, so "--help a b" still gives the
    // help text.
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
        wynik.Tekst = QCoreApplication::translate("WierszPolecen", "Podaj jeden plik, nie więcej.") +
                      QLatin1Char('\n') + parser.helpText();
        return wynik;
    }
    // value(0) gives an empty string when no file was named; Akcja keeps its default, Uruchom.
    wynik.Plik = pliki.value(0);
    return wynik;
}

bool CzyTylkoTekst(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        // After "--" everything is a file name, so "-- -h" means a file called "-h".
        if (std::strcmp(a, "--") == 0)
            return false;
        for (const char *opcja : {"-h", "--help", "-v", "--version"})
            if (std::strcmp(a, opcja) == 0)
                return true;
    }
    return false;
}
