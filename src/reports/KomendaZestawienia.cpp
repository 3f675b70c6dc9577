/*
 * Parses the command line, loads the project into a controller without a window, writes the
 * requested files and appends the table to the output buffer. Parsing errors travel as a private
 * exception type and end with the usage text, while later errors derive from std::exception and
 * end with their message and the failure code. A renderer is made only when a picture or a PDF is
 * requested. Ids and sheet numbers typed by the user count over the whole project from 1 and are
 * turned here into a sheet index and an id within that sheet.
 */
#include "reports/KomendaZestawienia.h"

#include "document/IPresenterKontrolera.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "render/TRysownikElementow.h"
#include "reports/Eksport.h"
#include "reports/Zestawienie.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <exception>
#include <memory>
#include <optional>

namespace {

// The controller's warnings (plans opened without a picture, say) become lines
// of the command's messages; it asks nothing else of a presenter here.
class TPrezenterKomendy : public IPresenterKontrolera
{
public:
    // Keeps a reference, so the message string must outlive the presenter; warnings are appended
    // to it as they arrive, between the command's own messages.
    explicit TPrezenterKomendy(QString &AKomunikaty) : _komunikaty(AKomunikaty) {}
    void OdswiezKontrolki() override {}
    void WyswietlOstrzezenie(const QString &ATytul, const QString &ATekst) override
    {
        _komunikaty +=
            QCoreApplication::translate("KomendaZestawienia", "Ostrzeżenie (%1): %2\n").arg(ATytul, ATekst);
    }
    void OdswiezDrzewo() override {}
    void OdswiezPoZmianie() override {}
    void PokazZaznaczony() override {}
    bool CzyMoznaKopiowac(bool) override { return false; }
    void WyswietlPopupMenuPlaszczyzny() override {}
    void ZapytajOSzerokoscLinijki() override {}
    void ZapytajOWysokoscLinijki() override {}
    void ZapytajOElement(const QStringList &) override {}
    void ZapytajONazweIKolor() override {}
    void PrzesunKursor(TPoint2) override {}

private:
    QString &_komunikaty;
};

// What Czytaj found; the defaults stand for options not given.
struct TArgumenty
{
    TFormatZestawienia Format = TFormatZestawienia::CSV;
    // Set together with PlikObrazu by the one option that takes two values; empty means that no
    // picture was asked for.
    std::optional<int> IdPlanu;
    QString PlikObrazu;
    QString PlikPDF;
    bool AngielskieNazwy = false; // the CSV's column and kind names
    // The sheet to report, by its number (1 the first) or its name; empty: all.
    QString Arkusz;
    // Required unless help or the version is asked for; Czytaj checks this after the last
    // argument.
    QString Projekt;
    bool Pomoc = false;
    bool Wersja = false;
};

// An error in the arguments: the message, then the usage.
struct TBladArgumentow
{
    QString Komunikat;
};

TArgumenty Czytaj(const QStringList &A)
{
    TArgumenty wynik;
    bool koniecOpcji = false;
    // Moves the caller's index onto the value, so the main loop does not read it again as an
    // option. The value is taken as it stands, even when it begins with a dash.
    const auto wartosc = [&](qsizetype &i, const QString &AOpcja) {
        if (i + 1 >= A.size())
            throw TBladArgumentow{
                QCoreApplication::translate("KomendaZestawienia", "Opcja %1 wymaga wartości.").arg(AOpcja)};
        return A[++i];
    };
    for (qsizetype i = 0; i < A.size(); ++i) {
        const QString &a = A[i];
        // After "--" every argument is a project name, which lets a file name begin with a dash.
        if (!koniecOpcji && a == QLatin1String("--")) {
            koniecOpcji = true;
        } else if (!koniecOpcji && (a == QLatin1String("-h") || a == QLatin1String("--help"))) {
            wynik.Pomoc = true;
        } else if (!koniecOpcji && (a == QLatin1String("-v") || a == QLatin1String("--version"))) {
            wynik.Wersja = true;
        } else if (!koniecOpcji &&
                   (a == QLatin1String("--format") || a.startsWith(QLatin1String("--format=")))) {
            // The section runs from the first "=" to the end, so a value may itself contain "=":
            // "--arkusz=A=B" gives "A=B". The branch admits only the bare option or the one
            // followed by "=", so an "=" found here is the separator.
            const QString f = a.contains(QLatin1Char('=')) ? a.section(QLatin1Char('='), 1) : wartosc(i, a);
            if (f == QLatin1String("csv"))
                wynik.Format = TFormatZestawienia::CSV;
            else if (f == QLatin1String("json"))
                wynik.Format = TFormatZestawienia::JSON;
            else
                throw TBladArgumentow{
                    QCoreApplication::translate("KomendaZestawienia",
                                                "Nieznany format '%1': dozwolone są csv i json.")
                        .arg(f)};
        } else if (!koniecOpcji && a == QLatin1String("--obraz-planu")) {
            // Two values follow, the id and then the file, and each call moves the index by one.
            // The id is checked before the file is read, so "0", "-3" and "abc" are reported as
            // bad numbers even when the file is missing too.
            const QString id = wartosc(i, a);
            bool ok = false;
            const int n = id.toInt(&ok);
            if (!ok || n < 1)
                throw TBladArgumentow{
                    QCoreApplication::translate("KomendaZestawienia",
                                                "Numer planu '%1' nie jest dodatnią liczbą całkowitą.")
                        .arg(id)};
            wynik.IdPlanu = n;
            wynik.PlikObrazu = wartosc(i, a);
        } else if (!koniecOpcji &&
                   (a == QLatin1String("--arkusz") || a.startsWith(QLatin1String("--arkusz=")))) {
            wynik.Arkusz = a.contains(QLatin1Char('=')) ? a.section(QLatin1Char('='), 1) : wartosc(i, a);
            // An empty sheet means all sheets further on, so "--arkusz=" is refused instead of
            // quietly reporting the whole project.
            if (wynik.Arkusz.isEmpty())
                throw TBladArgumentow{
                    QCoreApplication::translate("KomendaZestawienia", "Opcja %1 wymaga wartości.").arg(a)};
        } else if (!koniecOpcji && a == QLatin1String("--pdf")) {
            wynik.PlikPDF = wartosc(i, a);
        } else if (!koniecOpcji &&
                   (a == QLatin1String("--naglowki") || a.startsWith(QLatin1String("--naglowki=")))) {
            const QString j = a.contains(QLatin1Char('=')) ? a.section(QLatin1Char('='), 1) : wartosc(i, a);
            if (j == QLatin1String("pl") || j == QLatin1String("en"))
                wynik.AngielskieNazwy = j == QLatin1String("en");
            else
                throw TBladArgumentow{
                    QCoreApplication::translate("KomendaZestawienia",
                                                "Nieznany język nagłówków '%1': dozwolone są pl i en.")
                        .arg(j)};
        } else if (!koniecOpcji && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            throw TBladArgumentow{
                QCoreApplication::translate("KomendaZestawienia", "Nieznana opcja '%1'.").arg(a)};
        } else if (wynik.Projekt.isEmpty()) {
            wynik.Projekt = a;
        } else {
            throw TBladArgumentow{
                QCoreApplication::translate("KomendaZestawienia", "Podaj jeden projekt, nie więcej.")};
        }
    }
    // Help and version work without a project.
    if (!wynik.Pomoc && !wynik.Wersja && wynik.Projekt.isEmpty())
        throw TBladArgumentow{QCoreApplication::translate("KomendaZestawienia", "Nie podano projektu.")};
    return wynik;
}

QString Komunikat(const std::exception &E)
{
    // The text of what() is read as UTF-8, which keeps Polish letters intact.
    return QString::fromUtf8(E.what());
}

} // namespace

