// The document file flows (open, save, close, start-up, recent files) and the
// crash-recovery copies.
#include "app/TPresenterMain.h"

#include "app/TekstyPowloki.h"
#include "document/TKontrolerStanu.h"
#include "document/TObrazek.h"
#include "errors/TBugLogger.h"
#include "errors/Wyjatki.h"
#include "pdf/WczytajStronePDF.h"
#include "persistence/PlikiTekstowe.h"
#include "persistence/TPaths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <limits>
#include <optional>
#include <signal.h>
#include <utility>

namespace {
// The hourglass for the life of a file operation; Zwolnij and Ustaw let a
// message box in the middle show the usual pointer while staying paired.
class TKlepsydra
{
public:
    explicit TKlepsydra(IMainView *AView) : _view(AView) { Ustaw(); }
    ~TKlepsydra() { Zwolnij(); }
    TKlepsydra(const TKlepsydra &) = delete;
    TKlepsydra &operator=(const TKlepsydra &) = delete;
    void Ustaw()
    {
        if (!_ustawiona) {
            _view->SetCursor(Qt::WaitCursor);
            _ustawiona = true;
        }
    }
    void Zwolnij()
    {
        if (_ustawiona) {
            _ustawiona = false;
            _view->RestoreCursor();
        }
    }

private:
    IMainView *_view;
    bool _ustawiona = false;
};

// Errors the user is told about in our own words are still recorded, silently.
void ZapiszCicho(std::exception_ptr E)
{
    try {
        TBugLogger::ZapiszWyjatek(E, TBTypBledu::TBTB_Silent);
    } catch (...) {
        // The queue itself failed: nothing more we can do about it here.
    }
}

// A file that cannot be read or written, a damaged project, a full disk: the
// user is told in our words and nothing of it is a fault of the program, so
// nothing goes to the error reports. What is not one of our errors still does.
void ZapiszCichoUsterke(std::exception_ptr E)
{
    try {
        std::rethrow_exception(E);
    } catch (const EBlad &) {
        return;
    } catch (...) {
    }
    ZapiszCicho(E);
}

// The folder a "save as" starts in: the document's own, unless nobody may
// write there (the installed sample, a read-only disk, the system's data
// folders): then the user's documents folder.
QString FolderZapisu(const QString &AFolder)
{
    const QString folder = QDir::cleanPath(AFolder);
    bool systemowy = !QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable();
    QStringList dane = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dane.isEmpty())
        dane = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    for (const QString &d : dane) {
        const QString korzen = QDir::cleanPath(d);
        if (folder == korzen || folder.startsWith(korzen + QLatin1Char('/')))
            systemowy = true;
    }
    if (!systemowy)
        return AFolder;
    const QString dokumenty = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!dokumenty.isEmpty() && QFileInfo(dokumenty).isDir())
        return dokumenty;
    return QDir::homePath();
}

// While a file is opened at start-up, its path lies in the data folder. A
// start that finds it there knows the previous one ended in the middle of
// opening that file, and does not walk into it again.
class TZnacznikOtwierania
{
public:
    // AOrig: for a recovery copy, the document it is a copy of.
    TZnacznikOtwierania(const QString &APlik, bool AKopia, bool AZapisz = true, const QString &AOrig = {})
    {
        if (!AZapisz)
            return;
        try {
            nlohmann::ordered_json j;
            j["plik"] = APlik.toStdString();
            j["kopia"] = AKopia;
            if (!AOrig.isEmpty())
                j["orig"] = AOrig.toStdString();
            j["pid"] = QCoreApplication::applicationPid();
            const QString sciezka = TPaths::Sciezka(TRodzajSciezki::TRS_Otwierany);
            ZapiszPlikAtomowo(sciezka, DodajBom(QByteArray::fromStdString(j.dump())));
            _sciezka = sciezka;
        } catch (...) {
            // Without the mark the file is still opened; only the guard is lost.
            ZapiszCicho(std::current_exception());
        }
    }
    ~TZnacznikOtwierania()
    {
        if (!_sciezka.isEmpty())
            QFile::remove(_sciezka);
    }
    TZnacznikOtwierania(const TZnacznikOtwierania &) = delete;
    TZnacznikOtwierania &operator=(const TZnacznikOtwierania &) = delete;

private:
    QString _sciezka;
};

struct TPrzerwaneOtwarcie
{
    QString Plik;
    bool Kopia = false;
    QString Orig; // a copy's document, when the mark names it
};

