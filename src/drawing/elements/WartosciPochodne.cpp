/*
 * Works out the wall area and the volume of a drawn element, each as a value, the formula text
 * behind it and a one-sigma uncertainty. The kind predicates decide which elements can carry a
 * height or a thickness, or count as an opening in a wall. PoleScian multiplies the length by the
 * wall height and subtracts the openings that OtworyWScianach finds lying on the element's
 * outline; Objetosc multiplies a net area handed in by the caller by the thickness. Both need a
 * dimensioned plan, answer false with a reset result when there is nothing to compute, and mark an
 * unknown uncertainty with -1.
 */
#include "drawing/elements/WartosciPochodne.h"

#include "drawing/elements/FormatN.h"
#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElement.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "geometry/TRysowanieHelpers.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

using H = TRysowanieHelpers;

bool CzyPlanZwymiarowany(const TElement &AElement)
{
    const TElementPlaszczyzna *plan = AElement.PlanPrzestrzeni();
    return plan && plan->CzyZwymiarowana();
}

// A point of the plan's space in metres.
struct TMetry
{
    double X, Y;
};

// Each axis has its own scale, so distances are only meaningful after this conversion. A zero
// scale gives coordinate 0 instead of a division by zero.
TMetry WMetrach(TPoint2 APunkt, double ASkalaX, double ASkalaY)
{
    return {ASkalaX == 0 ? 0 : APunkt.X / ASkalaX, ASkalaY == 0 ? 0 : APunkt.Y / ASkalaY};
}

double OdlegloscOdOdcinka(TMetry P, TMetry A, TMetry B)
{
    const double dx = B.X - A.X, dy = B.Y - A.Y;
    const double d2 = dx * dx + dy * dy;
    // The position of the nearest point along the segment, 0 at A and 1 at B; the clamp below
    // keeps it from running past the ends. A segment of zero length keeps t at 0, which gives the
    // distance to A.
    double t = d2 > 0 ? ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / d2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double x = A.X + t * dx - P.X, y = A.Y + t * dy - P.Y;
    return std::sqrt(x * x + y * y);
}

// The one sigma of a length the tree shows (a ruler's or polyline's length,
// an area's perimeter); negative when it has none.
double SigmaDlugosci(const TElement &AElement)
{
    TNiepewnosciElementu n;
    if (!NiepewnosciElementu(AElement, n, false, true))
        return -1;
    return n.Obwod;
}

} // namespace

bool CzyMozeMiecWysokosc(const TElement &AElement)
{
    switch (AElement.Rodzaj()) {
    case TRodzajElementu::Linijka:
    case TRodzajElementu::Lamana:
    case TRodzajElementu::Wielokat:
    case TRodzajElementu::Prostokat:
        return true;
    default:
        return false;
    }
}

// OtworyWScianach also uses this test to tell closed outlines from open chains, so a kind added
// here gets a closing edge there.
bool CzyMozeMiecGrubosc(const TElement &AElement)
{
    return AElement.Rodzaj() == TRodzajElementu::Wielokat || AElement.Rodzaj() == TRodzajElementu::Prostokat;
}

bool CzyMozeBycOtworemSciany(const TElement &AElement)
{
    return AElement.Rodzaj() == TRodzajElementu::Linijka || AElement.Rodzaj() == TRodzajElementu::Lamana;
}

bool CzyOtworSciany(const TElement &AElement)
{
    return CzyMozeBycOtworemSciany(AElement) && AElement.OdejmujOdScian() && AElement.WysokoscScian() > 0;
}

// Shows millimetres only when there are some: 2.5 goes straight to FormatN, while 2.345 becomes
// 2345 mm, is cut to 2.34 and gets the digit 5 appended. Cutting before formatting keeps FormatN
// from rounding up to 2.35.
QString FormatWymiaru(double AMetry)
{
    const long long mm = std::llround(std::fabs(AMetry) * 1000.0);
    if (mm % 10 == 0)
        return FormatN(AMetry);
    // FormatN's locale and grouping, and the millimetre after it.
    const double cm = static_cast<double>(mm / 10) / 100.0;
    return FormatN(AMetry < 0 ? -cm : cm) + QString::number(mm % 10);
}

