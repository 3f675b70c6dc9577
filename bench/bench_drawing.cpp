// Net areas and element values of a busy plan: what the element tree and the
// labels ask for on every refresh.
#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"

#include "RysunekMieszany.h"
#include "WspolneBench.h"

#include <QLocale>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace rysunek_mieszany;

// Twenty openings over a room, in two rows; each overlaps its neighbour and
// every third one is a polygon crossing the row below.
void DodajOtwory(TElementPlaszczyzna &APlan, float X0, float Y0, float AKrok)
{
    for (int i = 0; i < 20; ++i) {
        const float x = X0 + (i % 10) * AKrok;
        const float y = Y0 + (i / 10) * 3 * AKrok;
        if (i % 3 == 2)
            Dodaj<TElementWIelokat>(
                APlan, {{x, y}, {x + 1.6f * AKrok, y + AKrok}, {x + 0.2f * AKrok, y + 2 * AKrok}}, true);
        else
            Dodaj<TElementProstokat>(APlan, Prost(x, y, x + 1.5f * AKrok, y + AKrok), true);
    }
}

void BM_PoleNettoPokojuZ20Otworami(benchmark::State &AStan)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    auto plan = Plan();
    auto *pokoj = Dodaj<TElementWIelokat>(*plan, Prost(50, 50, 1150, 1150));
    DodajOtwory(*plan, 100, 100, 90);
    double pole = 0;
    for (auto _ : AStan)
        benchmark::DoNotOptimize(pole = TElementWIelokat::ZwrocPoleNetto(pokoj));
    AStan.counters["pole_m2"] = pole;
}
BENCHMARK(BM_PoleNettoPokojuZ20Otworami)->Unit(benchmark::kMicrosecond);

void BM_Wartosci200Elementow(benchmark::State &AStan)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    auto plan = Plan();
    // 180 rooms in a grid of 18 x 10, 60 x 100 units each, then 20 openings
    // over them: 200 elements.
    for (int i = 0; i < 180; ++i) {
        const float x = 20 + (i % 18) * 64.0f;
        const float y = 20 + (i / 18) * 110.0f;
        if (i % 2)
            Dodaj<TElementProstokat>(*plan, Prost(x, y, x + 60, y + 100));
        else
            Dodaj<TElementWIelokat>(*plan,
                                    {{x, y}, {x + 60, y}, {x + 60, y + 100}, {x + 30, y + 80}, {x, y + 100}});
    }
    DodajOtwory(*plan, 40, 60, 100);
    const std::vector<TElement *> elementy = plan->Elementy().Kopia();
    for (auto _ : AStan) {
        for (TElement *e : elementy) {
            benchmark::DoNotOptimize(TElementWIelokat::ZwrocPoleNetto(e));
            benchmark::DoNotOptimize(e->ZwrocOpis());
            benchmark::DoNotOptimize(e->ZwrocObwod());
        }
    }
    AStan.counters["elementy"] = static_cast<double>(elementy.size());
}
BENCHMARK(BM_Wartosci200Elementow)->Unit(benchmark::kMillisecond);

// How the values grow with the drawing: AIle elements in a grid of rooms (a
// rectangle and a pentagon in turn); with openings every tenth element is a
// subtracting rectangle across the corner of the room before it and of its
// right neighbour, as a door between two rooms.
void DodajSiatke(TElementPlaszczyzna &APlan, int AIle, bool AOtwory)
{
    const int pokoje = AOtwory ? AIle - AIle / 10 : AIle;
    const int kolumny = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pokoje))));
    const float w = 1150.0f / static_cast<float>(kolumny), h = w;
    int pokoj = 0;
    for (int i = 0; i < AIle; ++i) {
        if (AOtwory && i % 10 == 9) {
            const int p = pokoj - 1;
            const float x = 20 + static_cast<float>(p % kolumny) * w,
                        y = 20 + static_cast<float>(p / kolumny) * h;
            Dodaj<TElementProstokat>(APlan, Prost(x + 0.6f * w, y + 0.3f * h, x + 1.3f * w, y + 0.6f * h),
                                     true);
            continue;
        }
        const float x = 20 + static_cast<float>(pokoj % kolumny) * w,
                    y = 20 + static_cast<float>(pokoj / kolumny) * h;
        DodajPokoj(APlan, x, y, w, h, pokoj % 2 != 0);
        ++pokoj;
    }
}

// Every element's net area, description and perimeter, as the element tree
// asks for them after a change. Arguments: elements, openings (0 or 1).
void BM_WartosciWzrost(benchmark::State &AStan)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    auto plan = Plan();
    DodajSiatke(*plan, static_cast<int>(AStan.range(0)), AStan.range(1) != 0);
    const std::vector<TElement *> elementy = plan->Elementy().Kopia();
    double suma = 0;
    for (auto _ : AStan) {
        suma = 0;
        for (TElement *e : elementy) {
            suma += TElementWIelokat::ZwrocPoleNetto(e);
            benchmark::DoNotOptimize(e->ZwrocOpis());
            benchmark::DoNotOptimize(e->ZwrocObwod());
        }
    }
    AStan.counters["elementy"] = static_cast<double>(elementy.size());
    AStan.counters["netto_m2"] = suma;
}
BENCHMARK(BM_WartosciWzrost)
    ->ArgsProduct({{100, 500, 2000}, {0, 1}})
    ->ArgNames({"elementy", "otwory"})
    ->Unit(benchmark::kMillisecond);

const std::vector<int> g_rozmiaryMieszane{100, 1000, 3000, 10000};

