// Writing and reading the drawing state of a busy project: every save and
// every recovery copy writes it, every open reads it.
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "persistence/TWczytywaczStanu.h"
#include "persistence/TZapisywaczStanu.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Points are appended in the order given and nothing is cleared first, so a second call would
// lengthen the outline.
void Punkty(TElement &AElement, std::initializer_list<TPoint2> APunkty)
{
    for (const TPoint2 &p : APunkty)
        AElement.Punkty()->Add(p);
}

TElementPlaszczyzna *NowyPlan(TElementPlaszczyzna *ARodzic, float AX, float AY, float AW)
{
    // The corners go in before Prostuj because it reads them from the plan.
    auto *plan = new TElementPlaszczyzna(ARodzic);
    Punkty(*plan, {{AX, AY + AW}, {AX, AY}, {AX + AW, AY}, {AX + AW, AY + AW}});
    plan->Przeksztalcenie().Prostuj(*plan->Punkty(), *plan->Przeksztalcenie().Punkty(), true);
    // A parent takes ownership here and the returned pointer is only borrowed; with a null parent
    // the caller must own it, as Rysunek does.
    if (ARodzic)
        ARodzic->Podelementy().Add(std::unique_ptr<TElement>(plan));
    return plan;
}

// A plan with AIle figures of mixed kinds, spread over it.
void Wypelnij(TElementPlaszczyzna &APlan, int AIle)
{
    for (int i = 0; i < AIle; ++i) {
        // Integer division makes rows of 40: figure 57 lands in column 17 of row 1, at x = 504.9,
        // y = 31.3.
        const float x = static_cast<float>(i % 40) * 29.7f, y = static_cast<float>(i / 40) * 31.3f;
        TElement *e = nullptr;
        // The kinds alternate, so 1000 figures give 250 of each.
        switch (i % 4) {
        case 0:
            e = new TElementProstokat(&APlan);
            Punkty(*e, {{x, y + 20}, {x, y}, {x + 25, y}, {x + 25, y + 20}});
            break;
        case 1:
            e = new TElementWIelokat(&APlan);
            Punkty(*e, {{x, y}, {x + 9.1f, y + 3}, {x + 17, y + 19}, {x + 2, y + 21}, {x - 3, y + 9}});
            break;
        case 2:
            e = new TElementLinijka(&APlan);
            Punkty(*e, {{x, y}, {x + 27.25f, y + 13}});
            break;
        default:
            e = new TElementProstaLamana(&APlan);
            Punkty(*e, {{x, y}, {x + 5, y + 7}, {x + 11, y + 2}, {x + 23, y + 17}});
            break;
        }
        APlan.Podelementy().Add(std::unique_ptr<TElement>(e));
    }
}

// 1000 figures in the root, three plans of 200 each, one of them with a plan of 100 inside.
std::unique_ptr<TElementPlaszczyzna> Rysunek()
{
    TElement::UstawLicznikElementow(1); // the same names, so the same text, every time
    std::unique_ptr<TElementPlaszczyzna> korzen(NowyPlan(nullptr, 0, 0, 4000));
    Wypelnij(*korzen, 1000);
    // The plans start at x = 100, 1100 and 2100 and are 800 wide, so they stay apart and inside
    // the root's 4000.
    for (int i = 0; i < 3; ++i)
        Wypelnij(*NowyPlan(korzen.get(), 100.0f + 1000.0f * static_cast<float>(i), 3000, 800), 200);
    // The cast is unchecked: it relies on a plan being added last, after the figures.
    auto *srodek = static_cast<TElementPlaszczyzna *>(korzen->Elementy()[korzen->Elementy().Count() - 1]);
    Wypelnij(*NowyPlan(srodek, 100, 100, 500), 100);
    return korzen;
}

void BM_ZapisStanu(benchmark::State &AState)
{
    // Built before the loop, so only the writing is timed.
    const auto rysunek = Rysunek();
    size_t bajty = 0;
    for (auto _ : AState) {
        const std::string tekst = TZapisywaczStanu::ZapiszTekst(rysunek->StanWidoku());
        bajty = tekst.size();
        benchmark::DoNotOptimize(tekst.data());
    }
    AState.counters["bajty"] = static_cast<double>(bajty);
}
BENCHMARK(BM_ZapisStanu)->Unit(benchmark::kMillisecond);

void BM_OdczytStanu(benchmark::State &AState)
{
    // The temporary drawing lives until the end of this statement, long enough for its text to be
    // written.
    const std::string tekst = TZapisywaczStanu::ZapiszTekst(Rysunek()->StanWidoku());
    for (auto _ : AState) {
        // The state read is destroyed at the end of each pass, so freeing it is timed too.
        auto wczytany = TWczytywaczStanu(tekst).ZwrocStan();
        benchmark::DoNotOptimize(wczytany.get());
    }
}
BENCHMARK(BM_OdczytStanu)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
