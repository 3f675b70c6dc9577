// The controller's pointer and key handling: selecting, grabbing points and
// edges, moving and panning, acting on double clicks, and what happens when an
// editor reports a new element finished or a drag over.
#include "document/IPresenterKontrolera.h"

#include "document/TKontrolerStanu.h"
#include "document/TZmianaDokumentu.h"
#include "drawing/editors/TEdytoryElementow.h"
#include "drawing/editors/TFabrykaEdytorow.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TRysowanieHelpers.h"
#include "persistence/TOpcjeWymiarni.h"
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

using H = TRysowanieHelpers;

// Screen pixels within which a point or an edge is grabbed.
constexpr double TOLERANCJA_UCHWYTU = 10.0;

constexpr std::uint16_t KLAWISZ_C = 67;
constexpr std::uint16_t KLAWISZ_V = 86;

// The elements of the view's plan under the view's last press, in list
// order; with APierwszy only the first. An element whose hit test fails (an
// unfinished outline) ends the search: what was found before it stands.
std::vector<TElement *> Trafione(const TStanWidoku &AStan, bool APierwszy)
{
    std::vector<TElement *> trafione;
    try {
        for (TElement *e : AStan.Plaszczyzna->Podelementy())
            if (e->CzyZawiera(AStan.PunktWcisniecia, *AStan.StanPodgladu)) {
                trafione.push_back(e);
                if (APierwszy)
                    break;
            }
    } catch (const std::exception &) {
    }
    return trafione;
}

// The corner of a rectangle under the pointer, or else its edge (-1 for none).
struct TUchwytProstokata
{
    int Rog = -1;
    int Poczatek = -1;
    int Koniec = -1;
};

TUchwytProstokata ZnajdzUchwyt(const TListaPunktow &AProstokat, TPoint2 APunkt, const TStanPodgladu &APodglad)
{
    TUchwytProstokata u;
    u.Rog = H::ZnajdzPunkt(AProstokat, APunkt, APodglad, TOLERANCJA_UCHWYTU);
    if (u.Rog < 0)
        std::tie(u.Poczatek, u.Koniec) = H::ZnajdzKrawedz(AProstokat, APunkt, APodglad, TOLERANCJA_UCHWYTU);
    return u;
}

// The width or height prompt of a calibration ruler, by its axis.
void ZapytajORozmiar(IPresenterKontrolera *APrezenter, const TElementLinijkaKalibracyjna &ALinijka)
{
    if (!APrezenter)
        return;
    if (ALinijka.TypLinijki() == 0)
        APrezenter->ZapytajOSzerokoscLinijki();
    else
        APrezenter->ZapytajOWysokoscLinijki();
}

} // namespace

namespace {

// The undo step's name for adding an element of this kind.
QString NazwaDodania(const TElement &AElement)
{
    switch (AElement.Rodzaj()) {
    case TRodzajElementu::Plan:
        return QCoreApplication::translate("TKontrolerStanu", "dodanie planu");
    case TRodzajElementu::Wielokat:
        return QCoreApplication::translate("TKontrolerStanu", "dodanie wielokąta");
    case TRodzajElementu::Prostokat:
        return QCoreApplication::translate("TKontrolerStanu", "dodanie prostokąta");
    case TRodzajElementu::Lamana:
        return QCoreApplication::translate("TKontrolerStanu", "dodanie łamanej");
    case TRodzajElementu::Linijka:
        return QCoreApplication::translate("TKontrolerStanu", "dodanie linijki");
    case TRodzajElementu::LinijkaKalibracyjna:
        return QCoreApplication::translate("TKontrolerStanu", "kalibracja");
    case TRodzajElementu::LinijkaObrotowa:
        return QCoreApplication::translate("TKontrolerStanu", "dodanie linijki poziomującej");
    case TRodzajElementu::Licznik:
        return QCoreApplication::translate("TKontrolerStanu", "dodanie licznika");
    }
    return QCoreApplication::translate("TKontrolerStanu", "dodanie elementu");
}

} // namespace

bool TKontrolerStanu::CzyEdytorPlanuWewnatrz() const
{
    return dynamic_cast<const TEdytorElementuPlaszczyznaWewnatrz *>(_edytor.get()) != nullptr;
}

