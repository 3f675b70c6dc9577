#include "drawing/elements/TElementWIelokat.h"

#include <QCoreApplication>

#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "errors/Wyjatki.h"
#include "geometry/TCacheTriangularyzacji.h"
#include "geometry/TIndeksRamek.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TRysowanieHelpers.h"
#include "geometry/TStanPodgladu.h"
#include "render/TRysownikElementow.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace {

using H = TRysowanieHelpers;

constexpr std::array<std::uint32_t, TElementWIelokat::LiczbaKolorowPalety> GPaleta{
    0xFFC10FAEu, 0xFF4A0FC1u, 0xFF0FA6C1u, 0xFF0FC156u, 0xFF7CC10Fu, 0xFFF6FF00u, 0xFFC1990Fu};

int GIndeksPalety = 0;

// See TElementWIelokat::WersjaOdejmowania.
std::atomic<std::uint64_t> GWersjaOdejmowania{0};

// Overlaps are worked out to a thousandth of a plan unit on integer paths.
constexpr double SkalaSciezki = 1000.0;

ClipperLib::Path DoSciezki(const TListaPunktow &APunkty)
{
    ClipperLib::Path sciezka;
    sciezka.reserve(APunkty.Count());
    for (const TPoint2 &p : APunkty)
        sciezka.emplace_back(
            static_cast<ClipperLib::cInt>(std::nearbyint(static_cast<double>(p.X) * SkalaSciezki)),
            static_cast<ClipperLib::cInt>(std::nearbyint(static_cast<double>(p.Y) * SkalaSciezki)));
    return sciezka;
}

// The outline of a piece the clipper cut is the figure's own: as many
// corners, each on one of the figure's to within the paths' grid.
bool TenSamObrys(const TListaPunktow &AKawalek, const TListaPunktow &AFigura)
{
    const int n = AKawalek.Count();
    if (n < 3 || n != AFigura.Count())
        return false;
    constexpr double Tolerancja = 0.6 / SkalaSciezki;
    const auto blisko = [](TPoint2 a, TPoint2 b) {
        return std::fabs(static_cast<double>(a.X) - b.X) <= Tolerancja &&
               std::fabs(static_cast<double>(a.Y) - b.Y) <= Tolerancja;
    };
    for (int i = 0; i < n; ++i) {
        bool jest = false, odwrotnie = false;
        for (int j = 0; j < n && !(jest && odwrotnie); ++j) {
            jest = jest || blisko(AKawalek[i], AFigura[j]);
            odwrotnie = odwrotnie || blisko(AFigura[i], AKawalek[j]);
        }
        if (!jest || !odwrotnie)
            return false;
    }
    return true;
}

