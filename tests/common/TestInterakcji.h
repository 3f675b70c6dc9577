#pragma once
// The drawing driven as a user drives it: a controller over a 1200 x 900
// picture in a 1000 x 800 drawing area, with pointer presses, drags, double
// clicks and the plans every interaction test starts from.
#include "common/TestKontrolera.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"

#include <initializer_list>

inline constexpr std::uint16_t KlawiszC = 67;
inline constexpr std::uint16_t KlawiszV = 86;

class Interakcja : public TestKontrolera
{
protected:
    void SetUp() override
    {
        TestKontrolera::SetUp();
        k.UstawObszarRysowania(0, 1000, 800);
        k.WczytajObraz(ZapiszObraz(QStringLiteral("rzut.png"), 1200, 900, qRgb(230, 225, 210)));
    }

    // Where a point of the current view's drawing is on the screen.
    TPoint2 Ekran(TPoint2 AObraz) const
    {
        return k.AktualnyStan()->StanPodgladu->ObrazDoEkranu(AObraz, false);
    }

    void KlikEkran(TPoint2 AEkran, std::uint8_t APrzycisk = PrzyciskLewy)
    {
        k.OnMouseMove(AEkran);
        k.OnMouseDown(AEkran, APrzycisk);
        k.OnMouseUp(AEkran, APrzycisk);
    }
    void Klik(TPoint2 AObraz, std::uint8_t APrzycisk = PrzyciskLewy) { KlikEkran(Ekran(AObraz), APrzycisk); }
    void Klikaj(std::initializer_list<TPoint2> AObraz)
    {
        for (const TPoint2 &p : AObraz)
            Klik(p);
    }
    // The window swallows the press that follows a double click.
    void Dwuklik(TPoint2 AObraz)
    {
        const TPoint2 p = Ekran(AObraz);
        KlikEkran(p);
        k.OnDblClick();
        k.OnMouseUp(p, PrzyciskLewy);
    }
    // Press, a few moves, release, in screen pixels.
    void Przeciagnij(TPoint2 AOd, TPoint2 ADo, std::uint8_t APrzycisk = PrzyciskLewy)
    {
        k.OnMouseMove(AOd);
        k.OnMouseDown(AOd, APrzycisk);
        for (int i = 1; i <= 4; ++i)
            k.OnMouseMove(AOd + (ADo - AOd) * (i / 4.0));
        k.OnMouseUp(ADo, APrzycisk);
    }

    TElementPlaszczyzna *Plan() const { return k.AktualnyStan()->Plaszczyzna; }

    // A plan photographed in perspective, drawn in the root view (after
    // whatever it holds already) by four clicks and opened by a double click;
    // null when that did not work.
    TElementPlaszczyzna *NowyPlanOtwarty()
    {
        k.DodajPlaszczyzne();
        Klikaj({{200, 820}, {260, 220}, {980, 260}, {1040, 780}});
        Dwuklik({600, 500});
        const auto elementy = k.PlanGlowny()->Elementy();
        auto *plan = elementy.CzyPusta()
                         ? nullptr
                         : dynamic_cast<TElementPlaszczyzna *>(elementy[elementy.Count() - 1]);
        return plan && Plan() == plan ? plan : nullptr;
    }

    // NowyPlanOtwarty calibrated 8 m by 5 m with rulers along its rectangle's
    // edges; null when either step did not work.
    TElementPlaszczyzna *NowyPlanSkalibrowany()
    {
        TElementPlaszczyzna *plan = NowyPlanOtwarty();
        if (!plan)
            return nullptr;
        prezenter.NaSzerokosc = [&] { k.UstawSzerokoscPlanu(8.0); };
        prezenter.NaWysokosc = [&] { k.UstawWysokoscPlanu(5.0); };
        const TListaPunktow r = *plan->Przeksztalcenie().Punkty();
        k.DodajLinijkeH();
        Klikaj({r[1], r[2]});
        k.DodajLinijkeV();
        Klikaj({r[1], r[0]});
        k.AnulujTworzenie();
        return plan->CzyZwymiarowana() ? plan : nullptr;
    }
};
