/*
 * Carries points from picture to screen by an optional turn, then zoom, then shift, and back by
 * removing the shift before dividing by the zoom.
 */
#include "geometry/TStanPodgladu.h"

#include <cmath>

TPoint2 TStanPodgladu::ObrazDoEkranu(TPoint2 APunkt, bool ARotacja) const
{
    long double x = APunkt.X;
    long double y = APunkt.Y;
    if (ARotacja) {
        const long double c = std::cos(Rotacja);
        const long double s = std::sin(Rotacja);
        const long double rx = x * c - y * s;
        const long double ry = y * c + x * s;
        x = rx;
        y = ry;
    }
    // The shifts are added after the zoom, so they stay in screen pixels: x = 100 at zoom 2 with
    // origin 10 and pan 5 gives 215.
    const long double sx = x * Skala + Poczatek.X + Przesuniecie.X;
    const long double sy = y * Skala + Poczatek.Y + Przesuniecie.Y;
    return {static_cast<float>(sx), static_cast<float>(sy)};
}

TPoint2 TStanPodgladu::EkranDoObrazu(TPoint2 APunkt) const
{
    double skala = Skala;
    if (std::fabs(skala) <= 0.000001)
        skala = 0.000001;
    const double x = (static_cast<double>(APunkt.X) - Przesuniecie.X - Poczatek.X) / skala;
    const double y = (static_cast<double>(APunkt.Y) - Przesuniecie.Y - Poczatek.Y) / skala;
    return {static_cast<float>(x), static_cast<float>(y)};
}
