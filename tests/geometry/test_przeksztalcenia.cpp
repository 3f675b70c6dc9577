/*
 * Checks the plane mapping that carries four marked corners onto a rectangle and back. Prostuj
 * solves it from two lists whose corners pair up by index, and fills the object's own rectangle,
 * reached through Punkty(), with the result of DomyslnyProstokat when it is still empty. ZAnaB and
 * ZBnaA then map single points or lists in the two directions, with in-place forms beside them. A
 * refused solve or refused coefficients must leave the earlier mapping working.
 */
#include "geometry/TPrzeksztalceniaMacierzowe.h"

#include "common/KomunikatBledu.h"
#include "common/WierszTabeli.h"
#include "errors/Wyjatki.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Returns a copy, so the result also serves as a snapshot that later changes of the list do not
// touch.
std::vector<TPoint2> Wektor(const TListaPunktow &ALista)
{
    return ALista.Punkty();
}

// The tolerance bounds each coordinate separately, not the distance between the points.
void ExpectPunkt(TPoint2 AOczekiwany, TPoint2 AWynik, double ATolerancja)
{
    EXPECT_NEAR(AWynik.X, AOczekiwany.X, ATolerancja);
    EXPECT_NEAR(AWynik.Y, AOczekiwany.Y, ATolerancja);
}

} // namespace

TEST(Przeksztalcenie, DomyslnyProstokat)
{
    struct Przypadek
    {
        std::vector<TPoint2> naroza;
        float w, h;
    };
    // The larger extent becomes 1200 and the other keeps the proportion, rounded: 305 * 1200 / 395
    // = 926.6 gives 927. Extents are the largest |dx| and |dy| along the four sides, not the
    // bounding box, which in that row would be 410 by 310 and give 907. In the first large row
    // even 1.8e6 * 1200 = 2.16e9 passes 2147483647.
    const Przypadek przypadki[] = {
        {{{0, 300}, {0, 0}, {400, 0}, {400, 300}}, 1200, 900},
        {{{0, 400}, {0, 0}, {100, 0}, {100, 400}}, 300, 1200},   // taller than wide
        {{{0, 100}, {0, 0}, {100, 0}, {100, 100}}, 1200, 1200},  // square: H = 1200 branch
        {{{10, 310}, {30, 5}, {420, 0}, {405, 290}}, 1200, 927}, // largest extents W 395, H 305
        // Halves go to even: |dx| 480.5 -> 480, then 1 * 1200 / 480 = 2.5 -> 2.
        {{{0, 1}, {0, 0}, {480.5f, 0}, {480.5f, 1}}, 1200, 2},
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 1200, 0}, // flat: the solve refuses it later
        // Sides whose 1200-fold leaves the int range: worked out in full.
        {{{0, 1.8e6f}, {0, 0}, {1.9e6f, 0}, {1.9e6f, 1.8e6f}}, 1200, 1137},
        {{{0, 1.9e6f}, {0, 0}, {1000, 0}, {1000, 1.9e6f}}, 1, 1200},
        {{{0, 2e9f}, {0, 0}, {2e9f, 0}, {2e9f, 2e9f}}, 1200, 1200},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        // The result starts at (0, h) and runs through the origin, the corner order most rows use,
        // so that corner i of one list can be paired with corner i of the other.
        const auto prostokat = TPrzeksztalceniaMacierzowe::DomyslnyProstokat(TListaPunktow(p.naroza));
        EXPECT_EQ(Wektor(*prostokat), (std::vector<TPoint2>{{0, p.h}, {0, 0}, {p.w, 0}, {p.w, p.h}}));
    }
    // Corners farther apart than an int can count are refused, by name.
    const std::vector<std::vector<TPoint2>> daleko = {
        {{0, 100}, {0, 0}, {3e9f, 0}, {3e9f, 100}},
        {{-1.5e9f, 0}, {1.5e9f, 0}, {1.5e9f, 10}, {-1.5e9f, 10}},
        {{0, 3e38f}, {0, -3e38f}, {1, -3e38f}, {1, 3e38f}},
    };
    // In the second row the coordinates fit an int and only their difference of 3e9 does not. In
    // the third the difference of 6e38 leaves even the range of float.
    for (const auto &naroza : daleko)
        EXPECT_TRUE(
            KomunikatBledu([&] { TPrzeksztalceniaMacierzowe::DomyslnyProstokat(TListaPunktow(naroza)); })
                .startsWith(
                    QStringLiteral("Nie można wyznaczyć prostokąta planu: narożniki leżą zbyt daleko")));
}