void RozmiaryMieszane(benchmark::internal::Benchmark *ABench)
{
    ABench->ArgName("elementy");
    for (const int n : g_rozmiaryMieszane)
        ABench->Arg(n);
}

// The refresh of all values of a mixed drawing, with or without every value's
// uncertainty.
template <bool ZNiepewnoscia> void WartosciMieszane(benchmark::State &AStan)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    auto korzen = RysunekMieszany(static_cast<int>(AStan.range(0)));
    double suma = 0;
    int ile = 0;
    for (auto _ : AStan) {
        suma = 0;
        ile = Wartosci<ZNiepewnoscia>(*korzen, suma);
    }
    AStan.counters["elementy"] = ile;
    AStan.counters["netto_m2"] = suma;
}

// The refresh of all values of a mixed drawing after a change: how it grows
// with the drawing is the figure (the summary after the run fits the slope).
void BM_WartosciMieszane(benchmark::State &AStan)
{
    WartosciMieszane<false>(AStan);
}
BENCHMARK(BM_WartosciMieszane)->Apply(RozmiaryMieszane)->Unit(benchmark::kMillisecond);

// The same refresh with every value's uncertainty: what it adds is the figure.
void BM_WartosciMieszaneZNiepewnoscia(benchmark::State &AStan)
{
    WartosciMieszane<true>(AStan);
}
BENCHMARK(BM_WartosciMieszaneZNiepewnoscia)->Apply(RozmiaryMieszane)->Unit(benchmark::kMillisecond);

// The uncertainties alone, on a drawing whose values were asked for once (the
// tree asks for both in one pass; this isolates what the sigmas cost).
void NiepewnosciPlanu(TElementPlaszczyzna &APlan, double &ASuma)
{
    for (TElement *e : APlan.Elementy()) {
        TNiepewnosciElementu n;
        if (NiepewnosciElementu(*e, n))
            ASuma += n.Wartosc + n.Obwod;
        if (TElementPlaszczyzna *plan = JakoPlan(e))
            NiepewnosciPlanu(*plan, ASuma);
    }
}

void BM_NiepewnosciMieszane(benchmark::State &AStan)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    auto korzen = RysunekMieszany(static_cast<int>(AStan.range(0)));
    double suma = 0;
    Wartosci(*korzen, suma);
    for (auto _ : AStan) {
        suma = 0;
        NiepewnosciPlanu(*korzen, suma);
        benchmark::DoNotOptimize(suma);
    }
    AStan.counters["sigma_suma"] = suma;
}
BENCHMARK(BM_NiepewnosciMieszane)->Apply(RozmiaryMieszane)->Unit(benchmark::kMillisecond);

// The growth table of the mixed drawing's values and its log-log slope.
bool Podsumowanie(const TZbieraczWynikow &AWyniki)
{
    std::vector<std::pair<double, double>> punkty;
    std::printf(
        "\nWartości rysunku mieszanego (pokoje, 10%% otworów, linijki, łamane, plany zagnieżdżone):\n");
    std::printf("%10s %10s %12s %14s\n", "N", "elementy", "ms", "us/element");
    for (const int n : g_rozmiaryMieszane) {
        const TZbieraczWynikow::TWynik *w =
            AWyniki.Wynik("BM_WartosciMieszane/elementy:" + std::to_string(n));
        if (!w)
            continue;
        const double elementy = w->Liczniki.count("elementy") ? w->Liczniki.at("elementy") : n;
        std::printf("%10d %10.0f %12.3f %14.3f\n", n, elementy, w->Ms, w->Ms * 1e3 / elementy);
        punkty.emplace_back(elementy, w->Ms);
    }
    if (punkty.size() >= 2)
        std::printf("nachylenie log-log: %.3f (1 = liniowo)\n", NachylenieLogLog(punkty));
    else
        std::printf("(za mało rozmiarów do nachylenia: uruchomiono wybrane benchmarki)\n");

    std::vector<std::pair<double, double>> zNiepewnoscia;
    std::printf("\nTe same wartości z niepewnością każdej (pole netto lub długość, obwód):\n");
    std::printf("%10s %12s %12s %10s %12s %10s\n", "N", "ms", "ms z niep.", "narzut", "ms samych", "udzial");
    for (const int n : g_rozmiaryMieszane) {
        const TZbieraczWynikow::TWynik *bez =
            AWyniki.Wynik("BM_WartosciMieszane/elementy:" + std::to_string(n));
        const TZbieraczWynikow::TWynik *z =
            AWyniki.Wynik("BM_WartosciMieszaneZNiepewnoscia/elementy:" + std::to_string(n));
        const TZbieraczWynikow::TWynik *same =
            AWyniki.Wynik("BM_NiepewnosciMieszane/elementy:" + std::to_string(n));
        if (!bez || !z)
            continue;
        std::printf("%10d %12.3f %12.3f %9.1f%% %12.3f %9.1f%%\n", n, bez->Ms, z->Ms,
                    100.0 * (z->Ms - bez->Ms) / bez->Ms, same ? same->Ms : 0.0,
                    same ? 100.0 * same->Ms / bez->Ms : 0.0);
        zNiepewnoscia.emplace_back(n, z->Ms);
    }
    if (zNiepewnoscia.size() >= 2)
        std::printf("nachylenie log-log z niepewnością: %.3f (1 = liniowo)\n",
                    NachylenieLogLog(zNiepewnoscia));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    return UruchomZPodsumowaniem(argc, argv, Podsumowanie);
}
