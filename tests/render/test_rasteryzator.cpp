// The renderer's own antialiased fill against the raster engine's: the same
// shapes filled both ways over the same pixels.
#include "common/PokrycieDokladne.h"
#include "geometry/TListaPunktow.h"
#include "render/TRasteryzator.h"
#include "render/TRysownikElementow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// A background of stripes and a gradient, so that every blend shows.
QImage Tlo(QImage::Format AFormat)
{
    QImage o(120, 90, AFormat);
    for (int y = 0; y < o.height(); ++y)
        for (int x = 0; x < o.width(); ++x)
            o.setPixel(x, y, qRgb((x * 2) % 256, y % 7 < 3 ? 40 : 200, (x + y) % 256));
    return o;
}

// The triangles as the raster engine fills them: one path, winding rule.
void WypelnijQt(QImage &AObraz, const std::vector<QPointF> &ATrojkaty, std::uint32_t AKolor)
{
    QPainterPath sciezka;
    sciezka.setFillRule(Qt::WindingFill);
    for (size_t k = 0; k + 2 < ATrojkaty.size(); k += 3)
        sciezka.addPolygon(QPolygonF{ATrojkaty[k], ATrojkaty[k + 1], ATrojkaty[k + 2], ATrojkaty[k]});
    QPainter p(&AObraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(sciezka, QColor::fromRgba(AKolor));
}

void WypelnijNasz(QImage &AObraz, const std::vector<QPointF> &ATrojkaty, std::uint32_t AKolor)
{
    TRasteryzator r;
    r.Wypelnij(AObraz, ATrojkaty.data(), ATrojkaty.size(), QPointF(0, 0), AKolor, AObraz.rect());
}

int NajwiekszaRoznica(const QImage &A, const QImage &B)
{
    int r = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            r = std::max({r, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    return r;
}

// Each triangle turned the same way, as the renderer hands them over.
std::vector<QPointF> Prostokat(double X1, double Y1, double X2, double Y2)
{
    return {{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y1}, {X2, Y2}, {X1, Y2}};
}

struct TPrzypadek
{
    std::string Nazwa;
    std::vector<QPointF> Trojkaty;
    std::vector<QPoint> Wnetrze; // pixels well inside: bit for bit as the engine
};

std::vector<TPrzypadek> Przypadki()
{
    std::vector<TPrzypadek> p;
    p.push_back({"rectangle on fractional corners", Prostokat(10.3, 12.7, 70.6, 50.2), {{40, 30}, {11, 13}}});
    p.push_back(
        {"diamond", {{60, 5}, {100, 45}, {60, 85}, {60, 5}, {60, 85}, {20, 45}}, {{60, 45}, {40, 45}}});
    p.push_back({"sliver", {{5, 5}, {115, 20}, {5, 8}}, {}});
    // A pentagon in a fan of three triangles: two diagonals inside it.
    p.push_back({"fan of a pentagon",
                 {{20, 20}, {90, 15}, {100, 60}, {20, 20}, {100, 60}, {55, 85}, {20, 20}, {55, 85}, {10, 70}},
                 {{50, 40}, {60, 60}, {30, 60}}});
    // Two rooms that overlap: the overlap is filled once, not twice.
    {
        auto a = Prostokat(10, 10, 70, 60);
        const auto b = Prostokat(40, 30, 110, 80);
        a.insert(a.end(), b.begin(), b.end());
        p.push_back({"overlapping rectangles", a, {{20, 20}, {55, 45}, {100, 70}}});
    }
    p.push_back(
        {"beyond every side of the image", Prostokat(-30.5, -20.25, 150.75, 130.5), {{0, 0}, {119, 89}}});
    p.push_back({"across the left and bottom edges", {{-40, 10}, {60, 40}, {-10, 140}}, {{2, 60}}});
    return p;
}

TEST(Rasteryzator, FillsAsTheRasterEngineDoesOnBothFormats)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const std::uint32_t kolor : {0x98C03020u, 0xFF2050A0u, 0x10FFFFFFu})
            for (const TPrzypadek &p : Przypadki()) {
                SCOPED_TRACE(p.Nazwa + ", format " + std::to_string(format) + ", colour " +
                             std::to_string(kolor));
                QImage qt = Tlo(format), nasz = Tlo(format);
                WypelnijQt(qt, p.Trojkaty, kolor);
                WypelnijNasz(nasz, p.Trojkaty, kolor);
                // Edge pixels differ by the rounding of their coverage: the
                // engine's corners are rounded to 1/256 of a pixel and its
                // coverage truncated, which moves a pixel crossed by one or
                // two edges by up to 2 levels. Where more edges cross a
                // pixel its errors add up (see the next test).
                EXPECT_LE(NajwiekszaRoznica(qt, nasz), 2);
                for (const QPoint &w : p.Wnetrze)
                    EXPECT_EQ(nasz.pixel(w), qt.pixel(w)) << w.x() << "," << w.y();
            }
}

// Against the exact fill (each pixel's winding coverage in real numbers) the
// fill is off by no more than its roundings (of the coverage to 8 bits, of
// the premultiplied colour and of the blend, half a level each), however many edges
// cross a pixel: thin slivers side by side, a fan of slivers meeting in one
// pixel. The raster engine is off from it by several levels there.
TEST(Rasteryzator, StaysWithinItsRoundingOfTheExactFill)
{
    std::vector<TPrzypadek> przypadki = Przypadki();
    przypadki.push_back(
        {"two thin slivers", {{5, 20}, {110, 20.3}, {5, 20.6}, {5, 21.1}, {110, 21.2}, {5, 21.7}}, {}});
    {
        std::vector<QPointF> wachlarz;
        for (int i = 0; i < 8; ++i)
            wachlarz.insert(
                wachlarz.end(),
                {{60.37, 40.61}, {10.0 + 12.5 * i, 85.0 + 0.3 * i}, {10.4 + 12.5 * i, 85.0 + 0.1 * i}});
        przypadki.push_back({"a fan of slivers meeting in one pixel", wachlarz, {}});
    }
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const std::uint32_t kolor : {0xCCFFFFFFu, 0x98C03020u, 0xFF2050A0u})
            for (const TPrzypadek &p : przypadki) {
                SCOPED_TRACE(p.Nazwa + ", format " + std::to_string(format) + ", colour " +
                             std::to_string(kolor));
                const QImage przed = Tlo(format);
                QImage nasz = przed.copy();
                WypelnijNasz(nasz, p.Trojkaty, kolor);
                std::vector<std::vector<QPointF>> trojkaty;
                for (size_t k = 0; k + 2 < p.Trojkaty.size(); k += 3)
                    trojkaty.push_back({p.Trojkaty[k], p.Trojkaty[k + 1], p.Trojkaty[k + 2]});
                EXPECT_LE(pokrycie::RoznicaOdDokladnego(nasz, przed, trojkaty, kolor, przed.rect()), 2.0);
            }
}

