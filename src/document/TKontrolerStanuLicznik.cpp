// The count tool, and the sizes typed for a figure's derived quantities.
//
// The count tool: every click puts a marker, and every marker put, moved or
// taken away is a step of its own, so a count of forty doors is never lost
// to one slip of the hand. The first click lists the count in the current
// plan; the tool goes on adding to it until another tool starts, Enter or
// Esc is pressed, or the right button is pressed away from the markers.
#include "document/IPresenterKontrolera.h"

#include "document/TKontrolerStanu.h"
#include "document/TZmianaDokumentu.h"
#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementLicznik.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/WartosciPochodne.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TRysowanieHelpers.h"
#include "geometry/TStanPodgladu.h"

#include <QCoreApplication>

namespace {
using H = TRysowanieHelpers;
} // namespace

void TKontrolerStanu::DodajLicznik()
{
    AnulujTworzenie();
    if (!AktualnyStan())
        return;
    _liczenie = true;
    _liczony = nullptr;
    ZaznaczZmiane();
}

void TKontrolerStanu::LiczDalej(TElement *AElement)
{
    auto *licznik = dynamic_cast<TElementLicznik *>(AElement);
    if (!licznik)
        return;
    // Counting goes on in the view the count is drawn in.
    ZaznaczElement(licznik);
    TStanWidoku *stan = AktualnyStan();
    if (!stan || stan->Zaznaczony != licznik)
        return;
    AnulujTworzenie();
    stan->Zaznaczony = licznik;
    _liczenie = true;
    _liczony = licznik;
    if (_prezenter)
        _prezenter->PokazZaznaczony();
    ZaznaczZmiane();
}

void TKontrolerStanu::LiczDalej()
{
    LiczDalej(Zaznaczony());
}

void TKontrolerStanu::ZakonczLiczenie()
{
    if (!_liczenie)
        return;
    _liczenie = false;
    _liczony = nullptr;
    ZaznaczZmiane();
}

bool TKontrolerStanu::ObsluzLiczenie(TPoint2 APunkt, std::uint8_t APrzycisk)
{
    TStanWidoku *stan = AktualnyStan();
    if (!_liczenie || !stan || APrzycisk == PrzyciskSrodkowy)
        return false;
    // A count left in another view (a plan opened or closed meanwhile)
    // is not added to from this one: the next click starts a new count.
    if (_liczony && _liczony->Rodzic() != stan->Plaszczyzna)
        _liczony = nullptr;
    const int znacznik =
        _liczony ? H::ZnajdzPunkt(*_liczony->Punkty(), APunkt, *stan->StanPodgladu, TElementLicznik::Zasieg)
                 : -1;
    if (APrzycisk == PrzyciskPrawy) {
        stan->PrawyWcisniety = 0;
        if (znacznik >= 0)
            UsunZnacznik(_liczony, znacznik);
        else
            ZakonczLiczenie();
        return true;
    }
    if (znacznik >= 0) {
        // A marker grabbed is moved, as any point of the selection is.
        stan->Zaznaczony = _liczony;
        return false;
    }
    const TPoint2 p = stan->StanPodgladu->EkranDoObrazu(APunkt);
    const float sigma = NiepewnoscKlikniecia(*stan->StanPodgladu, stan->Plaszczyzna, p);
    stan->LewyWcisniety = 0;
    if (!_liczony) {
        TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "dodanie licznika"));
        auto nowy = std::make_unique<TElementLicznik>(stan->Plaszczyzna);
        nowy->DodajPunkt(p);
        nowy->Punkty()->UstawNiepewnosc(0, sigma);
        _liczony = static_cast<TElementLicznik *>(stan->Plaszczyzna->Podelementy().Add(std::move(nowy)));
        ZapiszDodanie(_liczony);
        stan->Zaznaczony = _liczony;
        _liczony->UstawPrzezroczystosc(0);
    } else {
        TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "dodanie znacznika"));
        Dotknij(_liczony);
        _liczony->DodajPunkt(p);
        _liczony->Punkty()->UstawNiepewnosc(_liczony->LiczbaPunktow() - 1, sigma);
        stan->Zaznaczony = _liczony;
    }
    if (_prezenter)
        _prezenter->PokazZaznaczony();
    ZaznaczZmiane();
    return true;
}

void TKontrolerStanu::UsunZnacznik(TElementLicznik *ALicznik, int AIndeks)
{
    if (!ALicznik || AIndeks < 0 || AIndeks >= ALicznik->LiczbaPunktow())
        return;
    // The last marker takes the count with it: a count of nothing is not a
    // quantity, and the tree would keep a row of nought.
    if (ALicznik->LiczbaPunktow() == 1) {
        if (_liczony == ALicznik)
            _liczony = nullptr;
        UsunZDrzewa(ALicznik);
        return;
    }
    {
        TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "usunięcie znacznika"));
        Dotknij(ALicznik);
        ALicznik->Punkty()->Delete(AIndeks);
    }
    ZaznaczZmiane();
}

bool TKontrolerStanu::UsunZnacznikPodKursorem()
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan || stan->Tryb != TrybBezczynny)
        return false;
    auto *licznik = dynamic_cast<TElementLicznik *>(stan->Zaznaczony);
    if (!licznik)
        return false;
    const int znacznik = H::ZnajdzPunkt(*licznik->Punkty(), stan->StanPodgladu->PozycjaKursora,
                                        *stan->StanPodgladu, TElementLicznik::Zasieg);
    if (znacznik < 0)
        return false;
    UsunZnacznik(licznik, znacznik);
    return true;
}

// ------------------------------------------------------------------ sizes for derived quantities

void TKontrolerStanu::UstawWysokoscScian(TElement *AElement, double AMetry)
{
    if (!AElement || !CzyMozeMiecWysokosc(*AElement) ||
        TElement::WymiarWpisany(AMetry) == AElement->WysokoscScian())
        return;
    {
        TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "wysokość ścian"));
        Dotknij(AElement);
        AElement->UstawWysokoscScian(AMetry);
    }
    ZaznaczZmiane();
}

void TKontrolerStanu::UstawGrubosc(TElement *AElement, double AMetry)
{
    if (!AElement || !CzyMozeMiecGrubosc(*AElement) || TElement::WymiarWpisany(AMetry) == AElement->Grubosc())
        return;
    {
        TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "grubość"));
        Dotknij(AElement);
        AElement->UstawGrubosc(AMetry);
    }
    ZaznaczZmiane();
}

void TKontrolerStanu::PrzelaczOdejmowanieOdScian(TElement *AElement)
{
    if (!AElement || !CzyMozeBycOtworemSciany(*AElement))
        return;
    {
        TZakresZmiany zmiana(
            *this, AElement->OdejmujOdScian()
                       ? QCoreApplication::translate("TKontrolerStanu", "wyłączenie odejmowania od ścian")
                       : QCoreApplication::translate("TKontrolerStanu", "odejmowanie od ścian"));
        Dotknij(AElement);
        AElement->UstawOdejmujOdScian(!AElement->OdejmujOdScian());
    }
    ZaznaczZmiane();
}