struct TRamka
{
    ClipperLib::cInt MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

bool Ramka(const ClipperLib::Path &ASciezka, TRamka &ORamka)
{
    if (ASciezka.empty())
        return false;
    ORamka = {ASciezka[0].X, ASciezka[0].Y, ASciezka[0].X, ASciezka[0].Y};
    for (const auto &p : ASciezka) {
        ORamka.MinX = std::min(ORamka.MinX, p.X);
        ORamka.MaxX = std::max(ORamka.MaxX, p.X);
        ORamka.MinY = std::min(ORamka.MinY, p.Y);
        ORamka.MaxY = std::max(ORamka.MaxY, p.Y);
    }
    return true;
}

// The bounding box that DoSciezki's path of the points would have, without
// building the path: rounding to the path's grid keeps the order of
// coordinates, so the rounded extremes are the extremes of the rounded points.
bool RamkaPunktow(const TListaPunktow &APunkty, TRamka &ORamka)
{
    if (APunkty.Count() == 0)
        return false;
    float minX = APunkty[0].X, maxX = minX, minY = APunkty[0].Y, maxY = minY;
    for (const TPoint2 &p : APunkty) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    const auto naSiatke = [](float A) {
        return static_cast<ClipperLib::cInt>(std::nearbyint(static_cast<double>(A) * SkalaSciezki));
    };
    ORamka = {naSiatke(minX), naSiatke(minY), naSiatke(maxX), naSiatke(maxY)};
    return true;
}

// Boxes of the points as they are, for a first look: boxes apart here are
// apart on the paths' grid too, since rounding keeps the order.
// The plans' spatial index answers by the same test.
bool Rozlaczne(const TRamkaPunktow &a, const TRamkaPunktow &b)
{
    return TIndeksRamek::Rozlaczne(a, b);
}

bool RamkiRozlaczne(const TRamka &a, const TRamka &b)
{
    return a.MaxX <= b.MinX || b.MaxX <= a.MinX || a.MaxY <= b.MinY || b.MaxY <= a.MinY;
}

// Two outlines whose bounding boxes do not overlap with a positive area cannot
// have an overlap of positive area, and the clipper would answer nothing; the
// labels and the tree ask for every pair on every refresh, so this check saves
// most of the clipping.
bool RamkiRozlaczne(const ClipperLib::Path &A, const ClipperLib::Path &B)
{
    TRamka a, b;
    if (!Ramka(A, a) || !Ramka(B, b))
        return true;
    return RamkiRozlaczne(a, b);
}

// The piece keeps the rectangle kind only when it is still an axis-aligned
// rectangle: exactly four corners. A later opening that cuts a notch or a hole
// into an earlier one leaves it with more; the rectangle rule, which reads the
// sides P0-P1 and P0-P3 of four corners, would measure such a piece as
// nothing, and it must be measured by its outline instead.
bool CzySciezkaOsiowa(const ClipperLib::Path &S)
{
    if (S.size() != 4)
        return false;
    for (int s = 0; s <= 1; ++s) {
        const auto &p0 = S[static_cast<size_t>(s)];
        const auto &p1 = S[static_cast<size_t>(s + 1)];
        const auto &p2 = S[static_cast<size_t>(s + 2)];
        const auto &p3 = S[static_cast<size_t>((s + 3) % 4)];
        if (p0.X == p1.X && p2.X == p3.X && p1.Y == p2.Y && p3.Y == p0.Y)
            return true;
    }
    return false;
}

void ZbierzKontury(const ClipperLib::PolyNode &AWezel, ClipperLib::Paths &OKontury)
{
    OKontury.push_back(AWezel.Contour);
    for (const ClipperLib::PolyNode *dziecko : AWezel.Childs)
        ZbierzKontury(*dziecko, OKontury);
}

// The regions of a clipping result as outlines without holes. A piece is an
// element with one outline, so a region with a hole (an opening that an
// earlier one surrounds) would otherwise come out as the outer outline plus
// the hole as a second piece, and the hole would be subtracted as if it were
// area. Such a region is cut in two by a vertical line through its first hole
// until no hole is left.
void BezDziur(const ClipperLib::PolyNode &AKorzen, ClipperLib::Paths &OWynik, int AGlebokosc = 0)
{
    for (const ClipperLib::PolyNode *zewnetrzny : AKorzen.Childs) {
        if (zewnetrzny->Childs.empty() || AGlebokosc > 64) {
            OWynik.push_back(zewnetrzny->Contour);
            continue;
        }
        ClipperLib::Paths kontury;
        ZbierzKontury(*zewnetrzny, kontury);
        TRamka ramka, dziura;
        Ramka(zewnetrzny->Contour, ramka);
        Ramka(zewnetrzny->Childs.front()->Contour, dziura);
        const ClipperLib::cInt x = dziura.MinX + (dziura.MaxX - dziura.MinX) / 2;
        const ClipperLib::cInt y1 = ramka.MinY - 1, y2 = ramka.MaxY + 1;
        for (const auto &[od, doX] : {std::pair{ramka.MinX - 1, x}, std::pair{x, ramka.MaxX + 1}}) {
            ClipperLib::Clipper clipper;
            clipper.AddPaths(kontury, ClipperLib::ptSubject, true);
            clipper.AddPath({{od, y1}, {doX, y1}, {doX, y2}, {od, y2}}, ClipperLib::ptClip, true);
            ClipperLib::PolyTree polowa;
            clipper.Execute(ClipperLib::ctIntersection, polowa, ClipperLib::pftNonZero,
                            ClipperLib::pftNonZero);
            BezDziur(polowa, OWynik, AGlebokosc + 1);
        }
    }
}

bool CzySkaleNiezerowe(const TElement &AElement)
{
    const TElementPlaszczyzna *plan = AElement.ZwrocPlaszczyzne();
    return plan && plan->SkalaX() != 0.0 && plan->SkalaY() != 0.0;
}

} // namespace

// ---------------------------------------------------------------- polygon