// The mark a previous start left behind, taken away. A mark of another
// instance that is opening its file right now is left alone.
std::optional<TPrzerwaneOtwarcie> PrzerwaneOtwarcie()
{
    try {
        const QString sciezka = TPaths::Sciezka(TRodzajSciezki::TRS_Otwierany);
        if (!QFileInfo::exists(sciezka))
            return std::nullopt;
        const nlohmann::ordered_json j =
            nlohmann::ordered_json::parse(CzytajPlikTekstowy(sciezka).toStdString(), nullptr, false);
        if (j.is_object() && j.contains("pid") && j["pid"].is_number_integer()) {
            const auto pid = j["pid"].get<qint64>();
            if (pid > 0 && pid != QCoreApplication::applicationPid() &&
                pid <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
                return std::nullopt;
        }
        QFile::remove(sciezka);
        TPrzerwaneOtwarcie wynik;
        if (j.is_object() && j.contains("plik") && j["plik"].is_string())
            wynik.Plik = QString::fromStdString(j["plik"].get<std::string>());
        wynik.Kopia =
            j.is_object() && j.contains("kopia") && j["kopia"].is_boolean() && j["kopia"].get<bool>();
        if (j.is_object() && j.contains("orig") && j["orig"].is_string())
            wynik.Orig = QString::fromStdString(j["orig"].get<std::string>());
        return wynik;
    } catch (...) {
        ZapiszCicho(std::current_exception());
        return std::nullopt;
    }
}

// What the user is told about a file that exists but did not open: the
// cause the reader gave, in the words the report command prints for the same
// file. Access rights are advised only where they can be the cause: the file
// cannot even be opened for reading (no rights, a folder by that name), or the
// failure is not one the program describes itself.
QString TekstBleduOtwarcia(const QString &APlik, std::exception_ptr ABlad)
{
    QFile plik(APlik);
    if (!plik.open(QIODevice::ReadOnly))
        return teksty::TekstBleduOdczytu().arg(APlik);
    plik.close();
    QString przyczyna;
    try {
        std::rethrow_exception(ABlad);
    } catch (const EBlad &E) {
        przyczyna = E.Komunikat();
    } catch (...) {
    }
    if (przyczyna.isEmpty())
        return teksty::TekstBleduOdczytu().arg(APlik);
    return przyczyna.contains(APlik) ? przyczyna
                                     : teksty::TekstBleduOdczytuZPrzyczyna().arg(APlik, przyczyna);
}

QString Teraz()
{
    const QDateTime teraz = QDateTime::currentDateTime();
    // The time part is left out at exactly midnight.
    if (teraz.time() == QTime(0, 0))
        return teraz.date().toString(Qt::ISODate);
    return teraz.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}
} // namespace

// ---- opening

int TPresenterMain::ZapytajOZapisPrzedOtwarciem()
{
    TZadanie zadanie;
    zadanie.Tytul = teksty::TytulWczytywania();
    zadanie.Instrukcja = teksty::InstrukcjaPytanie();
    zadanie.Tresc = teksty::TrescWczytywania();
    zadanie.Przyciski = teksty::PrzyciskiWczytywania();
    return _view->PokazZadanie(zadanie);
}

void TPresenterMain::UsunPlikStronyPDF()
{
    if (!_plikStronyPDF.isEmpty() && QFileInfo(_plikStronyPDF).isFile())
        QFile::remove(_plikStronyPDF);
    _plikStronyPDF.clear();
}

namespace {

// Pages rendered for sheets, named "Strona n", their PNGs removed once copied.
std::vector<std::pair<QString, TOpisArkusza>> ArkuszeStron(const std::vector<TStronaPDF> &AStrony)
{
    std::vector<std::pair<QString, TOpisArkusza>> wynik;
    for (const TStronaPDF &s : AStrony)
        wynik.push_back({s.PlikPNG,
                         {QCoreApplication::translate("TPresenterMain", "Strona %1").arg(s.Strona), s.Strona,
                          double(s.Dpi)}});
    return wynik;
}

void UsunPliki(const std::vector<TStronaPDF> &AStrony)
{
    for (const TStronaPDF &s : AStrony)
        QFile::remove(s.PlikPNG);
}

} // namespace

bool TPresenterMain::DodajArkusze(const QString &APlik)
{
    if (!CzyDokument())
        return Otworz(APlik, false);
    if (!QFileInfo::exists(APlik)) {
        _view->PokazKomunikat(TRodzajKomunikatu::TRK_Blad, teksty::NaglowekBrakPliku(),
                              teksty::TekstBrakPliku().arg(APlik));
        return false;
    }
    bool wynik = true;
    {
        TKlepsydra klepsydra(_view);
        std::vector<TStronaPDF> strony;
        try {
            if (TObrazek::Rozszerzenie(APlik).toLower() == QLatin1String(".pdf")) {
                QString ostrzezenie;
                if (!WczytajStronyPDF(
                        APlik, [this] { return _view->UtworzPodajStrone(); }, strony, &ostrzezenie))
                    return false;
                // Pages this program rendered: each waits on disk until it is shown.
                _kontrolerStanu->DodajArkusze(ArkuszeStron(strony), false);
                UsunPliki(strony);
                if (!ostrzezenie.isEmpty()) {
                    klepsydra.Zwolnij();
                    _view->PokazKomunikat(TRodzajKomunikatu::TRK_Ostrzezenie, teksty::NaglowekBleduOdczytu(),
                                          ostrzezenie);
                    klepsydra.Ustaw();
                }
            } else {
                _kontrolerStanu->DodajArkusz(APlik, {QFileInfo(APlik).completeBaseName(), 0, 0});
            }
        } catch (...) {
            UsunPliki(strony);
            wynik = false;
            ZapiszCicho(std::current_exception());
            klepsydra.Zwolnij();
            _view->PokazKomunikat(TRodzajKomunikatu::TRK_Blad, teksty::NaglowekBleduOdczytu(),
                                  teksty::TekstBleduOdczytu().arg(APlik));
            klepsydra.Ustaw();
        }
        OdswiezDrzewoIWidok();
        UstawNazwePliku();
    }
    return wynik;
}

