// A working day in the window, compressed: whether memory and threads level
// off. The main window (offscreen) over the sample photograph with a mixed
// drawing of some 500 elements in four plans, two of them nested in the root
// and one in a nested plan, is driven as a user drives it, with pointer and
// key events on the drawing and the ribbon's actions, as fast as it answers:
// two rectangles drawn, a corner dragged, three wheel steps in and
// out, two undos and a redo, both figures deleted again (so the drawing stays
// the same size), the tree scrolled, every fourth round a plan opened by
// "Prostuj" with a rectangle drawn and undone in it and the view closed
// again, and a save every five seconds (a minute of a user's work at twelve
// times the pace). Resident memory and threads are logged every ten seconds.
//
// WYMIARNIA_SESJA_MINUTY sets how long it runs (2 by default, so that
// `make bench` stays short); the working day is 40 minutes of it:
//   WYMIARNIA_SESJA_MINUTY=40 build-release/bench/bench_sesja
// The counters: memory and threads at the start, after the first eighth of
// the run (five minutes of forty), at the end, the growth from that eighth to
// the end, and the most threads seen.
#include "RysunekMieszany.h"
#include "WspolneBench.h"
#include "app/TPresenterMain.h"
#include "document/TKontrolerStanu.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TStanPodgladu.h"
#include "persistence/TOpcjeWymiarni.h"
#include "persistence/TPaths.h"
#include "render/TRysownikElementow.h"
#include "window/mainTFormMain.h"
#include "window/mainTPowierzchniaRysunku.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <string>

namespace {

using namespace rysunek_mieszany;

// A field of /proc/self/status: kB for memory, a count for threads.
std::int64_t Status(const char *APole)
{
    std::ifstream f("/proc/self/status");
    std::string slowo;
    while (f >> slowo)
        if (slowo == APole) {
            std::int64_t v = 0;
            f >> v;
            return v;
        }
    return 0;
}

double RssMB()
{
    return static_cast<double>(Status("VmRSS:")) / 1024.0;
}

int Watki()
{
    return static_cast<int>(Status("Threads:"));
}

// What the program holds on the heap, apart from what the allocator keeps
// free: RSS growing while this does not is the allocator's, not a cache's.
double StertaMB()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

class TSesja
{
public:
    explicit TSesja(const QString &AFolder) : _folder(AFolder) {}

    bool Otworz()
    {
        qputenv("XDG_DATA_HOME", (_folder + QStringLiteral("/dane")).toUtf8());
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        const QString projekt = Projekt();
        _okno = std::make_unique<TFormMain>(_folder + QStringLiteral("/opcje.cfz"));
        _okno->resize(1600, 1000);
        _okno->show();
        QApplication::processEvents();
        if (!_okno->Presenter()->Otworz(projekt, true))
            return false;
        _okno->Kontroler()->Opcje()->UstawWyswietlajOpisy(true);
        _okno->activateWindow();
        _okno->Powierzchnia()->setFocus();
        // A question the session did not expect is named and answered with
        // its default, so the run says what happened instead of waiting.
        auto *straz = new QTimer(_okno.get());
        QObject::connect(straz, &QTimer::timeout, straz, [this] {
            if (QWidget *d = QApplication::activeModalWidget()) {
                QStringList teksty;
                for (const QLabel *l : d->findChildren<QLabel *>())
                    teksty << l->text();
                std::fprintf(stderr, "unexpected question: %s: %s\n", qPrintable(d->windowTitle()),
                             qPrintable(teksty.join(QLatin1Char(' '))));
                ++_pytania;
                d->close();
            }
        });
        straz->start(200);
        Namaluj();
        return true;
    }

