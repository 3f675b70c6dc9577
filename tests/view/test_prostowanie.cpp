// Straightening a plan's picture: a grid photographed in perspective comes out
// as the grid again, what lies outside the photograph is black, and the
// row-by-row resampling gives exactly what mapping every pixel on its own does.
#include "common/WierszTabeli.h"
#include "drawing/view/Prostowanie.h"
#include "errors/Wyjatki.h"
#include "geometry/TListaPunktow.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TRysowanieHelpers.h"

#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr QRgb Czarny = 0xFF000000u;
constexpr QRgb Tlo = 0xFF808080u;
constexpr int Komorka = 50;
constexpr int SzerokoscPlanu = 600;
constexpr int WysokoscPlanu = 400;

// The plain rule, one pixel at a time through the single-point mapping and the
// point rotation; a point without an image reads as black.
QImage Wzorzec(const QImage &AZrodlo, long double ARotacja, const TPrzeksztalceniaMacierzowe &AT, int AW,
               int AH)
{
    const QImage zrodlo =
        AZrodlo.format() == QImage::Format_ARGB32 || AZrodlo.format() == QImage::Format_RGB32
            ? AZrodlo
            : AZrodlo.convertToFormat(QImage::Format_ARGB32);
    QImage wynik(AW, AH, zrodlo.format());
    for (int x = 0; x < AW; ++x)
        for (int y = 0; y < AH; ++y) {
            QRgb kolor = Czarny;
            try {
                TPoint2 p = AT.ZBnaA(TPoint2(static_cast<float>(x), static_cast<float>(y)));
                if (ARotacja != 0.0L)
                    p = TRysowanieHelpers::Obroc(p, TPoint2(0, 0), static_cast<double>(-ARotacja));
                const float sx = std::nearbyint(p.X);
                const float sy = std::nearbyint(p.Y);
                if (sx >= 0 && sy >= 0 && sx < zrodlo.width() && sy < zrodlo.height())
                    kolor = zrodlo.pixel(static_cast<int>(sx), static_cast<int>(sy));
            } catch (const EBlad &) {
            }
            wynik.setPixel(x, y, kolor);
        }
    return wynik;
}

// Index of the first differing pixel as "x,y", empty when the pictures agree
// pixel for pixel (raw values, alpha included).
std::string PierwszaRoznica(const QImage &A, const QImage &B)
{
    if (A.size() != B.size())
        return "rozmiar";
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (reinterpret_cast<const QRgb *>(A.constScanLine(y))[x] !=
                reinterpret_cast<const QRgb *>(B.constScanLine(y))[x])
                return std::to_string(x) + "," + std::to_string(y);
    return {};
}

QRgb KolorKomorki(int AI, int AJ)
{
    return qRgb(20 + 15 * AI, 20 + 20 * AJ, 200 - 10 * AI);
}

// The plan transform of a quadrilateral in the photograph onto the grid's rectangle.
TPrzeksztalceniaMacierzowe PlanNaZdjeciu()
{
    TPrzeksztalceniaMacierzowe t;
    t.UstawPunkty(TListaPunktow::Utworz(
        {{0, WysokoscPlanu}, {0, 0}, {SzerokoscPlanu, 0}, {SzerokoscPlanu, WysokoscPlanu}}));
    const TListaPunktow naroza{{100, 560}, {170, 60}, {690, 130}, {770, 520}};
    t.Prostuj(naroza, *t.Punkty(), false);
    return t;
}

// An 800 x 600 photograph of a 12 x 8 grid of coloured cells, taken in
// perspective: every photo pixel shows the cell its plan point falls in.
QImage SfotografowanaSiatka(const TPrzeksztalceniaMacierzowe &AT)
{
    QImage zdjecie(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < zdjecie.height(); ++y)
        for (int x = 0; x < zdjecie.width(); ++x) {
            const TPoint2 q = AT.ZAnaB(TPoint2(static_cast<float>(x), static_cast<float>(y)));
            const bool wPlanie = q.X >= 0 && q.Y >= 0 && q.X < SzerokoscPlanu && q.Y < WysokoscPlanu;
            zdjecie.setPixel(
                x, y,
                wPlanie ? KolorKomorki(static_cast<int>(q.X) / Komorka, static_cast<int>(q.Y) / Komorka)
                        : Tlo);
        }
    return zdjecie;
}

TEST(Prostowanie, SiatkaZPerspektywyWracaDoKomorek)
{
    const TPrzeksztalceniaMacierzowe t = PlanNaZdjeciu();
    const QImage zdjecie = SfotografowanaSiatka(t);
    const QImage wynik = WyprostujBitmape(zdjecie, 0.0L, t, SzerokoscPlanu, WysokoscPlanu);
    ASSERT_EQ(wynik.size(), QSize(SzerokoscPlanu, WysokoscPlanu));
    // Every cell away from its borders shows its own colour: the centre and
    // points 8 pixels in from each corner.
    for (int i = 0; i < SzerokoscPlanu / Komorka; ++i)
        for (int j = 0; j < WysokoscPlanu / Komorka; ++j)
            for (const auto &[dx, dy] : {std::pair{25, 25}, {8, 8}, {41, 8}, {8, 41}, {41, 41}}) {
                const int x = i * Komorka + dx, y = j * Komorka + dy;
                EXPECT_EQ(wynik.pixel(x, y), KolorKomorki(i, j))
                    << "komórka " << i << "," << j << " piksel " << x << "," << y;
            }
}

