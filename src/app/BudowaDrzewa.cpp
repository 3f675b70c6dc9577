/*
 * Turns a document's elements into tree nodes and cuts their thumbnails, two jobs that meet only
 * in the element they start from. For nodes, ZbudujNodyDrzewa gathers the root plan's subtracting
 * areas, ZbudujNod recurses through nested plans with DaneNodu filling each row, and a separate
 * pass hands out the ids. For thumbnails, ZrodloMiniatury picks a picture and points in that
 * picture's space, and MiniaturaKadru later resamples them without touching the document. No state
 * is kept between calls.
 */
#include "app/BudowaDrzewa.h"

#include "app/TNod.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/elements/WartosciPochodne.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"

#include <QImage>

#include <cmath>
#include <vector>

void MiniaturaKadru(QImage &AObraz, const QImage &ABitmapa, const TPoint2 *APunkty, int ALiczba, int ABok)
{
    // AObraz is replaced before ABitmapa is read, so the two must be different objects.
    const int Bok = ABok;
    AObraz = QImage(Bok, Bok, QImage::Format_ARGB32);
    AObraz.fill(0);
    // Also guards the read of APunkty[0] below, since an empty vector's data() may be null.
    if (ALiczba < 2)
        return;

    auto calkowita = [](double v) { return static_cast<long long>(std::nearbyint(v)); };
    double minX = APunkty[0].X, maxX = minX, minY = APunkty[0].Y, maxY = minY;
    for (int i = 1; i < ALiczba; ++i) {
        minX = std::min<double>(minX, APunkty[i].X);
        maxX = std::max<double>(maxX, APunkty[i].X);
        minY = std::min<double>(minY, APunkty[i].Y);
        maxY = std::max<double>(maxY, APunkty[i].Y);
    }
    long long x0 = calkowita(minX), x1 = calkowita(maxX), y0 = calkowita(minY), y1 = calkowita(maxY);
    // The shorter side grows by half the difference at both ends, so the crop is square and
    // centred on the points. Bounds 0..400 by 0..200 give d = 200 and k = 100, so y runs from -100
    // to 300; at 256 pixels the top 64 and bottom 64 rows then fall outside a 400 x 200 picture
    // and come out black.
    const long long d = (x1 - x0) - (y1 - y0);
    const long long k = calkowita(std::fabs(static_cast<double>(d) / 2.0));
    if (d < 0) {
        x1 += k;
        x0 -= k;
    } else if (d >= 1) {
        y0 -= k;
        y1 += k;
    }
    // The two scales are kept apart because rounding k can leave the sides one pixel unequal: d =
    // 5 gives k = 2, which adds only 4.
    const double sx = static_cast<double>(x1 - x0) / Bok;
    const double sy = static_cast<double>(y1 - y0) / Bok;

    // 32-bit and 24-bit pictures (what pictures load as) are read straight
    // from their rows; converting a whole large picture for 65 536 samples
    // would cost far more than the samples.
    const QImage::Format f = ABitmapa.format();
    const bool rgb32 = f == QImage::Format_RGB32;
    const bool argb32 = f == QImage::Format_ARGB32;
    const bool rgb888 = f == QImage::Format_RGB888;
    const long long w = ABitmapa.width(), h = ABitmapa.height();

    // Source columns are the same for every row, so they are worked out once here.
    std::vector<long long> kolumny(static_cast<std::size_t>(Bok));
    for (int c = 0; c < Bok; ++c)
        kolumny[static_cast<std::size_t>(c)] = calkowita(c * sx + static_cast<double>(x0));
    for (int r = 0; r < Bok; ++r) {
        const long long y = calkowita(r * sy + static_cast<double>(y0));
        auto *cel = reinterpret_cast<QRgb *>(AObraz.scanLine(r));
        // This must come before constScanLine, which needs an existing row. A null bitmap has
        // height 0, so every row ends here and the result is wholly black.
        if (y < 0 || y >= h) {
            std::fill(cel, cel + Bok, 0xFF000000u);
            continue;
        }
        const uchar *wiersz = ABitmapa.constScanLine(static_cast<int>(y));
        for (int c = 0; c < Bok; ++c) {
            const long long x = kolumny[static_cast<std::size_t>(c)];
            if (x < 0 || x >= w)
                cel[c] = 0xFF000000u;
            else if (rgb32)
                cel[c] = reinterpret_cast<const QRgb *>(wiersz)[x] | 0xFF000000u;
            else if (argb32)
                cel[c] = reinterpret_cast<const QRgb *>(wiersz)[x];
            else if (rgb888)
                cel[c] = qRgb(wiersz[3 * x], wiersz[3 * x + 1], wiersz[3 * x + 2]);
            else
                cel[c] = ABitmapa.pixel(static_cast<int>(x), static_cast<int>(y));
        }
    }
}