TEST(Przeksztalcenie, PrzykladPlanu400na300)
{
    TPrzeksztalceniaMacierzowe t;
    const auto punkty = t.Punkty(); // a caller keeping the shared list sees it refilled
    const TListaPunktow naroza{{0, 300}, {0, 0}, {400, 0}, {400, 300}};
    // The target is the object's own list, still empty, so it gets the 1200 by 900 default before
    // the solve, even though the flag is false.
    t.Prostuj(naroza, *t.Punkty(), false);
    EXPECT_EQ(Wektor(*punkty), (std::vector<TPoint2>{{0, 900}, {0, 0}, {1200, 0}, {1200, 900}}));
    EXPECT_EQ(t.Punkty(), punkty);
    // Both sides grow by the same factor, 1200 / 400 = 900 / 300 = 3, so (200, 150) goes to (600,
    // 450).
    ExpectPunkt({600, 450}, t.ZAnaB(TPoint2{200, 150}), 1e-3);
    ExpectPunkt({200, 150}, t.ZBnaA(TPoint2{600, 450}), 1e-3);
    const auto b = t.ZAnaB(naroza);
    for (int i = 0; i < 4; ++i)
        ExpectPunkt((*punkty)[i], (*b)[i], 1e-3);
    EXPECT_EQ(naroza[1], TPoint2(0, 0)); // the argument is not changed

    // Solving a list onto itself is the identity.
    TPrzeksztalceniaMacierzowe identycznosc;
    identycznosc.Prostuj(naroza, naroza, false);
    ExpectPunkt({123.5f, 77.25f}, identycznosc.ZAnaB(TPoint2{123.5f, 77.25f}), 1e-4);
    ExpectPunkt({123.5f, 77.25f}, identycznosc.ZBnaA(TPoint2{123.5f, 77.25f}), 1e-4);
    EXPECT_EQ(identycznosc.Punkty()->Count(), 4); // the empty rectangle got its default
}

TEST(Przeksztalcenie, NierozwiazaneDajeZero)
{
    // Before a solve both directions answer (0, 0) instead of throwing, and the in-place form
    // overwrites the points but keeps the length of the list. A result of (0, 0) therefore does
    // not prove that a mapping exists.
    TPrzeksztalceniaMacierzowe t;
    EXPECT_EQ(t.ZAnaB(TPoint2{17, -3}), TPoint2(0, 0));
    EXPECT_EQ(t.ZBnaA(TPoint2{17, -3}), TPoint2(0, 0));
    TListaPunktow lista{{1, 2}, {3, 4}};
    t.ZBnaAWmiejscu(lista);
    EXPECT_EQ(Wektor(lista), (std::vector<TPoint2>{{0, 0}, {0, 0}}));
    EXPECT_TRUE(t.Punkty()->CzyPusta());
}

