#include "app/BudowaDrzewa.h"

#include "app/TNod.h"
#include "app/TPresenterMain.h"
#include "drawing/controller/TKontrolerStanu.h"
#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"

#include <typeinfo>

namespace {

// AOdejmujace: the subtracting areas of the element's parent plan.
void DodajNod(TListaNodow &ALista, TElement *AElement, int &ALicznik,
              const TElementWIelokat::TOdejmujace &AOdejmujace, bool AMiniatury)
{
    const std::type_info &typ = typeid(*AElement);
    const bool obszar = typ == typeid(TElementWIelokat) || typ == typeid(TElementProstokat) ||
                        typ == typeid(TElementPlaszczyzna);
    QString wartoscPola;
    if (dynamic_cast<const TElementLinijka *>(AElement))
        wartoscPola = AElement->ZwrocOpis();
    else if (typ == typeid(TElementProstaLamana))
        wartoscPola = FormatN(TKontrolerStanu::DlugoscLamanej(AElement));
    else
        wartoscPola = FormatN(TElementWIelokat::ZwrocPoleNetto(AElement, AOdejmujace));

    auto nod = std::make_shared<TNod>(ALicznik++, AElement->ZwrocNazwe(), wartoscPola, AElement->ZwrocOpis(),
                                      FormatN(AElement->ZwrocObwod()), AElement->ZwrocOpisObwodu(),
                                      AElement->ZwrocJednostke(), AElement,
                                      obszar ? TNodWielkosci::ObwodIPole() : TNodWielkosci::TylkoObwod());
    ALista.append(nod);

    if (TElementPlaszczyzna *plan = JakoPlan(AElement)) {
        // The plan's subtracting areas are gathered once for all its children.
        const TElementWIelokat::TOdejmujace odejmujace = TElementWIelokat::Odejmujace(*plan);
        for (TElement *dziecko : plan->Podelementy())
            DodajNod(nod->DzieciDoZmiany(), dziecko, ALicznik, odejmujace, AMiniatury);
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