TEST(Prostowanie, PozaZdjeciemCzarnoNieprzezroczyscie)
{
    const TPrzeksztalceniaMacierzowe t = PlanNaZdjeciu();
    // Only the left half of the photograph is there.
    const QImage polowa = SfotografowanaSiatka(t).copy(0, 0, 400, 600);
    const QImage wynik = WyprostujBitmape(polowa, 0.0L, t, SzerokoscPlanu, WysokoscPlanu);
    int czarnych = 0;
    for (int y = 0; y < WysokoscPlanu; ++y)
        for (int x = 0; x < SzerokoscPlanu; ++x) {
            const float zx = std::nearbyint(t.ZBnaA(TPoint2(static_cast<float>(x), static_cast<float>(y))).X);
            const QRgb surowy = reinterpret_cast<const QRgb *>(wynik.constScanLine(y))[x];
            if (zx >= 400) {
                ASSERT_EQ(surowy, Czarny) << x << "," << y;
                ++czarnych;
            } else {
                ASSERT_NE(surowy, Czarny) << x << "," << y;
            }
        }
    EXPECT_GT(czarnych, SzerokoscPlanu * WysokoscPlanu / 4);
    // The cells still inside keep their colours.
    EXPECT_EQ(wynik.pixel(25, 25), KolorKomorki(0, 0));
    EXPECT_EQ(wynik.pixel(575, 375), Czarny);
}