std::vector<const TElement *> OtworyWScianach(const TElement &AElement)
{
    std::vector<const TElement *> otwory;
    const TElementPlaszczyzna *plan = AElement.PlanPrzestrzeni();
    double sx = 0, sy = 0;
    // An opening has no openings of its own, so two openings lying on each other are not
    // subtracted from one another.
    if (!plan || CzyOtworSciany(AElement) || !AElement.ZwrocSkale(sx, sy) || AElement.LiczbaPunktow() < 2)
        return otwory;
    const bool zamkniety = CzyMozeMiecGrubosc(AElement);
    std::vector<TMetry> sciana;
    for (const TPoint2 &p : *AElement.Punkty())
        sciana.push_back(WMetrach(p, sx, sy));
    // Repeating the first corner adds the closing edge: four corners give five points and four
    // edges.
    if (zamkniety)
        sciana.push_back(sciana.front());
    const auto naScianie = [&](TPoint2 APunkt) {
        const TMetry m = WMetrach(APunkt, sx, sy);
        for (size_t i = 1; i < sciana.size(); ++i)
            if (OdlegloscOdOdcinka(m, sciana[i - 1], sciana[i]) <= TolerancjaScian)
                return true;
        return false;
    };
    for (const TElement *e : plan->Podelementy()) {
        if (e == &AElement || !CzyOtworSciany(*e) || e->LiczbaPunktow() < 2)
            continue;
        // Every point must lie within TolerancjaScian of some edge, not necessarily the same one,
        // so an opening may run round a corner.
        bool wszystkie = true;
        for (const TPoint2 &p : *e->Punkty())
            if (!naScianie(p)) {
                wszystkie = false;
                break;
            }
        if (wszystkie)
            otwory.push_back(e);
    }
    return otwory;
}

bool PoleScian(const TElement &AElement, TWartoscPochodna &O, bool ANiepewnosc)
{
    O = {};
    const double h = AElement.WysokoscScian();
    if (h <= 0 || !CzyMozeMiecWysokosc(AElement) || !CzyPlanZwymiarowany(AElement))
        return false;
    // The length as the tree shows it: each edge to the centimetre, summed.
    const double l = ZaokraglijJakFormatN(AElement.ZwrocObwod());
    // Uses the rounded length, so the value agrees with the formula shown. A length of 10 and a
    // height of 2.5 with one opening 0.9 wide and 2 high give 25 - 1.8 = 23.2.
    long double wartosc = static_cast<long double>(l) * h;
    O.Wzor = FormatN(l) + QLatin1Char('*') + FormatWymiaru(h);
    double sigma2 = 0;
    bool zSigma = ANiepewnosc;
    if (ANiepewnosc) {
        const double s = SigmaDlugosci(AElement);
        zSigma = s >= 0;
        // Heights count as exact. The variances of the openings are added although their areas are
        // subtracted.
        sigma2 += (s * h) * (s * h);
    }
    for (const TElement *otwor : OtworyWScianach(AElement)) {
        const double w = ZaokraglijJakFormatN(otwor->ZwrocObwod());
        const double ho = otwor->WysokoscScian();
        wartosc -= static_cast<long double>(w) * ho;
        O.Wzor += QStringLiteral(" - (%1*%2)").arg(FormatN(w), FormatWymiaru(ho));
        if (zSigma) {
            const double s = SigmaDlugosci(*otwor);
            if (s >= 0)
                sigma2 += (s * ho) * (s * ho);
        }
    }
    O.Wartosc = static_cast<double>(wartosc);
    O.Niepewnosc = zSigma ? std::sqrt(sigma2) : -1;
    return true;
}

bool Objetosc(const TElement &AElement, double APoleNetto, double ASigmaPola, TWartoscPochodna &O)
{
    O = {};
    const double d = AElement.Grubosc();
    if (d <= 0 || !CzyMozeMiecGrubosc(AElement) || !CzyPlanZwymiarowany(AElement))
        return false;
    const double pole = ZaokraglijJakFormatN(APoleNetto);
    O.Wartosc = pole * d;
    O.Wzor = FormatN(pole) + QLatin1Char('*') + FormatWymiaru(d);
    // The thickness counts as exact, so the sigma scales with it: 0.2 at a thickness of 0.5 gives
    // 0.1.
    O.Niepewnosc = ASigmaPola >= 0 ? ASigmaPola * d : -1;
    return true;
}