void TPresenterMain::PokazArkusz(int AIndeks)
{
    try {
        TKlepsydra klepsydra(_view);
        _kontrolerStanu->PokazArkusz(AIndeks);
    } catch (const EBlad &blad) {
        // A picture gone bad on disk: the sheet shown stays, the user is told.
        ZapiszCicho(std::current_exception());
        _view->PokazKomunikat(TRodzajKomunikatu::TRK_Blad, teksty::NaglowekBleduOdczytu(), blad.Komunikat());
    }
    PoZmianieArkuszy();
}

void TPresenterMain::ZmienNazweArkusza(int AIndeks, const QString &ANazwa)
{
    _kontrolerStanu->ZmienNazweArkusza(AIndeks, ANazwa);
    PoZmianieArkuszy();
}

void TPresenterMain::PrzesunArkusz(int AZ, int ANa)
{
    _kontrolerStanu->PrzesunArkusz(AZ, ANa);
    PoZmianieArkuszy();
}

void TPresenterMain::UsunArkusz(int AIndeks)
{
    _kontrolerStanu->UsunArkusz(AIndeks);
    PoZmianieArkuszy();
}

bool TPresenterMain::UstawSkaleRysunku(const QString &ASkala, double ADpi)
{
    const double mianownik = TKontrolerStanu::MianownikSkali(ASkala);
    if (!(mianownik > 0) || !(ADpi > 0) || !_kontrolerStanu->UstawSkaleRysunku(mianownik, ADpi)) {
        _view->PokazKomunikat(
            TRodzajKomunikatu::TRK_Blad, QCoreApplication::translate("TPresenterMain", "Skala rysunku"),
            QCoreApplication::translate(
                "TPresenterMain", "Skala „%1” przy %2 DPI nie kalibruje arkusza: podaj skalę jak na rysunku "
                                  "(np. 1:100) i rozdzielczość obrazu większą od zera.")
                .arg(ASkala)
                .arg(ADpi));
        return false;
    }
    OdswiezDrzewoIWidok();
    return true;
}

void TPresenterMain::PoZmianieArkuszy()
{
    OdswiezDrzewoIWidok();
}

bool TPresenterMain::Otworz(const QString &APlik, bool ACicho)
{
    // A picture or PDF opened while a project is open may join it as sheets.
    if (!ACicho && CzyDokument() &&
        (_kontrolerStanu->Obrazek()->CzyProjekt() || _kontrolerStanu->LiczbaArkuszy() > 1) &&
        TObrazek::Rozszerzenie(APlik).toLower() != QLatin1String(".wmr") && QFileInfo::exists(APlik)) {
        TZadanie zadanie;
        zadanie.Tytul = QCoreApplication::translate("TPresenterMain", "Wczytywanie");
        zadanie.Instrukcja =
            QCoreApplication::translate("TPresenterMain", "Dodać „%1” do otwartego projektu?")
                .arg(QFileInfo(APlik).fileName());
        zadanie.Tresc = QCoreApplication::translate(
            "TPresenterMain", "Obraz albo strony PDF mogą stać się arkuszami otwartego projektu.");
        zadanie.Przyciski = QCoreApplication::translate(
            "TPresenterMain", "Otwórz osobno\\nJako nowy rysunek\nDodaj jako arkusze\\nDo otwartego "
                              "projektu\nAnuluj\\nNic nie rób");
        const int odpowiedz = _view->PokazZadanie(zadanie);
        if (odpowiedz == 101)
            return DodajArkusze(APlik);
        if (odpowiedz != 100)
            return false;
    }
    // A save still being written ends first: whether the document has
    // unsaved changes is known only then, and a failure is told now.
    CzekajNaZapisy();
    if (_kontrolerStanu->Obrazek()->CzyZmodyfikowany()) {
        const int odpowiedz = ZapytajOZapisPrzedOtwarciem();
        if (odpowiedz == 100) {
            if (!Zapisz() || !CzekajNaZapisy())
                return false;
        } else if (odpowiedz != 101) {
            return false;
        }
    }

    if (!QFileInfo::exists(APlik)) {
        _view->PokazKomunikat(TRodzajKomunikatu::TRK_Blad, teksty::NaglowekBrakPliku(),
                              teksty::TekstBrakPliku().arg(APlik));
        OdswiezDrzewoIWidok();
        return false;
    }

    bool wynik = true;
    // The page question of a PDF answered with Anuluj: nothing was opened.
    bool anulowano = false;
    {
        TKlepsydra klepsydra(_view);
        UsunPlikStronyPDF();
        try {
            const QString rozszerzenie = TObrazek::Rozszerzenie(APlik).toLower();
            if (rozszerzenie == QLatin1String(".wmr")) {
                _kontrolerStanu->WczytajProjekt(APlik);
            } else if (rozszerzenie == QLatin1String(".pdf")) {
                std::vector<TStronaPDF> strony;
                QString ostrzezenie;
                const bool wybrano = WczytajStronyPDF(
                    APlik, [this] { return _view->UtworzPodajStrone(); }, strony, &ostrzezenie);
                anulowano = !wybrano;
                if (wybrano && strony.size() > 1) {
                    // A set: every page a sheet, only the first decoded now.
                    try {
                        _kontrolerStanu->WczytajArkusze(ArkuszeStron(strony), false);
                    } catch (...) {
                        UsunPliki(strony);
                        throw;
                    }
                    UsunPliki(strony);
                    strony.clear();
                }
                const QString png = strony.empty() ? QString() : strony.front().PlikPNG;
                _plikStronyPDF = png;
                if (wybrano && !png.isEmpty()) {
                    _kontrolerStanu->WczytajObraz(png);
                    // The page and its resolution stay known: the drawing's printed
                    // scale calibrates it.
                    _kontrolerStanu->UstawOpisAktywnego(
                        {QString(), strony.front().Strona, double(strony.front().Dpi)});
                }
                if (wybrano) {
                    // The document is named after the PDF, not the page's picture.
                    _kontrolerStanu->Obrazek()->UstawSciezke(APlik);
                    // A page of a damaged file may be incomplete: the user must
                    // know before measuring on it.
                    if (!ostrzezenie.isEmpty()) {
                        klepsydra.Zwolnij();
                        _view->PokazKomunikat(TRodzajKomunikatu::TRK_Ostrzezenie,
                                              teksty::NaglowekBleduOdczytu(), ostrzezenie);
                        klepsydra.Ustaw();
                    }
                }
            } else {
                _kontrolerStanu->WczytajObraz(APlik);
            }
            if (!ACicho && !anulowano) {
                DodajDoHistorii(_historia, APlik);
                // The file is open: a recent-files list that cannot be stored
                // must not make it look unreadable (and drop it from the list).
                ZapiszHistorieBezpiecznie();
                PokazHistorie();
            }
        } catch (...) {
            wynik = false;
            const std::exception_ptr blad = std::current_exception();
            ZapiszCichoUsterke(blad);
            UsunZHistorii(_historia, APlik);
            ZapiszHistorieBezpiecznie();
            PokazHistorie();
            if (ACicho)
                throw;
            klepsydra.Zwolnij();
            _view->PokazKomunikat(TRodzajKomunikatu::TRK_Blad, teksty::NaglowekBleduOdczytu(),
                                  TekstBleduOtwarcia(APlik, blad));
            klepsydra.Ustaw();
        }
        OdswiezDrzewoIWidok();
        UstawNazwePliku();
    }
    return wynik;
}

