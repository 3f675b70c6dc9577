// Opening, saving and closing with their prompts, the recent files, and the
// crash-recovery copies, down to a real process killed in the middle of its work.
#include "WidokTestowy.h"

#include "app/TekstyPowloki.h"
#include "common/Fixtury.h"
#include "common/PlikiTestowe.h"
#include "drawing/elements/TElementWIelokat.h"
#include "errors/TBugLogger.h"
#include "persistence/PlikiTekstowe.h"
#include "persistence/TOpcjeWymiarni.h"
#include "persistence/TPisarz7z.h"
#include "reports/KomendaZestawienia.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <iostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <thread>

using namespace fixtury;

namespace {
QString FolderKopii()
{
    return TPaths::Sciezka(TRodzajSciezki::TRS_KopiaAwaryjna);
}
QString ListaKopii()
{
    return TPaths::Sciezka(TRodzajSciezki::TRS_ListaKopii);
}
void ZapiszListe(const QByteArray &ATekst)
{
    ZapiszPlikAtomowo(ListaKopii(), DodajBom(ATekst));
}
QByteArray Lista(const QString &AOrig, const QString &AAkt)
{
    nlohmann::ordered_json j;
    j["orig"] = AOrig.toStdString();
    j["data"] = "2016-03-05T14:07:31";
    j["akt"] = AAkt.toStdString();
    return QByteArray::fromStdString(j.dump());
}
// Lets the copy's queued notices arrive.
void Przetworz()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
} // namespace

class Pliki : public TestPrezentera
{
protected:
    QString Obraz(const QString &ANazwa = QStringLiteral("plan.jpg"))
    {
        return ZapiszObraz(ANazwa, 300, 200, qRgb(10, 120, 200));
    }
    // A drawing with one polygon and unsaved changes.
    void OtworzIZmien(const QString &APlik)
    {
        ASSERT_TRUE(p->Otworz(APlik, false));
        Dodaj<TElementWIelokat>(*k.PlanGlowny(), {{10, 10}, {60, 10}, {60, 60}});
        // Changed the way a user changes it: an undo step.
        k.UstawKolor(1, 0x00FF00u);
    }
    void OczekujJedenKomunikat(const QString &ANaglowek, const QString &ATekst)
    {
        ASSERT_EQ(widok.Komunikaty.size(), 1u);
        EXPECT_EQ(widok.Komunikaty[0].Rodzaj, TRodzajKomunikatu::TRK_Blad);
        EXPECT_EQ(widok.Komunikaty[0].Naglowek, ANaglowek);
        EXPECT_EQ(widok.Komunikaty[0].Tekst, ATekst);
    }
};

TEST_F(Pliki, BrakPlikuNieZmieniaHistorii)
{
    const QString obraz = Obraz();
    ASSERT_TRUE(p->Otworz(obraz, false));
    const QString brak = pliki.filePath(QStringLiteral("nie_ma.jpg"));
    EXPECT_FALSE(p->Otworz(brak, false));
    OczekujJedenKomunikat(
        QStringLiteral("Brak pliku"),
        QStringLiteral("Nie można wczytać pliku %1 ponieważ ten plik nie istnieje").arg(brak));
    EXPECT_EQ(widok.Historia, QStringList{obraz});
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), obraz);
    EXPECT_TRUE(widok.StosKursorow.empty());
}

TEST_F(Pliki, UszkodzonyProjektZnikaZHistorii)
{
    const QString projekt = ZapiszPlik(QStringLiteral("zly.wmr"), "to nie jest archiwum");
    {
        TListaHistorii h;
        DodajDoHistorii(h, projekt);
        ZapiszHistorie(h, TPaths::Sciezka(TRodzajSciezki::TRS_Historia));
    }
    widok.OdpowiedziZadan = {};
    p->Uruchom();
    ASSERT_EQ(widok.Komunikaty.size(), 1u);
    EXPECT_EQ(widok.Komunikaty[0].Naglowek, QStringLiteral("Błąd odczytu pliku"));
    EXPECT_TRUE(widok.Komunikaty[0].Tekst.contains(projekt));
    EXPECT_TRUE(widok.Historia.isEmpty());
    EXPECT_TRUE(WczytajHistorie(TPaths::Sciezka(TRodzajSciezki::TRS_Historia)).isEmpty());
    EXPECT_TRUE(widok.StosKursorow.empty());
    EXPECT_TRUE(p->CzyTimerAktywny());
}

// A damaged project is explained in the window with the cause the report
// command gives for the same file; the advice about access rights stays for a
// path that cannot be read at all.
TEST_F(Pliki, UszkodzonyProjektPodajePrzyczyne)
{
    const auto archiwum = [this](const QString &ANazwa,
                                 const std::vector<std::pair<QString, QByteArray>> &AWpisy) {
        const QString sciezka = pliki.filePath(ANazwa);
        QFile f(sciezka);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        TPisarz7z pisarz(f.handle(), sciezka);
        for (const auto &[nazwa, dane] : AWpisy)
            pisarz.DodajWpis(nazwa, dane);
        pisarz.Zakoncz();
        return sciezka;
    };
    const QByteArray manifest("\xEF\xBB\xBF{\"plikDanych\":\"d\",\"plikBitmapy\":\"o\",\"formatBitmapy\":1}");
    struct TPrzypadek
    {
        const char *Opis;
        QString Projekt;
        const char *Przyczyna;
    };
    const std::vector<TPrzypadek> przypadki{
        {"not an archive", ZapiszPlik(QStringLiteral("tekst.wmr"), "to nie jest archiwum"),
         "nie jest projektem Wymiarni"},
        {"no state entry",
         archiwum(QStringLiteral("bez_stanu.wmr"),
                  {{QStringLiteral("o"), pliki_testowe::ZNaglowkiemBmp(QByteArray(64, 0))},
                   {QStringLiteral("MANIFEST"), manifest}}),
         "brak pliku 'd'"},
        {"picture refused",
         archiwum(QStringLiteral("gif.wmr"), {{QStringLiteral("d"), "{}"},
                                              {QStringLiteral("o"), "GIF89a"},
                                              {QStringLiteral("MANIFEST"), manifest}}),
         "nie jest obrazem JPEG, PNG ani BMP"},
    };
    for (const TPrzypadek &c : przypadki) {
        SCOPED_TRACE(c.Opis);
        widok.Komunikaty.clear();
        EXPECT_FALSE(p->Otworz(c.Projekt, false));
        ASSERT_EQ(widok.Komunikaty.size(), 1u);
        const QString tekst = widok.Komunikaty[0].Tekst;
        EXPECT_EQ(widok.Komunikaty[0].Naglowek, teksty::NaglowekBleduOdczytu());
        EXPECT_TRUE(tekst.contains(c.Projekt)) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(c.Przyczyna))) << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(QStringLiteral("prawa dostępu"))) << tekst.toStdString();
        // Word for word what the report command prints.
        QByteArray wyjscie;
        QString komunikaty;
        EXPECT_EQ(UruchomZestawienie({c.Projekt}, wyjscie, komunikaty), KodZestawieniaBlad);
        EXPECT_EQ(komunikaty.trimmed(), tekst);
    }

    // A folder by the project's name cannot be read as a file at all.
    const QString folder = pliki.filePath(QStringLiteral("folder.wmr"));
    ASSERT_TRUE(QDir().mkpath(folder));
    widok.Komunikaty.clear();
    EXPECT_FALSE(p->Otworz(folder, false));
    OczekujJedenKomunikat(teksty::NaglowekBleduOdczytu(), teksty::TekstBleduOdczytu().arg(folder));
}

