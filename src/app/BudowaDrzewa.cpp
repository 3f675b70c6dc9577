#include "app/BudowaDrzewa.h"

#include "app/TNod.h"
#include "app/TPresenterMain.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"

namespace {

// AOdejmujace: the subtracting areas of the plan the element is measured in.
void DodajNod(TListaNodow &ALista, TElement *AElement, int &ALicznik,
              const TElementWIelokat::TOdejmujace &AOdejmujace, bool AMiniatury)
{
    TElementPlaszczyzna *plan = JakoPlan(AElement);
    // A plan is measured against its own children, as its label is: the
    // subtracting areas of the plan it lies in stand in another space.
    const TElementWIelokat::TOdejmujace wlasne =
        plan ? TElementWIelokat::Odejmujace(*plan) : TElementWIelokat::TOdejmujace{};

    TDaneNodu d;
    d.Id = ALicznik++;
    d.Nazwa = AElement->ZwrocNazwe();
    d.Rodzaj = AElement->Rodzaj();
    d.Element = AElement;
    d.OpisPola = AElement->ZwrocOpis();
    d.Obwod = AElement->ZwrocObwod();
    d.OpisObwodu = AElement->ZwrocOpisObwodu();
    d.Jednostka = AElement->ZwrocJednostke();
    const auto *obszar = dynamic_cast<const TElementWIelokat *>(AElement);
    d.Wielkosci = obszar ? TNodWielkosci::ObwodIPole() : TNodWielkosci::TylkoObwod();
    d.Wartosc = obszar ? TElementWIelokat::ZwrocPoleNetto(AElement, plan ? wlasne : AOdejmujace) : d.Obwod;
    d.Odejmowany = obszar && obszar->OdejmujMnie();
    const TElementPlaszczyzna *przestrzen = AElement->ZwrocPlaszczyzne();
    d.PlanSkalibrowany = przestrzen && przestrzen->CzyZwymiarowana();
    auto nod = std::make_shared<TNod>(std::move(d));
    ALista.append(nod);

    if (plan) {
        // The plan's subtracting areas are gathered once for all its children.
        for (TElement *dziecko : plan->Podelementy())
            DodajNod(nod->DzieciDoZmiany(), dziecko, ALicznik, wlasne, AMiniatury);
        if (!AMiniatury)
            return;
        const QImage &obraz = plan->StanWidoku().Bitmapa;
        const TElementPlaszczyzna *rodzic = JakoPlan(plan->Rodzic());
        if (obraz.isNull() && rodzic && !rodzic->StanWidoku().Bitmapa.isNull()) {
            // A nested plan's straightened picture is made when its view is first
            // opened; until then its thumbnail is the quadrilateral it covers in
            // the picture it was marked on.
            TPresenterMain::Miniatura256(nod->MiniaturaDoZmiany(), rodzic->StanWidoku().Bitmapa,
                                         *plan->Punkty());
            return;
        }
        const float w = static_cast<float>(obraz.width());
        const float h = static_cast<float>(obraz.height());
        TListaPunktow rogi;
        rogi.Add({0, h});
        rogi.Add({0, 0});
        rogi.Add({w, 0});
        rogi.Add({w, h});
        TPresenterMain::Miniatura256(nod->MiniaturaDoZmiany(), obraz, rogi);
    } else if (AMiniatury) {
        const TElementPlaszczyzna *wlasny = AElement->ZwrocPlaszczyzne();
        static const QImage brak;
        TPresenterMain::Miniatura256(nod->MiniaturaDoZmiany(), wlasny ? wlasny->StanWidoku().Bitmapa : brak,
                                     *AElement->Punkty());
    }
}

} // namespace

TListaNodow ZbudujNodyDrzewa(TElementPlaszczyzna &APlanGlowny, bool AMiniatury)
{
    TListaNodow nody;
    int licznik = 1;
    const TElementWIelokat::TOdejmujace odejmujace = TElementWIelokat::Odejmujace(APlanGlowny);
    for (TElement *dziecko : APlanGlowny.Podelementy())
        DodajNod(nody, dziecko, licznik, odejmujace, AMiniatury);
    return nody;
}