// ---- saving

bool TPresenterMain::Zapisz()
{
    // While a "save as" is being written, its file is the one saved again.
    const QString sciezka = SciezkaZapisu();
    // A project where nobody may write (the installed sample) is saved as a new file.
    const QString folder = QFileInfo(sciezka).absolutePath();
    if (TObrazek::Rozszerzenie(sciezka).compare(QLatin1String(".wmr"), Qt::CaseInsensitive) == 0 &&
        FolderZapisu(folder) == folder) {
        const bool zapisano = ZapiszDoPlikuZKomunikatem(sciezka);
        _view->UpdateControls();
        return zapisano;
    }
    return ZapiszJako();
}

bool TPresenterMain::ZapiszJako()
{
    const QFileInfo projekt(_kontrolerStanu->Obrazek()->PodajSciezkeProjektu());
    TDialogZapisu dialog;
    dialog.Filtr = teksty::FiltrZapisu();
    dialog.IndeksFiltra = 1;
    dialog.DomyslneRozszerzenie = teksty::RozszerzenieProjektu;
    dialog.FolderPoczatkowy = FolderZapisu(projekt.absolutePath());
    dialog.NazwaPoczatkowa = projekt.fileName();
    QString plik;
    const bool wybrano = _view->ZapytajOPlikDoZapisu(dialog, plik) && !plik.isEmpty();
    const bool zapisano = wybrano && ZapiszDoPlikuZKomunikatem(plik);
    _view->UpdateControls();
    return zapisano;
}

QString TPresenterMain::SciezkaZapisu() const
{
    const PObrazek &obrazek = _kontrolerStanu->Obrazek();
    if (!_zapisy.empty() && _zapisy.back().Obrazek == obrazek)
        return _zapisy.back().Plik;
    return obrazek->PodajSciezke();
}

bool TPresenterMain::ZapiszDoPlikuZKomunikatem(const QString &APlik)
{
    TZapis zapis;
    try {
        // The drag in progress, if any, becomes a step first: the snapshot
        // and the version it is marked with must agree.
        _kontrolerStanu->ZatwierdzZmianeWToku();
        zapis.Migawka = _kontrolerStanu->Migawka();
        zapis.Plik = APlik;
        zapis.Obrazek = _kontrolerStanu->Obrazek();
        zapis.Wersja = _kontrolerStanu->WersjaDokumentu();
    } catch (const EBlad &blad) {
        // The picture copy is gone, a value cannot be written: the user's
        // document is fine and stays open, unsaved. Faults of the program
        // itself (anything that is not one of our errors) still go to the
        // error dialog.
        ZapiszCichoUsterke(std::current_exception());
        _view->PokazKomunikat(TRodzajKomunikatu::TRK_Blad, teksty::NaglowekBleduZapisu(),
                              teksty::TekstBleduZapisu().arg(APlik, blad.Komunikat()));
        return false;
    }
    if (zapis.Migawka.CzyPusta())
        return false;
    // A save of the same file that has not started yet would be overwritten
    // by this one at once: this one, newer, takes its place.
    if (_zapisy.size() > 1 && _zapisy.back().Plik == APlik)
        _zapisy.back() = std::move(zapis);
    else
        _zapisy.push_back(std::move(zapis));
    UruchomNastepnyZapis();
    UstawNazwePliku();
    return true;
}