TEST_F(Pliki, ZapiszIAnulowanyDialogZachowujaDokument)
{
    const QString pierwszy = Obraz();
    OtworzIZmien(pierwszy);
    const QString drugi = Obraz(QStringLiteral("drugi.png"));

    // Opening: "Zapisz", then the save dialog cancelled.
    widok.OdpowiedziZadan = {100};
    EXPECT_FALSE(p->Otworz(drugi, false));
    ASSERT_EQ(widok.Zadania.size(), 1u);
    EXPECT_EQ(widok.Zadania[0].Tytul, QStringLiteral("Wczytywanie..."));
    EXPECT_EQ(widok.Zadania[0].Przyciski, teksty::PrzyciskiWczytywania());
    ASSERT_EQ(widok.DialogiZapisu.size(), 1u);
    // The dialog proposes the project beside the picture.
    EXPECT_EQ(widok.DialogiZapisu[0].FolderPoczatkowy, QFileInfo(pierwszy).absolutePath());
    EXPECT_EQ(widok.DialogiZapisu[0].NazwaPoczatkowa, QStringLiteral("plan.wmr"));
    EXPECT_EQ(widok.DialogiZapisu[0].Filtr, QStringLiteral("Plik Wymiarni|*.wmr"));
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), pierwszy);
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());

    // Closing: "Zapisz", cancelled again: the program stays open.
    widok.OdpowiedziZadan = {100};
    EXPECT_FALSE(p->ZamknijProgram());
    EXPECT_EQ(widok.Zadania.back().Tytul, QStringLiteral("Zamykanie programu"));
    // "Anuluj" on opening does nothing; "Porzuć" opens.
    widok.OdpowiedziZadan = {102};
    EXPECT_FALSE(p->Otworz(drugi, false));
    widok.OdpowiedziZadan = {101};
    EXPECT_TRUE(p->Otworz(drugi, false));
    EXPECT_EQ(widok.NazwaPliku, QStringLiteral("drugi.png"));

    // Saving for real clears the flag and lists the project first.
    OtworzIZmien(Obraz(QStringLiteral("trzeci.png")));
    widok.PlikDoZapisu = pliki.filePath(QStringLiteral("trzeci.wmr"));
    widok.OdpowiedziZadan = {100};
    EXPECT_TRUE(p->ZamknijProgram());
    EXPECT_FALSE(k.Obrazek()->CzyZmodyfikowany());
    EXPECT_EQ(widok.Historia.first(), widok.PlikDoZapisu);
    EXPECT_EQ(widok.NazwaPliku, QStringLiteral("trzeci.wmr"));
    EXPECT_TRUE(widok.StosKursorow.empty());
}

// A save held on its worker (the test lets it go) while the user goes on:
// "Zapisz" pressed again waits for its turn and writes the newer state, to the
// file the first one is writing; an edit made meanwhile keeps the document
// modified after the first ends; the caption says the save is running.
class ZapisWTle : public Pliki
{
protected:
    void SetUp() override
    {
        Pliki::SetUp();
        p->PrzedZapisemWTle = [this] {
            wszedl.release();
            puszczony.acquire();
        };
    }
    void TearDown() override
    {
        // Whatever the test left held is let go before the presenter waits for it.
        puszczony.release(100);
        Pliki::TearDown();
    }
    // Until the next save is on its worker; its start needs the event loop
    // (the previous one ends there).
    bool CzekajNaWejscie()
    {
        QElapsedTimer czas;
        czas.start();
        while (!wszedl.tryAcquire(1, 10)) {
            QCoreApplication::processEvents();
            if (czas.elapsed() > 10000)
                return false;
        }
        return true;
    }
    // How many figures the project on disk holds, read as the program reads it.
    int FiguryWPliku(const QString &APlik)
    {
        TKontrolerStanu inny;
        inny.WczytajProjekt(APlik);
        return inny.PlanGlowny()->Podelementy().Count();
    }
    QSemaphore wszedl, puszczony;
};

TEST_F(ZapisWTle, DrugiZapisCzekaIZapisujeNowszyStan)
{
    OtworzIZmien(Obraz());
    const QString projekt = pliki.filePath(QStringLiteral("plan.wmr"));
    widok.PlikDoZapisu = projekt;
    ASSERT_TRUE(p->ZapiszJako());
    ASSERT_TRUE(CzekajNaWejscie());
    EXPECT_EQ(widok.NazwaPliku, QStringLiteral("plan.jpg – zapisywanie…"));
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());

    // An edit while the first save is being written, then Ctrl+S again: no
    // second dialog, the file of the save running is the one saved.
    Dodaj<TElementWIelokat>(*k.PlanGlowny(), {{100, 10}, {160, 10}, {160, 60}});
    k.UstawKolor(2, 0x0000FFu);
    ASSERT_TRUE(p->Zapisz());
    EXPECT_EQ(widok.DialogiZapisu.size(), 1u);

    // The first ends: its state is on disk, the edit keeps the document modified.
    puszczony.release();
    ASSERT_TRUE(CzekajNaWejscie());
    EXPECT_EQ(FiguryWPliku(projekt), 1);
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), projekt);
    EXPECT_EQ(widok.NazwaPliku, QStringLiteral("plan.wmr – zapisywanie…"));

    // The second writes the newer state and the document is saved.
    puszczony.release();
    EXPECT_TRUE(p->CzekajNaZapisy());
    EXPECT_EQ(FiguryWPliku(projekt), 2);
    EXPECT_FALSE(k.Obrazek()->CzyZmodyfikowany());
    EXPECT_EQ(widok.NazwaPliku, QStringLiteral("plan.wmr"));
    EXPECT_EQ(widok.Historia.first(), projekt);
    EXPECT_TRUE(widok.Komunikaty.empty());
    // Undo back past the save: modified again, as after any save.
    k.Cofnij();
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
}

TEST_F(ZapisWTle, EdycjaCofnietaWCzasieZapisuZostawiaZmiane)
{
    // The user undoes the last change while the save of it is written: the
    // file then holds the change, the document does not, so it is modified
    // however it compared with the file before.
    OtworzIZmien(Obraz());
    widok.PlikDoZapisu = pliki.filePath(QStringLiteral("plan.wmr"));
    ASSERT_TRUE(p->ZapiszJako());
    ASSERT_TRUE(CzekajNaWejscie());
    k.Cofnij();
    puszczony.release();
    EXPECT_TRUE(p->CzekajNaZapisy());
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
}