void TKontrolerStanu::PodlaczEdytor(PEdytorElementu AEdytor, void (TKontrolerStanu::*AOnZakonczono)())
{
    _edytor = std::move(AEdytor);
    _edytor->UstawOnZakonczono([this, AOnZakonczono] { (this->*AOnZakonczono)(); });
    // Ctrl already held when the drag starts snaps it from the first move.
    if (_ctrl)
        _edytor->OnKlawiszWcisniety(KlawiszCtrl);
}

// ------------------------------------------------------------------ pointer

void TKontrolerStanu::OnMouseDown(TPoint2 APunkt, std::uint8_t APrzycisk)
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    stan->LewyWcisniety = APrzycisk == PrzyciskLewy;
    stan->SrodkowyWcisniety = APrzycisk == PrzyciskSrodkowy;
    stan->PrawyWcisniety = APrzycisk == PrzyciskPrawy;
    stan->PunktWcisniecia = APunkt;
    _ostatniPunkt = APunkt;

    if (stan->Tryb == TrybTworzenie) {
        // The editor may finish (and be dropped) inside the call.
        if (const PEdytorElementu edytor = _edytor)
            edytor->OnWcisnieto(APunkt, APrzycisk);
        return;
    }
    if (stan->Tryb != TrybBezczynny)
        return;
    if (ObsluzLiczenie(APunkt, APrzycisk))
        return;

    if (APrzycisk == PrzyciskPrawy) {
        stan->LewyWcisniety = 0;
        ZaznaczWPunkcie(false);
        if (_prezenter)
            _prezenter->WyswietlPopupMenuPlaszczyzny();
        return;
    }

    const TStanPodgladu &podglad = *stan->StanPodgladu;
    if (TElement *zaznaczony = stan->Zaznaczony) {
        const int punkt = H::ZnajdzPunkt(*zaznaczony->Punkty(), APunkt, podglad, TOLERANCJA_UCHWYTU);
        int a = -1, b = -1;
        if (punkt >= 0) {
            stan->Tryb = TrybPunkt;
            stan->ElementPunktu = zaznaczony;
            stan->IndeksPunktu = punkt;
            stan->PrzesunieciePunktu = TPoint2(0.0f, 0.0f);
            if (_prezenter)
                _prezenter->PrzesunKursor(podglad.ObrazDoEkranu(zaznaczony->Punkty()->Items(punkt), false));
        } else if (zaznaczony->CzyNaKrawedzi(APunkt, podglad, a, b)) {
            stan->Tryb = TrybKrawedz;
            stan->ElementKrawedzi = zaznaczony;
            stan->KrawedzPoczatek = a;
            stan->KrawedzKoniec = b;
        }
        // The press that grabs is not the editor's: it only drags.
        if (stan->Tryb != TrybBezczynny) {
            TElementPlaszczyzna *plan = JakoPlan(zaznaczony);
            // A plan's drag squares what is inside it when it ends.
            PrzygotujZmiane(stan->Tryb == TrybKrawedz
                                ? QCoreApplication::translate("TKontrolerStanu", "przesunięcie krawędzi")
                            : plan ? QCoreApplication::translate("TKontrolerStanu", "przesunięcie narożnika")
                                   : QCoreApplication::translate("TKontrolerStanu", "przesunięcie punktu"));
            if (plan)
                DotknijPoddrzewa(plan);
            else
                Dotknij(zaznaczony);
            if (plan)
                ZapamietajProstokatyOsiowe(plan);
            PodlaczEdytor(TFabrykaEdytorow::UtworzEdytor(*stan, zaznaczony),
                          &TKontrolerStanu::ZakonczPrzeciaganie);
            return;
        }
    } else if (!CzyStanGlowny()) {
        // The plan's own rectangle, in its straightened view.
        TElementPlaszczyzna *plan = stan->Plaszczyzna;
        const TListaPunktow &prostokat = *plan->Przeksztalcenie().Punkty();
        const TUchwytProstokata u = ZnajdzUchwyt(prostokat, APunkt, podglad);
        if (u.Rog >= 0) {
            if (_prezenter)
                _prezenter->PrzesunKursor(podglad.ObrazDoEkranu(prostokat[u.Rog], false));
            stan->ElementPunktu = plan;
            stan->IndeksPunktu = u.Rog;
            _najechanyRog = u.Rog;
            stan->Tryb = TrybPunkt;
        } else if (u.Poczatek >= 0) {
            stan->ElementKrawedzi = plan;
            stan->KrawedzPoczatek = u.Poczatek;
            stan->KrawedzKoniec = u.Koniec;
            UstawNajechanaKrawedz(u.Poczatek, u.Koniec);
            stan->Tryb = TrybKrawedz;
        }
        if (stan->Tryb != TrybBezczynny) {
            PrzygotujZmiane(
                u.Rog >= 0 ? QCoreApplication::translate("TKontrolerStanu", "przesunięcie narożnika planu")
                           : QCoreApplication::translate("TKontrolerStanu", "przesunięcie krawędzi planu"));
            DotknijPoddrzewa(plan);
            ZapamietajProstokatyOsiowe(plan);
            PodlaczEdytor(std::make_shared<TEdytorElementuPlaszczyznaWewnatrz>(*stan, *plan),
                          &TKontrolerStanu::ZakonczEdycjePlanu);
            if (const PEdytorElementu edytor = _edytor)
                edytor->OnWcisnieto(APunkt, APrzycisk);
            return;
        }
    }

    stan->ElementPunktu = nullptr;
    stan->IndeksPunktu = -1;
    ZaznaczWPunkcie(true);
}