std::uint32_t TElementWIelokat::KolorPalety(int AIndeks)
{
    return GPaleta[static_cast<size_t>(((AIndeks % LiczbaKolorowPalety) + LiczbaKolorowPalety) %
                                       LiczbaKolorowPalety)];
}

int TElementWIelokat::IndeksPalety()
{
    return GIndeksPalety;
}

void TElementWIelokat::UstawIndeksPalety(int AIndeks)
{
    GIndeksPalety = ((AIndeks % LiczbaKolorowPalety) + LiczbaKolorowPalety) % LiczbaKolorowPalety;
}

std::uint32_t TElementWIelokat::NastepnyKolorPalety()
{
    const std::uint32_t kolor = KolorPalety(GIndeksPalety);
    GIndeksPalety = (GIndeksPalety + 1) % LiczbaKolorowPalety;
    return kolor;
}

TElementWIelokat::TElementWIelokat(TElement *ARodzic)
    : TElementWIelokat(ARodzic, PobierzNumer(), false, NastepnyKolorPalety())
{
}

// A piece is cut out whenever an area is computed: it takes neither a number
// nor a palette colour, so the next figure drawn gets the same colour however
// often areas were computed before.
TElementWIelokat::TElementWIelokat(TElement *ARodzic, TTymczasowy)
    : TElementWIelokat(ARodzic, LicznikElementow(), true, KolorPalety(GIndeksPalety))
{
}

TElementWIelokat::TElementWIelokat(TElement *ARodzic, int ANumer, bool AOdejmujMnie, std::uint32_t AKolor)
    : TElement(ARodzic), _odejmujMnie(AOdejmujMnie), _numer(ANumer)
{
    _kolor = AKolor;
    _nazwa = QStringLiteral("#%1").arg(_numer);
    _domyslnaNazwa = _nazwa;
}

void TElementWIelokat::Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik)
{
    AWizytator.OdwiedzWielokat(*this, AWynik);
}

QString TElementWIelokat::ZwrocNazwe() const
{
    if (_nazwa != _domyslnaNazwa)
        return _nazwa;
    return (_punkty->Count() == 3 ? QCoreApplication::translate("TElementWIelokat", "Trójkąt %1")
                                  : QCoreApplication::translate("TElementWIelokat", "Wielokąt %1"))
        .arg(_nazwa);
}

void TElementWIelokat::Rysuj(TRysownikElementow &ARysownik, bool AZaznaczony, TTrybRysowania)
{
    const int n = _punkty->Count();
    if (AZaznaczony) {
        ARysownik.RysujObrys(*_punkty, ZAlfa(0x0000FF00u, _przezroczystosc), true);
        return;
    }
    // Wrap-around on purpose: an opaque palette colour becomes alpha $98.
    const std::uint32_t wypelnienie = _kolor - 0x67000000u;
    if (n == 2)
        ARysownik.RysujLinie(_punkty->Items(0), _punkty->Items(1), wypelnienie);
    else if (n > 2)
        ARysownik.WypelnijWielokat(*_punkty, wypelnienie);
    if (_odejmujMnie && n >= 4) {
        ARysownik.RysujLinie(_punkty->Items(0), _punkty->Items(2), 0xFFFF0000u);
        ARysownik.RysujLinie(_punkty->Items(1), _punkty->Items(3), 0xFFFF0000u);
    }
}