    // One round of the user's work; what did not happen as a user would see
    // it happen, or null.
    const char *Runda(int ANumer)
    {
        TKontrolerStanu &k = *_okno->Kontroler();
        TElementPlaszczyzna *plan = k.AktualnyStan()->Plaszczyzna;
        const int przed = plan->Podelementy().Count();
        const std::set<TElement *> byly = Elementy(*plan);

        // Two rectangles by three presses each, the second one askew.
        const TPoint2 a = Losowy();
        Akcja("actProstokat");
        Klik(a);
        Klik(a + TPoint2(90, 4));
        Klik(a + TPoint2(88, 70));
        Akcja("actProstokat");
        const TPoint2 b = Losowy();
        Klik(b);
        Klik(b + TPoint2(60, -30));
        Klik(b + TPoint2(85, 20));
        Namaluj();
        if (plan->Podelementy().Count() != przed + 2)
            return "the rectangles were not drawn";
        // A corner of the second one dragged, once it is selected.
        const std::vector<TElement *> nowe = Nowe(*plan, byly);
        if (nowe.size() != 2 || nowe[1]->Punkty()->Count() != 4)
            return "the second rectangle is not there";
        TElement *wielokat = nowe[1];
        Zaznacz(wielokat);
        const TPoint2 rogPrzed = wielokat->Punkty()->Items(2);
        const TPoint2 rog = Ekran(rogPrzed);
        Przeciagnij(rog, rog + TPoint2(12, 9));
        if (wielokat->Punkty()->Items(2) == rogPrzed)
            return "the corner did not move";
        // Three wheel steps in and out where the pointer is.
        const TPoint2 c = Losowy();
        Mysz(QEvent::MouseMove, c, Qt::NoButton);
        for (int i = 0; i < 6; ++i) {
            Kolko(c, i < 3 ? 120 : -120);
            Namaluj();
        }
        // The drag and the second rectangle undone, the rectangle done again.
        Akcja("actCofnij");
        Akcja("actCofnij");
        Akcja("actPonow");
        Namaluj();
        if (plan->Podelementy().Count() != przed + 2)
            return "undo and redo did not give the rectangle back";
        // Both deleted as Delete deletes the selection.
        for (int i = 0; i < 2; ++i) {
            const std::vector<TElement *> zostaly = Nowe(*plan, byly);
            if (zostaly.empty())
                return "nothing left to delete";
            Zaznacz(zostaly.back());
            Akcja("actUsunKlawiszem");
            Namaluj();
        }
        if (plan->Podelementy().Count() != przed)
            return "Delete did not delete both";
        // The tree scrolled somewhere else: its rows' thumbnails are cut.
        QScrollBar *pasek = _okno->Drzewo()->verticalScrollBar();
        pasek->setValue(static_cast<int>(_los() % static_cast<unsigned>(pasek->maximum() + 1)));
        Namaluj();
        if (ANumer % 4 == 3)
            if (const char *blad = WPlanie())
                return blad;
        if (_zapis.elapsed() >= 5000) {
            Akcja("actZapisz");
            _zapis.restart();
            ++_zapisy;
        }
        return nullptr;
    }

    int Zapisy() const { return _zapisy; }
    // The raster cache's pictures, MB.
    double RastryMB() const
    {
        const TRysownikElementow *r = _okno->Kontroler()->Rysownik();
        return r ? static_cast<double>(const_cast<TRysownikElementow *>(r)->PamiecRastrow().Bajty()) /
                       1048576.0
                 : 0.0;
    }
    int Pytania() const { return _pytania; }
    void Zamknij()
    {
        _okno->Kontroler()->OznaczZapisany();
        _okno.reset();
    }

private:
    // The project: the sample photograph, a mixed drawing over it, nested
    // plans with their own figures, one of them holding another.
    QString Projekt()
    {
        const QString plik = _folder + QStringLiteral("/sesja.wmr");
        TKontrolerStanu k;
        k.UstawObszarRysowania(0, 1200, 800);
        k.WczytajObraz(QStringLiteral(WYMIARNIA_DOM_JPG));
        TElementPlaszczyzna &korzen = *k.PlanGlowny();
        auto *h = new TElementLinijkaKalibracyjna(&korzen);
        Ustaw(*h, {{100, 100}, {1100, 100}});
        h->UstawWartosc({10, 0});
        auto *v = new TElementLinijkaKalibracyjna(&korzen);
        Ustaw(*v, {{100, 100}, {100, 1100}});
        v->UstawWartosc({0, 10});
        v->UstawTypLinijki(1);
        korzen.UstawLinijkeH(std::unique_ptr<TElementLinijkaKalibracyjna>(h));
        korzen.UstawLinijkeV(std::unique_ptr<TElementLinijkaKalibracyjna>(v));
        WypelnijMieszany(korzen, 400, 1.5f);
        for (int i = 0; i < 2; ++i) {
            const float x = 1500 + 400 * static_cast<float>(i), y = 1300;
            auto p = Plan(&korzen, {{x, y + 380}, {x + 10, y}, {x + 370, y + 20}, {x + 360, y + 390}});
            DodajMieszane(*p, 40);
            if (i == 0) {
                auto w = Plan(p.get(), Prost(100, 100, 500, 500));
                DodajMieszane(*w, 20);
                p->Podelementy().Add(std::move(w));
            }
            korzen.Podelementy().Add(std::move(p));
        }
        k.ZapiszProjekt(plik);
        return plik;
    }