void Miniatura256(QImage &AObraz, const QImage &ABitmapa, const TListaPunktow &APunkty)
{
    const std::vector<TPoint2> punkty(APunkty.begin(), APunkty.end());
    MiniaturaKadru(AObraz, ABitmapa, punkty.data(), static_cast<int>(punkty.size()), 256);
}

namespace {
// The points, given in APlan's space, cut from the nearest picture up the
// plans: a nested plan's straightened picture is made when its view is first
// opened, and until then its elements are cut from the picture it was marked
// on, their points carried out through its transform.
void Kadr(TZrodloMiniatury &OZrodlo, const TElementPlaszczyzna *APlan, std::vector<TPoint2> APunkty)
{
    try {
        // Stops at the first plan with a picture, or at one whose parent is no plan, even if that
        // one has no picture either.
        while (APlan && APlan->StanWidoku().Bitmapa.isNull() && JakoPlan(APlan->Rodzic())) {
            // The points go through the current plan's own transform before APlan moves up;
            // swapping the two steps would apply the parent's transform to points still in the
            // child's space.
            for (TPoint2 &p : APunkty)
                p = APlan->Przeksztalcenie().ZBnaA(p);
            APlan = JakoPlan(APlan->Rodzic());
        }
    } catch (const std::exception &) {
        // A point on the vanishing line: no crop, a cleared thumbnail.
        APunkty.clear();
    }
    // Runs after a failed transform too: the picture is then that of the plan reached, but with no
    // points nothing is cut from it.
    if (APlan)
        OZrodlo.Bitmapa = APlan->StanWidoku().Bitmapa;
    OZrodlo.Punkty = std::move(APunkty);
}
} // namespace

TZrodloMiniatury ZrodloMiniatury(const TElement &AElement)
{
    // Wersja stays 0 here; a caller that compares versions has to set it.
    TZrodloMiniatury z;
    const std::vector<TPoint2> punkty(AElement.Punkty()->begin(), AElement.Punkty()->end());
    if (const auto *plan = dynamic_cast<const TElementPlaszczyzna *>(&AElement)) {
        const QImage &obraz = plan->StanWidoku().Bitmapa;
        // A plan's own points lie in its parent's space, so the climb starts at the parent and not
        // at the plan itself.
        if (obraz.isNull() && JakoPlan(plan->Rodzic())) {
            // Not straightened yet: the quadrilateral it covers in the
            // picture it was marked on.
            Kadr(z, JakoPlan(plan->Rodzic()), punkty);
            return z;
        }
        const float w = static_cast<float>(obraz.width());
        const float h = static_cast<float>(obraz.height());
        z.Bitmapa = obraz;
        // The corners span the whole picture; a root plan without one gets four points at zero and
        // a null bitmap.
        z.Punkty = {{0, h}, {0, 0}, {w, 0}, {w, h}};
        return z;
    }
    Kadr(z, AElement.ZwrocPlaszczyzne(), punkty);
    return z;
}

TElementPlaszczyzna *PlanElementu(const TElement &AElement)
{
    return JakoPlan(AElement.Rodzic());
}

