#include "document/TZmianaDokumentu.h"

#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"

#include <cstring>

namespace {

bool TeSamePrzeksztalcenia(const std::optional<TPrzeksztalceniaMacierzowe> &A,
                           const std::optional<TPrzeksztalceniaMacierzowe> &B)
{
    // A transform present on one side only is a difference; absent on both sides is equality.
    if (A.has_value() != B.has_value())
        return false;
    if (!A)
        return true;
    // Bit for bit: a coefficient that moved by one unit in the last place is a change.
    return std::memcmp(A->Wspolczynniki().data(), B->Wspolczynniki().data(), sizeof(double) * 8) == 0 &&
           *A->Punkty() == *B->Punkty();
}

void PrzywrocPrzeksztalcenie(TPrzeksztalceniaMacierzowe &ACel, const TPrzeksztalceniaMacierzowe &AZrodlo)
{
    // Others hold the rectangle list: it is refilled, never replaced.
    const PListaPunktow prostokat = ACel.Punkty();
    // The assignment may leave ACel with another list, which is why the old pointer was kept: it
    // is filled with the new points and then set back.
    ACel = AZrodlo;
    *prostokat = *ACel.Punkty();
    ACel.UstawPunkty(prostokat);
}

} // namespace

// ------------------------------------------------------------------ element state

TStanElementu TStanElementu::Odczytaj(const TElement &AElement)
{
    TStanElementu s;
    s.Punkty = *AElement.Punkty();
    s.Nazwa = AElement.Nazwa();
    s.Kolor = AElement.Kolor();
    s.WysokoscScian = AElement.WysokoscScian();
    s.Grubosc = AElement.Grubosc();
    s.OdejmujOdScian = AElement.OdejmujOdScian();
    if (const auto *w = dynamic_cast<const TElementWIelokat *>(&AElement))
        s.OdejmujMnie = w->OdejmujMnie();
    if (AElement.Rodzaj() == TRodzajElementu::Linijka)
        s.WymiarPodany = static_cast<const TElementLinijka &>(AElement).WymiarPodany();
    if (const auto *l = dynamic_cast<const TElementLinijkaKalibracyjna *>(&AElement)) {
        s.Wartosc = l->Wartosc();
        s.TypLinijki = l->TypLinijki();
    }
    if (const auto *plan = dynamic_cast<const TElementPlaszczyzna *>(&AElement)) {
        s.Przeksztalcenie = plan->Przeksztalcenie();
        s.Podglad = plan->PrzeksztalceniePodgladu();
        const TStanWidoku &widok = plan->StanWidoku();
        s.Rotacja = widok.StanPodgladu->Rotacja;
        s.Przesuniecie = widok.StanPodgladu->Przesuniecie;
        s.GestoscSiatki = widok.GestoscSiatki;
    }
    return s;
}

void TStanElementu::Przywroc(TElement &AElement) const
{
    // In place: editors and transforms may hold the point list itself.
    *AElement.Punkty() = Punkty;
    AElement.TElement::UstawNazwe(Nazwa);
    AElement.UstawKolor(Kolor);
    AElement.UstawWysokoscScian(WysokoscScian);
    AElement.UstawGrubosc(Grubosc);
    AElement.UstawOdejmujOdScian(OdejmujOdScian);
    if (auto *w = dynamic_cast<TElementWIelokat *>(&AElement); w && w->OdejmujMnie() != OdejmujMnie)
        w->UstawOdejmujMnie(OdejmujMnie);
    if (AElement.Rodzaj() == TRodzajElementu::Linijka)
        static_cast<TElementLinijka &>(AElement).UstawWymiarPodany(WymiarPodany);
    if (auto *l = dynamic_cast<TElementLinijkaKalibracyjna *>(&AElement)) {
        l->UstawWartosc(Wartosc);
        l->UstawTypLinijki(TypLinijki);
    }
    if (auto *o = dynamic_cast<TElementLinijkaObrotowa *>(&AElement))
        o->PrzeliczCel();
    if (auto *plan = dynamic_cast<TElementPlaszczyzna *>(&AElement)) {
        if (Przeksztalcenie)
            PrzywrocPrzeksztalcenie(plan->Przeksztalcenie(), *Przeksztalcenie);
        if (Podglad)
            PrzywrocPrzeksztalcenie(plan->PrzeksztalceniePodgladu(), *Podglad);
        TStanWidoku &widok = plan->StanWidoku();
        // A turn brings its view's offset with it, so that the picture comes
        // back where it was on the screen.
        if (widok.StanPodgladu->Rotacja != Rotacja) {
            widok.StanPodgladu->Rotacja = Rotacja;
            widok.StanPodgladu->Przesuniecie = Przesuniecie;
        }
        widok.GestoscSiatki = GestoscSiatki;
    }
}