void TPresenterMain::UruchomNastepnyZapis()
{
    if (_watekZapisu || _zapisy.empty())
        return;
    // The worker gets its own copies of the snapshot and the path; the queue
    // stays on this thread.
    const TMigawkaProjektu migawka = _zapisy.front().Migawka;
    const QString plik = _zapisy.front().Plik;
    auto wynik = std::make_shared<TWynikZapisu>();
    QThread *watek = QThread::create([migawka, plik, wynik, przed = PrzedZapisemWTle] {
        try {
            if (przed)
                przed();
            migawka.Zapisz(plik);
        } catch (const EBlad &blad) {
            wynik->Blad = blad.Komunikat();
            wynik->Wyjatek = std::current_exception();
        } catch (...) {
            wynik->Wyjatek = std::current_exception();
        }
    });
    watek->setParent(_odbiorca.get());
    QObject::connect(watek, &QThread::finished, _odbiorca.get(), [this, watek] {
        // Ended already by CzekajNaZapisy when it is not the current one.
        if (watek == _watekZapisu)
            ZakonczZapis();
    });
    _watekZapisu = watek;
    _wynikZapisu = std::move(wynik);
    watek->start();
}

void TPresenterMain::ZakonczZapis()
{
    QThread *watek = std::exchange(_watekZapisu, nullptr);
    if (!watek)
        return;
    watek->wait();
    watek->deleteLater();
    const std::shared_ptr<TWynikZapisu> wynik = std::move(_wynikZapisu);
    const TZapis zapis = std::move(_zapisy.front());
    _zapisy.pop_front();
    // The next one is written while this one is being told about (a message
    // box waits for the user).
    UruchomNastepnyZapis();

    if (!wynik->Wyjatek) {
        // Only the state the snapshot held is the saved one: an edit made
        // meanwhile keeps the document modified.
        if (zapis.Obrazek == _kontrolerStanu->Obrazek())
            _kontrolerStanu->OznaczZapisany(zapis.Wersja);
        // Only a project actually written becomes the document's file: after
        // a failed "save as" the next save must not aim at a file that never came.
        zapis.Obrazek->UstawSciezke(zapis.Plik);
        DodajDoHistorii(_historia, zapis.Plik);
        // The project is written: a recent-files list that cannot be stored
        // does not make the save a failure.
        ZapiszHistorieBezpiecznie();
        PokazHistorie();
        UstawNazwePliku();
        _view->UpdateControls();
        return;
    }
    _zapisyUdane = false;
    UstawNazwePliku();
    _view->UpdateControls();
    if (wynik->Blad.isNull())
        std::rethrow_exception(wynik->Wyjatek);
    // A full disk, a read-only folder, a folder where the file should be: the
    // user's document is fine and stays open, unsaved, and the old file on
    // disk is untouched.
    ZapiszCichoUsterke(wynik->Wyjatek);
    _view->PokazKomunikat(TRodzajKomunikatu::TRK_Blad, teksty::NaglowekBleduZapisu(),
                          teksty::TekstBleduZapisu().arg(zapis.Plik, wynik->Blad));
}

bool TPresenterMain::CzekajNaZapisy()
{
    _zapisyUdane = true;
    if (!_watekZapisu)
        return true;
    TKlepsydra klepsydra(_view);
    while (_watekZapisu) {
        _watekZapisu->wait();
        ZakonczZapis();
    }
    return _zapisyUdane;
}

void TPresenterMain::UstawNazwePliku()
{
    QString nazwa = CzyDokument() ? _kontrolerStanu->Obrazek()->PodajNazwePliku() : QString();
    if (!nazwa.isEmpty() && CzyZapisTrwa())
        nazwa = teksty::NazwaWCzasieZapisu().arg(nazwa);
    _view->UstawNazwePliku(nazwa);
}

// ---- closing and start-up

bool TPresenterMain::ZamknijProgram()
{
    // A save being written is waited for: the program never ends in the
    // middle of one, and one that failed leaves the document modified, so
    // the user is asked below.
    CzekajNaZapisy();
    bool wynik = true;
    if (_kontrolerStanu->Obrazek()->CzyZmodyfikowany()) {
        TZadanie zadanie;
        zadanie.Tytul = teksty::TytulZamykania();
        zadanie.Instrukcja = teksty::InstrukcjaZamykania();
        zadanie.Tresc = teksty::TrescZamykania();
        zadanie.Przyciski = teksty::PrzyciskiZamykania();
        const int odpowiedz = _view->PokazZadanie(zadanie);
        if (odpowiedz == 100)
            wynik = Zapisz() && CzekajNaZapisy();
        else
            wynik = odpowiedz == 101;
    }
    if (wynik) {
        _timer->stop();
        ZatrzymajKopie();
        if (_view->CzyJestemJedynaWymiarnia() || _view->CzyBylamPierwszaWymiarnia())
            UsunKopie(false);
        UsunWlasneKopie();
    }
    return wynik;
}

void TPresenterMain::ZamknijNaKoniecSesji()
{
    _timer->stop();
    if (CzyDokument() && _kontrolerStanu->Obrazek()->CzyZmodyfikowany()) {
        // As before a crash: the copy is written and waited for, and stays
        // with its list for the next start. Copies of documents closed earlier
        // in the run are this instance's leftovers.
        ZapiszKopieAwaryjne();
        ZatrzymajKopie();
        const QString biezaca = KopiaWFolderze(WczytajListeKopii().value_or(TListaKopii{}).Akt);
        if (!biezaca.isEmpty()) {
            _wlasneKopie.removeIf(
                [&biezaca](const QString &AKopia) { return KopiaWFolderze(AKopia) == biezaca; });
            UsunWlasneKopie();
        }
        return;
    }
    ZatrzymajKopie();
    if (_view->CzyJestemJedynaWymiarnia() || _view->CzyBylamPierwszaWymiarnia())
        UsunKopie(false);
    UsunWlasneKopie();
}