TEST_F(ZapisWTle, ZamykanieCzekaNaZapis)
{
    OtworzIZmien(Obraz());
    const QString projekt = pliki.filePath(QStringLiteral("plan.wmr"));
    widok.PlikDoZapisu = projekt;
    ASSERT_TRUE(p->ZapiszJako());
    ASSERT_TRUE(CzekajNaWejscie());
    // The window is closed while the save is still held; it is let go a
    // moment later from elsewhere. Closing waits, finds the document saved
    // and asks nothing.
    std::thread puszczajacy([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        puszczony.release();
    });
    const bool zamknieto = p->ZamknijProgram();
    puszczajacy.join();
    EXPECT_TRUE(zamknieto);
    EXPECT_TRUE(widok.Zadania.empty());
    EXPECT_FALSE(k.Obrazek()->CzyZmodyfikowany());
    EXPECT_EQ(FiguryWPliku(projekt), 1);
}

TEST_F(ZapisWTle, NieudanyZapisWTleZostawiaDokumentZmieniony)
{
    // The failure reaches the user from the event loop, with nothing waiting
    // for it; the document keeps its path and stays modified.
    p->PrzedZapisemWTle = nullptr;
    const QString obraz = Obraz();
    OtworzIZmien(obraz);
    widok.PlikDoZapisu = pliki.filePath(QStringLiteral("nie_ma/plan.wmr"));
    ASSERT_TRUE(p->ZapiszJako());
    QElapsedTimer czas;
    czas.start();
    while (p->CzyZapisTrwa() && czas.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(p->CzyZapisTrwa());
    ASSERT_EQ(widok.Komunikaty.size(), 1u);
    EXPECT_EQ(widok.Komunikaty[0].Naglowek, teksty::NaglowekBleduZapisu());
    EXPECT_TRUE(widok.Komunikaty[0].Tekst.contains(widok.PlikDoZapisu));
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), obraz);
    EXPECT_EQ(widok.NazwaPliku, QStringLiteral("plan.jpg"));
    EXPECT_FALSE(QFileInfo::exists(widok.PlikDoZapisu));
}

// A save that cannot be written is an ordinary error: a message naming the
// file and the cause, the document still open and unsaved, the old file on
// disk as it was, and the program going on. Full and read-only disks are
// small file systems of this process's own (when it may mount them); a file
// size limit injects the same kind of failure everywhere.
TEST_F(Pliki, NieudanyZapisToZwyklyBlad)
{
    // A private mount namespace: the mounts go away with the test process.
    const bool mozeMontowac =
        ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    std::vector<QByteArray> zamontowane;
    const auto dysk = [&](const QString &ANazwa, const char *AOpcje, unsigned long AFlagi) {
        const QString folder = pliki.filePath(ANazwa);
        EXPECT_TRUE(QDir().mkpath(folder));
        zamontowane.push_back(QFile::encodeName(folder));
        EXPECT_EQ(::mount("tmpfs", zamontowane.back().constData(), "tmpfs", AFlagi, AOpcje), 0);
        return folder;
    };
    const QString staryProjekt = pliki.filePath(QStringLiteral("stary.wmr"));
    const struct
    {
        const char *Nazwa;
        bool Montowanie;
        std::function<QString()> Cel; // prepares the failure, gives the path to save to
        const char *Przyczyna;
        std::function<void()> Sprzatanie;
    } przypadki[] = {
        {"pelny dysk", true,
         [&] {
             const QString folder = dysk(QStringLiteral("pelny"), "size=64k", 0);
             QFile wypelnienie(folder + QStringLiteral("/wypelnienie"));
             EXPECT_TRUE(wypelnienie.open(QIODevice::WriteOnly));
             const QByteArray blok(4096, 'x');
             while (wypelnienie.write(blok) == blok.size() && wypelnienie.flush()) {
             }
             return folder + QStringLiteral("/projekt.wmr");
         },
         "brak miejsca na dysku", [] {}},
        {"dysk tylko do odczytu", true,
         [&] { return dysk(QStringLiteral("ro"), "size=64k", MS_RDONLY) + QStringLiteral("/projekt.wmr"); },
         "dysk jest tylko do odczytu", [] {}},
        {"folder w miejscu pliku", false,
         [&] {
             const QString folder = pliki.filePath(QStringLiteral("projekt.wmr"));
             EXPECT_TRUE(QDir().mkpath(folder));
             return folder;
         },
         "w miejscu pliku jest folder", [] {}},
        {"brak folderu", false, [&] { return pliki.filePath(QStringLiteral("nie_ma/projekt.wmr")); },
         "folder nie istnieje", [] {}},
        {"limit rozmiaru pliku", false,
         [&] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{1024, RLIM_INFINITY};
             EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
             return staryProjekt;
         },
         "plik przekroczyłby największy dozwolony rozmiar",
         [] {
             const rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         }},
    };
    OtworzIZmien(Obraz());
    widok.PlikDoZapisu = staryProjekt;
    ASSERT_TRUE(p->ZapiszJako());
    ASSERT_TRUE(p->CzekajNaZapisy());
    QFile stary(staryProjekt);
    ASSERT_TRUE(stary.open(QIODevice::ReadOnly));
    const QByteArray bajtyStarego = stary.readAll();
    stary.close();

    for (const auto &c : przypadki) {
        SCOPED_TRACE(c.Nazwa);
        if (c.Montowanie && !mozeMontowac) {
            std::cout << "[   POMIN  ] " << c.Nazwa << ": ten proces nie może montować systemów plików\n";
            continue;
        }
        Dodaj<TElementWIelokat>(*k.PlanGlowny(), {{10, 10}, {60, 10}, {60, 90}});
        k.ZmienNazwe(k.PlanGlowny()->Elementy().Count(), QStringLiteral("Nowy"));
        widok.Komunikaty.clear();
        widok.PlikDoZapisu = c.Cel();
        // The save is started; it fails on its worker, and ends as failed.
        const bool zapisano = p->ZapiszJako() && p->CzekajNaZapisy();
        c.Sprzatanie();
        EXPECT_FALSE(zapisano);
        ASSERT_EQ(widok.Komunikaty.size(), 1u);
        EXPECT_EQ(widok.Komunikaty[0].Rodzaj, TRodzajKomunikatu::TRK_Blad);
        EXPECT_EQ(widok.Komunikaty[0].Naglowek, teksty::NaglowekBleduZapisu());
        const QString tekst = widok.Komunikaty[0].Tekst;
        EXPECT_TRUE(tekst.contains(widok.PlikDoZapisu)) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(c.Przyczyna))) << tekst.toStdString();
        EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
        EXPECT_EQ(k.Obrazek()->PodajSciezke(), staryProjekt);
        EXPECT_EQ(widok.Historia.first(), staryProjekt);
        EXPECT_TRUE(widok.StosKursorow.empty());
        ASSERT_TRUE(stary.open(QIODevice::ReadOnly));
        EXPECT_EQ(stary.readAll(), bajtyStarego);
        stary.close();
    }
    // "Zapisz" on the project itself after the failures, and closing with
    // "Zapisz" when the save fails: the window stays open.
    widok.OdpowiedziZadan = {100};
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, RLIM_INFINITY};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool zamknieto = p->ZamknijProgram();
    const rlimit bezLimitu{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &bezLimitu);
    EXPECT_FALSE(zamknieto);
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
    EXPECT_TRUE(p->Zapisz());
    EXPECT_TRUE(p->CzekajNaZapisy());
    EXPECT_FALSE(k.Obrazek()->CzyZmodyfikowany());
    for (const QByteArray &folder : zamontowane)
        EXPECT_EQ(::umount2(folder.constData(), MNT_DETACH), 0);
}