bool ZestawienieRysuje(const QStringList &AArgumenty)
{
    try {
        // Uses the same parser and the same two conditions as UruchomZestawienie, so the
        // application object chosen beforehand fits what the run will do. Wrong arguments give
        // false, as only the usage text follows.
        const TArgumenty a = Czytaj(AArgumenty);
        return a.IdPlanu || !a.PlikPDF.isEmpty();
    } catch (const TBladArgumentow &) {
        return false;
    }
}

QString UzycieZestawienia()
{
    return QCoreApplication::translate(
               "KomendaZestawienia",
               "Użycie: wymiarnia-zestawienie [--format csv|json] [--naglowki pl|en] [--obraz-planu ID "
               "PLIK.png] "
               "[--pdf PLIK.pdf] PROJEKT.wmr\n"
               "Wypisuje zestawienie elementów projektu (jak w drzewie elementów) na standardowe wyjście.\n"
               "  --format csv|json        format zestawienia (domyślnie csv)\n"
               "  --naglowki pl|en         nazwy kolumn i rodzajów w CSV po polsku (domyślnie) lub po "
               "angielsku\n"
               "  --obraz-planu ID PLIK    zapisuje wyprostowany obraz planu o numerze ID (PNG lub JPEG)\n"
               "  --pdf PLIK               zapisuje raport PDF: rysunek i zestawienie\n"
               "  -h, --help               wyświetla tę pomoc\n"
               "  -v, --version            wyświetla wersję programu\n") +
           QCoreApplication::translate(
               "KomendaZestawienia", "  --arkusz N|NAZWA         tylko arkusz o numerze N albo o tej nazwie "
                                     "(domyślnie wszystkie arkusze)\n");
}

