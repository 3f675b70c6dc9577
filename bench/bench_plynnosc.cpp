// How the window keeps up as the drawing grows: a real drawing's mix (rooms
// with a tenth of openings, rulers, polylines, nested plans) of N = 100,
// 1 000, 2 000, 3 000 and 10 000 elements over a 60 Mpx photograph, saved as a
// project by the program's own writers and opened in the main window (on the
// offscreen platform). For each N: the opening of the project until the tree
// and the drawing are painted, the user-interface thread after a drag ends
// (the release, the change notice, the tree, the next paint of both), the
// worst frame while dragging with labels on, the tree after one rename, the
// labelled frame of the whole scene, all values as the tree gathers them,
// and the peak memory. The summary prints the growth table.
#include "RysunekMieszany.h"
#include "WspolneBench.h"
#include "app/TPresenterMain.h"
#include "document/TKontrolerStanu.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TStanPodgladu.h"
#include "persistence/TOpcjeWymiarni.h"
#include "persistence/TPaths.h"
#include "window/mainTFormMain.h"
#include "window/mainTPowierzchniaRysunku.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTreeWidget>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

using namespace rysunek_mieszany;

// WYMIARNIA_ROZMIARY (sizes separated by commas, e.g. 2000,10000,30000)
// measures other drawings.
std::vector<int> Rozmiary()
{
    std::vector<int> r;
    for (const QString &n : qEnvironmentVariable("WYMIARNIA_ROZMIARY").split(u',', Qt::SkipEmptyParts))
        if (const int i = n.trimmed().toInt(); i > 0)
            r.push_back(i);
    return r.empty() ? std::vector<int>{100, 1000, 2000, 3000, 10000} : r;
}
const std::vector<int> g_rozmiary = Rozmiary();
// 60.3 Mpx.
constexpr int SzerokoscZdjecia = 9000;
constexpr int WysokoscZdjecia = 6700;

// A photographed drawing: paper lit a little unevenly, with the lines of a
// plan and the grain of the camera, so the JPEG decodes as a real one does.
QImage ZdjecieRysunku(int AW, int AH)
{
    QImage o(AW, AH, QImage::Format_RGB32);
    for (int y = 0; y < AH; ++y) {
        auto *wiersz = reinterpret_cast<QRgb *>(o.scanLine(y));
        for (int x = 0; x < AW; ++x) {
            const bool linia = x % 173 < 3 || y % 211 < 3;
            const int swiatlo = 225 - (x + y) * 20 / (AW + AH);
            const int ziarno = static_cast<int>((x * 2654435761u ^ y * 40503u) >> 28);
            const int v = linia ? 40 + ziarno : swiatlo + ziarno;
            wiersz[x] = qRgb(v, v, v - 6);
        }
    }
    return o;
}

