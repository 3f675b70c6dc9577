#include "drawing/elements/TElementPlaszczyzna.h"

#include <QCoreApplication>

#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "geometry/TIndeksRamek.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TRysowanieHelpers.h"
#include "render/TRysownikElementow.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Numbers of the gatherings of subtracting children, unique across all plans.
std::atomic<std::uint64_t> GNumerZbioru{0};

using H = TRysowanieHelpers;

using TLinijkaPlanu = TElementLinijkaKalibracyjna *(TElementPlaszczyzna::*)() const;

// Plan units to the metre along one axis (AOs), from the plan's calibration
// ruler for that axis (ALinijka). A nested plan without its own ruler sees its
// parent's through its own transform; without either the scale is 100.
double SkalaOsi(const TElementPlaszczyzna &APlan, TLinijkaPlanu ALinijka, float TPoint2::*AOs)
{
    const TElementLinijkaKalibracyjna *wlasna = (APlan.*ALinijka)();
    if (wlasna && wlasna->Wartosc().*AOs > 0 && wlasna->LiczbaPunktow() == 2) {
        const TListaPunktow &p = *wlasna->Punkty();
        return std::fabs(static_cast<double>(p[0].*AOs) - p[1].*AOs) / wlasna->Wartosc().*AOs;
    }
    const auto *rodzic = dynamic_cast<const TElementPlaszczyzna *>(APlan.Rodzic());
    const TElementLinijkaKalibracyjna *linijkaRodzica = rodzic ? (rodzic->*ALinijka)() : nullptr;
    if (linijkaRodzica && linijkaRodzica->LiczbaPunktow() == 2) {
        const double wartosc = linijkaRodzica->Wartosc().*AOs;
        if (!(wartosc > 0))
            return 100.0;
        const TListaPunktow &p = *linijkaRodzica->Punkty();
        const TPrzeksztalceniaMacierzowe &t = APlan.Przeksztalcenie();
        try {
            return H::Odleglosc(t.ZAnaB(p[0]), t.ZAnaB(p[1])) / wartosc;
        } catch (const EBlad &) {
            // A ruler end on the vanishing line has no image in this plan.
            return 100.0;
        }
    }
    return 100.0;
}

} // namespace

TElementPlaszczyzna::TElementPlaszczyzna(TElement *ARodzic)
    : TElementWIelokat(ARodzic), _przeksztalcenie(std::make_unique<TPrzeksztalceniaMacierzowe>()),
      _przeksztalceniePodgladu(std::make_unique<TPrzeksztalceniaMacierzowe>()),
      _stanWidoku(std::make_unique<TStanWidoku>())
{
    _kolor = 0xFFFF0000u;
    _nazwa = QCoreApplication::translate("TElementPlaszczyzna", "Plan #%1").arg(NumerAutomatyczny());
    _stanWidoku->Plaszczyzna = this;
    _podelementy.UstawObsluge(
        [this](TRodzajZmiany ARodzaj, TElement *AElement) { PrzyZmianiePodelementow(ARodzaj, AElement); });
}

TElementPlaszczyzna::TElementPlaszczyzna(TElement *ARodzic, std::unique_ptr<TStanWidoku> AStanWidoku)
    : TElementPlaszczyzna(ARodzic)
{
    if (AStanWidoku) {
        _stanWidoku = std::move(AStanWidoku);
        _stanWidoku->Plaszczyzna = this;
    }
}

TElementPlaszczyzna::~TElementPlaszczyzna()
{
    // Each child is announced before it goes, the children of a nested plan
    // before that plan.
    _podelementy.Clear();
    _podelementy.UstawObsluge({});
}

void TElementPlaszczyzna::Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik)
{
    AWizytator.OdwiedzPlaszczyzne(*this, AWynik);
}

TPrzeksztalceniaMacierzowe &TElementPlaszczyzna::Przeksztalcenie() const
{
    return *_przeksztalcenie;
}

