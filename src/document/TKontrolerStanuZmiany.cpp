// The controller's undo: recording each change as a step on the undo stack,
// putting steps back and forth, and telling the presenter what changed.
#include "document/IPresenterKontrolera.h"
#include "document/TKontrolerStanu.h"
#include "document/TZmianaDokumentu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"

#include <QUndoStack>

#include <algorithm>

namespace {

// The list comes out parents first: the element itself, then what its plan holds, level by level
// down. An element that is not a plan gives a list of one.
void ZbierzPoddrzewo(TElement *AElement, std::vector<TElement *> &OWynik)
{
    OWynik.push_back(AElement);
    if (auto *plan = JakoPlan(AElement))
        for (TElement *e : plan->Podelementy())
            ZbierzPoddrzewo(e, OWynik);
}

// Nothing checks the cast, so only a calibration ruler or null may come in. ZastosujZmiane keeps
// to this by calling it just for ruler operations, whose Trzymany was filled from WymienLinijke.
std::unique_ptr<TElementLinijkaKalibracyjna> JakoLinijka(std::unique_ptr<TElement> AElement)
{
    return std::unique_ptr<TElementLinijkaKalibracyjna>(
        static_cast<TElementLinijkaKalibracyjna *>(AElement.release()));
}

} // namespace

// ------------------------------------------------------------------ recording

void TKontrolerStanu::ZacznijZmiane(const QString &ANazwa, bool AKontynuuj)
{
    // Only the outermost call decides about the record; nested calls join it. A prepared record
    // still open becomes a step of its own first, unless AKontynuuj asks to go on with it, and
    // then it keeps its old name.
    if (_glebokoscZapisu == 0) {
        if (_zapis && !AKontynuuj)
            ZatwierdzZapis();
        if (!_zapis)
            _zapis = std::make_unique<TZapisZmiany>(ANazwa);
    }
    ++_glebokoscZapisu;
}

// Two starts need two ends: the depth goes 2, 1, 0 and only the last commits. An end without a
// start is ignored.
void TKontrolerStanu::ZakonczZmiane()
{
    if (_glebokoscZapisu > 0 && --_glebokoscZapisu == 0)
        ZatwierdzZapis();
}

// Opens a record without raising the depth, so it stays open across calls until something commits
// it. Inside a started change the running record already serves.
void TKontrolerStanu::PrzygotujZmiane(const QString &ANazwa)
{
    if (_glebokoscZapisu > 0)
        return;
    if (_zapis)
        ZatwierdzZapis();
    _zapis = std::make_unique<TZapisZmiany>(ANazwa);
}

void TKontrolerStanu::ZatwierdzPrzygotowana()
{
    if (_glebokoscZapisu == 0 && _zapis)
        ZatwierdzZapis();
}

void TKontrolerStanu::ZatwierdzZapis()
{
    std::unique_ptr<TZapisZmiany> zapis = std::move(_zapis);
    if (!zapis)
        return;
    zapis->Zamknij();
    if (zapis->CzyPusty())
        return;
    std::vector<TElement *> dodane, usuniete, zmienione;
    for (const TOperacjaStruktury &o : zapis->Operacje()) {
        if (o.Element)
            (o.Rodzaj == TOperacjaStruktury::Usuniecie ? usuniete : dodane).push_back(o.Element);
        if (o.Stary)
            usuniete.push_back(o.Stary);
    }
    for (const TWpisStanu &w : zapis->Wpisy())
        zmienione.push_back(w.Element);
    auto *krok = new TPolecenieZmiany(*this, std::move(*zapis));
    krok->UstawArkusz(IdAktywnego());
    _stos->push(krok);
    PowiadomOZmianach(dodane, usuniete, zmienione);
}

void TKontrolerStanu::Dotknij(TElement *AElement)
{
    // The element under creation is left out: Cofnij cancels it whole instead of restoring a
    // state.
    if (_zapis && AElement && AElement != _nowyElement)
        _zapis->Dotknij(AElement);
}

void TKontrolerStanu::DotknijPoddrzewa(TElementPlaszczyzna *APlan)
{
    if (!_zapis || !APlan)
        return;
    std::vector<TElement *> wszystkie;
    ZbierzPoddrzewo(APlan, wszystkie);
    for (TElement *e : wszystkie)
        Dotknij(e);
}

void TKontrolerStanu::ZapiszDodanie(TElement *AElement)
{
    // The element must already be in its list, since the index is read from there. Trzymany stays
    // empty because the document owns it.
    TListaElementow *lista = AElement ? AElement->Lista() : nullptr;
    if (!_zapis || !lista)
        return;
    TOperacjaStruktury o;
    o.Rodzaj = TOperacjaStruktury::Dodanie;
    o.Plan = JakoPlan(AElement->Rodzic());
    o.Indeks = lista->IndexOf(AElement);
    o.Element = AElement;
    _zapis->DodajOperacje(std::move(o));
}

