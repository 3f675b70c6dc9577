#pragma once
// A small stand-in for the controller's side of the editor contract: it keeps
// the view state's button flags and press point as the controller does, hands
// every event to the editor and records the two notifications.
#include "drawing/TEdytorElementu.h"
#include "drawing/TElement.h"
#include "drawing/TElementPlaszczyzna.h"
#include "drawing/TStanPodgladu.h"
#include "drawing/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace edytory
{

inline void UstawPunkty(TElement &AElement, const std::vector<TPoint2> &APunkty)
{
    AElement.Punkty()->Clear();
    for (const TPoint2 &p : APunkty)
        AElement.DodajPunkt(p);
}

inline std::vector<TPoint2> Punkty(const TElement &AElement) { return AElement.Punkty()->Punkty(); }

// The points agree with the expected ones to ATol drawing units.
inline void OczekujPunkty(const std::vector<TPoint2> &AJest, const std::vector<TPoint2> &AMaBy, double ATol = 1e-3)
{
    ASSERT_EQ(AJest.size(), AMaBy.size());
    for (size_t i = 0; i < AJest.size(); ++i) {
        EXPECT_NEAR(AJest[i].X, AMaBy[i].X, ATol) << "punkt " << i;
        EXPECT_NEAR(AJest[i].Y, AMaBy[i].Y, ATol) << "punkt " << i;
    }
}

// A view whose screen coincides with the drawing (no ribbon offset, no pan, zoom 1).
inline void WidokJedenDoJednego(TStanWidoku &AStan, double ASkala = 1.0)
{
    AStan.StanPodgladu->Poczatek = {0, 0};
    AStan.StanPodgladu->Przesuniecie = {0, 0};
    AStan.StanPodgladu->Skala = ASkala;
}

// A root plan over a 1200 x 1200 picture with the identity transform.
inline std::unique_ptr<TElementPlaszczyzna> PlanGlowny()
{
    auto plan = std::make_unique<TElementPlaszczyzna>(nullptr);
    UstawPunkty(*plan, {{0, 1200}, {0, 0}, {1200, 0}, {1200, 1200}});
    plan->Przeksztalcenie().UstawPunkty(plan->Punkty()->Kopia());
    plan->Przeksztalcenie().Prostuj(*plan->Punkty(), *plan->Przeksztalcenie().Punkty(), false);
    WidokJedenDoJednego(plan->StanWidoku());
    return plan;
}

template <class T, class... Argumenty>
T *Dodaj(TElementPlaszczyzna &APlan, const std::vector<TPoint2> &APunkty, Argumenty... AArgumenty)
{
    auto *e = new T(&APlan, AArgumenty...);
    UstawPunkty(*e, APunkty);
    APlan.Podelementy().Add(e);
    return e;
}

class TSterownik
{
public:
    TSterownik(TStanWidoku &AStan, PEdytorElementu AEdytor) : Stan(AStan), Edytor(std::move(AEdytor))
    {
        Edytor->UstawOnZakonczono([this] { ++Zakonczono; });
        Edytor->UstawOnAnulowano([this] { ++Anulowano; });
    }
    // The notifications count into this very object.
    TSterownik(const TSterownik &) = delete;
    TSterownik &operator=(const TSterownik &) = delete;

    void Wcisnij(TPoint2 P, std::uint8_t APrzycisk = PrzyciskLewy)
    {
        Stan.LewyWcisniety = APrzycisk == PrzyciskLewy;
        Stan.PrawyWcisniety = APrzycisk == PrzyciskPrawy;
        Stan.SrodkowyWcisniety = APrzycisk == PrzyciskSrodkowy;
        Stan.PunktWcisniecia = P;
        Edytor->OnWcisnieto(P, APrzycisk);
    }
    void Pusc(TPoint2 P)
    {
        Edytor->OnPuszczono(P);
        Stan.LewyWcisniety = Stan.PrawyWcisniety = Stan.SrodkowyWcisniety = 0;
    }
    void Rusz(TPoint2 P) { Edytor->OnRuch(P); }
    // A click: press and release in place.
    void Kliknij(TPoint2 P, std::uint8_t APrzycisk = PrzyciskLewy)
    {
        Wcisnij(P, APrzycisk);
        Pusc(P);
    }
    // Move there, then click.
    void Postaw(TPoint2 P)
    {
        Rusz(P);
        Kliknij(P);
    }
    void Klawisz(int K) { Edytor->OnKlawisz(K); }
    void Ctrl(bool AWcisniety)
    {
        if (AWcisniety)
            Edytor->OnKlawiszWcisniety(KlawiszCtrl);
        else
            Edytor->OnKlawiszPuszczony(KlawiszCtrl);
    }

    TStanWidoku &Stan;
    PEdytorElementu Edytor;
    int Zakonczono = 0;
    int Anulowano = 0;
};

} // namespace edytory
