#pragma once
// Small drawings for the tests: a root plan with the identity transform,
// calibration rulers, shorthand for adding figures, where a figure lies on the
// picture, a view whose screen is the drawing, and a point-by-point comparison.
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TStanPodgladu.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace fixtury {

inline void UstawPunkty(TElement &AElement, const std::vector<TPoint2> &APunkty)
{
    AElement.Punkty()->Clear();
    for (const TPoint2 &p : APunkty)
        AElement.DodajPunkt(p);
}

// A plan whose corners are (0, H), (0, 0), (W, 0), (W, H) in its parent's
// space and whose transform is the identity, like the root plan of a picture.
inline std::unique_ptr<TElementPlaszczyzna> PlanTozsamosciowy(float W = 1200, float H = 1200)
{
    auto plan = std::make_unique<TElementPlaszczyzna>(nullptr);
    UstawPunkty(*plan, {{0, H}, {0, 0}, {W, 0}, {W, H}});
    plan->Przeksztalcenie().UstawPunkty(plan->Punkty()->Kopia());
    plan->Przeksztalcenie().Prostuj(*plan->Punkty(), *plan->Przeksztalcenie().Punkty(), false);
    return plan;
}

// A calibration ruler over APunkty standing for AMetry, made the plan's
// horizontal (ATyp 0) or vertical (ATyp 1) ruler.
inline TElementLinijkaKalibracyjna *Linijka(TElementPlaszczyzna &APlan, std::uint8_t ATyp,
                                            const std::vector<TPoint2> &APunkty, float AMetry)
{
    auto l = std::make_unique<TElementLinijkaKalibracyjna>(&APlan);
    UstawPunkty(*l, APunkty);
    l->UstawWartosc(ATyp == 0 ? TPoint2(AMetry, 0) : TPoint2(0, AMetry));
    l->UstawTypLinijki(ATyp);
    return ATyp == 0 ? APlan.UstawLinijkeH(std::move(l)) : APlan.UstawLinijkeV(std::move(l));
}

// Calibration rulers (the plan's own ones reset, or new ones): horizontal over
// ADlX plan units standing for AMetryX, vertical over ADlY units for AMetryY.
inline void Kalibruj(TElementPlaszczyzna &APlan, float ADlX, float AMetryX, float ADlY, float AMetryY)
{
    auto *h = APlan.LinijkaH() ? APlan.LinijkaH()
                               : APlan.UstawLinijkeH(std::make_unique<TElementLinijkaKalibracyjna>(&APlan));
    UstawPunkty(*h, {{0, 0}, {ADlX, 0}});
    h->UstawWartosc({AMetryX, 0});
    h->UstawTypLinijki(0);
    auto *v = APlan.LinijkaV() ? APlan.LinijkaV()
                               : APlan.UstawLinijkeV(std::make_unique<TElementLinijkaKalibracyjna>(&APlan));
    UstawPunkty(*v, {{0, 0}, {0, ADlY}});
    v->UstawWartosc({0, AMetryY});
    v->UstawTypLinijki(1);
}

// A root plan with the given scales (plan units to the metre).
inline std::unique_ptr<TElementPlaszczyzna> Plan(double ASkalaX, double ASkalaY)
{
    auto plan = PlanTozsamosciowy();
    Kalibruj(*plan, static_cast<float>(6 * ASkalaX), 6, static_cast<float>(4 * ASkalaY), 4);
    return plan;
}

template <class T, class... Argumenty>
T *Dodaj(TElementPlaszczyzna &APlan, const std::vector<TPoint2> &APunkty, Argumenty &&...AArgumenty)
{
    auto e = std::make_unique<T>(&APlan, std::forward<Argumenty>(AArgumenty)...);
    UstawPunkty(*e, APunkty);
    return APlan.Podelementy().Add(std::move(e));
}

// An axis-aligned outline in the normalised order: bottom-left first, then
// top-left, top-right, bottom-right.
inline std::vector<TPoint2> Prost(float X1, float Y1, float X2, float Y2)
{
    return {{X1, Y2}, {X1, Y1}, {X2, Y1}, {X2, Y2}};
}

template <class T = TElementProstokat>
T *Otwor(TElementPlaszczyzna &APlan, const std::vector<TPoint2> &APunkty)
{
    T *e = Dodaj<T>(APlan, APunkty);
    e->UstawOdejmujMnie(true);
    return e;
}

// Where an element's points lie on the root picture, through every plan above it.
inline std::vector<TPoint2> NaObrazie(const TElement &AElement)
{
    TListaPunktow p = *AElement.Punkty();
    for (TElementPlaszczyzna *plan = AElement.PlanPrzestrzeni(); plan && plan->PlanPrzestrzeni();
         plan = plan->PlanPrzestrzeni())
        plan->Przeksztalcenie().ZBnaAWmiejscu(p);
    return p.Punkty();
}

// A view whose screen coincides with the drawing (no ribbon offset, no pan,
// zoom ASkala).
inline void WidokJedenDoJednego(TStanWidoku &AStan, double ASkala = 1.0)
{
    AStan.StanPodgladu->Poczatek = {0, 0};
    AStan.StanPodgladu->Przesuniecie = {0, 0};
    AStan.StanPodgladu->Skala = ASkala;
}

// The points agree with the expected ones to ATol drawing units.
inline void OczekujPunkty(const std::vector<TPoint2> &AJest, const std::vector<TPoint2> &AMaBy,
                          double ATol = 1e-3, const char *AOpis = "")
{
    ASSERT_EQ(AJest.size(), AMaBy.size()) << AOpis;
    for (size_t i = 0; i < AJest.size(); ++i) {
        EXPECT_NEAR(AJest[i].X, AMaBy[i].X, ATol) << AOpis << " punkt " << i;
        EXPECT_NEAR(AJest[i].Y, AMaBy[i].Y, ATol) << AOpis << " punkt " << i;
    }
}

} // namespace fixtury
