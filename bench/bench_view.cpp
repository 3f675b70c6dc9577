// Straightening a plan: the 1200 x 1200 picture of a plan laid in perspective
// over a 6000 x 4000 photograph, as it is rebuilt when a plan view opens and
// after every calibration or corner change. For comparison the same picture
// pixel by pixel through the single-point mapping on one thread.
#include "drawing/view/Prostowanie.h"
#include "geometry/TListaPunktow.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"

#include "WspolneBench.h"
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

// A photograph-sized picture whose every pixel differs from its neighbours,
// so nothing is served from a few cached lines or shared zero pages.
const QImage &Zdjecie()
{
    static const QImage obraz = ZdjecieSzumu(6000, 4000);
    return obraz;
}

// A plan seen in perspective over most of the photograph, straightened into
// 1200 x 1200.
TPrzeksztalceniaMacierzowe Plan()
{
    TPrzeksztalceniaMacierzowe t;
    t.UstawPunkty(TListaPunktow::Utworz({{0, 1200}, {0, 0}, {1200, 0}, {1200, 1200}}));
    const TListaPunktow naroza{{450, 3800}, {900, 300}, {5300, 650}, {5700, 3600}};
    t.Prostuj(naroza, *t.Punkty(), false);
    return t;
}

void BM_Prostowanie(benchmark::State &AStan, long double ARotacja, int AWatkow)
{
    const QImage &zdjecie = Zdjecie();
    const TPrzeksztalceniaMacierzowe t = Plan();
    for (auto _ : AStan) {
        QImage wynik = WyprostujBitmape(zdjecie, ARotacja, t, 1200, 1200, AWatkow);
        benchmark::DoNotOptimize(wynik.constBits());
    }
}
BENCHMARK_CAPTURE(BM_Prostowanie, bez_obrotu, 0.0L, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
// A levelled root view: the source is read through the rotation as well
// (the plan then partly falls outside the picture, which reads as black).
BENCHMARK_CAPTURE(BM_Prostowanie, z_obrotem, 0.05L, 0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on one core: the work itself, without the spreading over threads.
BENCHMARK_CAPTURE(BM_Prostowanie, jeden_watek, 0.0L, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain rule, one pixel at a time through the single-point mapping.
void BM_ProstowaniePoPikselu(benchmark::State &AStan)
{
    const QImage &zdjecie = Zdjecie();
    const TPrzeksztalceniaMacierzowe t = Plan();
    for (auto _ : AStan) {
        QImage wynik(1200, 1200, QImage::Format_RGB32);
        for (int x = 0; x < 1200; ++x)
            for (int y = 0; y < 1200; ++y) {
                const TPoint2 p = t.ZBnaA(TPoint2(static_cast<float>(x), static_cast<float>(y)));
                const float sx = std::nearbyint(p.X), sy = std::nearbyint(p.Y);
                QRgb kolor = 0xFF000000u;
                if (sx >= 0 && sy >= 0 && sx < zdjecie.width() && sy < zdjecie.height())
                    kolor = reinterpret_cast<const QRgb *>(
                        zdjecie.constScanLine(static_cast<int>(sy)))[static_cast<int>(sx)];
                reinterpret_cast<QRgb *>(wynik.scanLine(y))[x] = kolor;
            }
        benchmark::DoNotOptimize(wynik.constBits());
    }
}
BENCHMARK(BM_ProstowaniePoPikselu)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