QString TElementPlaszczyzna::ZwrocNazwe() const
{
    return _nazwa;
}

PListaPunktow TElementPlaszczyzna::PunktyPomiaru() const
{
    if (CzyMaLinijki())
        return _przeksztalcenie->ZAnaB(*_punkty);
    return _punkty;
}

// ---------------------------------------------------------------- child lists

TWidokElementow TElementPlaszczyzna::Elementy() const
{
    return TWidokElementow(_podelementy, _podelementy.Count() - (_linijkaH ? 1 : 0) - (_linijkaV ? 1 : 0));
}

void TElementPlaszczyzna::PrzyZmianiePodelementow(TRodzajZmiany ARodzaj, TElement *AElement)
{
    if (ARodzaj == TRZ_Dodany) {
        // The rulers in place stay at the end, the horizontal one first.
        if (AElement == _linijkaH || AElement == _linijkaV)
            return;
        const int n = _podelementy.Count();
        const int koniec = Elementy().Count();
        if (koniec == n)
            return;
        // Mostly appended: found at the end without a search.
        const int i = _podelementy[n - 1] == AElement ? n - 1 : _podelementy.IndexOf(AElement);
        if (i >= koniec)
            _podelementy.Move(i, koniec - 1);
        return;
    }
    if (ARodzaj == TRZ_Usuniety) {
        if (AElement == _linijkaH)
            _linijkaH = nullptr;
        if (AElement == _linijkaV)
            _linijkaV = nullptr;
    }
    // The element is about to be freed: nothing here may keep it, and
    // everyone above hears of it.
    _stanWidoku->ZapomnijElement(AElement);
    if (_obslugaUsuniec)
        _obslugaUsuniec(AElement);
    if (TListaElementow *lista = Lista())
        lista->ZglosUsuniecieGlebiej(AElement);
}

TElementLinijkaKalibracyjna *
TElementPlaszczyzna::UstawLinijkeH(std::unique_ptr<TElementLinijkaKalibracyjna> ALinijka)
{
    if (_linijkaH)
        _podelementy.Remove(_linijkaH);
    // In front of the vertical ruler.
    return UstawLinijke(_linijkaH, std::move(ALinijka), _podelementy.Count() - (_linijkaV ? 1 : 0));
}

TElementLinijkaKalibracyjna *
TElementPlaszczyzna::UstawLinijkeV(std::unique_ptr<TElementLinijkaKalibracyjna> ALinijka)
{
    if (_linijkaV)
        _podelementy.Remove(_linijkaV);
    return UstawLinijke(_linijkaV, std::move(ALinijka), _podelementy.Count());
}

std::unique_ptr<TElementLinijkaKalibracyjna>
TElementPlaszczyzna::WymienLinijke(bool APozioma, std::unique_ptr<TElementLinijkaKalibracyjna> ALinijka)
{
    TElementLinijkaKalibracyjna *stara = APozioma ? _linijkaH : _linijkaV;
    std::unique_ptr<TElementLinijkaKalibracyjna> wyjeta;
    if (stara) {
        // The list's notice empties the slot.
        std::unique_ptr<TElement> e = _podelementy.Wyjmij(stara);
        wyjeta.reset(static_cast<TElementLinijkaKalibracyjna *>(e.release()));
    }
    if (APozioma)
        UstawLinijke(_linijkaH, std::move(ALinijka), _podelementy.Count() - (_linijkaV ? 1 : 0));
    else
        UstawLinijke(_linijkaV, std::move(ALinijka), _podelementy.Count());
    return wyjeta;
}

TElementLinijkaKalibracyjna *
TElementPlaszczyzna::UstawLinijke(TElementLinijkaKalibracyjna *&ASlot,
                                  std::unique_ptr<TElementLinijkaKalibracyjna> ALinijka, int APozycja)
{
    if (!ALinijka)
        return nullptr;
    // In place before it is listed: the list's notice must not take it for
    // an element.
    ASlot = ALinijka.get();
    try {
        _podelementy.Insert(APozycja, std::move(ALinijka));
    } catch (...) {
        ASlot = nullptr;
        throw;
    }
    return ASlot;
}