TEST(Przeksztalcenie, TamIZPowrotemDlaLosowychCzworokatow)
{
    // The fixed seed brings a failing quadrilateral back on the next run of the same build. The
    // draws inside braces are evaluated left to right, so their order is fixed too.
    std::mt19937 los(20261214);
    // The sheet is 1600 by 1400 before the pushes. Two corners can close in on each other by at
    // most 300 along an axis, so the shorter side keeps at least 1100.
    std::uniform_real_distribution<float> drgania(-150.0f, 150.0f);
    std::uniform_real_distribution<float> wspolrzedna(0.0f, 1.0f);
    for (int proba = 0; proba < 200; ++proba) {
        // A rectangle of a photographed sheet with each corner pushed about:
        // convex, no three corners on a line.
        const TListaPunktow naroza{{200 + drgania(los), 1600 + drgania(los)},
                                   {200 + drgania(los), 200 + drgania(los)},
                                   {1800 + drgania(los), 200 + drgania(los)},
                                   {1800 + drgania(los), 1600 + drgania(los)}};
        TPrzeksztalceniaMacierzowe t;
        t.Prostuj(naroza, *t.Punkty(), true);
        const auto b = t.ZAnaB(naroza);
        for (int i = 0; i < 4; ++i)
            ExpectPunkt((*t.Punkty())[i], (*b)[i], 1e-3);
        for (int k = 0; k < 10; ++k) {
            // These points fill the unpushed rectangle, so some may lie a little outside the
            // quadrilateral; the round trip has to hold there as well.
            const TPoint2 p{200 + 1600 * wspolrzedna(los), 200 + 1400 * wspolrzedna(los)};
            ExpectPunkt(p, t.ZBnaA(t.ZAnaB(p)), 1e-3);
        }
        TListaPunktow lista = naroza;
        t.ZAnaBWmiejscu(lista);
        t.ZBnaAWmiejscu(lista);
        for (int i = 0; i < 4; ++i)
            ExpectPunkt(naroza[i], lista[i], 1e-3);
    }
}