void TKontrolerStanu::OnMouseMove(TPoint2 APunkt)
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    TStanPodgladu &podglad = *stan->StanPodgladu;
    podglad.PozycjaKursora = APunkt;
    if (stan->SrodkowyWcisniety) {
        podglad.Przesuniecie = podglad.Przesuniecie + (APunkt - _ostatniPunkt);
        _ostatniPunkt = APunkt;
    }
    if (stan->Tryb != TrybBezczynny) {
        if (const PEdytorElementu edytor = _edytor)
            edytor->OnRuch(APunkt);
        return;
    }

    _najechanyRog = -1;
    UstawNajechanaKrawedz(-1, -2);
    if (stan->LewyWcisniety) {
        if (TElement *zaznaczony = stan->Zaznaczony; _ctrl && zaznaczony) {
            if (!_przesunietoZCtrl) {
                PrzygotujZmiane(QCoreApplication::translate("TKontrolerStanu", "przesunięcie elementu"));
                Dotknij(zaznaczony);
            }
            const TPoint2 przesuniecie = podglad.EkranDoObrazu(APunkt) - podglad.EkranDoObrazu(_ostatniPunkt);
            TListaPunktow &punkty = *zaznaczony->Punkty();
            for (int i = 0; i < punkty.Count(); ++i)
                punkty.UstawItem(i, punkty[i] + przesuniecie);
            // A plan carries what is drawn in it: its transform follows its
            // corners (a shift never makes them degenerate).
            if (TElementPlaszczyzna *plan = JakoPlan(zaznaczony); plan && plan->LiczbaPunktow() == 4) {
                PrzeliczPrzeksztalcenie(plan);
                PrzeliczPodglad(plan);
            }
            _przesunietoZCtrl = true;
        } else {
            podglad.Przesuniecie = podglad.Przesuniecie + (APunkt - _ostatniPunkt);
        }
        _ostatniPunkt = APunkt;
        return;
    }

    if (!stan->Zaznaczony && !CzyStanGlowny()) {
        const TUchwytProstokata u =
            ZnajdzUchwyt(*stan->Plaszczyzna->Przeksztalcenie().Punkty(), APunkt, podglad);
        _najechanyRog = u.Rog;
        if (u.Poczatek >= 0)
            UstawNajechanaKrawedz(u.Poczatek, u.Koniec);
    }
}

void TKontrolerStanu::OnMouseUp(TPoint2 APunkt, std::uint8_t APrzycisk)
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    if (stan->Tryb != TrybBezczynny)
        if (const PEdytorElementu edytor = _edytor)
            edytor->OnPuszczono(APunkt);
    // The editor's notification may have changed the view (a new plan's
    // prompt, continuous drawing); the buttons belong to the view pressed in.
    switch (APrzycisk) {
    case PrzyciskLewy:
        stan->LewyWcisniety = 0;
        break;
    case PrzyciskPrawy:
        stan->PrawyWcisniety = 0;
        break;
    case PrzyciskSrodkowy:
        stan->SrodkowyWcisniety = 0;
        break;
    default:
        break;
    }
    if (_przesunietoZCtrl)
        ZakonczPrzesuwanieZCtrl();
    OdswiezTloOpisow();
}