void TKontrolerStanu::WyjmijZapisane(TElement *AElement)
{
    TListaElementow *lista = AElement ? AElement->Lista() : nullptr;
    TElementPlaszczyzna *plan = AElement ? JakoPlan(AElement->Rodzic()) : nullptr;
    if (!lista || !plan)
        return;
    // A plan's own calibration rulers go through the swap, with null as the new ruler, so that
    // undo puts them back with WymienLinijke and not as plain list items.
    if (AElement == plan->LinijkaH() || AElement == plan->LinijkaV()) {
        WymienLinijkeZapisane(plan, AElement == plan->LinijkaH(), nullptr);
        return;
    }
    TOperacjaStruktury o;
    o.Rodzaj = TOperacjaStruktury::Usuniecie;
    o.Plan = plan;
    // The index has to be read before Wyjmij, while the element still has a place in the list.
    o.Indeks = lista->IndexOf(AElement);
    o.Element = AElement;
    _wyjmowanie = true;
    o.Trzymany = lista->Wyjmij(AElement);
    _wyjmowanie = false;
    // With no record open, the operation ends with this method and frees the element it holds.
    if (_zapis)
        _zapis->DodajOperacje(std::move(o));
}

void TKontrolerStanu::WymienLinijkeZapisane(TElementPlaszczyzna *APlan, bool APozioma,
                                            std::unique_ptr<TElementLinijkaKalibracyjna> ALinijka)
{
    if (!APlan)
        return;
    TOperacjaStruktury o;
    o.Rodzaj = TOperacjaStruktury::Linijka;
    o.Plan = APlan;
    o.Pozioma = APozioma;
    // The raw pointer is taken before the ruler is moved into the plan; afterwards ALinijka is
    // null.
    o.Element = ALinijka.get();
    _wyjmowanie = true;
    std::unique_ptr<TElementLinijkaKalibracyjna> stara = APlan->WymienLinijke(APozioma, std::move(ALinijka));
    _wyjmowanie = false;
    o.Stary = stara.get();
    o.Trzymany = std::move(stara);
    // Replacing no ruler with no ruler leaves no operation.
    if (_zapis && (o.Element || o.Stary))
        _zapis->DodajOperacje(std::move(o));
}

// ------------------------------------------------------------------ undo and redo

void TKontrolerStanu::Cofnij()
{
    if (CzyCzekaNaKolejnaFigure()) {
        KrokMiedzyFigurami(true);
        return;
    }
    if (_nowyElement) {
        AnulujTworzenie();
        ZaznaczZmiane();
        return;
    }
    if (_edytor || _glebokoscZapisu > 0)
        return;
    ZatwierdzPrzygotowana();
    _stos->undo();
}

bool TKontrolerStanu::CzyCofnieciePorzuciRysowany() const
{
    return _nowyElement && !CzyCzekaNaKolejnaFigure();
}

void TKontrolerStanu::Ponow()
{
    if (CzyCzekaNaKolejnaFigure()) {
        KrokMiedzyFigurami(false);
        return;
    }
    if (_nowyElement || _edytor || _glebokoscZapisu > 0)
        return;
    ZatwierdzPrzygotowana();
    _stos->redo();
}

void TKontrolerStanu::OznaczZapisany()
{
    // Commits before setClean; a later push would otherwise mark the document just saved as
    // modified again.
    ZatwierdzPrzygotowana();
    _zmianaBazowa = false;
    _stos->setClean();
    OdswiezFlageZmian();
}

void TKontrolerStanu::OznaczZapisany(std::uint64_t AWersja)
{
    ZatwierdzPrzygotowana();
    if (AWersja == _wersjaDokumentu) {
        OznaczZapisany();
        return;
    }
    // The file holds a state the stack has left: no step is the saved one now.
    _stos->resetClean();
    OdswiezFlageZmian();
}

void TKontrolerStanu::OznaczZmianeBazowa()
{
    ++_wersjaDokumentu;
    _zmianaBazowa = true;
    OdswiezFlageZmian();
}

void TKontrolerStanu::OdswiezFlageZmian()
{
    // The stack is clean again whenever undo or redo returns to the saved step, so the flag can
    // also fall without a save.
    if (_obrazek)
        _obrazek->UstawZmodyfikowany(_zmianaBazowa || !_stos->isClean());
}

std::size_t TKontrolerStanu::PamiecStosu() const
{
    std::size_t n = 0;
    for (int i = 0; i < _stos->count(); ++i)
        if (const auto *p = dynamic_cast<const TPolecenieZmiany *>(_stos->command(i)))
            n += p->Rozmiar();
    return n;
}