TEST_F(Pliki, AnulowanyWyborStronyPDFZostawiaRysunek)
{
    const QString obraz = Obraz();
    ASSERT_TRUE(p->Otworz(obraz, false));
    const QString pdf = ZapiszPlik(QStringLiteral("rzut.pdf"),
                                   "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                   "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                                   "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 100 200]>>endobj\n"
                                   "trailer<</Root 1 0 R>>\n%%EOF\n");
    widok.StronaWybrana = false;
    EXPECT_TRUE(p->Otworz(pdf, false));
    EXPECT_EQ(widok.PytanOStrone, 1);
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), obraz);
    // Nothing was opened, so nothing new is recent: the next start must not
    // begin with a page question the user already turned down.
    EXPECT_EQ(widok.Historia, QStringList{obraz});
    EXPECT_EQ(WczytajHistorie(TPaths::Sciezka(TRodzajSciezki::TRS_Historia)).size(), 1);

    // A chosen page: the document is named after the PDF.
    widok.StronaWybrana = true;
    EXPECT_TRUE(p->Otworz(pdf, false));
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), pdf);
    EXPECT_EQ(widok.NazwaPliku, QStringLiteral("rzut.pdf"));
    EXPECT_EQ(widok.Historia, (QStringList{pdf, obraz}));
    EXPECT_EQ(k.AktualnyStan()->Bitmapa.isNull(), false);
    EXPECT_TRUE(widok.Komunikaty.empty());

    // A page whose content is cut off still opens, and the user is warned
    // before measuring on what may be an incomplete drawing.
    const QString uciety =
        ZapiszPlik(QStringLiteral("uciety.pdf"),
                   "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                   "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                   "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 100 200]/Contents 4 0 R>>endobj\n"
                   "4 0 obj<</Length 200>>stream\n0 0 1 rg 10 10 80 1");
    EXPECT_TRUE(p->Otworz(uciety, false));
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), uciety);
    ASSERT_EQ(widok.Komunikaty.size(), 1u);
    EXPECT_EQ(widok.Komunikaty[0].Rodzaj, TRodzajKomunikatu::TRK_Ostrzezenie);
    EXPECT_TRUE(widok.Komunikaty[0].Tekst.contains(uciety)) << widok.Komunikaty[0].Tekst.toStdString();
}

// What the start opens: the file named on the command line before the recent
// files, the sample only when there is nothing else, and nothing from the
// current folder by itself.
TEST_F(Pliki, StartOtwieraArgumentOstatniAlboPrzyklad)
{
    const QString przyklad = ZapiszObraz(QStringLiteral("przyklad.jpg"), 50, 40, qRgb(1, 2, 3));
    const QString ostatni = Obraz(QStringLiteral("ostatni.png"));
    const QString argument = Obraz(QStringLiteral("argument.png"));
    ZapiszObraz(QStringLiteral("dom.jpg"), 50, 40, qRgb(1, 2, 3));
    struct TPrzypadek
    {
        const char *Opis;
        QStringList Historia;
        QString Argument;
        QString Przyklad;
        QString Otwarty;
    };
    const TPrzypadek przypadki[] = {
        {"argument before the recent file", {ostatni}, argument, przyklad, argument},
        {"the recent file before the sample", {ostatni}, QString(), przyklad, ostatni},
        {"the sample at the first start", {}, QString(), przyklad, przyklad},
        {"nothing without a sample", {}, QString(), QString(), QString()},
        {"a missing sample opens nothing",
         {},
         QString(),
         pliki.filePath(QStringLiteral("brak.jpg")),
         QString()},
    };
    const QString stary = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(pliki.path()));
    for (const TPrzypadek &c : przypadki) {
        SCOPED_TRACE(c.Opis);
        TListaHistorii h;
        for (const QString &plik : c.Historia)
            DodajDoHistorii(h, plik);
        ZapiszHistorie(h, TPaths::Sciezka(TRodzajSciezki::TRS_Historia));
        TKontrolerStanu kontroler;
        kontroler.UstawObszarRysowania(0, 800, 600);
        TWidokTestowy w;
        auto prezenter = std::make_shared<TPresenterMain>(&w, &kontroler);
        prezenter->UstawPlikiStartowe(c.Argument, c.Przyklad);
        prezenter->Uruchom();
        EXPECT_EQ(kontroler.Obrazek()->PodajSciezke(), c.Otwarty);
        if (!c.Otwarty.isEmpty()) {
            EXPECT_EQ(w.Historia.value(0), c.Otwarty);
        }
        EXPECT_TRUE(w.Komunikaty.empty());
    }
    QDir::setCurrent(stary);
}

// A relative name on the command line is the user's current folder's, and
// a file that is not there is said so.
TEST_F(Pliki, ArgumentWzglednyIBrakujacy)
{
    Obraz(QStringLiteral("rzut.png"));
    const QString stary = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(pliki.path()));
    p->UstawPlikiStartowe(QStringLiteral("rzut.png"), QString());
    p->Uruchom();
    QDir::setCurrent(stary);
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), pliki.filePath(QStringLiteral("rzut.png")));

    const QString brak = pliki.filePath(QStringLiteral("nie_ma.wmr"));
    p->UstawPlikiStartowe(brak, QString());
    p->Uruchom();
    OczekujJedenKomunikat(teksty::NaglowekBrakPliku(), teksty::TekstBrakPliku().arg(brak));
}

// A start that ends in the middle of opening its last file (the file
// crashes the program, the machine runs out of memory) must not make every
// later start walk into the same file: the next start says so, opens nothing
// by itself, and keeps the file in the list for the user to try.
TEST_F(Pliki, PrzerwaneOtwieranieNiePowtarzaSieSamo)
{
    const QString pdf = ZapiszPlik(QStringLiteral("rzut.pdf"),
                                   "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                   "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                                   "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 100 200]>>endobj\n"
                                   "trailer<</Root 1 0 R>>\n%%EOF\n");
    {
        TListaHistorii h;
        DodajDoHistorii(h, pdf);
        ZapiszHistorie(h, TPaths::Sciezka(TRodzajSciezki::TRS_Historia));
    }
    // What a process killed in the middle of opening leaves behind.
    const QString znacznik = TPaths::Sciezka(TRodzajSciezki::TRS_Otwierany);
    QByteArray pozostawiony;
    widok.PrzyPytaniuOStrone = [&] {
        QFile f(znacznik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        pozostawiony = f.readAll();
    };
    widok.StronaWybrana = true;
    p->Uruchom();
    EXPECT_EQ(widok.PytanOStrone, 1);
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), pdf);
    EXPECT_FALSE(QFileInfo::exists(znacznik));
    ASSERT_FALSE(pozostawiony.isEmpty());

    // The next start: nothing opened by itself, the user told which file and
    // why, the file still first in the list. The start after that is normal.
    {
        QFile f(znacznik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pozostawiony);
    }
    p->Uruchom();
    EXPECT_EQ(widok.PytanOStrone, 1);
    ASSERT_EQ(widok.Komunikaty.size(), 1u);
    EXPECT_EQ(widok.Komunikaty[0].Rodzaj, TRodzajKomunikatu::TRK_Ostrzezenie);
    EXPECT_EQ(widok.Komunikaty[0].Naglowek, teksty::NaglowekPrzerwanegoOtwarcia());
    EXPECT_TRUE(widok.Komunikaty[0].Tekst.contains(pdf)) << widok.Komunikaty[0].Tekst.toStdString();
    EXPECT_EQ(widok.Historia, QStringList{pdf});
    EXPECT_FALSE(QFileInfo::exists(znacznik));
    EXPECT_TRUE(p->CzyTimerAktywny());

    p->Uruchom();
    EXPECT_EQ(widok.PytanOStrone, 2);
    EXPECT_EQ(widok.Komunikaty.size(), 1u);
}