// A square cut along its diagonal into two triangles shows no seam: the
// pixels on the cut are as fully covered as any other inside.
TEST(Rasteryzator, TrianglesSharingAnEdgeLeaveNoSeam)
{
    QImage o(60, 60, QImage::Format_ARGB32_Premultiplied);
    o.fill(Qt::white);
    const std::vector<QPointF> t{{5.5, 5.5}, {55.5, 5.5},  {55.5, 55.5},
                                 {5.5, 5.5}, {55.5, 55.5}, {5.5, 55.5}};
    WypelnijNasz(o, t, 0x98203080u);
    const QRgb wnetrze = o.pixel(40, 20);
    for (int i = 8; i < 53; ++i)
        EXPECT_EQ(o.pixel(i, i), wnetrze) << i;
}

TEST(Rasteryzator, LeavesEverythingOutsideItsAreaAndOtherFormatsAlone)
{
    const std::vector<QPointF> t = Prostokat(10, 10, 80, 80);
    QImage o = Tlo(QImage::Format_RGB32);
    const QImage przed = o.copy();
    TRasteryzator r;
    // Only the given area is written.
    r.Wypelnij(o, t.data(), t.size(), QPointF(0, 0), 0xFF000000u, QRect(20, 20, 10, 10));
    for (int y = 0; y < o.height(); ++y)
        for (int x = 0; x < o.width(); ++x) {
            if (!QRect(20, 20, 10, 10).contains(x, y)) {
                ASSERT_EQ(o.pixel(x, y), przed.pixel(x, y)) << x << "," << y;
            }
        }
    EXPECT_EQ(o.pixel(25, 25), qRgb(0, 0, 0));
    // Moved onto the image by the given offset.
    QImage m = przed.copy();
    r.Wypelnij(m, t.data(), t.size(), QPointF(-5, -5), 0xFF000000u, m.rect());
    EXPECT_EQ(m.pixel(6, 6), qRgb(0, 0, 0));
    EXPECT_EQ(m.pixel(78, 78), przed.pixel(78, 78));
    // A shape far off the image, or an image it cannot write, is not touched.
    QImage daleko = przed.copy();
    r.Wypelnij(daleko, t.data(), t.size(), QPointF(5000, 5000), 0xFF000000u, daleko.rect());
    EXPECT_EQ(daleko, przed);
    QImage inny = przed.convertToFormat(QImage::Format_RGB888);
    const QImage innyPrzed = inny.copy();
    r.Wypelnij(inny, t.data(), t.size(), QPointF(0, 0), 0xFF000000u, inny.rect());
    EXPECT_EQ(inny, innyPrzed);
}