// A levelled parent view: the plan's points live in the rotated frame, so the
// source pixel is found by turning them back.
TEST(Prostowanie, ObrotWidokuRodzica)
{
    QImage zrodlo(4, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            zrodlo.setPixel(x, y, qRgba(10 * x, 100 + 10 * y, 7, 255));
    // Plan space -> frame: (X, Y) -> (X - 1, Y).
    TPrzeksztalceniaMacierzowe t;
    t.UstawWspolczynniki({1, 0, 1, 0, 1, 0, 0, 0});
    const QImage wynik = WyprostujBitmape(zrodlo, std::numbers::pi_v<long double> / 2, t, 2, 4);
    ASSERT_EQ(wynik.size(), QSize(2, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(wynik.pixel(x, y), zrodlo.pixel(y, 1 - x)) << x << "," << y;
}

TEST(Prostowanie, PustyRozmiarIPustyObraz)
{
    const TPrzeksztalceniaMacierzowe t = PlanNaZdjeciu();
    const QImage zdjecie(10, 10, QImage::Format_RGB32);
    EXPECT_TRUE(WyprostujBitmape(zdjecie, 0.0L, t, 0, 10).isNull());
    EXPECT_TRUE(WyprostujBitmape(zdjecie, 0.0L, t, 10, -1).isNull());
    // No source picture at all: everything is outside it.
    const QImage wynik = WyprostujBitmape(QImage(), 0.0L, t, 30, 20);
    ASSERT_EQ(wynik.size(), QSize(30, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(wynik.pixel(x, y), Czarny);
}

struct TPrzypadekZgodnosci
{
    const char *nazwa;
    long double rotacja;
    QImage::Format format;
};

// The resampling against the plain rule on random plans: corners partly
// outside the source, with and without the parent's rotation, and sources
// that are not 32-bit.
TEST(Prostowanie, ZgodneZRegulaPikselPoPikselu)
{
    std::mt19937 los(20261214);
    QImage zrodlo(320, 210, QImage::Format_ARGB32);
    for (int y = 0; y < zrodlo.height(); ++y)
        for (int x = 0; x < zrodlo.width(); ++x)
            zrodlo.setPixel(x, y, static_cast<QRgb>(los()));

    const TPrzypadekZgodnosci przypadki[] = {
        {"bez obrotu", 0.0L, QImage::Format_ARGB32},
        {"obrót mały", 0.3L, QImage::Format_ARGB32},
        {"obrót ujemny", -2.1L, QImage::Format_ARGB32},
        {"pół obrotu", std::numbers::pi_v<long double>, QImage::Format_RGB32},
        {"RGB888", 0.0L, QImage::Format_RGB888},
        {"Indexed8 z obrotem", 1.2L, QImage::Format_Indexed8},
    };
    std::uniform_real_distribution<float> wspolrzedna(-80.0f, 400.0f);
    std::uniform_int_distribution<int> bok(40, 260);
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        const QImage z = zrodlo.convertToFormat(p.format);
        for (int proba = 0; proba < 4; ++proba) {
            TPrzeksztalceniaMacierzowe t;
            const TListaPunktow naroza{{wspolrzedna(los), wspolrzedna(los)},
                                       {wspolrzedna(los), wspolrzedna(los)},
                                       {wspolrzedna(los), wspolrzedna(los)},
                                       {wspolrzedna(los), wspolrzedna(los)}};
            try {
                t.Prostuj(naroza, *t.Punkty(), true);
            } catch (const EBlad &) {
                continue; // a degenerate draw; the others cover the case
            }
            const int w = bok(los), h = bok(los);
            const QImage wzorzec = Wzorzec(z, p.rotacja, t, w, h);
            // One thread, one per core, more threads than bands of rows.
            for (const int watkow : {1, 0, 40})
                EXPECT_EQ(PierwszaRoznica(WyprostujBitmape(z, p.rotacja, t, w, h, watkow), wzorzec), "")
                    << p.nazwa << ", próba " << proba << ", wątków " << watkow;
        }
    }
}

// Pixels on the vanishing line have no source point at all: they come out
// black, and the pixels around them are still sampled by the rule.
TEST(Prostowanie, LiniaZbieguDajeCzarnePiksele)
{
    QImage zrodlo(700, 50, QImage::Format_RGB32);
    zrodlo.fill(0xFF3366CCu);
    // Forward x / (x / 512 + 1): the inverse divides by 1 - x / 512, zero at x = 512.
    TPrzeksztalceniaMacierzowe t;
    t.UstawWspolczynniki({1, 0, 0, 0, 1, 0, 1.0 / 512.0, 0});
    ASSERT_EQ(t.WspolczynnikiOdwrotne()[6], -1.0 / 512.0);
    EXPECT_THROW(t.ZBnaA(TPoint2(512, 3)), EBlad);

    for (const long double rotacja : {0.0L, 0.25L}) {
        const QImage wynik = WyprostujBitmape(zrodlo, rotacja, t, 600, 20);
        EXPECT_EQ(PierwszaRoznica(wynik, Wzorzec(zrodlo, rotacja, t, 600, 20)), "")
            << static_cast<double>(rotacja);
        for (int y = 0; y < 20; ++y)
            EXPECT_EQ(wynik.pixel(512, y), Czarny);
    }
    EXPECT_EQ(WyprostujBitmape(zrodlo, 0.0L, t, 600, 20).pixel(10, 10), 0xFF3366CCu);
}

// Perspective divisions that land exactly halfway between source pixels at
// many pixels (the denominator 1 + X / 4 is 6 at X = 20, and 3 / 6 = 0.5):
// the rounding there follows the rule too.
TEST(Prostowanie, DzieleniaNaPolowkachJakWRegule)
{
    QImage zrodlo(64, 256, QImage::Format_RGB32);
    for (int y = 0; y < zrodlo.height(); ++y)
        for (int x = 0; x < zrodlo.width(); ++x)
            zrodlo.setPixel(x, y, qRgb(x, y, 9));
    const std::array<double, 8> przypadki[] = {
        {1, 0, 0, 0, 1, 0, -0.25, 0},
        {1, 0, 0, 0, 1, 0, 0, -0.125},
        {3, 0, 0, 0, 3, 0, -0.25, -0.125},
    };
    for (const auto &wspolczynniki : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, wspolczynniki));
        TPrzeksztalceniaMacierzowe t;
        t.UstawWspolczynniki(wspolczynniki);
        for (const long double rotacja : {0.0L, 0.5L})
            EXPECT_EQ(PierwszaRoznica(WyprostujBitmape(zrodlo, rotacja, t, 200, 300),
                                      Wzorzec(zrodlo, rotacja, t, 200, 300)),
                      "")
                << wspolczynniki[0] << " " << wspolczynniki[6] << " " << wspolczynniki[7];
    }
}

// Source points exactly halfway between pixels go to the even one.
TEST(Prostowanie, PolowkiDoParzystej)
{
    QImage zrodlo(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            zrodlo.setPixel(x, y, qRgb(x, y, 0));
    // Plan space is the source doubled: pixel (X, Y) reads (X / 2, Y / 2).
    TPrzeksztalceniaMacierzowe t;
    t.UstawWspolczynniki({2, 0, 0, 0, 2, 0, 0, 0});
    const QImage wynik = WyprostujBitmape(zrodlo, 0.0L, t, 16, 16);
    const int oczekiwane[] = {0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6, 6, 6, 7, 8};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(qRed(wynik.pixel(i, 3)), oczekiwane[i]) << i;
        EXPECT_EQ(qGreen(wynik.pixel(3, i)), oczekiwane[i]) << i;
    }
    // 15 / 2 = 7.5 rounds to 8, outside the 8-pixel source.
    EXPECT_EQ(wynik.pixel(15, 3), Czarny);
}

// A transform never solved maps everything onto the source's first pixel.
TEST(Prostowanie, NierozwiazanePrzeksztalcenie)
{
    QImage zrodlo(3, 3, QImage::Format_RGB32);
    zrodlo.fill(0xFF102030u);
    zrodlo.setPixel(0, 0, 0xFFABCDEFu);
    const QImage wynik = WyprostujBitmape(zrodlo, 0.0L, TPrzeksztalceniaMacierzowe(), 5, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(wynik.pixel(x, y), 0xFFABCDEFu);
}

} // namespace