// A data folder that cannot be written (it cannot be made, or nothing can be
// created in it; tests run as root, where permission bits stop nothing) does
// not keep the project from opening: the user is told once what the run goes
// without, and nothing done later fails or says more for it.
TEST_F(Pliki, FolderDanychBezZapisuNieZatrzymujeProgramu)
{
    ASSERT_TRUE(p->Otworz(Obraz(), false));
    Dodaj<TElementWIelokat>(*k.PlanGlowny(), {{10, 10}, {60, 10}, {60, 60}});
    const QString projekt = pliki.filePath(QStringLiteral("dom.wmr"));
    ASSERT_TRUE(p->ZapiszDoPlikuZKomunikatem(projekt));
    ASSERT_TRUE(p->CzekajNaZapisy());
    const QString plik = ZapiszPlik(QStringLiteral("plik"), "zwykły plik");
    // The picture's copy goes to the system's temporary folder then: the test's own.
    QTemporaryDir systemowy;
    ASSERT_TRUE(systemowy.isValid());
    const QByteArray staryTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", systemowy.path().toUtf8());
    struct TPrzypadek
    {
        const char *Opis;
        QString Baza;
        QString Nazwa;
    };
    const std::vector<TPrzypadek> przypadki{
        {"folder under a file", plik + QStringLiteral("/dane"), QStringLiteral("Wymiarnia")},
        {"folder that takes no files", QStringLiteral("/proc"), QStringLiteral("self")},
    };
    for (const TPrzypadek &c : przypadki) {
        SCOPED_TRACE(c.Opis);
        qputenv("XDG_DATA_HOME", c.Baza.toUtf8());
        TPaths::UstawNazweKatalogu(c.Nazwa);
        p = std::make_unique<TPresenterMain>(&widok, &k);
        widok.Komunikaty.clear();
        widok.OdpowiedziZadan = {};
        p->UstawPlikiStartowe(projekt, {});
        p->Uruchom();
        ASSERT_EQ(widok.Komunikaty.size(), 1u);
        EXPECT_EQ(widok.Komunikaty[0].Rodzaj, TRodzajKomunikatu::TRK_Ostrzezenie);
        EXPECT_EQ(widok.Komunikaty[0].Naglowek, teksty::NaglowekFolderuDanych());
        EXPECT_TRUE(widok.Komunikaty[0].Tekst.contains(c.Baza)) << widok.Komunikaty[0].Tekst.toStdString();
        EXPECT_TRUE(p->CzyBezFolderuDanych());
        EXPECT_EQ(k.Obrazek()->PodajSciezke(), projekt);
        EXPECT_EQ(k.PlanGlowny()->Podelementy().Count(), 1);
        EXPECT_EQ(widok.Historia, QStringList{projekt});

        // Working on: an edit, a pin, the recovery-copy timer, an option, a
        // save, a close.
        k.UstawKolor(1, 0x00FF00u);
        p->PrzypnijHistorie(0);
        for (int i = 0; i < 30; ++i)
            p->OnTimer();
        EXPECT_FALSE(p->CzyKopiaTrwa());
        const auto opcje =
            WczytajOpcjeWymiarni(c.Baza + QStringLiteral("/") + c.Nazwa + QStringLiteral("/opcje_wmr.cfz"));
        EXPECT_NO_THROW(opcje->UstawWyswietlajNiepewnosc(true));
        EXPECT_TRUE(opcje->WyswietlajNiepewnosc());
        EXPECT_TRUE(p->ZapiszDoPlikuZKomunikatem(projekt));
        EXPECT_TRUE(p->ZamknijProgram());
        EXPECT_EQ(widok.Komunikaty.size(), 1u);
        EXPECT_TRUE(widok.StosKursorow.empty());
    }
    qputenv("XDG_DATA_HOME", dane.path().toUtf8());
    TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
    if (staryTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", staryTmp);
}

// A logout ends the program without a question: unsaved changes stay in a
// recovery copy that the next start offers, and without changes the next start
// asks about nothing, as after a confirmed close.
TEST_F(Pliki, KoniecSesjiZachowujeZmianyWKopiiAwaryjnej)
{
    const QString obraz = Obraz();
    OtworzIZmien(obraz);
    p->ZamknijNaKoniecSesji();
    EXPECT_FALSE(p->CzyTimerAktywny());
    const std::optional<TListaKopii> lista = p->WczytajListeKopii();
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->Orig, obraz);
    EXPECT_TRUE(QFileInfo(lista->Akt).isFile());

    // The next start is a new process: a new controller and presenter.
    std::unique_ptr<TKontrolerStanu> kontroler;
    const auto nowyStart = [&] {
        p.reset();
        kontroler = std::make_unique<TKontrolerStanu>();
        kontroler->UstawObszarRysowania(0, 800, 600);
        p = std::make_unique<TPresenterMain>(&widok, kontroler.get());
    };
    nowyStart();
    widok.OdpowiedziZadan = {100};
    p->Uruchom();
    EXPECT_TRUE(widok.OdpowiedziZadan.empty()) << "the copy was not offered";
    EXPECT_EQ(kontroler->Obrazek()->PodajSciezke(), obraz);
    EXPECT_TRUE(kontroler->Obrazek()->CzyZmodyfikowany());
    EXPECT_EQ(kontroler->PlanGlowny()->Podelementy().Count(), 1);

    // Saved, then the session ends: nothing is left to offer.
    const QString projekt = pliki.filePath(QStringLiteral("plan.wmr"));
    ASSERT_TRUE(p->ZapiszDoPlikuZKomunikatem(projekt));
    ASSERT_TRUE(p->CzekajNaZapisy());
    for (int i = 0; i < 30; ++i)
        p->OnTimer();
    p->ZatrzymajKopie();
    p->ZamknijNaKoniecSesji();
    EXPECT_FALSE(p->WczytajListeKopii());
    EXPECT_EQ(QDir(FolderKopii()).entryList(QDir::Files | QDir::Hidden), QStringList());
    nowyStart();
    widok.OdpowiedziZadan = {};
    widok.Komunikaty.clear();
    p->Uruchom();
    EXPECT_EQ(kontroler->Obrazek()->PodajSciezke(), projekt);
    EXPECT_TRUE(widok.Komunikaty.empty());
    p.reset();
}