void TKontrolerStanu::ZakonczPrzesuwanieZCtrl()
{
    _przesunietoZCtrl = false;
    TStanWidoku *stan = AktualnyStan();
    if (TElementPlaszczyzna *plan = JakoPlan(stan ? stan->Zaznaczony : nullptr))
        WyprostujObraz(plan);
    // The move is one step however many pointer moves it took.
    ZatwierdzPrzygotowana();
    ZaznaczZmiane();
}

void TKontrolerStanu::OnDblClick()
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    stan->LewyWcisniety = 0;
    // Two quick clicks while counting are two places counted, not a request
    // for the count's name.
    if (stan->Tryb != TrybBezczynny || _liczenie)
        return;
    if (TElement *zaznaczony = stan->Zaznaczony) {
        bool trafiony = false;
        try {
            trafiony = zaznaczony->CzyZawiera(stan->PunktWcisniecia, *stan->StanPodgladu);
        } catch (const std::exception &) {
        }
        if (trafiony) {
            Dzialaj(zaznaczony);
            return;
        }
    }
    const std::vector<TElement *> trafione = Trafione(*stan, true);
    if (trafione.empty()) {
        CofnijProstowanie();
        return;
    }
    TElement *trafiony = trafione.front();
    stan->Zaznaczony = trafiony;
    if (_prezenter)
        _prezenter->PokazZaznaczony();
    Dzialaj(trafiony);
}

void TKontrolerStanu::Dzialaj(TElement *AElement)
{
    if (auto *linijka = dynamic_cast<TElementLinijkaKalibracyjna *>(AElement)) {
        ZapytajORozmiar(_prezenter, *linijka);
    } else if (TElementPlaszczyzna *plan = JakoPlan(AElement)) {
        ProstujPlan(plan);
    } else if (auto *obrotowa = dynamic_cast<TElementLinijkaObrotowa *>(AElement)) {
        ObrocWgLinijki(obrotowa);
    } else if (_prezenter) {
        _prezenter->ZapytajONazweIKolor();
    }
}

// ------------------------------------------------------------------ selecting

void TKontrolerStanu::ZaznaczWPunkcie(bool APytaj)
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    TElement *poprzedni = stan->Zaznaczony;
    stan->Zaznaczony = nullptr;
    _trafione = Trafione(*stan, false);

    if (_trafione.size() == 1) {
        stan->Zaznaczony = _trafione.front();
        if (stan->Zaznaczony != poprzedni) {
            // The label fades in.
            stan->Zaznaczony->UstawPrzezroczystosc(0);
            if (_prezenter)
                _prezenter->PokazZaznaczony();
        }
    } else if (_trafione.size() > 1) {
        if (std::find(_trafione.begin(), _trafione.end(), poprzedni) != _trafione.end()) {
            // A repeated click on overlapping elements keeps the choice.
            stan->Zaznaczony = poprzedni;
        } else if (APytaj) {
            stan->LewyWcisniety = 0;
            QStringList nazwy;
            for (const TElement *e : _trafione)
                nazwy.push_back(e->ZwrocNazwe());
            if (_prezenter)
                _prezenter->ZapytajOElement(nazwy);
        }
    } else if (_prezenter) {
        _prezenter->PokazZaznaczony();
    }
}

void TKontrolerStanu::ZaznaczZListy(int AIndeks)
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan || AIndeks < 0 || AIndeks >= static_cast<int>(_trafione.size()))
        return;
    // The list is only good while its elements are in the current plan (it
    // is dropped as soon as one of them is freed).
    TElement *e = _trafione[static_cast<size_t>(AIndeks)];
    if (!stan->Plaszczyzna->Podelementy().Contains(e))
        return;
    stan->Zaznaczony = e;
    if (_prezenter)
        _prezenter->PokazZaznaczony();
}

// ------------------------------------------------------------------ keys