// Peak and current resident memory of the process, in bytes.
std::int64_t PamiecProcesu(const char *APole)
{
    std::ifstream f("/proc/self/status");
    std::string slowo;
    while (f >> slowo)
        if (slowo == APole) {
            std::int64_t kb = 0;
            f >> kb;
            return kb * 1024;
        }
    return 0;
}
// The peak starts again from what is resident now.
void ZerujSzczyt()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct TWspolne
{
    QTemporaryDir folder;
    std::map<int, QString> projekty;
    QString pusty;
    std::unique_ptr<TFormMain> okno;
    int otwarty = -1;

    QString Plik(const QString &ANazwa) const { return folder.filePath(ANazwa); }

    // The project of N elements, as the program saves one.
    QString Projekt(int AIle)
    {
        if (const auto it = projekty.find(AIle); it != projekty.end())
            return it->second;
        const QString zdjecie = Plik(QStringLiteral("zdjecie.jpg"));
        if (!QFile::exists(zdjecie))
            ZdjecieRysunku(SzerokoscZdjecia, WysokoscZdjecia).save(zdjecie, "JPG", 90);
        TKontrolerStanu k;
        k.UstawObszarRysowania(0, 1200, 800);
        k.WczytajObraz(zdjecie);
        TElementPlaszczyzna &korzen = *k.PlanGlowny();
        // 100 picture pixels to the metre both ways.
        auto *h = new TElementLinijkaKalibracyjna(&korzen);
        Ustaw(*h, {{100, 100}, {1100, 100}});
        h->UstawWartosc({10, 0});
        auto *v = new TElementLinijkaKalibracyjna(&korzen);
        Ustaw(*v, {{100, 100}, {100, 1100}});
        v->UstawWartosc({0, 10});
        v->UstawTypLinijki(1);
        korzen.UstawLinijkeH(std::unique_ptr<TElementLinijkaKalibracyjna>(h));
        korzen.UstawLinijkeV(std::unique_ptr<TElementLinijkaKalibracyjna>(v));
        WypelnijMieszany(korzen, AIle, static_cast<float>(WysokoscZdjecia) / 1200.0f);
        const QString plik = Plik(QStringLiteral("projekt%1.wmr").arg(AIle));
        k.ZapiszProjekt(plik);
        projekty[AIle] = plik;
        return plik;
    }

    // A project of a small picture and nothing drawn: opened in between, so
    // that a project is never opened while another large one is open.
    QString Pusty()
    {
        if (pusty.isEmpty()) {
            const QString obraz = Plik(QStringLiteral("maly.png"));
            QImage(64, 64, QImage::Format_RGB32).save(obraz);
            TKontrolerStanu k;
            k.UstawObszarRysowania(0, 1200, 800);
            k.WczytajObraz(obraz);
            pusty = Plik(QStringLiteral("pusty.wmr"));
            k.ZapiszProjekt(pusty);
        }
        return pusty;
    }

    TFormMain &Okno()
    {
        if (!okno) {
            qputenv("XDG_DATA_HOME", Plik(QStringLiteral("dane")).toUtf8());
            TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
            okno = std::make_unique<TFormMain>(Plik(QStringLiteral("opcje.cfz")));
            okno->resize(1600, 1000);
            okno->show();
            QApplication::processEvents();
        }
        return *okno;
    }

    // Everything the window has queued, then the tree and the drawing painted.
    void Namaluj()
    {
        QApplication::processEvents();
        okno->Drzewo()->viewport()->repaint();
        okno->Powierzchnia()->repaint();
    }

    // Opens the project of N elements; answers the time in seconds and the
    // peak memory it took beyond what was resident before.
    bool Otworz(int AIle, double &OSekundy, std::int64_t &OSzczyt)
    {
        TFormMain &o = Okno();
        const QString plik = Projekt(AIle);
        // The edits of the benches before are not saved: no question about it.
        o.Kontroler()->OznaczZapisany();
        o.Presenter()->Otworz(Pusty(), true);
        Namaluj();
        malloc_trim(0);
        const std::int64_t przed = PamiecProcesu("VmRSS:");
        ZerujSzczyt();
        QElapsedTimer czas;
        czas.start();
        if (!o.Presenter()->Otworz(plik, true))
            return false;
        Namaluj();
        OSekundy = static_cast<double>(czas.nsecsElapsed()) / 1e9;
        o.Kontroler()->Opcje()->UstawWyswietlajOpisy(true);
        Namaluj();
        OSzczyt = PamiecProcesu("VmHWM:") - przed;
        otwarty = AIle;
        return true;
    }

    bool Otwarty(int AIle)
    {
        double s = 0;
        std::int64_t m = 0;
        return otwarty == AIle || Otworz(AIle, s, m);
    }
};

TWspolne &W()
{
    static TWspolne w;
    return w;
}

void BM_Otwarcie(benchmark::State &AStan)
{
    const int n = static_cast<int>(AStan.range(0));
    std::int64_t szczyt = 0;
    for (auto _ : AStan) {
        double s = 0;
        if (!W().Otworz(n, s, szczyt)) {
            AStan.SkipWithError("the project did not open");
            return;
        }
        AStan.SetIterationTime(s);
    }
    AStan.counters["szczyt_MB"] = static_cast<double>(szczyt) / (1024.0 * 1024.0);
}

// The room the drags move: the first polygon of the root plan.
TElement *Pokoj(TKontrolerStanu &AK)
{
    for (TElement *e : AK.PlanGlowny()->Podelementy())
        if (e->Rodzaj() == TRodzajElementu::Wielokat)
            return e;
    return nullptr;
}

void Mysz(QWidget *AW, QEvent::Type ATyp, TPoint2 AP)
{
    const QPointF p(AP.X, AP.Y);
    QMouseEvent e(ATyp, p, AW->mapToGlobal(p), ATyp == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  ATyp == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AW, &e);
}