// A start that finds the mark of an interrupted earlier start holds back only
// that file: a start asked to open another one opens it and says nothing of
// a file it does not open.
TEST_F(Pliki, StraznikStartuMowiOPlikuOtwieranym)
{
    const QString pierwszy = Obraz();
    const QString drugi = Obraz(QStringLiteral("drugi.png"));
    {
        TListaHistorii h;
        DodajDoHistorii(h, pierwszy);
        ZapiszHistorie(h, TPaths::Sciezka(TRodzajSciezki::TRS_Historia));
    }
    const QString znacznik = TPaths::Sciezka(TRodzajSciezki::TRS_Otwierany);
    const auto zostawZnacznik = [&] {
        nlohmann::ordered_json j;
        j["plik"] = pierwszy.toStdString();
        j["kopia"] = false;
        j["pid"] = 0;
        ZapiszPlikAtomowo(znacznik, DodajBom(QByteArray::fromStdString(j.dump())));
    };

    zostawZnacznik();
    p->UstawPlikiStartowe(drugi, {});
    p->Uruchom();
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), drugi);
    EXPECT_TRUE(widok.Komunikaty.empty());
    EXPECT_FALSE(QFileInfo::exists(znacznik));

    // Without a file named, the start would walk into the same one: held back, named.
    zostawZnacznik();
    p = std::make_unique<TPresenterMain>(&widok, &k);
    p->UstawPlikiStartowe({}, {});
    {
        TListaHistorii h;
        DodajDoHistorii(h, pierwszy);
        ZapiszHistorie(h, TPaths::Sciezka(TRodzajSciezki::TRS_Historia));
    }
    p->Uruchom();
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), drugi);
    ASSERT_EQ(widok.Komunikaty.size(), 1u);
    EXPECT_EQ(widok.Komunikaty[0].Naglowek, teksty::NaglowekPrzerwanegoOtwarcia());
    EXPECT_TRUE(widok.Komunikaty[0].Tekst.contains(pierwszy)) << widok.Komunikaty[0].Tekst.toStdString();
}

// ---- recovery copies

TEST_F(Pliki, KopiaPiszeSieCo30TykniecIZastepujePoprzednia)
{
    OtworzIZmien(Obraz());
    widok.Jedyna = false;
    widok.Pierwsza = false;
    for (int i = 0; i < 30; ++i)
        p->OnTimer();
    EXPECT_FALSE(p->CzyKopiaTrwa());
    EXPECT_FALSE(QFileInfo::exists(ListaKopii())) << "a second instance writes no copies";
    EXPECT_EQ(p->LicznikTykniec(), 0);

    widok.Pierwsza = true;
    for (int i = 0; i < 30; ++i)
        p->OnTimer();
    p->ZatrzymajKopie();
    Przetworz();
    EXPECT_EQ(widok.Statusy, (QStringList{teksty::StatusKopii(), QString()}));
    const QString kopia = FolderKopii() + QStringLiteral("/plan.wmr");
    ASSERT_TRUE(QFileInfo(kopia).isFile());
    const auto lista = p->WczytajListeKopii();
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->Orig, pliki.filePath(QStringLiteral("plan.jpg")));
    EXPECT_EQ(lista->Akt, kopia);
    EXPECT_TRUE(QDateTime::fromString(lista->Data, Qt::ISODate).isValid()) << lista->Data.toStdString();
    // The document's path never moved.
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), pliki.filePath(QStringLiteral("plan.jpg")));

    // A second copy replaces the first; nothing else is left in the folder.
    Dodaj<TElementWIelokat>(*k.PlanGlowny(), {{100, 10}, {160, 10}, {160, 60}});
    p->ZapiszKopieAwaryjne();
    p->ZatrzymajKopie();
    EXPECT_EQ(QDir(FolderKopii()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"plan.wmr"});
    EXPECT_EQ(Otworz(kopia)->PlanGlowny()->Podelementy().Count(), 2);
}

// A clean close removes the copies this instance wrote, also when it is no
// longer alone on the link and was not the first (another window opened
// meanwhile); a copy another instance listed since stays.
TEST_F(Pliki, CzysteZamkniecieUsuwaWlasneKopie)
{
    OtworzIZmien(Obraz());
    const QString kopia = FolderKopii() + QStringLiteral("/plan.wmr");
    p->ZapiszKopieAwaryjne();
    p->ZatrzymajKopie();
    ASSERT_TRUE(QFileInfo(kopia).isFile());
    widok.Jedyna = false;
    widok.Pierwsza = false;
    widok.OdpowiedziZadan = {101};
    EXPECT_TRUE(p->ZamknijProgram());
    EXPECT_FALSE(QFileInfo::exists(kopia));
    EXPECT_FALSE(QFileInfo::exists(ListaKopii()));

    // The other instance's copy, listed after ours.
    const QString cudza = FolderKopii() + QStringLiteral("/inny.wmr");
    widok.Jedyna = true;
    p->ZapiszKopieAwaryjne();
    p->ZatrzymajKopie();
    ASSERT_TRUE(QFileInfo(kopia).isFile());
    ASSERT_TRUE(QFile::copy(kopia, cudza));
    ZapiszListe(Lista(pliki.filePath(QStringLiteral("inny.jpg")), cudza));
    widok.Jedyna = false;
    widok.OdpowiedziZadan = {101};
    EXPECT_TRUE(p->ZamknijProgram());
    EXPECT_FALSE(QFileInfo::exists(kopia));
    EXPECT_TRUE(QFileInfo::exists(cudza));
    ASSERT_TRUE(p->WczytajListeKopii());
    EXPECT_EQ(p->WczytajListeKopii()->Akt, cudza);
}

TEST_F(Pliki, KopiaZawszeWczytywalnaGdyDokumentSieZmienia)
{
    OtworzIZmien(Obraz());
    const QString kopia = FolderKopii() + QStringLiteral("/plan.wmr");
    for (int runda = 0; runda < 5; ++runda) {
        p->ZapiszKopieAwaryjne();
        // The user keeps drawing while the copy is written.
        for (int i = 0; i < 20; ++i) {
            Dodaj<TElementWIelokat>(*k.PlanGlowny(), {{float(i), 10}, {60, 10}, {60, 60}});
            k.ZmienNazwe(k.PlanGlowny()->Elementy().Count(), QStringLiteral("E%1").arg(i));
        }
        p->ZatrzymajKopie();
        const auto drugi = Otworz(kopia);
        EXPECT_EQ(drugi->PlanGlowny()->Podelementy().Count(), 1 + 20 * runda) << runda;
    }
}

TEST_F(Pliki, ZlaListaKopiiToBrakListy)
{
    const char *przypadki[] = {
        "nie json", "[1,2]", R"({"orig":"a","data":"b"})", R"({"orig":"a","data":"b","akt":5})", "",
    };
    for (const char *tekst : przypadki) {
        ZapiszListe(tekst);
        EXPECT_FALSE(p->CzyJestKopia()) << tekst;
        EXPECT_FALSE(QFileInfo::exists(ListaKopii())) << tekst;
    }
}