bool TStanElementu::operator==(const TStanElementu &AInny) const
{
    return Punkty == AInny.Punkty && Nazwa == AInny.Nazwa && Kolor == AInny.Kolor &&
           OdejmujMnie == AInny.OdejmujMnie && Wartosc == AInny.Wartosc && TypLinijki == AInny.TypLinijki &&
           WymiarPodany == AInny.WymiarPodany && WysokoscScian == AInny.WysokoscScian &&
           Grubosc == AInny.Grubosc && OdejmujOdScian == AInny.OdejmujOdScian &&
           TeSamePrzeksztalcenia(Przeksztalcenie, AInny.Przeksztalcenie) &&
           TeSamePrzeksztalcenia(Podglad, AInny.Podglad) && Rotacja == AInny.Rotacja &&
           GestoscSiatki == AInny.GestoscSiatki;
}

std::size_t TStanElementu::Rozmiar() const
{
    // An estimate: the text of the name is not counted. The transforms themselves lie inside
    // sizeof(TStanElementu), so only their point lists are added below.
    std::size_t n = sizeof(TStanElementu) + static_cast<std::size_t>(Punkty.Count()) * sizeof(TPoint2) +
                    Punkty.Niepewnosci().size() * sizeof(float);
    for (const auto *t : {&Przeksztalcenie, &Podglad})
        if (*t)
            n += sizeof(TListaPunktow) + static_cast<std::size_t>((*t)->Punkty()->Count()) * sizeof(TPoint2);
    return n;
}

// ------------------------------------------------------------------ record

void TZapisZmiany::Dotknij(TElement *AElement)
{
    // The first touch wins, so Przed is the state from before the whole change. Call this before
    // altering the element; later calls for it do nothing.
    if (!AElement || _indeksy.count(AElement))
        return;
    _indeksy.emplace(AElement, _wpisy.size());
    _wpisy.push_back({AElement, TStanElementu::Odczytaj(*AElement), {}});
}

void TZapisZmiany::Zapomnij(const TElement *AElement)
{
    const auto it = _indeksy.find(AElement);
    if (it == _indeksy.end())
        return;
    // The entry is blanked, not erased: erasing entry 0 of three would leave the other indices in
    // _indeksy, 1 and 2, pointing one place too far.
    _wpisy[it->second].Element = nullptr;
    _indeksy.erase(it);
}

void TZapisZmiany::Zamknij()
{
    std::vector<TWpisStanu> zmienione;
    for (TWpisStanu &w : _wpisy) {
        // Forgotten elements are passed over without being read, and so drop out of the record.
        if (!w.Element)
            continue;
        w.Po = TStanElementu::Odczytaj(*w.Element);
        if (!(w.Po == w.Przed))
            zmienione.push_back(std::move(w));
    }
    _wpisy = std::move(zmienione);
    // The surviving entries have moved to new positions, so the old indices no longer hold.
    _indeksy.clear();
}

// ------------------------------------------------------------------ command

TPolecenieZmiany::TPolecenieZmiany(TKontrolerStanu &AKontroler, TZapisZmiany &&AZapis)
    : QUndoCommand(AZapis.Nazwa()), _kontroler(AKontroler), _wpisy(std::move(AZapis.Wpisy())),
      _operacje(std::move(AZapis.Operacje()))
{
    // The size is fixed here, after the entries have moved in. Operations count by their own size
    // only, without the elements they hold.
    _rozmiar = sizeof(*this);
    for (const TWpisStanu &w : _wpisy)
        _rozmiar += w.Przed.Rozmiar() + w.Po.Rozmiar();
    _rozmiar += _operacje.size() * sizeof(TOperacjaStruktury);
}

// Elements the step still holds are freed with it; they are out of the
// document, so nobody hears of it.
TPolecenieZmiany::~TPolecenieZmiany() = default;

void TPolecenieZmiany::undo()
{
    _kontroler.ZastosujZmiane(*this, true);
}

void TPolecenieZmiany::redo()
{
    // The push onto the stack calls redo() while the document already contains the change;
    // applying it then would insert or remove elements a second time.
    if (_pierwszy) {
        _pierwszy = false;
        return;
    }
    _kontroler.ZastosujZmiane(*this, false);
}