    // A plan opened by "Prostuj" (a double click on it could land on a room
    // drawn over it), a rectangle drawn and undone there, and the parent's
    // view back by "Cofnij prostowanie".
    const char *WPlanie()
    {
        TKontrolerStanu &k = *_okno->Kontroler();
        TElementPlaszczyzna *korzen = k.PlanGlowny();
        std::vector<TElementPlaszczyzna *> plany;
        for (TElement *e : korzen->Podelementy())
            if (auto *p = JakoPlan(e))
                plany.push_back(p);
        if (plany.empty())
            return "no nested plan";
        TElementPlaszczyzna *plan = plany[_los() % plany.size()];
        Zaznacz(plan);
        Akcja("actProstuj");
        Namaluj();
        if (k.AktualnyStan()->Plaszczyzna != plan)
            return "\"Prostuj\" did not open the plan";
        const int przed = plan->Podelementy().Count();
        const TPoint2 a = Losowy();
        Akcja("actProstokat");
        Klik(a);
        Klik(a + TPoint2(70, 0));
        Klik(a + TPoint2(70, 50));
        Namaluj();
        const bool narysowany = plan->Podelementy().Count() == przed + 1;
        Akcja("actCofnij");
        Namaluj();
        _okno->UpdateControls();
        Akcja("actProstuj");
        Namaluj();
        if (!narysowany)
            return "no rectangle in the plan";
        return k.AktualnyStan()->Plaszczyzna == korzen ? nullptr : "the plan's view did not close";
    }

    void Namaluj()
    {
        QApplication::processEvents();
        _okno->Drzewo()->viewport()->repaint();
        _okno->Powierzchnia()->repaint();
        QApplication::processEvents();
    }

    TPoint2 Ekran(TPoint2 AObraz) const
    {
        return _okno->Kontroler()->AktualnyStan()->StanPodgladu->ObrazDoEkranu(AObraz, false);
    }

    // A point well inside the drawing surface.
    TPoint2 Losowy()
    {
        QWidget *p = _okno->Powierzchnia();
        std::uniform_real_distribution<float> x(60, static_cast<float>(p->width() - 160));
        std::uniform_real_distribution<float> y(60, static_cast<float>(p->height() - 160));
        return {x(_los), y(_los)};
    }

    void Akcja(const char *ANazwa) { _okno->Akcja(QLatin1String(ANazwa))->trigger(); }

    // Selected as a click on it selects it (in a drawing this full a click
    // could land on a room under it), and the ribbon follows.
    void Zaznacz(TElement *AElement)
    {
        _okno->Kontroler()->AktualnyStan()->Zaznaczony = AElement;
        _okno->UpdateControls();
        Namaluj();
    }