// Points that are not numbers or lie absurdly far off are refused whole: the
// rows and columns they would name lie far outside the buffer and the image.
TEST(Rasteryzator, RefusesPointsThatAreNotFiniteOrAbsurdlyFar)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<const char *, std::vector<QPointF>>> przypadki = {
        {"NaN x of the second point", {{10, 10}, {nan, 20}, {30, 30}}},
        {"NaN y of the last point", {{10, 10}, {40, 20}, {30, nan}}},
        {"NaN first", {{nan, nan}, {40, 20}, {30, 30}}},
        {"infinite", {{10, 10}, {inf, 20}, {30, 30}}},
        {"minus infinite", {{10, 10}, {40, -inf}, {30, 30}}},
        {"past int's range", {{10, 10}, {40, 1e300}, {30, 30}}},
        {"a billion pixels off", {{10, 10}, {-1e9, 20}, {30, 30}}},
    };
    TRasteryzator r;
    for (const auto &[nazwa, punkty] : przypadki) {
        SCOPED_TRACE(nazwa);
        const QImage przed = Tlo(QImage::Format_ARGB32_Premultiplied).copy(0, 0, 64, 64);
        QImage o = przed.copy();
        r.Wypelnij(o, punkty.data(), punkty.size(), QPointF(0, 0), 0xFF000000u, o.rect());
        EXPECT_EQ(o, przed);
        r.WypelnijWielokat(o, punkty.data(), punkty.size(), QPointF(0, 0), 0xFF000000u, o.rect());
        EXPECT_EQ(o, przed);
        // The renderer's own box passed over a NaN that was not first; a
        // polygon with one is not filled at all.
        if (std::isfinite(punkty[0].x() + punkty[1].x() + punkty[2].x() + punkty[0].y() + punkty[1].y() +
                          punkty[2].y()))
            continue;
        TListaPunktow lista;
        for (const QPointF &p : punkty)
            lista.Add(TPoint2{static_cast<float>(p.x()), static_cast<float>(p.y())});
        TRysownikElementow rysownik;
        QImage e = przed.copy();
        {
            QPainter p(&e);
            p.setRenderHint(QPainter::Antialiasing);
            rysownik.UstawPlotno(&p);
            rysownik.WypelnijWielokat(lista, 0xFF000000u);
            rysownik.UstawPlotno(nullptr);
        }
        EXPECT_EQ(e, przed);
    }
}