TEST(Przeksztalcenie, ZdegenerowaneOdrzucaneBezZmianyStanu)
{
    const TListaPunktow dobre{{0, 300}, {0, 0}, {400, 0}, {400, 300}};
    const TListaPunktow prostokat{{0, 900}, {0, 0}, {1200, 0}, {1200, 900}};
    struct Przypadek
    {
        const char *opis;
        TListaPunktow a, b;
        bool domyslny;
    };
    const Przypadek przypadki[] = {
        {"all A corners in one point", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, prostokat, true},
        {"A corners on a line", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, prostokat, false},
        {"flat default rectangle", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, prostokat, true},
        {"B corners in one point", dobre, {{7, 7}, {7, 7}, {7, 7}, {7, 7}}, false},
        {"lists of different lengths", dobre, {{0, 900}, {0, 0}, {1200, 0}}, false},
        {"lists of different lengths, default rectangle", {{0, 300}, {0, 0}, {400, 0}}, prostokat, true},
        {"no points", {}, {}, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TPrzeksztalceniaMacierzowe t;
        // A good solve comes first so that there is a state to lose when the next call fails.
        t.Prostuj(dobre, *t.Punkty(), false);
        const auto punkty = t.Punkty();
        // Pointer and contents are both kept: the pointer alone would miss a refill in place, the
        // contents alone a swap for another list with equal points.
        const auto przed = Wektor(*punkty);
        const auto wsp = t.Wspolczynniki();
        const auto wspInv = t.WspolczynnikiOdwrotne();
        EXPECT_FALSE(KomunikatBledu([&] { t.Prostuj(p.a, p.b, p.domyslny); }).isEmpty());
        EXPECT_EQ(t.Wspolczynniki(), wsp);
        EXPECT_EQ(t.WspolczynnikiOdwrotne(), wspInv);
        EXPECT_EQ(t.Punkty(), punkty);
        EXPECT_EQ(Wektor(*punkty), przed);
        ExpectPunkt({600, 450}, t.ZAnaB(TPoint2{200, 150}), 1e-3);
    }
}

TEST(Przeksztalcenie, TrzyNarozaNaProstejDajaRozwiazanieMinimalne)
{
    // No homography carries three collinear corners onto three rectangle
    // corners; the minimum-norm fit still has an inverse and is kept. The
    // other corners land on their places and points map back and forth.
    const TListaPunktow a{{0, 0}, {10, 0}, {20, 0}, {0, 10}};
    TPrzeksztalceniaMacierzowe t;
    ASSERT_NO_THROW(t.Prostuj(a, *t.Punkty(), true));
    // The largest steps between neighbouring corners are 20 along X and 10 along Y, both from the
    // third corner to the fourth, hence 1200 by 600.
    EXPECT_EQ(Wektor(*t.Punkty()), (std::vector<TPoint2>{{0, 600}, {0, 0}, {1200, 0}, {1200, 600}}));
    ExpectPunkt((*t.Punkty())[3], t.ZAnaB(a[3]), 1e-3);
    for (const TPoint2 p : {TPoint2{5, 5}, TPoint2{0, 0}, TPoint2{-30, 17}})
        ExpectPunkt(p, t.ZBnaA(t.ZAnaB(p)), 1e-3);
}

TEST(Przeksztalcenie, PunktNaLiniiZbieguToBlad)
{
    // X = x / (y + 1), Y = y / (y + 1): the vanishing line is y = -1.
    TPrzeksztalceniaMacierzowe t;
    // The first and fifth numbers multiply x in X and y in Y, the last one y in the shared
    // denominator. For (1, 1) the denominator is 2, so both coordinates become 0.5.
    t.UstawWspolczynniki({1, 0, 0, 0, 1, 0, 0, 1});
    ExpectPunkt({0.5f, 0.5f}, t.ZAnaB(TPoint2{1, 1}), 1e-6);
    // Solved backwards, x = X / (1 - Y) and y = Y / (1 - Y), so 0.5 / 0.5 = 1.
    ExpectPunkt({1, 1}, t.ZBnaA(TPoint2{0.5f, 0.5f}), 1e-6);
    EXPECT_THROW(t.ZAnaB(TPoint2{5, -1}), EBlad);
    EXPECT_THROW(t.ZBnaA(TPoint2{0, 1}), EBlad); // the inverse has its own line, Y = 1
    // The denominator for (5, -1) is -1 + 1 = 0, and one such point makes the whole list fail.
    TListaPunktow lista{{0, 0}, {5, -1}, {1, 1}};
    const auto przed = Wektor(lista);
    EXPECT_THROW(t.ZAnaBWmiejscu(lista), EBlad);
    EXPECT_EQ(Wektor(lista), przed); // nothing half-mapped
    EXPECT_THROW(t.ZAnaB(lista), EBlad);

    // No inverse at all: refused, the previous mapping stays.
    EXPECT_THROW(t.UstawWspolczynniki({1, 2, 0, 2, 4, 0, 0, 0}), EBlad);
    // NaN fails every ordered comparison, so a plain test for a determinant that is too small
    // would let it pass; it has to be refused too.
    EXPECT_THROW(t.UstawWspolczynniki({1, 0, 0, 0, std::nan(""), 0, 0, 0}), EBlad);
    ExpectPunkt({0.5f, 0.5f}, t.ZAnaB(TPoint2{1, 1}), 1e-6);
}

TEST(Przeksztalcenie, KopiaMaWlasnyProstokat)
{
    TPrzeksztalceniaMacierzowe t;
    t.Prostuj(TListaPunktow{{0, 300}, {0, 0}, {400, 0}, {400, 300}}, *t.Punkty(), false);
    // The copy gets a list of its own instead of a second pointer to the same one, so clearing it
    // leaves the original's four corners. Mapping uses the coefficients, not the list, and goes on
    // working after the clear.
    TPrzeksztalceniaMacierzowe kopia = t;
    EXPECT_NE(kopia.Punkty(), t.Punkty());
    EXPECT_EQ(*kopia.Punkty(), *t.Punkty());
    kopia.Punkty()->Clear();
    EXPECT_EQ(t.Punkty()->Count(), 4);
    ExpectPunkt({600, 450}, kopia.ZAnaB(TPoint2{200, 150}), 1e-3);
}