void TPresenterMain::Uruchom()
{
    if (_sprzatanieTymczasowych) {
        try {
            _sprzatanieTymczasowych();
        } catch (...) {
            ZapiszCicho(std::current_exception());
        }
    }
    const QString przeszkoda = TPaths::PrzeszkodaFolderuDanych();
    _bezFolderuDanych = !przeszkoda.isEmpty();
    if (_bezFolderuDanych) {
        // Said once; from here on what cannot be written is left unwritten
        // without a word. No recovery copy is offered: it could not be removed
        // afterwards and would be offered at every start.
        _view->PokazKomunikat(TRodzajKomunikatu::TRK_Ostrzezenie, teksty::NaglowekFolderuDanych(),
                              teksty::TekstFolderuDanych().arg(przeszkoda));
        WczytajHistorie();
        PokazHistorie();
        OtworzOstatni();
        _timer->start();
        return;
    }
    WczytajHistorie();
    PokazHistorie();
    std::optional<TPrzerwaneOtwarcie> przerwane = PrzerwaneOtwarcie();
    // The guard holds back only the file this start would walk into again: a
    // start that opens another one (the user named it) opens it, and says
    // nothing of a file it is not opening.
    if (przerwane && !przerwane->Kopia && przerwane->Plik != PlikStartowy())
        przerwane.reset();
    if (przerwane) {
        // The file stays in the recent files: it may open fine now (the
        // machine ran out of memory, the power went), and the user decides.
        if (przerwane->Kopia) {
            // Named after the document the copy was being opened for, as the
            // mark says: the list may name a later copy by now.
            const std::optional<TListaKopii> lista = WczytajListeKopii();
            const QString orig = !przerwane->Orig.isEmpty() ? przerwane->Orig
                                 : lista                    ? lista->Orig
                                                            : przerwane->Plik;
            _view->PokazKomunikat(TRodzajKomunikatu::TRK_Ostrzezenie, teksty::NaglowekPrzerwanegoOtwarcia(),
                                  teksty::TekstPrzerwanejKopii().arg(orig));
            if (!KopiaWFolderze(przerwane->Plik).isEmpty())
                ZachowajWadliwaKopie(przerwane->Plik);
            if (lista && KopiaWFolderze(lista->Akt) == KopiaWFolderze(przerwane->Plik))
                UsunKopie(true);
        } else {
            _view->PokazKomunikat(TRodzajKomunikatu::TRK_Ostrzezenie, teksty::NaglowekPrzerwanegoOtwarcia(),
                                  teksty::TekstPrzerwanegoOtwarcia().arg(przerwane->Plik));
            if (!CzyJestKopia() || !ZapytajOKopie())
                UsunKopie(false);
            else
                WczytajKopie();
        }
    } else if (!CzyJestKopia() || !ZapytajOKopie()) {
        UsunKopie(false);
        OtworzOstatni();
    } else if (!WczytajKopie()) {
        OtworzOstatni();
    }
    _timer->start();
}

void TPresenterMain::UstawPlikiStartowe(const QString &AArgument, const QString &APrzyklad)
{
    _plikZArgumentu = AArgument;
    _plikPrzykladu = APrzyklad;
}

QString TPresenterMain::PlikStartowy() const
{
    // A file the user named (a double click in the file manager) is opened
    // even when it does not exist: the user is told so. The full path goes
    // into the recent files, so the entry works from any folder.
    if (!_plikZArgumentu.isEmpty())
        return QFileInfo(_plikZArgumentu).absoluteFilePath();
    if (!_historia.isEmpty())
        return _historia.first()->PodajOpis();
    // The very first start shows the sample drawing.
    const QFileInfo przyklad(_plikPrzykladu);
    if (!_plikPrzykladu.isEmpty() && przyklad.isFile())
        return przyklad.absoluteFilePath();
    return {};
}

void TPresenterMain::OtworzOstatni()
{
    const QString plik = PlikStartowy();
    _plikZArgumentu.clear();
    if (plik.isEmpty())
        return;
    TZnacznikOtwierania znacznik(plik, false, !_bezFolderuDanych);
    Otworz(plik, false);
}

// ---- recent files

void TPresenterMain::WczytajHistorie()
{
    _historia.clear();
    try {
        _historia = ::WczytajHistorie(TPaths::Sciezka(TRodzajSciezki::TRS_Historia));
    } catch (const EBlad &blad) {
        _historia.clear();
        // Without a data folder the user has been told already.
        if (!_bezFolderuDanych)
            _view->PokazKomunikat(TRodzajKomunikatu::TRK_Blad, teksty::NaglowekBleduOdczytu(),
                                  teksty::TekstBleduHistorii() + blad.Komunikat());
    }
}

void TPresenterMain::ZapiszHistorieBezpiecznie()
{
    try {
        ::ZapiszHistorie(_historia, TPaths::Sciezka(TRodzajSciezki::TRS_Historia));
    } catch (...) {
        ZapiszCicho(std::current_exception());
    }
}

void TPresenterMain::PokazHistorie()
{
    _view->WypelnijHistorie(_historia);
}