// Shapes of every size and place, edges nearly level or nearly upright among
// them, fill only their area: the pixels around it stay as they were.
TEST(Rasteryzator, WritesNothingOutsideItsArea)
{
    std::mt19937 los(41);
    std::uniform_real_distribution<double> wspolrzedna(-200, 260);
    std::vector<std::vector<QPointF>> ksztalty = {
        // Edges less than a subnormal number high: their slope is infinite.
        {{0, 1e-310}, {50, 0}, {20, 30}},
        {{-5, 20}, {70, 20 + 1e-13}, {30, 50}},
        {{20, -100}, {20 + 1e-12, 300}, {40, 30}},
        {{-1e7, 5}, {1e7, 40}, {30, 1e7}},
    };
    for (int i = 0; i < 300; ++i) {
        std::vector<QPointF> t;
        for (int k = 0; k < 3 * (1 + i % 3); ++k)
            t.emplace_back(wspolrzedna(los), wspolrzedna(los));
        ksztalty.push_back(t);
    }
    const QRect obszar(16, 16, 32, 32);
    TRasteryzator r;
    for (size_t i = 0; i < ksztalty.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &t = ksztalty[i];
        for (bool wielokat : {false, true}) {
            QImage o(64, 64, QImage::Format_ARGB32_Premultiplied);
            o.fill(0xFF102030u);
            // Moved by the area's corner or nearly so: the first shapes keep
            // their tiny coordinates relative to the area.
            const QPointF przesuniecie(i % 2 ? 16.0 : 16.25, 16.0);
            if (wielokat)
                r.WypelnijWielokat(o, t.data(), t.size(), przesuniecie, 0xFFFFFFFFu, obszar);
            else
                r.Wypelnij(o, t.data(), t.size(), przesuniecie, 0xFFFFFFFFu, obszar);
            for (int y = 0; y < o.height(); ++y)
                for (int x = 0; x < o.width(); ++x)
                    if (!obszar.contains(x, y)) {
                        ASSERT_EQ(o.pixel(x, y), 0xFF102030u) << x << "," << y;
                    }
        }
    }
}

// The renderer fills a polygon by its outline when its triangles cover just
// that, by its triangles otherwise (a polygon crossing itself): either way as
// the raster engine fills the triangles, which it does on a clipped painter.
TEST(Rasteryzator, TheRendererFillsPolygonsAsTheRasterEngineFillsTheirTriangles)
{
    const std::vector<std::pair<const char *, TListaPunktow>> wielokaty = {
        {"concave", TListaPunktow{{10, 10}, {100, 12}, {95, 80}, {60, 40.5f}, {15, 78}}},
        {"crossing itself", TListaPunktow{{10, 10}, {100, 75}, {100, 12}, {12, 80}}},
        {"small", TListaPunktow{{50.3f, 40.6f}, {53.9f, 41.2f}, {52.1f, 44.8f}}},
    };
    for (const auto &[nazwa, punkty] : wielokaty) {
        SCOPED_TRACE(nazwa);
        TRysownikElementow r;
        const auto maluj = [&](bool AZPrzycieciem) {
            QImage o = Tlo(QImage::Format_ARGB32_Premultiplied);
            QPainter p(&o);
            if (AZPrzycieciem)
                p.setClipRect(o.rect());
            r.UstawPlotno(&p);
            r.WypelnijWielokat(punkty, 0x98C03020u);
            r.UstawPlotno(nullptr);
            return o;
        };
        const QImage nasz = maluj(false), qt = maluj(true);
        EXPECT_LE(NajwiekszaRoznica(nasz, qt), 2);
        EXPECT_NE(nasz, Tlo(QImage::Format_ARGB32_Premultiplied));
    }
}

} // namespace
