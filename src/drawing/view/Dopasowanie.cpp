/*
 * Computes the zoom and offset with which a view shows a picture that may be rotated. NarozaObrazu
 * gives the rotated corners, and Dopasuj fits and centres them in the window. The two wheel
 * functions then change that same scale and offset by one step. Each of the three changing
 * functions writes the state only after its checks, so a false answer leaves it as it was.
 */
#include "drawing/view/Dopasowanie.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double ZERO_SKALI = 0.000001;

bool CzySkonczone(double A, double B, double C)
{
    return std::isfinite(A) && std::isfinite(B) && std::isfinite(C);
}

} // namespace

// Turns the picture about its own corner (0, 0), so coordinates may be negative: 200 by 100 at a
// quarter turn gives about (0, 0), (0, 200), (-100, 200), (-100, 0). Dopasuj relies on this corner
// order.
std::array<TPoint2, 4> NarozaObrazu(const TStanPodgladu &AStan, int AW, int AH)
{
    const long double c = std::cos(AStan.Rotacja);
    const long double s = std::sin(AStan.Rotacja);
    const auto obroc = [c, s](long double AX, long double AY) {
        return TPoint2(static_cast<float>(AX * c - AY * s), static_cast<float>(AY * c + AX * s));
    };
    return {obroc(0, 0), obroc(AW, 0), obroc(AW, AH), obroc(0, AH)};
}

bool Dopasuj(TStanPodgladu &AStan, const std::array<TPoint2, 4> &ANaroza, int ALewy, int ASzerokosc,
             int AWysokosc)
{
    // A window squeezed to nothing (minimised, or smaller than its bars) has no
    // zoom that shows the picture: a zero or negative one would only flip it
    // or lock the wheel, so the view waits for a usable area.
    const double szerokosc = ASzerokosc;
    const double wysokosc = static_cast<double>(AWysokosc) - PASKI_NAD_I_POD_RYSUNKIEM;
    if (szerokosc <= 0.0 || wysokosc <= 0.0)
        return false;

    const double lewa = std::min(ANaroza[0].X, ANaroza[3].X);
    const double prawa = std::max(ANaroza[1].X, ANaroza[2].X);
    const double gora = std::min(ANaroza[0].Y, ANaroza[1].Y);
    const double dol = std::max(ANaroza[3].Y, ANaroza[2].Y);
    // At a half turn the left and right edges swap and the difference is negative, hence fabs; the
    // centre below uses their sum, which a swap does not change.
    const double bw = std::fabs(prawa - lewa);
    const double bh = std::fabs(dol - gora);

    // A zero-sized box gives an infinite ratio, which picks the other side.
    const double skala = szerokosc / bw >= wysokosc / bh ? wysokosc / (bh + MARGINES_DOPASOWANIA)
                                                         : szerokosc / (bw + MARGINES_DOPASOWANIA);
    // Puts the box's middle on the area's middle: width 800, scale 2 and a box from 0 to 300 give
    // 400 - 300 = 100 past ALewy.
    const double px = ALewy + szerokosc / 2.0 - skala * (lewa + prawa) / 2.0;
    const double py = wysokosc / 2.0 - skala * (gora + dol) / 2.0;
    if (!CzySkonczone(skala, px, py) || skala <= 0.0)
        return false;

    AStan.Skala = skala;
    AStan.Przesuniecie = TPoint2(static_cast<float>(px), static_cast<float>(py));
    AStan.DoDopasowania = false;
    return true;
}

bool PrzyblizKolkiem(TStanPodgladu &AStan)
{
    const double s = AStan.Skala;
    if (std::fabs(s) <= ZERO_SKALI)
        return false;
    const TPoint2 m = AStan.PozycjaKursora, o = AStan.Poczatek, p = AStan.Przesuniecie;
    // Keeps the point under the cursor in place: with origin 0, offset 100 and cursor 300 the
    // offset becomes 80, and the distance 200 grows to 220, which is 1.1 times.
    const double px = p.X - 0.1 * (static_cast<double>(m.X) - o.X - p.X);
    const double py = p.Y - 0.1 * (static_cast<double>(m.Y) - o.Y - p.Y);
    const double skala = 1.1 * s;
    // The step is dropped when it would overflow.
    if (!CzySkonczone(skala, static_cast<float>(px), static_cast<float>(py)))
        return false;
    AStan.Przesuniecie = TPoint2(static_cast<float>(px), static_cast<float>(py));
    AStan.Skala = skala;
    return true;
}

bool OddalKolkiem(TStanPodgladu &AStan)
{
    const double skala = 0.9 * AStan.Skala;
    // Tests the new scale, not the present one, so zooming out never stores a scale that
    // PrzyblizKolkiem would refuse. The negated comparison also stops NaN.
    if (!(skala > 0.0) || std::fabs(skala) <= ZERO_SKALI)
        return false;
    const TPoint2 m = AStan.PozycjaKursora + TPoint2(0.0f, PRZESUNIECIE_ODDALANIA);
    const TPoint2 o = AStan.Poczatek, p = AStan.Przesuniecie;
    const double px = p.X + 0.1 * (static_cast<double>(m.X) - o.X - p.X);
    const double py = p.Y + 0.1 * (static_cast<double>(m.Y) - o.Y - p.Y);
    if (!CzySkonczone(skala, static_cast<float>(px), static_cast<float>(py)))
        return false;
    AStan.Przesuniecie = TPoint2(static_cast<float>(px), static_cast<float>(py));
    AStan.Skala = skala;
    return true;
}