void TPresenterMain::PrzypnijHistorie(int AIndeks)
{
    if (::PrzypnijHistorie(_historia, AIndeks)) {
        // A list that cannot be stored is still pinned for this run.
        ZapiszHistorieBezpiecznie();
        PokazHistorie();
    }
}

// ---- recovery copies: when

bool TPresenterMain::CzyTimerAktywny() const
{
    return _timer->isActive();
}

void TPresenterMain::OnTimer()
{
    const bool aktywny = _timer->isActive();
    _timer->stop();
    if (++_licznikTykniec >= 30) {
        try {
            if (_view->CzyJestemJedynaWymiarnia() || _view->CzyBylamPierwszaWymiarnia())
                ZapiszKopieAwaryjne();
        } catch (...) {
            // A copy that cannot be started is not the user's concern; the next one may work.
            ZapiszCicho(std::current_exception());
        }
        _licznikTykniec = 0;
    }
    if (aktywny)
        _timer->start();
}

// ---- recovery copies: writing

void TPresenterMain::ZapiszKopieAwaryjne()
{
    const PObrazek obrazek = _kontrolerStanu->Obrazek();
    if (_bezFolderuDanych || !CzyDokument() || obrazek->PodajSciezke().isEmpty())
        return;
    ZatrzymajKopie();

    // Everything the copy needs is taken here, on the thread that owns the
    // document: the task never reads the document or its path.
    const TMigawkaProjektu migawka = _kontrolerStanu->Migawka();
    const QString orig = obrazek->PodajSciezke();
    const QString nazwa = QFileInfo(obrazek->PodajSciezkeProjektu()).fileName();
    const QString data = Teraz();
    const QString akt = TPaths::Sciezka(TRodzajSciezki::TRS_KopiaAwaryjna) + QLatin1Char('/') + nazwa;
    // Remembered before the copy starts: a clean close removes what this
    // instance wrote, whoever else is on the link by then.
    if (!_wlasneKopie.contains(akt))
        _wlasneKopie.append(akt);
    QObject *odbiorca = _odbiorca.get();
    IMainView *view = _view;

    QThread *watek = QThread::create([=] {
        QMetaObject::invokeMethod(
            odbiorca, [view] { view->UstawStatusBar(teksty::StatusKopii()); }, Qt::QueuedConnection);
        try {
            // Written beside the old copy and renamed over it: until the new
            // copy is complete the old one stays.
            migawka.Zapisz(akt);
            nlohmann::ordered_json lista;
            lista["orig"] = orig.toStdString();
            lista["data"] = data.toStdString();
            lista["akt"] = akt.toStdString();
            ZapiszPlikAtomowo(TPaths::Sciezka(TRodzajSciezki::TRS_ListaKopii),
                              DodajBom(QByteArray::fromStdString(lista.dump())));
        } catch (...) {
            // A failed background copy is not shown; the previous copy stays.
        }
        QMetaObject::invokeMethod(
            odbiorca, [view] { view->WyczyscStatusBar(); }, Qt::QueuedConnection);
    });
    watek->setParent(odbiorca);
    QObject::connect(watek, &QThread::finished, odbiorca, [this, watek] { ZakonczonoKopie(watek); });
    {
        QMutexLocker blokada(&_sekcjaKopii);
        _zadanieKopii = watek;
    }
    watek->start(QThread::LowestPriority);
}

void TPresenterMain::ZakonczonoKopie(QThread *AWatek)
{
    {
        QMutexLocker blokada(&_sekcjaKopii);
        if (_zadanieKopii == AWatek)
            _zadanieKopii = nullptr;
    }
    AWatek->deleteLater();
}

void TPresenterMain::ZatrzymajKopie()
{
    QMutexLocker blokada(&_sekcjaKopii);
    if (_zadanieKopii) {
        // The copy does not look at the request: this waits for it to complete.
        _zadanieKopii->requestInterruption();
        _zadanieKopii->wait();
    }
}

bool TPresenterMain::CzyKopiaTrwa()
{
    QMutexLocker blokada(&_sekcjaKopii);
    return _zadanieKopii && !_zadanieKopii->isFinished();
}

// ---- recovery copies: at start-up

QString TPresenterMain::KopiaWFolderze(const QString &APlik)
{
    if (APlik.isEmpty())
        return {};
    const QFileInfo plik(APlik);
    // Only a regular file lying directly in the recovery folder: the list is a
    // file anyone could edit, so a path in it must not reach anything else.
    if (!plik.isAbsolute() || plik.isSymLink() || !plik.isFile())
        return {};
    const QString folder = QFileInfo(TPaths::Sciezka(TRodzajSciezki::TRS_KopiaAwaryjna)).canonicalFilePath();
    if (folder.isEmpty() || QFileInfo(plik.absolutePath()).canonicalFilePath() != folder)
        return {};
    return folder + QLatin1Char('/') + plik.fileName();
}

std::optional<TListaKopii> TPresenterMain::WczytajListeKopii()
{
    QString sciezka;
    QByteArray tekst;
    try {
        sciezka = TPaths::Sciezka(TRodzajSciezki::TRS_ListaKopii);
        if (!QFileInfo::exists(sciezka))
            return std::nullopt;
        tekst = CzytajPlikTekstowy(sciezka);
    } catch (...) {
        ZapiszCicho(std::current_exception());
        return std::nullopt;
    }
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(tekst.toStdString(), nullptr, false);
    auto tekstowy = [&json](const char *AKlucz) {
        return json.is_object() && json.contains(AKlucz) && json[AKlucz].is_string();
    };
    if (!tekstowy("orig") || !tekstowy("data") || !tekstowy("akt")) {
        // A damaged list names no copy we could trust: it goes, and start-up
        // carries on as if there were none.
        QFile::remove(sciezka);
        return std::nullopt;
    }
    return TListaKopii{QString::fromStdString(json["orig"].get<std::string>()),
                       QString::fromStdString(json["data"].get<std::string>()),
                       QString::fromStdString(json["akt"].get<std::string>())};
}