bool TElementWIelokat::CzyZawiera(TPoint2 APunkt, const TStanPodgladu &AStan) const
{
    const int n = _punkty->Count();
    if (n < 3)
        return false;
    // One look into the triangulation cache and one screen mapping per corner,
    // rather than both again for every triangle a corner belongs to. A failed
    // triangulation has fewer triangles; only those it has are tried.
    const PListaIndeksow indeksy = TCacheTriangularyzacji::Instancja().ZwrocTriangulacje(*_punkty);
    std::vector<TPoint2> ekran;
    ekran.reserve(static_cast<size_t>(n));
    for (const TPoint2 &p : *_punkty)
        ekran.push_back(AStan.ObrazDoEkranu(p, false));
    const size_t trojkaty = std::min(indeksy->size() / 3, static_cast<size_t>(n - 2));
    for (size_t k = 0; k < trojkaty; ++k) {
        const TTrojkat t{ekran[static_cast<size_t>((*indeksy)[3 * k])],
                         ekran[static_cast<size_t>((*indeksy)[3 * k + 1])],
                         ekran[static_cast<size_t>((*indeksy)[3 * k + 2])]};
        if (H::CzyWTrojkacie(t, APunkt))
            return true;
    }
    // The triangle test is strict, so a point on a diagonal shared by two
    // triangles (the exact centre of a square opening, say) lies in neither,
    // though it is well inside the figure. A whole triangulation covers the
    // outline exactly, so a point in a triangle's closure that is not on the
    // outline itself is inside.
    if (trojkaty + 2 != static_cast<size_t>(n))
        return false;
    const auto strona = [&APunkt](const TPoint2 &U, const TPoint2 &V) {
        return (static_cast<double>(V.X) - U.X) * (static_cast<double>(APunkt.Y) - U.Y) -
               (static_cast<double>(V.Y) - U.Y) * (static_cast<double>(APunkt.X) - U.X);
    };
    for (size_t i = 0; i < ekran.size(); ++i) {
        const TPoint2 &a = ekran[i];
        const TPoint2 &b = ekran[(i + 1) % ekran.size()];
        const bool wRamce = APunkt.X >= std::min(a.X, b.X) && APunkt.X <= std::max(a.X, b.X) &&
                            APunkt.Y >= std::min(a.Y, b.Y) && APunkt.Y <= std::max(a.Y, b.Y);
        if (wRamce && strona(a, b) == 0.0)
            return false;
    }
    for (size_t k = 0; k < trojkaty; ++k) {
        const TPoint2 &a = ekran[static_cast<size_t>((*indeksy)[3 * k])];
        const TPoint2 &b = ekran[static_cast<size_t>((*indeksy)[3 * k + 1])];
        const TPoint2 &c = ekran[static_cast<size_t>((*indeksy)[3 * k + 2])];
        const double d1 = strona(a, b), d2 = strona(b, c), d3 = strona(c, a);
        const bool ujemne = d1 < 0 || d2 < 0 || d3 < 0;
        const bool dodatnie = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(ujemne && dodatnie))
            return true;
    }
    return false;
}

QString TElementWIelokat::ZwrocWzor() const
{
    if (!CzyPlanZwymiarowany() || !CzySkaleNiezerowe(*this))
        return OkreslWymiaryPlanu();
    return RegulaPola().Wzor;
}

QString TElementWIelokat::ZwrocOpis() const
{
    if (!CzyPlanZwymiarowany() || !CzySkaleNiezerowe(*this))
        return OkreslWymiaryPlanu();
    QString opis = RegulaPola().Wzor;
    for (const TWynikPola &kawalek : OdejmowanePola())
        opis += QStringLiteral(" - (%1)").arg(kawalek.Wzor);
    return opis;
}