// Both outputs are appended to, not cleared. Each failure returns at once with its code, and the
// table is added as the last step, so a failed run leaves OWyjscie as it was.
int UruchomZestawienie(const QStringList &AArgumenty, QByteArray &OWyjscie, QString &OKomunikaty)
{
    TArgumenty argumenty;
    try {
        argumenty = Czytaj(AArgumenty);
    } catch (const TBladArgumentow &B) {
        OKomunikaty += B.Komunikat + QLatin1Char('\n') + UzycieZestawienia();
        return KodZestawieniaUzycie;
    }
    // Help wins when both help and version are given, and neither looks at the project.
    if (argumenty.Pomoc) {
        OWyjscie += UzycieZestawienia().toUtf8();
        return KodZestawieniaOk;
    }
    if (argumenty.Wersja) {
        // The literals are joined by the preprocessor's neighbour, the compiler, so
        // WYMIARNIA_VERSION has to be a string literal.
        OWyjscie += QByteArrayLiteral("wymiarnia-zestawienie " WYMIARNIA_VERSION "\n");
        return KodZestawieniaOk;
    }

    const QFileInfo projekt(argumenty.Projekt);
    if (!projekt.exists()) {
        OKomunikaty += QCoreApplication::translate("KomendaZestawienia", "Plik '%1' nie istnieje.\n")
                           .arg(argumenty.Projekt);
        return KodZestawieniaBlad;
    }
    if (!projekt.isFile()) {
        OKomunikaty += QCoreApplication::translate("KomendaZestawienia", "'%1' nie jest plikiem projektu.\n")
                           .arg(argumenty.Projekt);
        return KodZestawieniaBlad;
    }

    // The table needs the picture's size only, which its file's header
    // gives: its pixels are decoded (and a renderer made) only for what
    // draws them.
    const bool piksele = argumenty.IdPlanu || !argumenty.PlikPDF.isEmpty();
    // The controller gets plain pointers to the renderer and the presenter. Declared last of the
    // three, it is destroyed first, so neither pointer outlives its object.
    std::unique_ptr<TRysownikElementow> rysownik;
    TPrezenterKomendy prezenter(OKomunikaty);
    std::unique_ptr<TKontrolerStanu> kontroler;
    try {
        // Without pixels the pointer stays empty and the controller is given null as its renderer.
        if (piksele)
            rysownik = std::make_unique<TRysownikElementow>();
        kontroler = std::make_unique<TKontrolerStanu>(rysownik.get());
        kontroler->UstawPrezentera(&prezenter);
        // The area the report's drawing is fitted into; the opened view is
        // fitted to it as a window's first view is.
        kontroler->UstawObszarRysowania(0, 1200, 1500);
    } catch (const std::exception &E) {
        OKomunikaty += Komunikat(E) + QLatin1Char('\n');
        return KodZestawieniaBlad;
    }
    try {
        kontroler->WczytajProjekt(argumenty.Projekt, !piksele);
    } catch (const std::exception &E) {
        // The project's own errors name the file already.
        const QString komunikat = Komunikat(E);
        OKomunikaty +=
            (komunikat.contains(argumenty.Projekt)
                 ? komunikat
                 : QCoreApplication::translate("KomendaZestawienia", "Nie można otworzyć projektu '%1': %2")
                       .arg(argumenty.Projekt, komunikat)) +
            QLatin1Char('\n');
        return KodZestawieniaBlad;
    }

    // An index from 0, with -1 for all sheets, as ZestawienieProjektu and EksportujZestawienie
    // expect.
    int arkusz = -1;
    if (!argumenty.Arkusz.isEmpty()) {
        bool liczba = false;
        const int n = argumenty.Arkusz.toInt(&liczba);
        // A number in range wins over a name. With 3 sheets "2" is the second sheet even if
        // another is named "2", while "7" is out of range and is looked up as a name.
        if (liczba && n >= 1 && n <= kontroler->LiczbaArkuszy())
            arkusz = n - 1;
        // Runs only when no number matched, and stops at the first sheet of that name.
        for (int i = 0; arkusz < 0 && i < kontroler->LiczbaArkuszy(); ++i)
            if (kontroler->NazwaArkusza(i) == argumenty.Arkusz)
                arkusz = i;
        if (arkusz < 0) {
            OKomunikaty +=
                QCoreApplication::translate("KomendaZestawienia", "Projekt nie ma arkusza „%1”; ma ich %2.\n")
                    .arg(argumenty.Arkusz)
                    .arg(kontroler->LiczbaArkuszy());
            return KodZestawieniaBlad;
        }
    }

    try {
        if (argumenty.IdPlanu) {
            // Ids run on through the sheets, as the table numbers them.
            const int idProjektu = *argumenty.IdPlanu;
            // Turns the project's id into one within a sheet by taking off the rows of the sheets
            // before it. With sheets of 5 and 3 rows, 7 becomes 7 - 5 = 2 on the second sheet. The
            // sheet option plays no part here: the id counts over all sheets even when the table
            // is limited to one.
            int id = idProjektu;
            for (int i = 0; i < kontroler->LiczbaArkuszy(); ++i) {
                const int wierszy = static_cast<int>(Zestawienie(*kontroler->PlanArkusza(i)).size());
                // The last sheet takes whatever remains, so an id past the end still reaches the
                // lookup below and its error message.
                if (id <= wierszy || i + 1 == kontroler->LiczbaArkuszy()) {
                    // The sheet is shown before ElementWgIndeksu is asked, as the id now counts
                    // within that sheet alone.
                    kontroler->PokazArkusz(i);
                    break;
                }
                id -= wierszy;
            }
            TElement *element = kontroler->ElementWgIndeksu(id);
            if (!element) {
                // Messages quote the id as the user typed it, not the reduced one.
                OKomunikaty += QCoreApplication::translate("KomendaZestawienia",
                                                           "Projekt nie ma elementu o numerze %1.\n")
                                   .arg(idProjektu);
                return KodZestawieniaBlad;
            }
            TElementPlaszczyzna *plan = PlanDoProstowania(element);
            if (!plan) {
                OKomunikaty += QCoreApplication::translate("KomendaZestawienia",
                                                           "Element numer %1 („%2”) nie jest planem.\n")
                                   .arg(idProjektu)
                                   .arg(element->ZwrocNazwe());
                return KodZestawieniaBlad;
            }
            // Files are written in turn, picture first and PDF second. If a later step fails,
            // those already written stay on disk although the command returns the failure code.
            ZapiszWyprostowanyObraz(*kontroler, *plan, argumenty.PlikObrazu);
        }
        if (!argumenty.PlikPDF.isEmpty())
            EksportujZestawienie(*kontroler, argumenty.PlikPDF, TFormatZestawienia::PDF,
                                 QDateTime::currentDateTime(), arkusz);
        const TZestawienie zestawienie = ZestawienieProjektu(*kontroler, arkusz);
        // The choice of English names reaches the CSV only; the JSON gets the project's name
        // instead.
        OWyjscie += argumenty.Format == TFormatZestawienia::JSON
                        ? ZestawienieJSON(zestawienie, NazwaProjektu(*kontroler))
                        : ZestawienieCSV(zestawienie, argumenty.AngielskieNazwy);
    } catch (const std::exception &E) {
        OKomunikaty += Komunikat(E) + QLatin1Char('\n');
        return KodZestawieniaBlad;
    }
    return KodZestawieniaOk;
}