// ---------------------------------------------------------------- scales

double TElementPlaszczyzna::SkalaX() const
{
    return SkalaOsi(*this, &TElementPlaszczyzna::LinijkaH, &TPoint2::X);
}

double TElementPlaszczyzna::SkalaY() const
{
    return SkalaOsi(*this, &TElementPlaszczyzna::LinijkaV, &TPoint2::Y);
}

const TElementPlaszczyzna::TOdejmujace &TElementPlaszczyzna::OdejmujaceDzieci() const
{
    const std::uint64_t lista = _podelementy.Wersja();
    const std::uint64_t flagi = WersjaOdejmowania();
    if (!_odejmujaceZebrane || lista != _odejmujaceWersjaListy || flagi != _odejmujaceWersjaFlag) {
        _odejmujace.clear();
        for (TElement *e : _podelementy)
            if (auto *w = dynamic_cast<TElementWIelokat *>(e); w && w->OdejmujMnie())
                _odejmujace._elementy.push_back(w);
        _odejmujace._numer = GNumerZbioru.fetch_add(1, std::memory_order_relaxed) + 1;
        _odejmujaceWersjaListy = lista;
        _odejmujaceWersjaFlag = flagi;
        _odejmujaceZebrane = true;
    }
    return _odejmujace;
}

const TElementPlaszczyzna::TIndeksOdejmujacych &TElementPlaszczyzna::IndeksOdejmujacych() const
{
    const TOdejmujace &odejmujace = OdejmujaceDzieci();
    const std::uint64_t punkty = TListaPunktow::WersjaZmian();
    if (!_indeks.Ramki || _indeksNumerListy != odejmujace.Numer() || _indeksWersjaPunktow != punkty) {
        std::vector<std::pair<TRamkaPunktow, std::uint32_t>> ramki;
        ramki.reserve(odejmujace.size());
        _indeks.Pozycje.clear();
        _indeks.Pozycje.reserve(odejmujace.size());
        for (std::uint32_t i = 0; i < odejmujace.size(); ++i) {
            // Asking for the box marks the list as seen, empty or not: any
            // later change to it moves the count this index was built under.
            TRamkaPunktow r;
            if (odejmujace[i]->Punkty()->Ramka(r))
                ramki.emplace_back(r, i);
            _indeks.Pozycje.emplace(odejmujace[i], i);
        }
        _indeks.Ramki = std::make_unique<TIndeksRamek>(std::move(ramki));
        _indeksNumerListy = odejmujace.Numer();
        _indeksWersjaPunktow = punkty;
    }
    return _indeks;
}

bool TElementPlaszczyzna::CzyZwymiarowana() const
{
    if (!_linijkaH || !(_linijkaH->Wartosc().X > 0) || _linijkaH->LiczbaPunktow() < 2)
        return false;
    if (!_linijkaV || !(_linijkaV->Wartosc().Y > 0) || _linijkaV->LiczbaPunktow() < 2)
        return false;
    const TListaPunktow &h = *_linijkaH->Punkty();
    const TListaPunktow &v = *_linijkaV->Punkty();
    return h[1].X != h[0].X && v[1].Y != v[0].Y;
}

bool TElementPlaszczyzna::CzyMaLinijki() const
{
    return _linijkaH && _linijkaV && _linijkaH->LiczbaPunktow() == 2 && _linijkaV->LiczbaPunktow() == 2 &&
           _linijkaH->Wartosc().X > 0 && _linijkaV->Wartosc().Y > 0;
}

bool TElementPlaszczyzna::CzySkaleZgodne() const
{
    if (!CzyZwymiarowana())
        throw EBlad(QCoreApplication::translate("TElementPlaszczyzna", "Płaszczyzna nie jest zwymiarowana"));
    const double sx = SkalaX();
    const double sy = SkalaY();
    return std::fabs(sx - sy) <= 0.1 * std::max(sx, sy);
}