TDaneNodu DaneNodu(TElement *AElement, const TElementWIelokat::TOdejmujace &AOdejmujace)
{
    TElementPlaszczyzna *plan = JakoPlan(AElement);
    TDaneNodu d;
    d.Nazwa = AElement->ZwrocNazwe();
    d.Rodzaj = AElement->Rodzaj();
    d.Element = AElement;
    d.OpisPola = AElement->ZwrocOpis();
    d.Obwod = AElement->ZwrocObwod();
    d.OpisObwodu = AElement->ZwrocOpisObwodu();
    d.Jednostka = AElement->ZwrocJednostke();
    const auto *obszar = dynamic_cast<const TElementWIelokat *>(AElement);
    const bool licznik = AElement->Rodzaj() == TRodzajElementu::Licznik;
    // The polygon test comes first and includes plans, which is why the area branch below still
    // has to ask about plan.
    d.Wielkosci = obszar    ? TNodWielkosci::ObwodIPole()
                  : licznik ? TNodWielkosci::TylkoSztuki()
                            : TNodWielkosci::TylkoObwod();
    if (obszar) {
        // A plan is measured against its own children, as its label is: the
        // subtracting areas of the plan it lies in stand in another space.
        d.Wartosc = plan ? TElementWIelokat::ZwrocPoleNetto(AElement, TElementWIelokat::Odejmujace(*plan))
                         : TElementWIelokat::ZwrocPoleNetto(AElement, AOdejmujace);
    } else {
        // For a count this is whatever ZwrocObwod returns, offered as pieces and not as a length.
        d.Wartosc = d.Obwod;
    }
    d.Odejmowany = obszar && obszar->OdejmujMnie();
    const TElementPlaszczyzna *przestrzen = AElement->ZwrocPlaszczyzne();
    d.PlanSkalibrowany = przestrzen && przestrzen->CzyZwymiarowana();
    if (AElement->Rodzaj() == TRodzajElementu::Linijka) {
        const auto *linijka = static_cast<const TElementLinijka *>(AElement);
        d.WymiarPodany = linijka->WymiarPodany();
        d.OdchylkaSprawdzenia = linijka->OdchylkaSprawdzenia();
    }
    if (plan)
        d.SprawdzeniaPlanu = SprawdzeniaPlanu(*plan);
    // A count is counted, not measured: it has no sigma.
    if (TNiepewnosciElementu n; !licznik && NiepewnosciElementu(*AElement, n))
        d.Niepewnosc = n.Wartosc;
    d.WysokoscScian = AElement->WysokoscScian();
    d.Grubosc = AElement->Grubosc();
    d.OtworSciany = CzyOtworSciany(*AElement);
    // Z returns a new set, so the result has to be assigned back: perimeter and area (3) with
    // walls (8) becomes 11.
    if (TWartoscPochodna s; PoleScian(*AElement, s)) {
        d.Sciany = s;
        d.Wielkosci = d.Wielkosci.Z(TNW_Sciany);
    }
    // Needs Wartosc and Niepewnosc already filled in above, because the volume is derived from the
    // net area and its sigma. Plans are left out.
    if (TWartoscPochodna o; obszar && !plan && Objetosc(*AElement, d.Wartosc, d.Niepewnosc, o)) {
        d.Objetosc = o;
        d.Wielkosci = d.Wielkosci.Z(TNW_Objetosc);
    }
    return d;
}

PNod ZbudujNod(TElement *AElement, const TElementWIelokat::TOdejmujace &AOdejmujace)
{
    auto nod = std::make_shared<TNod>(DaneNodu(AElement, AOdejmujace));
    if (TElementPlaszczyzna *plan = JakoPlan(AElement)) {
        // The plan's subtracting areas are gathered once for all its children.
        const TElementWIelokat::TOdejmujace wlasne = TElementWIelokat::Odejmujace(*plan);
        for (TElement *dziecko : plan->Podelementy()) {
            PNod n = ZbudujNod(dziecko, wlasne);
            // The parent is set before the move, which leaves n empty. It is passed as a plain
            // pointer while the parent's list owns the child, and the cast requires every node to
            // be a TNod.
            static_cast<TNod &>(*n).UstawRodzica(nod.get());
            nod->DzieciDoZmiany().append(std::move(n));
        }
    }
    return nod;
}

namespace {
// The counter is passed by reference so that numbering carries on after a subtree: a plan holding
// two elements, followed by a ruler, gives 1, 2, 3 and 4.
void Numeruj(const TListaNodow &ANody, int &ALicznik)
{
    for (const PNod &n : ANody) {
        static_cast<TNod &>(*n).UstawId(ALicznik++);
        Numeruj(n->Dzieci(), ALicznik);
    }
}
} // namespace

// Expects the whole top-level list; given only a branch, it would start again from 1 and duplicate
// ids used elsewhere.
void PrzenumerujNody(const TListaNodow &ANody)
{
    int licznik = 1;
    Numeruj(ANody, licznik);
}

TListaNodow ZbudujNodyDrzewa(TElementPlaszczyzna &APlanGlowny)
{
    TListaNodow nody;
    const TElementWIelokat::TOdejmujace odejmujace = TElementWIelokat::Odejmujace(APlanGlowny);
    for (TElement *dziecko : APlanGlowny.Podelementy())
        nody.append(ZbudujNod(dziecko, odejmujace));
    // Ids can be given only once the whole tree stands, as ZbudujNod leaves them at 0.
    PrzenumerujNody(nody);
    return nody;
}
