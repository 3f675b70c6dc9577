#pragma once
// A small stand-in for the controller's side of the editor contract: it keeps
// the view state's button flags and press point as the controller does, hands
// every event to the editor and records the two notifications. Also the
// fixture the editor tests start from.
#include "common/Fixtury.h"
#include "drawing/editors/TEdytorElementu.h"
#include "drawing/editors/TFabrykaEdytorow.h"
#include "drawing/elements/TElement.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TStanPodgladu.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace edytory {

using fixtury::Dodaj;
using fixtury::OczekujPunkty;
using fixtury::UstawPunkty;
using fixtury::WidokJedenDoJednego;

inline std::vector<TPoint2> Punkty(const TElement &AElement)
{
    return AElement.Punkty()->Punkty();
}

// A root plan over a 1200 x 1200 picture with the identity transform, seen one to one.
inline std::unique_ptr<TElementPlaszczyzna> PlanGlowny()
{
    auto plan = fixtury::PlanTozsamosciowy();
    WidokJedenDoJednego(plan->StanWidoku());
    return plan;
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

// The editor tests' starting point: a root plan and its view, and editors
// made by the factory for drawing a new element, dragging one of its points
// or dragging one of its edges.
class TestEdytora : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plan = PlanGlowny();
        stan = &plan->StanWidoku();
    }

    TSterownik Tworz(TElement *AElement)
    {
        stan->Tryb = TrybTworzenie;
        return TSterownik(*stan, TFabrykaEdytorow::UtworzEdytor(*stan, AElement));
    }

    TSterownik Przeciagaj(TElement *AElement, int AIndeks)
    {
        stan->Tryb = TrybPunkt;
        stan->ElementPunktu = AElement;
        stan->IndeksPunktu = AIndeks;
        return TSterownik(*stan, TFabrykaEdytorow::UtworzEdytor(*stan, AElement));
    }

    TSterownik PrzeciagajKrawedz(TElement *AElement, int APoczatek, int AKoniec)
    {
        stan->Tryb = TrybKrawedz;
        stan->ElementKrawedzi = AElement;
        stan->KrawedzPoczatek = APoczatek;
        stan->KrawedzKoniec = AKoniec;
        return TSterownik(*stan, TFabrykaEdytorow::UtworzEdytor(*stan, AElement));
    }

    std::unique_ptr<TElementPlaszczyzna> plan;
    TStanWidoku *stan = nullptr;
};

} // namespace edytory
