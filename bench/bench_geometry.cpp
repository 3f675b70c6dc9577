// Figures for the measuring core: what one polygon fill costs without and
// with the triangulation cache, and what mapping one point through a plan costs.
#include "geometry/TCacheTriangularyzacji.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TRysowanieHelpers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// A 100-vertex star: 50 tips and 50 reflex corners between them.
TListaPunktow Gwiazda()
{
    TListaPunktow w;
    for (int i = 0; i < 100; ++i) {
        const double kat = 2 * std::numbers::pi * i / 100;
        const double r = i % 2 == 0 ? 500 : 300;
        w.Add({static_cast<float>(600 + r * std::cos(kat)), static_cast<float>(600 + r * std::sin(kat))});
    }
    return w;
}

void BM_ObcinanieUszu100(benchmark::State &AStan)
{
    const TListaPunktow w = Gwiazda();
    TListaIndeksow indeksy;
    for (auto _ : AStan) {
        TRysowanieHelpers::Trianguluj(w, indeksy);
        benchmark::DoNotOptimize(indeksy.data());
    }
    AStan.counters["trojkaty"] = static_cast<double>(indeksy.size() / 3);
}
BENCHMARK(BM_ObcinanieUszu100);

void BM_TrafienieCache100(benchmark::State &AStan)
{
    const TListaPunktow w = Gwiazda();
    TCacheTriangularyzacji cache;
    cache.ZwrocTriangulacje(w);
    for (auto _ : AStan)
        benchmark::DoNotOptimize(cache.ZwrocTriangulacje(w));
}
BENCHMARK(BM_TrafienieCache100);

void BM_ZAnaBPunkt(benchmark::State &AStan)
{
    TPrzeksztalceniaMacierzowe t;
    t.Prostuj(TListaPunktow{{120, 1630}, {260, 140}, {1790, 230}, {1850, 1580}}, *t.Punkty(), true);
    TPoint2 p{900, 800};
    for (auto _ : AStan) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(t.ZAnaB(p));
    }
}
BENCHMARK(BM_ZAnaBPunkt);

} // namespace

BENCHMARK_MAIN();