void TKontrolerStanu::ZastosujZmiane(TPolecenieZmiany &APolecenie, bool ACofnij)
{
    // A step goes back and forth on the sheet it was made on, shown.
    PokazArkuszWgId(APolecenie.Arkusz());
    // A step goes back and forth only on a document at rest.
    if (_nowyElement)
        AnulujTworzenie();
    if (_edytor) {
        if (TStanWidoku *stan = AktualnyStan())
            stan->Tryb = TrybBezczynny;
        _edytor.reset();
    }
    std::vector<TElement *> dodane, usuniete, zmienione;
    std::vector<TOperacjaStruktury> &operacje = APolecenie.Operacje();
    const auto wykonaj = [&](TOperacjaStruktury &o) {
        // Forward the operation is made as recorded; backwards its inverse.
        const bool wstaw = (o.Rodzaj == TOperacjaStruktury::Dodanie) != ACofnij;
        switch (o.Rodzaj) {
        case TOperacjaStruktury::Dodanie:
        case TOperacjaStruktury::Usuniecie:
            if (wstaw) {
                o.Plan->Podelementy().Insert(o.Indeks, std::move(o.Trzymany));
                dodane.push_back(o.Element);
            } else {
                o.Trzymany = o.Plan->Podelementy().Wyjmij(o.Element);
                usuniete.push_back(o.Element);
            }
            break;
        case TOperacjaStruktury::Linijka: {
            TElement *wchodzi = ACofnij ? o.Stary : o.Element;
            TElement *wychodzi = ACofnij ? o.Element : o.Stary;
            o.Trzymany = o.Plan->WymienLinijke(o.Pozioma, JakoLinijka(std::move(o.Trzymany)));
            if (wchodzi)
                dodane.push_back(wchodzi);
            if (wychodzi)
                usuniete.push_back(wychodzi);
            break;
        }
        }
    };
    _wyjmowanie = true;
    if (ACofnij)
        std::for_each(operacje.rbegin(), operacje.rend(), wykonaj);
    else
        std::for_each(operacje.begin(), operacje.end(), wykonaj);
    _wyjmowanie = false;

    bool plany = false;
    for (TWpisStanu &w : APolecenie.Wpisy()) {
        (ACofnij ? w.Przed : w.Po).Przywroc(*w.Element);
        zmienione.push_back(w.Element);
        plany = plany || JakoPlan(w.Element);
    }

    // Levelling rulers back in the document sweep again.
    for (TElement *e : dodane) {
        std::vector<TElement *> wnetrze;
        ZbierzPoddrzewo(e, wnetrze);
        for (TElement *w : wnetrze)
            if (dynamic_cast<TElementLinijkaObrotowa *>(w) &&
                std::find(_animowane.begin(), _animowane.end(), w) == _animowane.end())
                _animowane.push_back(w);
    }
    // The open views, and the plans that had a picture, show it as their
    // transforms now are; the others get theirs when their view opens.
    if (plany) {
        for (size_t i = 1; i < _stany.size(); ++i)
            WyprostujObraz(_stany[i]->Plaszczyzna);
        for (const TWpisStanu &w : APolecenie.Wpisy())
            if (TElementPlaszczyzna *plan = JakoPlan(w.Element);
                plan && plan != _planGlowny.get() && plan->Lista() && !plan->StanWidoku().Bitmapa.isNull() &&
                std::find(_stany.begin(), _stany.end(), &plan->StanWidoku()) == _stany.end())
                WyprostujObraz(plan);
    }
    OdswiezRysownik();
    PowiadomOZmianach(dodane, usuniete, zmienione);
    ZaznaczZmiane();
}

void TKontrolerStanu::PowiadomOZmianach(const std::vector<TElement *> &ADodane,
                                        const std::vector<TElement *> &AUsuniete,
                                        const std::vector<TElement *> &AZmienione)
{
    if (!_prezenter)
        return;
    TZmianyDokumentu z;
    z.Dodane = ADodane;
    z.Usuniete = AUsuniete;
    z.Zmienione = AZmienione;
    // Each parent plan is entered once: three changed elements of one plan give one entry in
    // Plany.
    const auto dodajPlan = [&](TElement *AElement) {
        TElementPlaszczyzna *plan = AElement ? JakoPlan(AElement->Rodzic()) : nullptr;
        if (plan && std::find(z.Plany.begin(), z.Plany.end(), plan) == z.Plany.end())
            z.Plany.push_back(plan);
    };
    for (const auto *lista : {&ADodane, &AUsuniete, &AZmienione})
        for (TElement *e : *lista)
            dodajPlan(e);
    _prezenter->PoZmianieDokumentu(z);
}