void TKontrolerStanu::OnKeyDown(std::uint16_t AKlawisz, bool ACtrl)
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    if (AKlawisz == KlawiszCtrl)
        _ctrl = true;
    if (ACtrl && AKlawisz == KLAWISZ_C) {
        if (!_prezenter || _prezenter->CzyMoznaKopiowac(false))
            Kopiuj();
        return;
    }
    if (ACtrl && AKlawisz == KLAWISZ_V) {
        Wklej(true);
        return;
    }
    if (const PEdytorElementu edytor = _edytor) {
        edytor->OnKlawiszWcisniety(AKlawisz);
        return;
    }
    if (_liczenie && (AKlawisz == KlawiszEnter || AKlawisz == KlawiszEsc)) {
        ZakonczLiczenie();
        return;
    }
    // A plan or a room found in the picture waits for the user's word.
    if (Propozycja() && AKlawisz == KlawiszTab) {
        ZmienPropozycje(1);
        return;
    }
    if (Propozycja() && (AKlawisz == KlawiszEnter || AKlawisz == KlawiszEsc)) {
        if (AKlawisz == KlawiszEnter)
            PrzyjmijPropozycje();
        else
            OdrzucPropozycje();
        return;
    }
    if (auto *obrotowa = dynamic_cast<TElementLinijkaObrotowa *>(stan->Zaznaczony);
        obrotowa && AKlawisz == KlawiszEnter)
        ObrocWgLinijki(obrotowa);
}

void TKontrolerStanu::OnKeyUp(std::uint16_t AKlawisz)
{
    if (!AktualnyStan())
        return;
    if (AKlawisz == KlawiszCtrl) {
        _ctrl = false;
        if (_przesunietoZCtrl)
            ZakonczPrzesuwanieZCtrl();
    }
    if (const PEdytorElementu edytor = _edytor)
        edytor->OnKlawiszPuszczony(AKlawisz);
}

void TKontrolerStanu::OnKeyPress(int AZnak)
{
    if (!AktualnyStan())
        return;
    if (const PEdytorElementu edytor = _edytor)
        edytor->OnKlawisz(AZnak);
}

// ------------------------------------------------------------------ editors report

void TKontrolerStanu::PrzeliczPodglad(TElementPlaszczyzna *APlan)
{
    TPrzeksztalceniaMacierzowe &t = APlan->Przeksztalcenie();
    try {
        APlan->PrzeksztalceniePodgladu().Prostuj(*t.ZAnaB(*APlan->Punkty()), *t.Punkty(), false);
    } catch (const EBlad &) {
        // A plan without a usable transform has been reported already; its
        // preview keeps what it had.
    }
}

bool TKontrolerStanu::OdswiezPlan(TElementPlaszczyzna *APlan)
{
    if (APlan->LiczbaPunktow() != 4 || !PrzeliczPrzeksztalcenie(APlan))
        return false;
    WyprostujObraz(APlan);
    PrzeliczPodglad(APlan);
    WyrownajElementy(APlan);
    return true;
}