// A corner of the room dragged a few pixels and released, as the pointer
// does; the time is from the release to the tree and the drawing painted.
// najgorszy_ruch_ms: the worst pointer move with its frame, labels on.
void BM_KoniecPrzeciagania(benchmark::State &AStan)
{
    const int n = static_cast<int>(AStan.range(0));
    if (!W().Otwarty(n)) {
        AStan.SkipWithError("the project did not open");
        return;
    }
    TFormMain &o = *W().okno;
    TKontrolerStanu &k = *o.Kontroler();
    TElement *pokoj = Pokoj(k);
    if (!pokoj) {
        AStan.SkipWithError("no room");
        return;
    }
    QWidget *powierzchnia = o.Powierzchnia();
    // Figures are dragged zoomed in: the room's picture pixels one to one on
    // the screen, in the middle of the drawing area. The whole view comes
    // back afterwards.
    TStanPodgladu &podglad = *k.AktualnyStan()->StanPodgladu;
    const TStanPodgladu caly = podglad;
    podglad.Skala = 1.0;
    const TPoint2 c = podglad.ObrazDoEkranu(pokoj->ZwrocSrodek(), false);
    podglad.Przesuniecie = {podglad.Przesuniecie.X + static_cast<float>(powierzchnia->width()) / 2 - c.X,
                            podglad.Przesuniecie.Y + static_cast<float>(powierzchnia->height()) / 2 - c.Y};
    W().Namaluj();
    double najgorszyRuch = 0;
    int krok = 0;
    // What the opening left to do (the tree's thumbnails) is done: the drag
    // comes later than that.
    QThreadPool::globalInstance()->waitForDone();
    W().Namaluj();
    for (auto _ : AStan) {
        k.AktualnyStan()->Zaznaczony = pokoj;
        const TPoint2 rog = pokoj->Punkty()->Items(2);
        const TPoint2 a = k.AktualnyStan()->StanPodgladu->ObrazDoEkranu(rog, false);
        const TPoint2 b = a + TPoint2(krok++ % 2 ? -4.0f : 4.0f, 3.0f);
        Mysz(powierzchnia, QEvent::MouseMove, a);
        Mysz(powierzchnia, QEvent::MouseButtonPress, a);
        W().Namaluj();
        for (int i = 1; i <= 6; ++i) {
            QElapsedTimer ruch;
            ruch.start();
            Mysz(powierzchnia, QEvent::MouseMove, a + (b - a) * (i / 6.0));
            powierzchnia->repaint();
            najgorszyRuch = std::max(najgorszyRuch, static_cast<double>(ruch.nsecsElapsed()) / 1e6);
        }
        QElapsedTimer czas;
        czas.start();
        Mysz(powierzchnia, QEvent::MouseButtonRelease, b);
        W().Namaluj();
        AStan.SetIterationTime(static_cast<double>(czas.nsecsElapsed()) / 1e9);
        if (pokoj->Punkty()->Items(2) == rog) {
            AStan.SkipWithError("the corner did not move");
            break;
        }
    }
    podglad = caly;
    W().Namaluj();
    AStan.counters["najgorszy_ruch_ms"] = najgorszyRuch;
}

// One rename of the room: the change notice, its tree row, the paint.
void BM_EdycjaDrzewa(benchmark::State &AStan)
{
    const int n = static_cast<int>(AStan.range(0));
    if (!W().Otwarty(n)) {
        AStan.SkipWithError("the project did not open");
        return;
    }
    TKontrolerStanu &k = *W().okno->Kontroler();
    k.AktualnyStan()->Zaznaczony = Pokoj(k);
    int i = 0;
    for (auto _ : AStan) {
        QElapsedTimer czas;
        czas.start();
        k.ZmienNazwe(QStringLiteral("Pokój %1").arg(++i));
        W().Namaluj();
        AStan.SetIterationTime(static_cast<double>(czas.nsecsElapsed()) / 1e9);
    }
}

