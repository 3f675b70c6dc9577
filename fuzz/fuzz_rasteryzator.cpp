// The renderer's own antialiased fill against the raster engine's, on any shapes.
//
// Input: a byte of flags (bit 0 the image's format, bit 1 a polygon's outline
// rather than triangles, bit 2 coordinates as raw doubles), four bytes of
// colour, two bytes of the area's corner, then the points. Coordinates are
// 32-bit fixed point (1/4 194 304 of a pixel, within about 512 pixels of the
// image) unless bit 2 asks for raw doubles, where NaN, infinities and absurd
// magnitudes come in as they are.
//
// Either way nothing outside the area may change, and a shape with a point
// that is not finite changes nothing at all. With fixed-point coordinates the
// fill is compared pixel for pixel with the exact fill (the winding coverage
// of every pixel in real numbers): no channel may be further from it than
// Tolerancja levels. The painter's fill of the same shape (one path, winding
// rule, clipped to the area) is compared too, and the largest differences
// from it and of it from the exact fill are printed at the end: the painter
// rounds corners to 1/256 of a pixel and truncates its coverage, so where
// many edges cross one pixel it strays from the exact fill by several levels
// while the renderer stays within its rounding.
#include "Wspolne.h"
#include "common/PokrycieDokladne.h"
#include "render/TRasteryzator.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The renderer's fill against the exact one: the rounding of the coverage to
// 8 bits, of the premultiplied colour and of the blend, half a level each,
// and the float sums of many edges in one row (1.9 levels is the most seen).
constexpr double Tolerancja = 3.0;
constexpr int Bok = 64;
constexpr std::size_t NajwiecejPunktow = 24;

// The largest differences seen: of the renderer from the painter, of the
// renderer and of the painter from the exact fill.
int g_odMalarza = 0;
double g_naszaOdDokladnej = 0, g_malarzaOdDokladnej = 0;

void Podsumuj()
{
    std::fprintf(stderr,
                 "largest difference from the painter's fill: %d levels; from the exact fill: the renderer's "
                 "%.2f, the painter's %.2f\n",
                 g_odMalarza, g_naszaOdDokladnej, g_malarzaOdDokladnej);
}

QImage Tlo(QImage::Format AFormat)
{
    QImage o(Bok, Bok, AFormat);
    for (int y = 0; y < Bok; ++y)
        for (int x = 0; x < Bok; ++x)
            o.setPixel(x, y, qRgb((x * 4) % 256, y % 5 < 2 ? 30 : 210, (x * 3 + y * 5) % 256));
    return o;
}

int Roznica(QRgb A, QRgb B)
{
    return std::max({std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)),
                     std::abs(qBlue(A) - qBlue(B)), std::abs(qAlpha(A) - qAlpha(B))});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    FolderFuzzera();
    std::atexit(Podsumuj);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    if (ASize < 7)
        return 0;
    const std::uint8_t flagi = AData[0];
    const QImage::Format format = flagi & 1 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const bool wielokat = flagi & 2;
    const bool surowe = flagi & 4;
    std::uint32_t kolor = 0;
    std::memcpy(&kolor, AData + 1, 4);
    const QRect obszar(AData[5] % 16, AData[6] % 16, Bok - 16, Bok - 16);
    const std::uint8_t *dane = AData + 7;
    const std::size_t reszta = ASize - 7;

    std::vector<QPointF> punkty;
    const std::size_t naPunkt = surowe ? 16 : 8;
    for (std::size_t i = 0; i + naPunkt <= reszta && punkty.size() < NajwiecejPunktow; i += naPunkt) {
        if (surowe) {
            double x = 0, y = 0;
            std::memcpy(&x, dane + i, 8);
            std::memcpy(&y, dane + i + 8, 8);
            punkty.emplace_back(x, y);
        } else {
            std::int32_t x = 0, y = 0;
            std::memcpy(&x, dane + i, 4);
            std::memcpy(&y, dane + i + 4, 4);
            punkty.emplace_back(Bok / 2 + x / 4194304.0, Bok / 2 + y / 4194304.0);
        }
    }
    if (!wielokat)
        punkty.resize(punkty.size() / 3 * 3);
    if (punkty.size() < 3)
        return 0;

    const QImage przed = Tlo(format);
    QImage nasz = przed.copy();
    TRasteryzator r;
    if (wielokat)
        r.WypelnijWielokat(nasz, punkty.data(), punkty.size(), QPointF(0, 0), kolor, obszar);
    else
        r.Wypelnij(nasz, punkty.data(), punkty.size(), QPointF(0, 0), kolor, obszar);

    bool skonczone = true;
    for (const QPointF &p : punkty)
        skonczone = skonczone && std::isfinite(p.x()) && std::isfinite(p.y());
    if (!skonczone && nasz != przed) {
        std::fprintf(stderr, "a shape with a point that is not finite was filled\n");
        abort();
    }
    for (int y = 0; y < Bok; ++y)
        for (int x = 0; x < Bok; ++x)
            if (!obszar.contains(x, y) && nasz.pixel(x, y) != przed.pixel(x, y)) {
                std::fprintf(stderr, "pixel %d,%d outside the area was written\n", x, y);
                abort();
            }
    if (surowe)
        return 0;

    QPainterPath sciezka;
    sciezka.setFillRule(Qt::WindingFill);
    if (wielokat)
        sciezka.addPolygon(QPolygonF(QList<QPointF>(punkty.begin(), punkty.end())));
    else
        for (std::size_t k = 0; k + 2 < punkty.size(); k += 3)
            sciezka.addPolygon(QPolygonF{punkty[k], punkty[k + 1], punkty[k + 2], punkty[k]});
    sciezka.closeSubpath();
    QImage qt = przed.copy();
    {
        QPainter p(&qt);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(obszar);
        p.fillPath(sciezka, QColor::fromRgba(kolor));
    }
    std::vector<std::vector<QPointF>> wielokaty;
    if (wielokat)
        wielokaty.push_back(punkty);
    else
        for (std::size_t k = 0; k + 2 < punkty.size(); k += 3)
            wielokaty.push_back({punkty[k], punkty[k + 1], punkty[k + 2]});
    const std::vector<double> pokrycia = pokrycie::Pokrycia(wielokaty, obszar);
    for (int y = obszar.top(); y <= obszar.bottom(); ++y)
        for (int x = obszar.left(); x <= obszar.right(); ++x) {
            const double p =
                pokrycia[static_cast<size_t>((y - obszar.top()) * obszar.width() + x - obszar.left())];
            const double nasza = pokrycie::RoznicaPiksela(nasz.pixel(x, y), przed.pixel(x, y), kolor, p);
            const double malarza = pokrycie::RoznicaPiksela(qt.pixel(x, y), przed.pixel(x, y), kolor, p);
            g_odMalarza = std::max(g_odMalarza, Roznica(nasz.pixel(x, y), qt.pixel(x, y)));
            g_naszaOdDokladnej = std::max(g_naszaOdDokladnej, nasza);
            g_malarzaOdDokladnej = std::max(g_malarzaOdDokladnej, malarza);
            if (nasza > Tolerancja) {
                std::fprintf(
                    stderr,
                    "pixel %d,%d is %.2f levels from the exact fill (%08x; the painter's %08x is %.2f "
                    "from it)\n",
                    x, y, nasza, nasz.pixel(x, y), qt.pixel(x, y), malarza);
                abort();
            }
        }
    return 0;
}