void TKontrolerStanu::ZakonczTworzenie()
{
    _edytor.reset();
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    TElement *nowy = stan->Zaznaczony;
    if (!nowy) {
        stan->Tryb = TrybBezczynny;
        _nowyElement = nullptr;
        ZaznaczZmiane();
        return;
    }

    auto *kalibracyjna = dynamic_cast<TElementLinijkaKalibracyjna *>(nowy);
    if (!kalibracyjna && dynamic_cast<TElementWIelokat *>(nowy)) {
        H::UporzadkujNaroza(*nowy->Punkty());
        if (TElementPlaszczyzna *plan = JakoPlan(nowy); plan && !OdswiezPlan(plan)) {
            // Four corners on one line give no plan; the user has been told
            // why, and the drawing goes on without it.
            AnulujTworzenie();
            ZaznaczZmiane();
            return;
        }
    }

    {
        // Adding the element is one step with all that comes with it: the
        // calibration ruler it replaces, its size, the other ruler made for it.
        TZakresZmiany zmiana(*this, NazwaDodania(*nowy));
        _nowyElement = nullptr;
        if (kalibracyjna) {
            TOperacjaStruktury o;
            o.Rodzaj = TOperacjaStruktury::Linijka;
            o.Plan = JakoPlan(kalibracyjna->Rodzic());
            o.Pozioma = _zastapionaPozioma;
            o.Element = kalibracyjna;
            o.Stary = _zastapionaLinijka.get();
            o.Trzymany = std::move(_zastapionaLinijka);
            if (o.Plan && (o.Pozioma ? o.Plan->LinijkaH() : o.Plan->LinijkaV()) == kalibracyjna)
                _zapis->DodajOperacje(std::move(o));
            // The prompt is modal: a confirmed size is set before it returns.
            stan->LewyWcisniety = 0;
            ZapytajORozmiar(_prezenter, *kalibracyjna);
            if (CzyStanGlowny())
                UzupelnijKalibracje(kalibracyjna);
        } else {
            ZapiszDodanie(nowy);
            if (auto *obrotowa = dynamic_cast<TElementLinijkaObrotowa *>(nowy))
                obrotowa->PrzeliczCel();
            // A plan with its size in one step: the prompt is modal, and the
            // sizes given calibrate it before it returns.
            if (JakoPlan(nowy) && _prezenter) {
                stan->LewyWcisniety = 0;
                stan->Tryb = TrybBezczynny;
                _prezenter->ZapytajOWymiaryPlanu();
            }
        }
    }
    // A plan calibrated by its prompt opens straightened, ready for measuring.
    if (TElementPlaszczyzna *plan = JakoPlan(nowy);
        plan && plan->CzyZwymiarowana() && stan == AktualnyStan()) {
        stan->Tryb = TrybBezczynny;
        ProstujPlan(plan);
    }
    // Measured in the outer view over a nested plan: the numbers ignore that
    // plan's perspective, and the user is offered the move.
    if (TElementPlaszczyzna *obejmujacy = PlanObejmujacy(*nowy);
        obejmujacy && _prezenter && stan == AktualnyStan() &&
        _prezenter->ZapytajOPrzeniesienieDoPlanu(nowy->ZwrocNazwe(), obejmujacy->ZwrocNazwe())) {
        if (TElement *przeniesiony = PrzeniesDoPlanu(nowy, obejmujacy))
            nowy = przeniesiony;
    }
    if (_prezenter)
        _prezenter->PokazZaznaczony();
    stan->Tryb = TrybBezczynny;
    if (_opcje->RysujCiagle())
        Kontynuuj(nowy);
    ZaznaczZmiane();
}

void TKontrolerStanu::UzupelnijKalibracje(TElementLinijkaKalibracyjna *ALinijka)
{
    TElementPlaszczyzna *plan = JakoPlan(ALinijka->Rodzic());
    if (!plan || ALinijka->LiczbaPunktow() < 2)
        return;
    const bool pozioma = ALinijka->TypLinijki() == 0;
    TElementLinijkaKalibracyjna *druga = pozioma ? plan->LinijkaV() : plan->LinijkaH();
    if (druga) {
        const float wartosc = pozioma ? druga->Wartosc().Y : druga->Wartosc().X;
        // An empty one is replaced (and freed) below.
        if (std::fabs(wartosc) >= 0.0001f)
            return;
    }
    const TPoint2 p0 = ALinijka->Punkty()->Items(0);
    const TPoint2 p1 = ALinijka->Punkty()->Items(1);
    auto nowa = std::make_unique<TElementLinijkaKalibracyjna>(plan);
    nowa->DodajPunkt(p0);
    if (pozioma) {
        nowa->DodajPunkt(TPoint2(p0.X, p0.Y + (p1.X - p0.X)));
        nowa->UstawWartosc(TPoint2(0.0f, ALinijka->Wartosc().X));
        nowa->UstawTypLinijki(1);
        WymienLinijkeZapisane(plan, false, std::move(nowa));
    } else {
        nowa->DodajPunkt(TPoint2(p0.X + (p1.Y - p0.Y), p0.Y));
        nowa->UstawWartosc(TPoint2(ALinijka->Wartosc().Y, 0.0f));
        nowa->UstawTypLinijki(0);
        WymienLinijkeZapisane(plan, true, std::move(nowa));
    }
}