// The room deleted as the Delete key does, until the tree and the drawing
// show it (usuniecie), then undone until they show it back (cofniecie_ms):
// the change notice, the tree's rows, the frame.
void BM_UsuniecieICofniecie(benchmark::State &AStan)
{
    const int n = static_cast<int>(AStan.range(0));
    if (!W().Otwarty(n)) {
        AStan.SkipWithError("the project did not open");
        return;
    }
    TFormMain &o = *W().okno;
    TKontrolerStanu &k = *o.Kontroler();
    TElement *pokoj = Pokoj(k);
    QThreadPool::globalInstance()->waitForDone();
    W().Namaluj();
    double cofniecie = 0;
    const std::int64_t czesciowePrzed = o.Powierzchnia()->Klatki()->LiczbaCzesciowych();
    for (auto _ : AStan) {
        k.AktualnyStan()->Zaznaczony = pokoj;
        W().Namaluj();
        QElapsedTimer czas;
        czas.start();
        k.UsunElement();
        W().Namaluj();
        AStan.SetIterationTime(static_cast<double>(czas.nsecsElapsed()) / 1e9);
        QElapsedTimer cofanie;
        cofanie.start();
        k.Cofnij();
        W().Namaluj();
        cofniecie += static_cast<double>(cofanie.nsecsElapsed()) / 1e6;
        if (k.PlanGlowny()->Podelementy().IndexOf(pokoj) < 0) {
            AStan.SkipWithError("the room did not come back");
            break;
        }
    }
    AStan.counters["cofniecie_ms"] = cofniecie / static_cast<double>(AStan.iterations());
    AStan.counters["czesciowe"] =
        static_cast<double>(o.Powierzchnia()->Klatki()->LiczbaCzesciowych() - czesciowePrzed);
}

// A wheel step and the full frame once the view has rested: the paint of
// that frame.
void BM_SpoczynekPowiekszenia(benchmark::State &AStan)
{
    const int n = static_cast<int>(AStan.range(0));
    if (!W().Otwarty(n)) {
        AStan.SkipWithError("the project did not open");
        return;
    }
    TFormMain &o = *W().okno;
    TKontrolerStanu &k = *o.Kontroler();
    QThreadPool::globalInstance()->waitForDone();
    W().Namaluj();
    int krok = 0;
    for (auto _ : AStan) {
        if (krok++ % 2)
            k.OnMouseWheelUp();
        else
            k.OnMouseWheelDown();
        o.Powierzchnia()->repaint();
        // The rest, then the frame that the loop would paint.
        QThread::msleep(static_cast<unsigned long>(TKlatkiSceny::SpoczynekNs / 1000000) + 10);
        QElapsedTimer czas;
        czas.start();
        o.Powierzchnia()->repaint();
        AStan.SetIterationTime(static_cast<double>(czas.nsecsElapsed()) / 1e9);
    }
    W().Namaluj();
}