TEST_F(Pliki, ListaKopiiNieSiegaPozaFolderKopii)
{
    // A list pointing at a user's file: neither offered, loaded nor deleted.
    const QString cudzy = ZapiszPlik(QStringLiteral("cenny.wmr"), "dane");
    ZapiszListe(Lista(cudzy, cudzy));
    EXPECT_FALSE(p->CzyJestKopia());
    EXPECT_TRUE(p->WczytajKopie());
    p->UsunKopie(false);
    EXPECT_TRUE(QFileInfo::exists(cudzy));
    EXPECT_FALSE(QFileInfo::exists(ListaKopii()));

    // Neither through "..", nor through a link inside the folder.
    ZapiszListe(Lista(cudzy, FolderKopii() + QStringLiteral("/../../../") + QFileInfo(cudzy).fileName()));
    p->UsunKopie(false);
    const QString link = FolderKopii() + QStringLiteral("/link.wmr");
    ASSERT_TRUE(QFile::link(cudzy, link));
    ZapiszListe(Lista(cudzy, link));
    EXPECT_FALSE(p->CzyJestKopia());
    p->UsunKopie(false);
    EXPECT_TRUE(QFileInfo::exists(cudzy));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST_F(Pliki, WadliwaKopiaOdlozonaIZgloszona)
{
    const QString kopia = FolderKopii() + QStringLiteral("/plan.wmr");
    for (int n = 1; n <= 2; ++n) {
        ZapiszPlikAtomowo(kopia, "uszkodzona");
        ZapiszListe(Lista(QStringLiteral("/gdzies/plan.jpg"), kopia));
        widok.Komunikaty.clear();
        widok.OdpowiedziZadan = {100};
        p->Uruchom();
        ASSERT_EQ(widok.Zadania.size(), size_t(n));
        EXPECT_EQ(widok.Zadania.back().Tresc,
                  QStringLiteral("Program znalazł kopię awaryjną pliku \"plan.jpg\" z 2016-03-05 14:07"));
        EXPECT_EQ(widok.Zadania.back().Ikona, TIkonaZadania::TIZ_Ostrzezenie);
        EXPECT_FALSE(widok.Zadania.back().EscapeZamyka);
        OczekujJedenKomunikat(
            QStringLiteral("Błąd odczytu kopii awaryjnej"),
            QStringLiteral("Nie udało się wczytać kopii awaryjnej pliku /gdzies/plan.jpg. Plik nie "
                           "istnieje lub został uszkodzony. W razie pytań skontaktuj się z "
                           "producentem programu."));
        EXPECT_TRUE(QFileInfo::exists(kopia + QStringLiteral("-awaria_%1").arg(n)));
        EXPECT_FALSE(QFileInfo::exists(kopia));
        EXPECT_FALSE(QFileInfo::exists(ListaKopii()));
    }
}

// ---- a real crash

namespace {
const char *const ZmiennaFolderu = "WYMIARNIA_TEST_AWARII";
}

// Run only as the child of the test below: opens the picture, draws, writes a
// recovery copy, says so, and goes on drawing until it is killed.
TEST(Awaria, DISABLED_ProcesDziecka)
{
    const QString folder = qEnvironmentVariable(ZmiennaFolderu);
    ASSERT_FALSE(folder.isEmpty());
    TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
    TWidokTestowy widok;
    TKontrolerStanu k;
    k.UstawObszarRysowania(0, 800, 600);
    TPresenterMain p(&widok, &k);
    p.Uruchom();
    ASSERT_TRUE(p.Otworz(folder + QStringLiteral("/plan.jpg"), false));
    for (int i = 0; i < 3; ++i)
        Dodaj<TElementWIelokat>(*k.PlanGlowny(), {{10.f * i, 10}, {60, 10}, {60, 60}});
    k.UstawKolor(1, 0x00FF00u);
    for (int i = 0; i < 30; ++i)
        p.OnTimer();
    p.ZatrzymajKopie();
    std::printf("KOPIA\n");
    std::fflush(stdout);
    for (;;) {
        QThread::msleep(20);
        QCoreApplication::processEvents();
    }
}

TEST_F(Pliki, KopiaPrzetrwaZabicieProcesu)
{
    const QString obraz = Obraz();
    QProcess dziecko;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ZmiennaFolderu), pliki.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dane.path());
    dziecko.setProcessEnvironment(env);
    dziecko.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_also_run_disabled_tests"),
                   QStringLiteral("--gtest_filter=Awaria.DISABLED_ProcesDziecka")});
    ASSERT_TRUE(dziecko.waitForStarted());
    QByteArray wyjscie;
    QElapsedTimer czas;
    czas.start();
    while (!wyjscie.contains("KOPIA") && czas.elapsed() < 120000 && dziecko.state() == QProcess::Running) {
        dziecko.waitForReadyRead(1000);
        wyjscie += dziecko.readAllStandardOutput();
    }
    ASSERT_TRUE(wyjscie.contains("KOPIA"))
        << wyjscie.toStdString() << dziecko.readAllStandardError().toStdString();
    dziecko.kill(); // SIGKILL
    ASSERT_TRUE(dziecko.waitForFinished());
    EXPECT_EQ(dziecko.exitStatus(), QProcess::CrashExit);

    // The next start offers the copy with the picture's name and time.
    widok.OdpowiedziZadan = {100};
    p->Uruchom();
    ASSERT_EQ(widok.Zadania.size(), 1u);
    EXPECT_TRUE(widok.Zadania[0].Tresc.startsWith(
        QStringLiteral("Program znalazł kopię awaryjną pliku \"plan.jpg\" z ")))
        << widok.Zadania[0].Tresc.toStdString();
    EXPECT_TRUE(widok.Komunikaty.empty());
    ASSERT_NE(k.PlanGlowny(), nullptr);
    EXPECT_EQ(k.PlanGlowny()->Podelementy().Count(), 3);
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), obraz);
    EXPECT_EQ(widok.NazwaPliku, QStringLiteral("plan.jpg"));
    // Loaded: the copy and its list are gone.
    EXPECT_FALSE(QFileInfo::exists(ListaKopii()));
    EXPECT_FALSE(QFileInfo::exists(FolderKopii() + QStringLiteral("/plan.wmr")));

    // Saving proposes the project beside the picture.
    EXPECT_FALSE(p->Zapisz());
    ASSERT_EQ(widok.DialogiZapisu.size(), 1u);
    EXPECT_EQ(widok.DialogiZapisu[0].FolderPoczatkowy, pliki.path());
    EXPECT_EQ(widok.DialogiZapisu[0].NazwaPoczatkowa, QStringLiteral("plan.wmr"));
}