// ---------------------------------------------------------------- transform

void TElementPlaszczyzna::PodelementyDoA()
{
    for (TElement *e : _podelementy)
        _przeksztalcenie->ZBnaAWmiejscu(*e->Punkty());
}

void TElementPlaszczyzna::PodelementyDoB()
{
    for (TElement *e : _podelementy)
        _przeksztalcenie->ZAnaBWmiejscu(*e->Punkty());
}

PListaPunktow TElementPlaszczyzna::ProstokatProporcji(bool &AZLinijek) const
{
    const PListaPunktow prostokat = _przeksztalcenie->Punkty();

    // The rectangle from the rulers, when they give one: both valued, both
    // with a length, and a current rectangle with a height and a width.
    // Anything less would divide by zero, so the default rectangle is used.
    bool zLinijek = false;
    double w = 0, h = 0;
    if (_linijkaH && _linijkaV && _linijkaH->Wartosc().X > 0 && _linijkaV->Wartosc().Y > 0 &&
        _linijkaH->LiczbaPunktow() >= 2 && _linijkaV->LiczbaPunktow() >= 2 && prostokat->Count() == 4) {
        const TListaPunktow &lh = *_linijkaH->Punkty();
        const TListaPunktow &lv = *_linijkaV->Punkty();
        const double bx = H::Odleglosc(lh[0], lh[1]);
        const double by = H::Odleglosc(lv[0], lv[1]);
        h = prostokat->Items(0).Y;
        w = prostokat->Items(3).X;
        if (by > 0)
            h = h * (bx / _linijkaH->Wartosc().X) * _linijkaV->Wartosc().Y / by;
        zLinijek = by > 0 && std::isfinite(h) && h > 0 && std::isfinite(w) && w > 0;
        if (zLinijek) {
            if (w < h) {
                w = std::nearbyint(w * 1200.0 / h);
                h = 1200;
            } else {
                h = std::nearbyint(h * 1200.0 / w);
                w = 1200;
            }
        }
    }
    AZLinijek = zLinijek;
    if (zLinijek)
        return TListaPunktow::Utworz({{0.0f, static_cast<float>(h)},
                                      {0.0f, 0.0f},
                                      {static_cast<float>(w), 0.0f},
                                      {static_cast<float>(w), static_cast<float>(h)}});
    return TPrzeksztalceniaMacierzowe::DomyslnyProstokat(*_punkty);
}

bool TElementPlaszczyzna::CzyProporcjeMozliwe() const
{
    try {
        bool zLinijek = false;
        const PListaPunktow nowy = ProstokatProporcji(zLinijek);
        TPrzeksztalceniaMacierzowe proba = *_przeksztalcenie;
        proba.Prostuj(*_punkty, *nowy, false);
    } catch (const EBlad &) {
        return false;
    }
    return true;
}

void TElementPlaszczyzna::PrzeliczProporcje(bool AZachowajElementy)
{
    TPrzeksztalceniaMacierzowe &t = *_przeksztalcenie;
    const PListaPunktow prostokat = t.Punkty();
    bool zLinijek = false;
    const PListaPunktow nowy = ProstokatProporcji(zLinijek);

    // Nothing to do when the rectangle stays and the corners solve to the very
    // mapping in force: a round trip of the children out to the parent's space
    // and back would change nothing but add rounding noise to every stored
    // point, each time a plan is looked at or a project loaded.
    if (CzyBezZmian(*nowy))
        return;

    const TListaPunktow stary = *prostokat;
    if (AZachowajElementy)
        PodelementyDoA();
    try {
        if (zLinijek) {
            for (int i = 0; i < 4; ++i)
                prostokat->UstawItem(i, nowy->Items(i));
            t.Prostuj(*_punkty, *prostokat, false);
        } else {
            t.Prostuj(*_punkty, *prostokat, true);
        }
    } catch (...) {
        // The transform refused the corners and kept the old mapping: put the
        // rectangle back and bring the children home through that mapping.
        *prostokat = stary;
        if (AZachowajElementy)
            PodelementyDoB();
        throw;
    }
    if (AZachowajElementy)
        PodelementyDoB();
}