    void Mysz(QEvent::Type ATyp, TPoint2 AP, Qt::MouseButtons AWcisniete)
    {
        QWidget *w = _okno->Powierzchnia();
        const QPointF p(AP.X, AP.Y);
        QMouseEvent e(ATyp, p, w->mapToGlobal(p), ATyp == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      AWcisniete, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void Klik(TPoint2 AP)
    {
        Mysz(QEvent::MouseMove, AP, Qt::NoButton);
        Mysz(QEvent::MouseButtonPress, AP, Qt::LeftButton);
        Mysz(QEvent::MouseButtonRelease, AP, Qt::NoButton);
        Namaluj();
    }
    void Przeciagnij(TPoint2 AOd, TPoint2 ADo)
    {
        Mysz(QEvent::MouseMove, AOd, Qt::NoButton);
        Mysz(QEvent::MouseButtonPress, AOd, Qt::LeftButton);
        for (int i = 1; i <= 6; ++i) {
            Mysz(QEvent::MouseMove, AOd + (ADo - AOd) * (i / 6.0f), Qt::LeftButton);
            _okno->Powierzchnia()->repaint();
        }
        Mysz(QEvent::MouseButtonRelease, ADo, Qt::NoButton);
        Namaluj();
    }
    void Kolko(TPoint2 AP, int AKrok)
    {
        QWidget *w = _okno->Powierzchnia();
        const QPointF p(AP.X, AP.Y);
        QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, AKrok), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
    // A key goes where the keyboard's focus is, as a key pressed does.
    void Klawisz(int AKlawisz)
    {
        QWidget *w = QApplication::focusWidget() ? QApplication::focusWidget() : _okno.get();
        QKeyEvent wcisniety(QEvent::KeyPress, AKlawisz, Qt::NoModifier);
        QApplication::sendEvent(w, &wcisniety);
        QKeyEvent puszczony(QEvent::KeyRelease, AKlawisz, Qt::NoModifier);
        QApplication::sendEvent(w, &puszczony);
    }

    static std::set<TElement *> Elementy(TElementPlaszczyzna &APlan)
    {
        std::set<TElement *> e;
        for (TElement *x : APlan.Podelementy())
            e.insert(x);
        return e;
    }
    // The plan's elements that were not there before, in the list's order.
    static std::vector<TElement *> Nowe(TElementPlaszczyzna &APlan, const std::set<TElement *> &AByly)
    {
        std::vector<TElement *> n;
        for (TElement *x : APlan.Podelementy())
            if (!AByly.count(x))
                n.push_back(x);
        return n;
    }

    QString _folder;
    std::unique_ptr<TFormMain> _okno;
    std::mt19937 _los{41};
    QElapsedTimer _zapis;
    int _zapisy = 0;
    int _pytania = 0;

public:
    void Start() { _zapis.start(); }
};

void BM_DzienPracy(benchmark::State &AStan)
{
    const char *m = std::getenv("WYMIARNIA_SESJA_MINUTY");
    const double minuty = m ? std::atof(m) : 2.0;
    const qint64 koniec = static_cast<qint64>(minuty * 60000.0);
    const qint64 osma = koniec / 8;
    for (auto _ : AStan) {
        QTemporaryDir folder;
        TSesja sesja(folder.path());
        if (!sesja.Otworz()) {
            AStan.SkipWithError("the project did not open");
            return;
        }
        sesja.Start();
        const double rssStart = RssMB();
        const int watkiStart = Watki();
        double rssOsma = -1;
        int watkiOsma = 0, watkiNajwiecej = watkiStart, rundy = 0;
        std::printf("%8s %7s %7s %9s %9s %8s\n", "s", "rundy", "RSS_MB", "sterta_MB", "rastry_MB", "watki");
        std::printf("%8.0f %7d %7.1f %9.1f %9.1f %8d\n", 0.0, 0, rssStart, StertaMB(), sesja.RastryMB(),
                    watkiStart);
        QElapsedTimer czas, zapisDziennika;
        czas.start();
        zapisDziennika.start();
        while (czas.elapsed() < koniec) {
            if (const char *blad = sesja.Runda(rundy++)) {
                AStan.SkipWithError(("round " + std::to_string(rundy) + ": " + blad).c_str());
                return;
            }
            watkiNajwiecej = std::max(watkiNajwiecej, Watki());
            if (rssOsma < 0 && czas.elapsed() >= osma) {
                rssOsma = RssMB();
                watkiOsma = Watki();
            }
            if (zapisDziennika.elapsed() >= 10000) {
                zapisDziennika.restart();
                std::printf("%8.0f %7d %7.1f %9.1f %9.1f %8d\n", static_cast<double>(czas.elapsed()) / 1000.0,
                            rundy, RssMB(), StertaMB(), sesja.RastryMB(), Watki());
                std::fflush(stdout);
            }
        }
        const double rssKoniec = RssMB();
        std::printf("%8.0f %7d %7.1f %9.1f %9.1f %8d  (%d zapisów, %d pytań)\n",
                    static_cast<double>(czas.elapsed()) / 1000.0, rundy, rssKoniec, StertaMB(),
                    sesja.RastryMB(), Watki(), sesja.Zapisy(), sesja.Pytania());
        AStan.counters["rundy"] = rundy;
        AStan.counters["RSS_start_MB"] = rssStart;
        AStan.counters["RSS_osma_MB"] = rssOsma;
        AStan.counters["RSS_koniec_MB"] = rssKoniec;
        AStan.counters["przyrost_po_osmej_MB"] = rssKoniec - rssOsma;
        AStan.counters["watki_start"] = watkiStart;
        AStan.counters["watki_osma"] = watkiOsma;
        AStan.counters["watki_koniec"] = Watki();
        AStan.counters["watki_najwiecej"] = watkiNajwiecej;
        sesja.Zamknij();
    }
}
BENCHMARK(BM_DzienPracy)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    return UruchomBenchmarki(argc, argv);
}