// A PDF of three pages opened as a set: three sheets, the first shown and the
// others waiting undecoded; measured on sheets 1 and 3 (sheet 3 calibrated by
// its printed scale), saved, reopened: the same values. A picture opened while
// the project is open joins it as a sheet when the user says so.
TEST_F(Pliki, ZestawPDFToArkuszeZWartosciamiPoZapisie)
{
    QByteArray tresc = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                       "2 0 obj<</Type/Pages/Kids[3 0 R 4 0 R 5 0 R]/Count 3>>endobj\n";
    for (int i = 3; i <= 5; ++i)
        tresc += QByteArray::number(i) + " 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 " +
                 QByteArray::number(100 + 50 * i) + " 200]>>endobj\n";
    tresc += "trailer<</Root 1 0 R>>\n%%EOF\n";
    const QString pdf = ZapiszPlik(QStringLiteral("zestaw.pdf"), tresc);
    widok.StronaWybrana = true;
    widok.StronyDoWybrania = QStringLiteral("wszystkie");
    ASSERT_TRUE(p->Otworz(pdf, false));
    ASSERT_EQ(k.LiczbaArkuszy(), 3);
    EXPECT_EQ(widok.Arkusze, (QStringList{QStringLiteral("Strona 1"), QStringLiteral("Strona 2"),
                                          QStringLiteral("Strona 3")}));
    EXPECT_EQ(widok.AktywnyArkusz, 0);
    EXPECT_FALSE(k.Obrazek()->CzyZmodyfikowany());
    EXPECT_TRUE(k.PlanArkusza(2)->StanWidoku().Bitmapa.isNull()) << "a page not shown is not decoded";
    // 300 DPI: a 250 pt page is 1042 px wide.
    EXPECT_EQ(k.OpisArkusza(2).Dpi, 300);
    EXPECT_EQ(k.OpisArkusza(2).StronaPdf, 3);

    ASSERT_TRUE(p->UstawSkaleRysunku(QStringLiteral("1:100"), 300));
    fixtury::Dodaj<TElementProstokat>(*k.PlanGlowny(), fixtury::Prost(10, 10, 310, 110))
        ->UstawNazwe(QStringLiteral("A"));
    p->PokazArkusz(2);
    EXPECT_EQ(widok.AktywnyArkusz, 2);
    EXPECT_EQ(k.PlanGlowny()->StanWidoku().Bitmapa.width(), 1459) << "a 350 pt page at 300 DPI";
    ASSERT_TRUE(p->UstawSkaleRysunku(QStringLiteral("1:50"), 300));
    fixtury::Dodaj<TElementProstokat>(*k.PlanGlowny(), fixtury::Prost(10, 10, 210, 210))
        ->UstawNazwe(QStringLiteral("C"));
    const auto pole = [&](int AArkusz, const QString &ANazwa) {
        for (TElement *e : k.PlanArkusza(AArkusz)->Podelementy())
            if (e->ZwrocNazwe() == ANazwa)
                return e->ZwrocPole();
        ADD_FAILURE() << ANazwa.toStdString();
        return -1.0;
    };
    const double a = pole(0, QStringLiteral("A")), c = pole(2, QStringLiteral("C"));
    EXPECT_NEAR(a, 2.54 * 0.85, 0.011);
    EXPECT_NEAR(c, 0.85 * 0.85, 0.011);

    const QString projekt = pliki.filePath(QStringLiteral("zestaw.wmr"));
    widok.PlikDoZapisu = projekt;
    ASSERT_TRUE(p->ZapiszJako());
    ASSERT_TRUE(p->Otworz(projekt, false));
    ASSERT_EQ(k.LiczbaArkuszy(), 3);
    EXPECT_EQ(pole(0, QStringLiteral("A")), a);
    EXPECT_EQ(pole(2, QStringLiteral("C")), c);
    EXPECT_EQ(k.NazwaArkusza(2), QStringLiteral("Strona 3"));

    // A picture opened now joins the project as a fourth sheet.
    widok.OdpowiedziZadan = {101};
    ASSERT_TRUE(p->Otworz(Obraz(), false));
    ASSERT_EQ(k.LiczbaArkuszy(), 4);
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), projekt);
    EXPECT_EQ(widok.Arkusze.back(), QStringLiteral("plan"));
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
    p->Cofnij();
    EXPECT_EQ(k.LiczbaArkuszy(), 3);
}

// The installed sample lies where nobody may write: "Zapisz jako" proposes the
// user's documents folder, and "Zapisz" of a project there asks for a new file.
// A save that fails for an ordinary cause (here: a folder where the file should
// be) is told to the user and is no error report.
TEST_F(Pliki, ProbkaZFolderuSystemuZapisujeSieWDokumentachABladZapisuNieJestRaportem)
{
    QTemporaryDir dom;
    ASSERT_TRUE(dom.isValid());
    ASSERT_TRUE(QDir(dom.path()).mkpath(QStringLiteral("Dokumenty")));
    ASSERT_TRUE(QDir(dom.path()).mkpath(QStringLiteral("config")));
    {
        QFile katalogi(dom.filePath(QStringLiteral("config/user-dirs.dirs")));
        ASSERT_TRUE(katalogi.open(QIODevice::WriteOnly));
        katalogi.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
    }
    ASSERT_TRUE(QDir(pliki.path()).mkpath(QStringLiteral("share/wymiarnia")));
    const QByteArray stare[] = {qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DATA_DIRS")};
    qputenv("HOME", dom.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dom.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_DIRS", pliki.filePath(QStringLiteral("share")).toUtf8());
    const QString kolejka = dom.filePath(QStringLiteral("kolejka.json"));
    TBugLogger::UstawKolejke([kolejka] { return kolejka; });

    const QString probka = Obraz(QStringLiteral("share/wymiarnia/dom.jpg"));
    OtworzIZmien(probka);
    EXPECT_FALSE(p->ZapiszJako());
    ASSERT_EQ(widok.DialogiZapisu.size(), 1u);
    EXPECT_EQ(widok.DialogiZapisu[0].FolderPoczatkowy, dom.filePath(QStringLiteral("Dokumenty")));
    EXPECT_EQ(widok.DialogiZapisu[0].NazwaPoczatkowa, QStringLiteral("dom.wmr"));
    // The same picture elsewhere: its own folder, as before.
    widok.OdpowiedziZadan = {101};
    OtworzIZmien(Obraz(QStringLiteral("plan.jpg")));
    EXPECT_FALSE(p->ZapiszJako());
    EXPECT_EQ(widok.DialogiZapisu.back().FolderPoczatkowy, pliki.path());

    const QString zajete = pliki.filePath(QStringLiteral("zajete.wmr"));
    ASSERT_TRUE(QDir().mkpath(zajete));
    widok.PlikDoZapisu = zajete;
    EXPECT_TRUE(p->ZapiszJako());
    p->CzekajNaZapisy();
    ASSERT_EQ(widok.Komunikaty.size(), 1u);
    EXPECT_EQ(widok.Komunikaty[0].Naglowek, teksty::NaglowekBleduZapisu());
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
    EXPECT_TRUE(TBugLogger::ZwrocRaporty().isEmpty());

    TBugLogger::UstawKolejke({});
    qputenv("HOME", stare[0]);
    qputenv("XDG_CONFIG_HOME", stare[1]);
    qputenv("XDG_DATA_DIRS", stare[2]);
}