// The whole scene with every label, 1920 x 1080, as the frame loop paints a
// full frame after the view changed.
void BM_KlatkaZOpisami(benchmark::State &AStan)
{
    const int n = static_cast<int>(AStan.range(0));
    if (!W().Otwarty(n)) {
        AStan.SkipWithError("the project did not open");
        return;
    }
    TKontrolerStanu &k = *W().okno->Kontroler();
    QImage ekran(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    TStanPodgladu &podglad = *k.AktualnyStan()->StanPodgladu;
    const double skala = podglad.Skala;
    int krok = 0;
    // The drawing has been on screen before the zoom: its labels' pictures
    // are made (a label is rasterised the second time it is painted).
    for (int i = 0; i < 2; ++i) {
        ekran.fill(0xFF222222u);
        QPainter p(&ekran);
        k.RysujScene(p, true);
    }
    for (auto _ : AStan) {
        // A new scale every frame, as a zoom step gives; the labels' colours
        // are picked again for it.
        podglad.Skala = skala * (1.0 + 1e-4 * ++krok);
        k.OdswiezTloOpisow();
        QElapsedTimer czas;
        czas.start();
        ekran.fill(0xFF222222u);
        QPainter p(&ekran);
        k.RysujScene(p, true);
        p.end();
        AStan.SetIterationTime(static_cast<double>(czas.nsecsElapsed()) / 1e9);
    }
    podglad.Skala = skala;
}

// Every value of the document as the tree gathers them.
void BM_Wartosci(benchmark::State &AStan)
{
    const int n = static_cast<int>(AStan.range(0));
    if (!W().Otwarty(n)) {
        AStan.SkipWithError("the project did not open");
        return;
    }
    TElementPlaszczyzna &korzen = *W().okno->Kontroler()->PlanGlowny();
    int ile = 0;
    for (auto _ : AStan) {
        QElapsedTimer czas;
        czas.start();
        double suma = 0;
        ile = Wartosci(korzen, suma);
        AStan.SetIterationTime(static_cast<double>(czas.nsecsElapsed()) / 1e9);
    }
    AStan.counters["elementy"] = ile;
}

void Zarejestruj()
{
    for (const int n : g_rozmiary) {
        const std::string N = std::to_string(n);
        benchmark::RegisterBenchmark(("BM_Otwarcie/" + N).c_str(), BM_Otwarcie)
            ->Arg(n)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_KoniecPrzeciagania/" + N).c_str(), BM_KoniecPrzeciagania)
            ->Arg(n)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_EdycjaDrzewa/" + N).c_str(), BM_EdycjaDrzewa)
            ->Arg(n)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_UsuniecieICofniecie/" + N).c_str(), BM_UsuniecieICofniecie)
            ->Arg(n)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_SpoczynekPowiekszenia/" + N).c_str(), BM_SpoczynekPowiekszenia)
            ->Arg(n)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_KlatkaZOpisami/" + N).c_str(), BM_KlatkaZOpisami)
            ->Arg(n)
            ->UseManualTime()
            ->Iterations(30)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Wartosci/" + N).c_str(), BM_Wartosci)
            ->Arg(n)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
}

bool Podsumowanie(const TZbieraczWynikow &AWyniki)
{
    const auto ms = [&](const char *ANazwa, int N) {
        const TZbieraczWynikow::TWynik *w =
            AWyniki.WynikZPrzedrostkiem(std::string(ANazwa) + "/" + std::to_string(N) + "/");
        return w ? w->Ms : -1.0;
    };
    const auto licznik = [&](const char *ANazwa, int N, const char *ALicznik) {
        const TZbieraczWynikow::TWynik *w =
            AWyniki.WynikZPrzedrostkiem(std::string(ANazwa) + "/" + std::to_string(N) + "/");
        return w && w->Liczniki.count(ALicznik) ? w->Liczniki.at(ALicznik) : -1.0;
    };
    std::printf("\nPłynność okna, rysunek mieszany na zdjęciu %d x %d (%.1f Mpx), czasy w ms:\n",
                SzerokoscZdjecia, WysokoscZdjecia, SzerokoscZdjecia * double(WysokoscZdjecia) / 1e6);
    std::printf("%7s %10s %12s %11s %10s %11s %10s %10s %12s %10s %10s %10s\n", "N", "otwarcie", "po_drag_UI",
                "ruch_drag", "edycja", "klatka_op", "wartosci", "szczyt_MB", "KB/element", "usuniecie",
                "cofniecie", "spoczynek");
    std::vector<std::pair<double, double>> wartosci;
    const double szczyt100 = licznik("BM_Otwarcie", g_rozmiary.front(), "szczyt_MB");
    for (const int n : g_rozmiary) {
        const double szczyt = licznik("BM_Otwarcie", n, "szczyt_MB");
        const double naElement = n != g_rozmiary.front() && szczyt >= 0 && szczyt100 >= 0
                                     ? (szczyt - szczyt100) * 1024.0 / (n - g_rozmiary.front())
                                     : -1.0;
        std::printf("%7d %10.1f %12.2f %11.2f %10.2f %11.2f %10.2f %10.1f %12.2f %10.2f %10.2f %10.2f\n", n,
                    ms("BM_Otwarcie", n), ms("BM_KoniecPrzeciagania", n),
                    licznik("BM_KoniecPrzeciagania", n, "najgorszy_ruch_ms"), ms("BM_EdycjaDrzewa", n),
                    ms("BM_KlatkaZOpisami", n), ms("BM_Wartosci", n), szczyt, naElement,
                    ms("BM_UsuniecieICofniecie", n), licznik("BM_UsuniecieICofniecie", n, "cofniecie_ms"),
                    ms("BM_SpoczynekPowiekszenia", n));
        const double el = licznik("BM_Wartosci", n, "elementy");
        if (ms("BM_Wartosci", n) > 0 && el > 0)
            wartosci.emplace_back(el, ms("BM_Wartosci", n));
    }
    std::printf("KB/element: przyrost szczytu pamięci ponad rysunek %d elementów, na element.\n",
                g_rozmiary.front());
    if (wartosci.size() >= 2)
        std::printf("wartości: nachylenie log-log %.3f (1 = liniowo)\n", NachylenieLogLog(wartosci));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    Zarejestruj();
    const int wynik = UruchomZPodsumowaniem(argc, argv, Podsumowanie);
    W().okno.reset();
    return wynik;
}