bool TPresenterMain::CzyJestKopia()
{
    const std::optional<TListaKopii> lista = WczytajListeKopii();
    return lista && !KopiaWFolderze(lista->Akt).isEmpty();
}

bool TPresenterMain::ZapytajOKopie()
{
    const std::optional<TListaKopii> lista = WczytajListeKopii();
    if (!lista)
        return false;
    const QDateTime kiedy = QDateTime::fromString(lista->Data, Qt::ISODate);
    const QString czas = kiedy.isValid() ? kiedy.toString(QStringLiteral("yyyy-MM-dd hh:mm")) : lista->Data;
    TZadanie zadanie;
    zadanie.Tytul = teksty::TytulKopii();
    zadanie.Instrukcja = teksty::InstrukcjaPytanie();
    zadanie.Tresc = teksty::TrescKopii().arg(QFileInfo(lista->Orig).fileName(), czas);
    zadanie.Przyciski = teksty::PrzyciskiKopii();
    zadanie.Ikona = TIkonaZadania::TIZ_Ostrzezenie;
    zadanie.EscapeZamyka = false;
    return _view->PokazZadanie(zadanie) == 100;
}

bool TPresenterMain::WczytajKopie()
{
    const std::optional<TListaKopii> lista = WczytajListeKopii();
    if (!lista)
        return true;
    const QString akt = KopiaWFolderze(lista->Akt);
    if (akt.isEmpty())
        return true;
    bool blad = false;
    try {
        TZnacznikOtwierania znacznik(akt, true, true, lista->Orig);
        if (!Otworz(akt, true))
            throw EBlad(
                QCoreApplication::translate("TPresenterMainPliki", "Kopia awaryjna nie została wczytana."));
        _kontrolerStanu->Obrazek()->UstawSciezke(lista->Orig);
        _kontrolerStanu->OznaczZmianeBazowa();
        UstawNazwePliku();
        _view->UpdateControls();
    } catch (...) {
        blad = true;
        ZapiszCicho(std::current_exception());
        _view->PokazKomunikat(TRodzajKomunikatu::TRK_Blad, teksty::NaglowekBleduKopii(),
                              teksty::TekstBleduKopii().arg(lista->Orig));
        ZachowajWadliwaKopie(akt);
    }
    UsunKopie(blad);
    return !blad;
}

void TPresenterMain::ZachowajWadliwaKopie(const QString &APlik)
{
    try {
        const QString kopia = KopiaWFolderze(APlik);
        if (kopia.isEmpty())
            throw EBlad(QCoreApplication::translate("TPresenterMainPliki",
                                                    "Kopia awaryjna '%1' nie leży w folderze kopii.")
                            .arg(APlik));
        const QString folder = QFileInfo(kopia).absolutePath();
        const QString nazwa = QFileInfo(kopia).fileName();
        QString cel;
        for (int n = 1;; ++n) {
            cel = QStringLiteral("%1/%2-awaria_%3").arg(folder, nazwa).arg(n);
            const QFileInfo info(cel);
            if (!info.exists() && !info.isSymLink())
                break;
        }
        if (!QFile::rename(kopia, cel))
            throw EBlad(QCoreApplication::translate("TPresenterMainPliki",
                                                    "Nie można przenieść kopii awaryjnej '%1' do '%2'.")
                            .arg(kopia, cel));
    } catch (...) {
        ZapiszCicho(std::current_exception());
        _view->PokazKomunikat(TRodzajKomunikatu::TRK_Blad, teksty::NaglowekWadliwejKopii(),
                              teksty::TekstWadliwejKopii());
    }
}

void TPresenterMain::UsunWlasneKopie()
{
    try {
        // Another instance may have written the list since; its copy stays.
        const std::optional<TListaKopii> lista = WczytajListeKopii();
        for (const QString &kopia : std::as_const(_wlasneKopie)) {
            if (lista && KopiaWFolderze(lista->Akt) == KopiaWFolderze(kopia) &&
                !KopiaWFolderze(kopia).isEmpty())
                QFile::remove(TPaths::Sciezka(TRodzajSciezki::TRS_ListaKopii));
            if (!KopiaWFolderze(kopia).isEmpty())
                QFile::remove(kopia);
        }
        _wlasneKopie.clear();
    } catch (...) {
        // Leftover recovery files are harmless; the next start offers or drops them.
    }
}

void TPresenterMain::UsunKopie(bool AZachowajKopie)
{
    try {
        const std::optional<TListaKopii> lista = WczytajListeKopii();
        if (!lista)
            return;
        if (!AZachowajKopie) {
            const QString kopia = KopiaWFolderze(lista->Akt);
            if (!kopia.isEmpty())
                QFile::remove(kopia);
        }
        QFile::remove(TPaths::Sciezka(TRodzajSciezki::TRS_ListaKopii));
    } catch (...) {
        // Leftover recovery files are harmless; the next start offers or drops them.
    }
}