bool TElementWIelokat::CzescWspolna(const TElementWIelokat &AInny, TListaTymczasowych &OWynik,
                                    bool ARoznica) const
{
    OWynik.clear();
    // The pieces live in the space of AInny's points. A plan measured against
    // its own children must bring its corners into that space first; anything
    // else already stands in it.
    TElementPlaszczyzna *przestrzen = AInny.PlanPrzestrzeni();
    const PListaPunktow moje = przestrzen == this ? PunktyPomiaru() : _punkty;
    // Most pairs a plan's refresh asks about lie apart: the boxes tell that
    // before any path is built.
    TRamka ramkaA, ramkaB;
    if (!RamkaPunktow(*moje, ramkaA) || !RamkaPunktow(*AInny._punkty, ramkaB) ||
        RamkiRozlaczne(ramkaA, ramkaB))
        return false;
    const ClipperLib::Path a = DoSciezki(*moje);
    const ClipperLib::Path b = DoSciezki(*AInny._punkty);
    if (RamkiRozlaczne(a, b))
        return false;

    ClipperLib::Clipper clipper;
    clipper.AddPath(a, ClipperLib::ptSubject, true);
    clipper.AddPath(b, ClipperLib::ptClip, true);
    ClipperLib::Paths rozwiazanie;
    clipper.Execute(ClipperLib::ctIntersection, rozwiazanie, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    if (rozwiazanie.empty())
        return false;
    if (ARoznica) {
        ClipperLib::PolyTree drzewo;
        clipper.Execute(ClipperLib::ctDifference, drzewo, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        rozwiazanie.clear();
        BezDziur(drzewo, rozwiazanie);
    }

    const bool prostokat = dynamic_cast<const TElementProstokat *>(&AInny) != nullptr;
    if (rozwiazanie.empty()) {
        // Wholly covered: an empty piece of area 0 stands for it.
        OWynik.push_back(std::make_unique<TElementWIelokat>(przestrzen, TTymczasowy{}));
        return true;
    }
    OWynik.reserve(rozwiazanie.size());
    for (const ClipperLib::Path &sciezka : rozwiazanie) {
        PElementWIelokat kawalek;
        if (prostokat && CzySciezkaOsiowa(sciezka))
            kawalek = std::make_unique<TElementProstokat>(przestrzen, TTymczasowy{});
        else
            kawalek = std::make_unique<TElementWIelokat>(przestrzen, TTymczasowy{});
        for (const ClipperLib::IntPoint &p : sciezka)
            kawalek->_punkty->Add({static_cast<float>(static_cast<double>(p.X) / SkalaSciezki),
                                   static_cast<float>(static_cast<double>(p.Y) / SkalaSciezki)});
        OWynik.push_back(std::move(kawalek));
    }
    return true;
}

void TElementWIelokat::UstawOdejmujMnie(bool AOdejmuj)
{
    if (AOdejmuj != _odejmujMnie)
        GWersjaOdejmowania.fetch_add(1, std::memory_order_relaxed);
    _odejmujMnie = AOdejmuj;
}

std::uint64_t TElementWIelokat::WersjaOdejmowania()
{
    return GWersjaOdejmowania.load(std::memory_order_relaxed);
}

TElementWIelokat::TOdejmujace TElementWIelokat::Odejmujace(const TElementPlaszczyzna &APlan)
{
    return APlan.OdejmujaceDzieci();
}

void TElementWIelokat::Kandydaci(const TOdejmujace &AOdejmujace,
                                 std::vector<TElementWIelokat *> &OKandydaci) const
{
    OKandydaci.clear();
    // A plan's refresh asks this for every element against every subtracting
    // one, and most lie far apart: their boxes, which the point lists keep,
    // tell that at once. Only a plan measured against its own children is
    // compared by other points (CzescWspolna), so it takes the full way.
    // Boxes that merely touch are left to the exact test.
    TRamkaPunktow moja;
    const bool zgrubnie = dynamic_cast<const TElementPlaszczyzna *>(this) == nullptr && _punkty->Ramka(moja);

    // The plan's own list (or a copy of it still in force): its index gives
    // the few whose boxes meet, so a refresh of N elements is not N times the
    // openings.
    if (const TElementPlaszczyzna *plan = zgrubnie && AOdejmujace.Numer() != 0 ? ZwrocPlaszczyzne() : nullptr;
        plan && plan->OdejmujaceDzieci().Numer() == AOdejmujace.Numer()) {
        const TElementPlaszczyzna::TIndeksOdejmujacych &indeks = plan->IndeksOdejmujacych();
        std::uint32_t start = 0;
        if (_odejmujMnie)
            if (const auto ja = indeks.Pozycje.find(this); ja != indeks.Pozycje.end())
                start = ja->second + 1;
        std::vector<std::uint32_t> pozycje;
        indeks.Ramki->Szukaj(moja, pozycje);
        std::sort(pozycje.begin(), pozycje.end());
        for (const std::uint32_t i : pozycje)
            if (i >= start && AOdejmujace[i] != this)
                OKandydaci.push_back(AOdejmujace[i]);
        return;
    }

    // A subtracting element is reduced only by the subtracting elements after
    // it (by all of them when it is not one of the plan's children).
    size_t start = 0;
    if (_odejmujMnie) {
        const auto ja = std::find(AOdejmujace.begin(), AOdejmujace.end(), this);
        if (ja != AOdejmujace.end())
            start = static_cast<size_t>(ja - AOdejmujace.begin()) + 1;
    }
    for (size_t i = start; i < AOdejmujace.size(); ++i) {
        TElementWIelokat *kandydat = AOdejmujace[i];
        if (kandydat == this)
            continue;
        if (TRamkaPunktow jego; zgrubnie && (!kandydat->_punkty->Ramka(jego) || Rozlaczne(moja, jego)))
            continue;
        OKandydaci.push_back(kandydat);
    }
}

std::vector<TElementWIelokat::TObszar>
TElementWIelokat::PodzielOdejmowane(const TOdejmujace &AOdejmujace) const
{
    std::vector<TObszar> wynik;
    std::vector<TElementWIelokat *> kandydaci;
    Kandydaci(AOdejmujace, kandydaci);
    std::vector<TElementWIelokat *> odejmowane;
    TListaTymczasowych kawalki;
    for (TElementWIelokat *kandydat : kandydaci)
        if (CzescWspolna(*kandydat, kawalki, false))
            odejmowane.push_back(kandydat);

    // Each subtracting area keeps only what the later ones do not cover, so the
    // pieces do not overlap and a shared part is subtracted once. Every piece
    // of the area so far is cut by each later area in turn.
    for (size_t j = 0; j < odejmowane.size(); ++j) {
        std::vector<TObszar> w;
        w.push_back({odejmowane[j], nullptr});
        for (size_t k = j + 1; k < odejmowane.size() && !w.empty(); ++k) {
            const TElementWIelokat &b = *odejmowane[k];
            std::vector<TObszar> pociete;
            pociete.reserve(w.size());
            for (TObszar &obszar : w) {
                if (!obszar.Element->CzescWspolna(b, kawalki, true)) {
                    pociete.push_back(std::move(obszar));
                    continue;
                }
                for (PElementWIelokat &d : kawalki) {
                    TElementWIelokat *surowy = d.get();
                    pociete.push_back({surowy, std::move(d)});
                }
            }
            w = std::move(pociete);
        }
        for (TObszar &obszar : w)
            wynik.push_back(std::move(obszar));
    }
    return wynik;
}

std::vector<TWynikPola> TElementWIelokat::OdejmowanePola(const TOdejmujace *AOdejmujace, bool AZWzorem) const
{
    if (!AOdejmujace) {
        const TElementPlaszczyzna *plan = ZwrocPlaszczyzne();
        if (!plan)
            return {};
        // Nothing below changes the plan's children or flags, so the kept
        // list stays valid for this whole computation.
        AOdejmujace = &plan->OdejmujaceDzieci();
    }
    std::vector<TWynikPola> wynik;
    TListaTymczasowych kawalki;
    // A plan cut by its own children measures its corners in another space:
    // it is rare and not kept.
    if (dynamic_cast<const TElementPlaszczyzna *>(this)) {
        for (const TObszar &obszar : PodzielOdejmowane(*AOdejmujace)) {
            CzescWspolna(*obszar.Element, kawalki, false);
            for (const PElementWIelokat &kawalek : kawalki)
                wynik.push_back(kawalek->RegulaPola(AZWzorem));
        }
        return wynik;
    }

    std::vector<TElementWIelokat *> kandydaci;
    Kawalki(*AOdejmujace, kandydaci);
    wynik.reserve(_kawalki.size());
    for (const TKawalekOdejmowany &k : _kawalki)
        wynik.push_back(RegulaPola(k.Punkty, k.Prostokat, k.Plan, AZWzorem));
    return wynik;
}

const std::vector<TElementWIelokat::TKawalekOdejmowany> &
TElementWIelokat::Kawalki(const TOdejmujace &AOdejmujace, std::vector<TElementWIelokat *> &OKandydaci) const
{
    // The key starts with the point lists' change count and the number of
    // the list of subtracting elements it was checked under: while neither
    // has moved, no list it names has changed (each was seen when the key was
    // taken) and no subtracting element came or went, so the kept pieces hold
    // without asking the index again. The candidates are the key's.
    constexpr size_t Naglowek = 4;
    const std::uint64_t wersja = TListaPunktow::WersjaZmian();
    OKandydaci.clear();
    if (AOdejmujace.Numer() != 0 && _kluczKawalkow.size() >= Naglowek && _kluczKawalkow[0] == wersja &&
        _kluczKawalkow[1] == AOdejmujace.Numer()) {
        for (size_t i = Naglowek; i + 3 < _kluczKawalkow.size(); i += 4)
            OKandydaci.push_back(reinterpret_cast<TElementWIelokat *>(_kluczKawalkow[i]));
        return _kawalki;
    }
    Kandydaci(AOdejmujace, OKandydaci);
    std::vector<std::uint64_t> klucz;
    klucz.reserve(Naglowek + 4 * OKandydaci.size());
    klucz.push_back(0);
    klucz.push_back(0);
    klucz.push_back(_punkty->Znacznik());
    klucz.push_back(_odejmujMnie);
    for (const TElementWIelokat *k : OKandydaci) {
        klucz.push_back(reinterpret_cast<std::uintptr_t>(k));
        klucz.push_back(k->_punkty->Znacznik());
        klucz.push_back(dynamic_cast<const TElementProstokat *>(k) != nullptr);
        klucz.push_back(reinterpret_cast<std::uintptr_t>(k->PlanPrzestrzeni()));
    }
    if (_kluczKawalkow.size() < Naglowek ||
        !std::equal(klucz.begin() + 2, klucz.end(), _kluczKawalkow.begin() + 2, _kluczKawalkow.end())) {
        _kluczKawalkow.clear();
        _kawalki.clear();
        TListaTymczasowych kawalki;
        for (const TObszar &obszar : PodzielOdejmowane(AOdejmujace)) {
            CzescWspolna(*obszar.Element, kawalki, false);
            for (const PElementWIelokat &kawalek : kawalki) {
                // The room wholly under an opening (its identical copy, say)
                // loses its whole self: measured by its own rule from its own
                // corners, with the rounding of its gross area, so what is
                // left is nought, whatever the clipping grid made of the cut.
                // (An opening lying inside the room keeps the cut's own rule,
                // as projects already saved show it.)
                if (TenSamObrys(*kawalek->_punkty, *_punkty) &&
                    PlanPrzestrzeni() == kawalek->ZwrocPlaszczyzne())
                    _kawalki.push_back({*_punkty, dynamic_cast<const TElementProstokat *>(this) != nullptr,
                                        kawalek->ZwrocPlaszczyzne()});
                else
                    _kawalki.push_back({*kawalek->_punkty,
                                        dynamic_cast<const TElementProstokat *>(kawalek.get()) != nullptr,
                                        kawalek->ZwrocPlaszczyzne()});
            }
        }
        _kluczKawalkow = std::move(klucz);
    }
    // Read after the marks were taken: asking for them changes nothing, and
    // the pieces cut out are lists no one has seen.
    _kluczKawalkow[0] = TListaPunktow::WersjaZmian();
    _kluczKawalkow[1] = AOdejmujace.Numer();
    return _kawalki;
}

const std::vector<TElementWIelokat::TKawalekOdejmowany> &
TElementWIelokat::KawalkiOdejmowane(std::vector<TElementWIelokat *> &OKandydaci) const
{
    static const std::vector<TKawalekOdejmowany> Zadne;
    OKandydaci.clear();
    if (Rodzaj() == TRodzajElementu::Plan || !_rodzic || _rodzic->Rodzaj() != TRodzajElementu::Plan)
        return Zadne;
    return Kawalki(static_cast<const TElementPlaszczyzna *>(_rodzic)->OdejmujaceDzieci(), OKandydaci);
}

double TElementWIelokat::PoleNetto(const TElement *AElement, const TOdejmujace *AOdejmujace)
{
    const auto *wielokat = dynamic_cast<const TElementWIelokat *>(AElement);
    if (!wielokat)
        return 0.0;
    const TElementPlaszczyzna *plan = wielokat->ZwrocPlaszczyzne();
    if (!plan || !plan->CzyZwymiarowana())
        return 0.0;
    double netto = wielokat->RegulaPola(false).Wartosc;
    for (const TWynikPola &kawalek : wielokat->OdejmowanePola(AOdejmujace, false))
        netto -= kawalek.Wartosc;
    // Openings covering the whole room leave nothing, never less: rounded
    // sides of the room against an opening's exact outline may differ in the
    // last hundredth.
    return netto > 0.0 ? netto : 0.0;
}

double TElementWIelokat::ZwrocPoleNetto(const TElement *AElement)
{
    return PoleNetto(AElement, nullptr);
}

double TElementWIelokat::ZwrocPoleNetto(const TElement *AElement, const TOdejmujace &AOdejmujace)
{
    return PoleNetto(AElement, &AOdejmujace);
}

// ---------------------------------------------------------------- rectangle

TElementProstokat::TElementProstokat(TElement *ARodzic) : TElementWIelokat(ARodzic)
{
    _nazwa = QCoreApplication::translate("TElementWIelokat", "Prostokąt #%1").arg(NumerAutomatyczny());
}

TElementProstokat::TElementProstokat(TElement *ARodzic, TTymczasowy ATymczasowy)
    : TElementWIelokat(ARodzic, ATymczasowy)
{
    _nazwa = QCoreApplication::translate("TElementWIelokat", "Prostokąt #%1").arg(NumerAutomatyczny());
}

void TElementProstokat::Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik)
{
    AWizytator.OdwiedzProstokat(*this, AWynik);
}

QString TElementProstokat::ZwrocNazwe() const
{
    return _nazwa;
}

void TElementProstokat::UstawPunkt(int AIndeks, TPoint2 APunkt)
{
    const int n = _punkty->Count();
    if (AIndeks < 0 || AIndeks >= n)
        throw EBlad(QCoreApplication::translate("TElementWIelokat", "Błędny numer punktu"));
    const auto p = [&](int i) { return _punkty->Items(((i % n) + n) % n); };
    const auto ustaw = [&](int i, TPoint2 q) { _punkty->UstawItem(((i % n) + n) % n, q); };
    if (n < 3) {
        ustaw(AIndeks, APunkt);
        return;
    }
    if (n == 3) {
        // The third corner slides along the perpendicular to the first side
        // through the second corner, following the pointer's X.
        const TPoint2 c = p(AIndeks - 2);
        const TPoint2 d = p(AIndeks - 1);
        double ex = static_cast<double>(d.X) - c.X;
        double ey = static_cast<double>(d.Y) - c.Y;
        if (ey == 0.0)
            ey = 1.0;
        const double dx = static_cast<double>(APunkt.X) - d.X;
        ustaw(AIndeks, {static_cast<float>(d.X + dx), static_cast<float>(d.Y - (ex * dx) / ey)});
        return;
    }
    // The opposite corner stays; the neighbours follow so that the corners
    // stay a rectangle with the orientation they had.
    ustaw(AIndeks, APunkt);
    const TPoint2 o = p(AIndeks - 2);
    const TPoint2 u = p(AIndeks - 1) - o;
    const TPoint2 q = p(AIndeks) - o;
    const double du = std::sqrt(static_cast<double>(u.X) * u.X + static_cast<double>(u.Y) * u.Y);
    TPoint2 r = u;
    if (du != 0.0)
        r = H::Wersor(u) * ((static_cast<double>(q.X) * u.X + static_cast<double>(q.Y) * u.Y) / du);
    ustaw(AIndeks - 1, o + r);
    ustaw(AIndeks + 1, o + (q - r));
}

double TElementProstokat::Bok(int AIndeks) const
{
    double sx = 0, sy = 0;
    if (_punkty->Count() != 4 || !ZwrocSkale(sx, sy))
        return 0.0;
    return static_cast<double>(
        H::Zaokraglij(H::DlugoscWMetrach(_punkty->Items(0), _punkty->Items(AIndeks), sy, sx)));
}

double TElementProstokat::ZwrocWysokosc() const
{
    return Bok(1);
}

double TElementProstokat::ZwrocSzerokosc() const
{
    return Bok(3);
}

// ---------------------------------------------------------------- polyline

TElementProstaLamana::TElementProstaLamana(TElement *ARodzic) : TElement(ARodzic)
{
    _kolor = 0xFFFF0000u;
    _nazwa = QCoreApplication::translate("TElementWIelokat", "Łamana #%1").arg(PobierzNumer());
}

void TElementProstaLamana::Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik)
{
    AWizytator.OdwiedzLamana(*this, AWynik);
}

void TElementProstaLamana::Rysuj(TRysownikElementow &ARysownik, bool, TTrybRysowania ATryb)
{
    if (_punkty->Count() < 1)
        return;
    const PListaPunktow p = PunktyDoRysowania(ATryb);
    for (int i = 1; i < p->Count(); ++i)
        ARysownik.RysujLinie(p->Items(i - 1), p->Items(i), _kolor);
}

bool TElementProstaLamana::CzyZawiera(TPoint2 APunkt, const TStanPodgladu &AStan) const
{
    for (int i = 1; i < _punkty->Count(); ++i)
        if (H::CzyNaOdcinku(APunkt, _punkty->Items(i - 1), _punkty->Items(i), AStan, 5.0))
            return true;
    return false;
}

QString TElementProstaLamana::ZwrocOpis() const
{
    return OpisObwoduOtwartego();
}

QString TElementProstaLamana::ZwrocJednostke() const
{
    return QStringLiteral("m");
}

QString TElementProstaLamana::ZwrocOpisObwodu() const
{
    return OpisObwoduOtwartego();
}

double TElementProstaLamana::ZwrocObwod() const
{
    return ObwodOtwarty();
}
