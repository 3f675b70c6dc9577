#pragma once
// A real drawing's mix for the benches that measure how things grow with the
// drawing: rooms with openings, rulers, polylines and nested plans.
#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

namespace rysunek_mieszany {

inline void Ustaw(TElement &AElement, const std::vector<TPoint2> &APunkty)
{
    for (const TPoint2 &p : APunkty)
        AElement.DodajPunkt(p);
}

inline std::vector<TPoint2> Prost(float X1, float Y1, float X2, float Y2)
{
    return {{X1, Y2}, {X1, Y1}, {X2, Y1}, {X2, Y2}};
}

// A plan of 1200 x 1200 units calibrated to 100 units a metre: the root
// plan, or (with ARodzic) a nested one marked over AObrys of its parent.
inline std::unique_ptr<TElementPlaszczyzna> Plan(TElementPlaszczyzna *ARodzic = nullptr,
                                                 const std::vector<TPoint2> &AObrys = Prost(0, 0, 1200, 1200))
{
    auto plan = ARodzic ? std::make_unique<TElementPlaszczyzna>(ARodzic, std::make_unique<TStanWidoku>())
                        : std::make_unique<TElementPlaszczyzna>(nullptr);
    Ustaw(*plan, AObrys);
    if (ARodzic) {
        *plan->Przeksztalcenie().Punkty() = TListaPunktow(Prost(0, 0, 1200, 1200));
        plan->Przeksztalcenie().Prostuj(*plan->Punkty(), *plan->Przeksztalcenie().Punkty(), false);
    }
    if (!ARodzic) {
        plan->Przeksztalcenie().UstawPunkty(plan->Punkty()->Kopia());
        plan->Przeksztalcenie().Prostuj(*plan->Punkty(), *plan->Przeksztalcenie().Punkty(), false);
    }
    auto *h = new TElementLinijkaKalibracyjna(plan.get());
    Ustaw(*h, {{0, 0}, {600, 0}});
    h->UstawWartosc({6, 0});
    auto *v = new TElementLinijkaKalibracyjna(plan.get());
    Ustaw(*v, {{0, 0}, {0, 600}});
    v->UstawWartosc({0, 6});
    v->UstawTypLinijki(1);
    plan->UstawLinijkeH(std::unique_ptr<TElementLinijkaKalibracyjna>(h));
    plan->UstawLinijkeV(std::unique_ptr<TElementLinijkaKalibracyjna>(v));
    return plan;
}

template <class T>
T *Dodaj(TElementPlaszczyzna &APlan, const std::vector<TPoint2> &APunkty, bool AOdejmuj = false)
{
    auto *e = new T(&APlan);
    Ustaw(*e, APunkty);
    if constexpr (std::is_base_of_v<TElementWIelokat, T>)
        e->UstawOdejmujMnie(AOdejmuj);
    APlan.Podelementy().Add(std::unique_ptr<TElement>(e));
    return e;
}

// A room in the grid cell at (X, Y) of W x H: a rectangle, or a pentagon
// with one corner pushed in.
inline void DodajPokoj(TElementPlaszczyzna &APlan, float X, float Y, float W, float H, bool AProstokat)
{
    if (AProstokat)
        Dodaj<TElementProstokat>(APlan, Prost(X, Y, X + 0.85f * W, Y + 0.85f * H));
    else
        Dodaj<TElementWIelokat>(APlan, {{X, Y},
                                        {X + 0.85f * W, Y},
                                        {X + 0.85f * W, Y + 0.85f * H},
                                        {X + 0.4f * W, Y + 0.7f * H},
                                        {X, Y + 0.85f * H}});
}

// A real drawing's mix in a grid over the plan, AIle elements: in every ten
// seven rooms (a pentagon and a rectangle in turn), a ruler, a polyline, and
// a subtracting rectangle across the corner of the room before it and of its
// right neighbour, as a door between two rooms.
inline void DodajMieszane(TElementPlaszczyzna &APlan, int AIle, float ASkala = 1)
{
    const int kolumny = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(AIle))));
    const float w = ASkala * 1150.0f / static_cast<float>(kolumny), h = w;
    for (int i = 0; i < AIle; ++i) {
        const float x = 20 * ASkala + static_cast<float>(i % kolumny) * w,
                    y = 20 * ASkala + static_cast<float>(i / kolumny) * h;
        switch (i % 10) {
        case 7:
            Dodaj<TElementLinijka>(APlan, {{x, y + 0.5f * h}, {x + 0.8f * w, y + 0.5f * h}});
            break;
        case 8:
            Dodaj<TElementProstaLamana>(APlan,
                                        {{x, y}, {x + 0.4f * w, y + 0.8f * h}, {x + 0.8f * w, y + 0.2f * h}});
            break;
        case 9: {
            const float xp = x - w;
            Dodaj<TElementProstokat>(APlan, Prost(xp + 0.6f * w, y + 0.3f * h, xp + 1.3f * w, y + 0.6f * h),
                                     true);
            break;
        }
        default:
            DodajPokoj(APlan, x, y, w, h, i % 2 != 0);
        }
    }
}