void TKontrolerStanu::Kontynuuj(TElement *AUkonczony)
{
    TElementPlaszczyzna *plan = JakoPlan(AUkonczony->Rodzic());
    void (TKontrolerStanu::*narzedzie)() = nullptr;
    if (dynamic_cast<TElementProstokat *>(AUkonczony))
        narzedzie = &TKontrolerStanu::DodajProstokat;
    else if (dynamic_cast<TElementWIelokat *>(AUkonczony))
        narzedzie = &TKontrolerStanu::DodajWielokat;
    else if (AUkonczony->Rodzaj() == TRodzajElementu::Linijka)
        narzedzie = &TKontrolerStanu::DodajLinijke;
    else if (dynamic_cast<TElementProstaLamana *>(AUkonczony))
        narzedzie = &TKontrolerStanu::DodajProstaLamana;
    else if (auto *l = dynamic_cast<TElementLinijkaKalibracyjna *>(AUkonczony); l && plan) {
        // The other axis, while it is still missing; with both rulers in
        // place the calibration is done and drawing stops.
        if (l->TypLinijki() == 0 && !plan->LinijkaV())
            narzedzie = &TKontrolerStanu::DodajLinijkeV;
        else if (l->TypLinijki() != 0 && !plan->LinijkaH())
            narzedzie = &TKontrolerStanu::DodajLinijkeH;
    }
    // Anything else (a levelling ruler, a ruler pair complete) leaves the
    // tool: phase 0, as without continuous drawing.
    if (!narzedzie)
        return;
    (this->*narzedzie)();
    if (_nowyElement) {
        _kontynuowany = _nowyElement;
        _narzedzieKontynuacji = narzedzie;
    }
}

bool TKontrolerStanu::CzyCzekaNaKolejnaFigure() const
{
    return _nowyElement && _nowyElement == _kontynuowany && _narzedzieKontynuacji &&
           _nowyElement->LiczbaPunktow() == 0 && _opcje->RysujCiagle();
}

void TKontrolerStanu::KrokMiedzyFigurami(bool ACofnij)
{
    const auto narzedzie = _narzedzieKontynuacji;
    AnulujTworzenie();
    if (_glebokoscZapisu == 0) {
        ZatwierdzPrzygotowana();
        if (ACofnij)
            _stos->undo();
        else
            _stos->redo();
    }
    // The step may have left the view the figure was drawn in (a plan
    // undone); the tool goes on in whatever view is current now.
    if (AktualnyStan()) {
        (this->*narzedzie)();
        if (_nowyElement) {
            _kontynuowany = _nowyElement;
            _narzedzieKontynuacji = narzedzie;
        }
    }
    ZaznaczZmiane();
}

void TKontrolerStanu::ZakonczPrzeciaganie()
{
    _edytor.reset();
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    TElement *element = stan->ElementPunktu ? stan->ElementPunktu : stan->ElementKrawedzi;
    if (dynamic_cast<TElementLinijkaKalibracyjna *>(element))
        stan->LewyWcisniety = 0;
    else if (auto *obrotowa = dynamic_cast<TElementLinijkaObrotowa *>(element))
        obrotowa->PrzeliczCel();
    else if (TElementPlaszczyzna *plan = JakoPlan(element))
        OdswiezPlan(plan);
    stan->ElementPunktu = nullptr;
    stan->ElementKrawedzi = nullptr;
    stan->Tryb = TrybBezczynny;
    // The whole drag, with the squaring it brought, is one step.
    ZatwierdzPrzygotowana();
    ZaznaczZmiane();
}

void TKontrolerStanu::ZakonczEdycjePlanu()
{
    _edytor.reset();
    _najechanyRog = -1;
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    TElementPlaszczyzna *plan =
        JakoPlan(stan->Tryb == TrybPunkt ? stan->ElementPunktu : stan->ElementKrawedzi);
    if (plan) {
        // What is drawn in the plan keeps its place on the picture while the
        // plan's rectangle changes under it.
        plan->PodelementyDoA();
        PrzeliczPrzeksztalcenie(plan);
        plan->PodelementyDoB();
        PrzeliczPlan(plan, true);
        PrzeliczPodglad(plan);
        WyprostujObraz(plan);
        stan->Tryb = TrybBezczynny;
        WyrownajElementy(plan);
    } else {
        stan->Tryb = TrybBezczynny;
    }
    stan->ElementPunktu = nullptr;
    stan->ElementKrawedzi = nullptr;
    ZatwierdzPrzygotowana();
    ZaznaczZmiane();
}