bool TElementPlaszczyzna::CzyBezZmian(const TListaPunktow &ANowyProstokat) const
{
    const TPrzeksztalceniaMacierzowe &t = *_przeksztalcenie;
    if (ANowyProstokat != *t.Punkty())
        return false;
    TPrzeksztalceniaMacierzowe proba = t;
    try {
        proba.Prostuj(*_punkty, ANowyProstokat, false);
    } catch (const EBlad &) {
        return false;
    }
    return proba.Wspolczynniki() == t.Wspolczynniki() &&
           proba.WspolczynnikiOdwrotne() == t.WspolczynnikiOdwrotne();
}

// ---------------------------------------------------------------- drawing

void TElementPlaszczyzna::Rysuj(TRysownikElementow &ARysownik, bool AZaznaczony, TTrybRysowania ATryb)
{
    const int n = _punkty->Count();
    // The outline: the corners as stored, or in the plan's own view mapped
    // into plan space and drawn almost opaque.
    const auto obrys = [&](std::uint32_t AKolor) {
        PListaPunktow l = _punkty;
        if (ATryb == TR_DoPlanu) {
            l = _przeksztalcenie->ZAnaB(*l);
            _przezroczystosc = 238;
        }
        ARysownik.RysujObrys(*l, ZAlfa(AKolor, _przezroczystosc), true);
    };
    if (AZaznaczony) {
        obrys(0x0000FF00u);
        return;
    }
    const std::uint32_t wypelnienie = _kolor + 0x33000000u;
    if (n == 2)
        ARysownik.RysujLinie(_punkty->Items(0), _punkty->Items(1), wypelnienie);
    if (n > 2 && ATryb == TR_Wprost)
        ARysownik.WypelnijWielokat(*_punkty, wypelnienie);
    if (n == 4) {
        if (ARysownik.Siatka())
            RysujSiatke(ARysownik, ATryb);
        obrys(0x00FF0000u);
    }
}

void TElementPlaszczyzna::RysujSiatke(TRysownikElementow &ARysownik, TTrybRysowania ATryb)
{
    if (_przeksztalcenie->Punkty()->Count() != 4)
        return;
    const TPrzeksztalceniaMacierzowe &t = ATryb == TR_DoPlanu ? *_przeksztalceniePodgladu : *_przeksztalcenie;
    TPoint2 c0, c2;
    if (ATryb == TR_DoPlanu) {
        c0 = _przeksztalcenie->Punkty()->Items(0);
        c2 = _przeksztalcenie->Punkty()->Items(2);
    } else {
        c0 = t.ZAnaB(_punkty->Items(0));
        c2 = t.ZAnaB(_punkty->Items(2));
    }
    const double g = _stanWidoku->GestoscSiatki;
    const std::uint32_t kolor = ZAlfa(_kolor, 0xFF);
    const auto linia = [&](double x1, double y1, double x2, double y2) {
        ARysownik.RysujLinie(t.ZBnaA({static_cast<float>(x1), static_cast<float>(y1)}),
                             t.ZBnaA({static_cast<float>(x2), static_cast<float>(y2)}), kolor);
    };
    // Grid lines every g metres from the top-left corner, border lines left out.
    double krokY = std::nearbyint(SkalaY() * g);
    if (!(krokY > 0))
        krokY = 1;
    for (double y = krokY; y < c0.Y; y += krokY)
        linia(0, y, std::nearbyint(c2.X), y);
    double krokX = std::nearbyint(SkalaX() * g);
    if (!(krokX > 0))
        krokX = 1;
    for (double x = krokX; x < c2.X; x += krokX)
        linia(x, 0, x, std::nearbyint(c0.Y));
}