// N elements of a drawing: a tenth in nested plans (one for every thousand
// elements, at least one) marked over the root's rooms, the rest in the root
// plan, as one large sheet with a few details drawn in their own plans.
// With ASkala the root's part is spread over ASkala times the 1200 units
// (a large photograph), the nested plans marked over it likewise.
inline void WypelnijMieszany(TElementPlaszczyzna &AKorzen, int AIle, float ASkala = 1)
{
    TElementPlaszczyzna *korzen = &AKorzen;
    const int zagniezdzone = std::max(1, AIle / 1000);
    const int naPlan = AIle / 10 / zagniezdzone;
    DodajMieszane(*korzen, AIle - zagniezdzone * (naPlan + 1), ASkala);
    for (int p = 0; p < zagniezdzone; ++p) {
        const float s = ASkala;
        const float x = s * (30 + static_cast<float>(p % 8) * 140),
                    y = s * (30 + static_cast<float>(p / 8) * 140);
        auto plan = Plan(
            korzen, {{x, y + 120 * s}, {x + 5 * s, y}, {x + 125 * s, y + 8 * s}, {x + 118 * s, y + 115 * s}});
        DodajMieszane(*plan, naPlan);
        korzen->Podelementy().Add(std::move(plan));
    }
}

inline std::unique_ptr<TElementPlaszczyzna> RysunekMieszany(int AIle)
{
    auto korzen = Plan();
    WypelnijMieszany(*korzen, AIle);
    return korzen;
}

// The values of every element as the element tree gathers them: each plan's
// subtracting areas once, then every element's net area (a plan against its
// own children), description and perimeter; with ZNiepewnoscia also every
// value's uncertainty, as the tree shows it next to the value. Answers how
// many elements.
template <bool ZNiepewnoscia = false> int Wartosci(TElementPlaszczyzna &APlan, double &ASuma)
{
    const TElementWIelokat::TOdejmujace odejmujace = TElementWIelokat::Odejmujace(APlan);
    int ile = 0;
    for (TElement *e : APlan.Elementy()) {
        ++ile;
        if (TElementPlaszczyzna *plan = JakoPlan(e)) {
            ASuma += TElementWIelokat::ZwrocPoleNetto(e, TElementWIelokat::Odejmujace(*plan));
            ile += Wartosci<ZNiepewnoscia>(*plan, ASuma);
        } else if (dynamic_cast<TElementWIelokat *>(e)) {
            ASuma += TElementWIelokat::ZwrocPoleNetto(e, odejmujace);
        }
        benchmark::DoNotOptimize(e->ZwrocOpis());
        benchmark::DoNotOptimize(e->ZwrocObwod());
        if constexpr (ZNiepewnoscia) {
            TNiepewnosciElementu n;
            benchmark::DoNotOptimize(NiepewnosciElementu(*e, n));
            benchmark::DoNotOptimize(n);
        }
    }
    return ile;
}

} // namespace rysunek_mieszany
