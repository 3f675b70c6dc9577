#pragma once
// The exact antialiased fill of a shape, the yardstick for the renderer's fill
// and the raster engine's: for every pixel the signed area of each polygon
// clipped to the pixel's square (the integral of its winding number there),
// summed, its magnitude capped at one; the colour blended over the pixel by
// that coverage in real numbers, with no rounding on the way.
#include <QImage>
#include <QPointF>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pokrycie {

// The part of the polygon on one side of x = AV (AOs 0) or y = AV (AOs 1).
inline std::vector<QPointF> Przytnij(const std::vector<QPointF> &AWielokat, int AOs, double AV, bool AWiekszy)
{
    std::vector<QPointF> w;
    const auto wsp = [AOs](QPointF P) { return AOs ? P.y() : P.x(); };
    const auto wewnatrz = [&](QPointF P) { return AWiekszy ? wsp(P) >= AV : wsp(P) <= AV; };
    for (size_t i = 0; i < AWielokat.size(); ++i) {
        const QPointF a = AWielokat[i], b = AWielokat[(i + 1) % AWielokat.size()];
        if (wewnatrz(a))
            w.push_back(a);
        if (wewnatrz(a) != wewnatrz(b))
            w.push_back(a + (b - a) * ((AV - wsp(a)) / (wsp(b) - wsp(a))));
    }
    return w;
}

inline double PoleZeZnakiem(const std::vector<QPointF> &AWielokat)
{
    double s = 0;
    for (size_t i = 0; i < AWielokat.size(); ++i) {
        const QPointF a = AWielokat[i], b = AWielokat[(i + 1) % AWielokat.size()];
        s += a.x() * b.y() - b.x() * a.y();
    }
    return s / 2;
}

// How much of each pixel of AObszar the polygons cover, 0..1, row by row.
// Each polygon is clipped only to the pixels of its own box.
inline std::vector<double> Pokrycia(const std::vector<std::vector<QPointF>> &AWielokaty, const QRect &AObszar)
{
    std::vector<double> suma(static_cast<size_t>(AObszar.width()) * static_cast<size_t>(AObszar.height()),
                             0.0);
    for (const auto &w : AWielokaty) {
        if (w.empty())
            continue;
        double x1 = w[0].x(), x2 = x1, y1 = w[0].y(), y2 = y1;
        for (const QPointF &p : w) {
            x1 = std::min(x1, p.x());
            x2 = std::max(x2, p.x());
            y1 = std::min(y1, p.y());
            y2 = std::max(y2, p.y());
        }
        const int k1 = std::max(AObszar.left(), static_cast<int>(std::floor(std::max(x1, -1e6))));
        const int k2 = std::min(AObszar.right(), static_cast<int>(std::floor(std::min(x2, 1e6))));
        const int r1 = std::max(AObszar.top(), static_cast<int>(std::floor(std::max(y1, -1e6))));
        const int r2 = std::min(AObszar.bottom(), static_cast<int>(std::floor(std::min(y2, 1e6))));
        for (int y = r1; y <= r2; ++y) {
            const std::vector<QPointF> pas = Przytnij(Przytnij(w, 1, y, true), 1, y + 1.0, false);
            if (pas.empty())
                continue;
            for (int x = k1; x <= k2; ++x)
                suma[static_cast<size_t>(y - AObszar.top()) * static_cast<size_t>(AObszar.width()) +
                     static_cast<size_t>(x - AObszar.left())] +=
                    PoleZeZnakiem(Przytnij(Przytnij(pas, 0, x, true), 0, x + 1.0, false));
        }
    }
    for (double &s : suma)
        s = std::min(1.0, std::fabs(s));
    return suma;
}

// The largest difference, in levels of a channel, between a pixel and the
// exact fill of a non-premultiplied ARGB colour with coverage APokrycie over
// the pixel before.
inline double RoznicaPiksela(QRgb APiksel, QRgb APrzed, QRgb AKolor, double APokrycie)
{
    const double a = APokrycie * qAlpha(AKolor) / 255.0;
    const auto kanal = [a](int ATlo, int AKolor) { return ATlo * (1 - a) + AKolor * a; };
    return std::max({std::fabs(qRed(APiksel) - kanal(qRed(APrzed), qRed(AKolor))),
                     std::fabs(qGreen(APiksel) - kanal(qGreen(APrzed), qGreen(AKolor))),
                     std::fabs(qBlue(APiksel) - kanal(qBlue(APrzed), qBlue(AKolor)))});
}

// The largest difference, in levels of a channel, between the image and the
// exact fill of the polygons in a non-premultiplied ARGB colour over APrzed,
// within AObszar.
inline double RoznicaOdDokladnego(const QImage &AObraz, const QImage &APrzed,
                                  const std::vector<std::vector<QPointF>> &AWielokaty, QRgb AKolor,
                                  const QRect &AObszar)
{
    const std::vector<double> pokrycia = Pokrycia(AWielokaty, AObszar);
    double r = 0;
    for (int y = AObszar.top(); y <= AObszar.bottom(); ++y)
        for (int x = AObszar.left(); x <= AObszar.right(); ++x)
            r = std::max(
                r,
                RoznicaPiksela(
                    AObraz.pixel(x, y), APrzed.pixel(x, y), AKolor,
                    pokrycia[static_cast<size_t>(y - AObszar.top()) * static_cast<size_t>(AObszar.width()) +
                             static_cast<size_t>(x - AObszar.left())]));
    return r;
}

} // namespace pokrycie
