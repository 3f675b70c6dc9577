/*
 * Exercises the static drawing helpers, from rounding and plane vectors through hit tests, corner
 * ordering and triangulation to luminance, and then the point list many of them work on. Hit tests
 * take plan points together with a TStanPodgladu and judge distances in screen pixels.
 * Triangulation returns indices into the given list, three to a triangle, and its results are
 * checked by area and containment with helpers written here. The point list keeps its box and
 * identity number between calls, so the last test reads both before and after each change.
 */
#include "common/KomunikatBledu.h"
#include "common/WierszTabeli.h"
#include "geometry/TRysowanieHelpers.h"
#include "geometry/TStanPodgladu.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using H = TRysowanieHelpers;

namespace {

void ExpectPunkt(TPoint2 AOczekiwany, TPoint2 AWynik, double ATolerancja = 1e-4)
{
    EXPECT_NEAR(AWynik.X, AOczekiwany.X, ATolerancja);
    EXPECT_NEAR(AWynik.Y, AOczekiwany.Y, ATolerancja);
}

std::vector<TPoint2> Wektor(const TListaPunktow &ALista)
{
    return ALista.Punkty();
}

} // namespace

TEST(Zaokraglij, PolowkiDoParzystej)
{
    struct Przypadek
    {
        long double x;
        long long setne;
    };
    // Rounding works on hundredths, with halves going to the even one: 0.125 is 12.5 hundredths
    // and gives 12, 0.375 is 37.5 and gives 38. 0.1251 is past the half and goes up to 13.
    const Przypadek przypadki[] = {
        {0.125L, 12}, {0.375L, 38},  {0.1251L, 13}, {-0.125L, -12},        {0.135L, 14},
        {2.5L, 250},  {1.234L, 123}, {0.0L, 0},     {12345.675L, 1234568},
    };
    // The comparison is exact, so the expected value is built as a whole number times 0.01L. A
    // decimal literal could differ from that product in the last bit.
    for (const auto &p : przypadki)
        EXPECT_EQ(H::Zaokraglij(p.x), static_cast<long double>(p.setne) * 0.01L) << static_cast<double>(p.x);
}

TEST(DlugoscWMetrach, ZerowaSkalaPomijaOs)
{
    struct Przypadek
    {
        double skalaY, skalaX, oczekiwana;
    };
    // Segment (0, 0) - (300, 400): 300 along X, 400 along Y.
    const Przypadek przypadki[] = {
        {1, 1, 500}, {100, 100, 5}, {0, 100, 3}, {100, 0, 4}, {0, 0, 0}, {200, 100, std::sqrt(9.0 + 4.0)},
    };
    // The Y scale is passed before the X scale. With 200 and 100 the sides are 400 / 200 = 2 and
    // 300 / 100 = 3, giving sqrt(13); a zero scale drops its axis instead of dividing by it, so
    // (0, 100) leaves only the 3.
    for (const auto &p : przypadki)
        EXPECT_NEAR(H::DlugoscWMetrach({0, 0}, {300, 400}, p.skalaY, p.skalaX), p.oczekiwana, 1e-12);
}

TEST(Wektory, RzutPrzesuniecieWersorWysokoscObrot)
{
    ExpectPunkt({5, 0}, H::Rzut({5, 7}, {0, 0}, {10, 0}));
    ExpectPunkt({0, 0}, H::Rzut({5, 7}, {3, 3}, {3, 3})); // A = B: the origin
    EXPECT_NEAR(H::OdlegloscOdProstej({5, 7}, {0, 0}, {10, 0}), 7.0, 1e-9);
    ExpectPunkt({5, 2}, H::PrzesunProstopadle({5, 0}, {0, 0}, {10, 0}, 2)); // normal (0, 1)
    ExpectPunkt({5, -2}, H::PrzesunProstopadle({5, 0}, {0, 0}, {10, 0}, -2));
    // Equal line points give no direction to be perpendicular to, so the point stays where it is.
    ExpectPunkt({5, 0}, H::PrzesunProstopadle({5, 0}, {1, 1}, {1, 1}, 2));
    ExpectPunkt({0.7071f, 0.7071f}, H::Wersor({3, 3}));
    ExpectPunkt({0, -1}, H::Wersor({0, -5}));
    // A zero vector has no direction and comes back as zero rather than as NaN from 0 / 0.
    EXPECT_EQ(H::Wersor({0, 0}), TPoint2(0, 0));
    // Base along X; C at 4 plan units up, SkalaY = 2 units a metre: 2 m.
    EXPECT_NEAR(H::Wysokosc({0, 0}, {10, 0}, 2, 1, {5, 4}), 2.0, 1e-9);
    // With a base of zero length the height becomes the distance from that point to C: sqrt(9 +
    // 16) = 5.
    EXPECT_NEAR(H::Wysokosc({0, 0}, {0, 0}, 1, 1, {3, 4}), 5.0, 1e-9);
    // Zero scales must not lead to infinity or NaN; only finiteness is promised here, not a
    // particular value.
    EXPECT_TRUE(std::isfinite(H::Wysokosc({0, 0}, {10, 0}, 0, 0, {5, 4})));
    ExpectPunkt({0, 1}, H::Obroc({1, 0}, {0, 0}, std::numbers::pi / 2));
    // The centre is taken off first and added back last: (2, 0) turns into (0, 2), which gives
    // (10, 12). Positive angles turn from +X towards +Y.
    ExpectPunkt({10, 12}, H::Obroc({12, 10}, {10, 10}, std::numbers::pi / 2));
    const auto obrocona = H::ObrocListe(TListaPunktow{{1, 0}, {0, 1}}, {0, 0}, std::numbers::pi);
    ASSERT_EQ(obrocona->Count(), 2);
    ExpectPunkt({-1, 0}, (*obrocona)[0]);
    ExpectPunkt({0, -1}, (*obrocona)[1]);
}

TEST(CzyProstopadle, SkaleJakoCzynniki)
{
    EXPECT_TRUE(H::CzyProstopadle({1, 0}, {0, 1}, 1, 1));
    EXPECT_FALSE(H::CzyProstopadle({1, 1}, {1, 0}, 1, 1));
    // (1, 1) and (1, -1) are perpendicular only while the scales agree.
    EXPECT_TRUE(H::CzyProstopadle({1, 1}, {1, -1}, 3, 3));
    // Unequal scales stretch one axis more than the other, so the products 1 and -1 no longer
    // cancel.
    EXPECT_FALSE(H::CzyProstopadle({1, 1}, {1, -1}, 2, 1));
    // The limit applies to the dot product itself and not to the angle, so even two parallel
    // vectors pass when they are this short.
    EXPECT_TRUE(H::CzyProstopadle({0.01f, 0}, {0.01f, 0}, 1, 1)); // |s| = 0.0001 is within
}

TEST(CzyWTrojkacie, KrawedzINarozeNieSaWewnatrz)
{
    const TTrojkat prawy{TPoint2{0, 0}, TPoint2{10, 0}, TPoint2{0, 10}};
    // The same corners in the opposite winding: the answer must not depend on the direction in
    // which the triangle is listed.
    const TTrojkat lewy{TPoint2{0, 0}, TPoint2{0, 10}, TPoint2{10, 0}};
    struct Przypadek
    {
        TPoint2 p;
        bool wewnatrz;
    };
    // The slanted edge is x + y = 10, so (5, 5) lies on it and is outside, while (4.9, 4.9) with a
    // sum of 9.8 is inside.
    const Przypadek przypadki[] = {
        {{2, 2}, true},  {{0, 5}, false},  {{5, 0}, false}, {{5, 5}, false}, // on the three edges
        {{0, 0}, false}, {{10, 0}, false}, {{6, 6}, false}, {{-1, 2}, false}, {{4.9f, 4.9f}, true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        EXPECT_EQ(H::CzyWTrojkacie(prawy, p.p), p.wewnatrz) << p.p.X << "," << p.p.Y;
        EXPECT_EQ(H::CzyWTrojkacie(lewy, p.p), p.wewnatrz) << p.p.X << "," << p.p.Y;
    }
    // A flat triangle has no inside, so even its own corner (5, 5) is rejected.
    const TTrojkat plaski{TPoint2{0, 0}, TPoint2{5, 5}, TPoint2{10, 10}};
    EXPECT_FALSE(H::CzyWTrojkacie(plaski, {5, 5}));
    EXPECT_TRUE(H::CzyWTrojkacie(TListaPunktow{{0, 0}, {10, 0}, {0, 10}}, {1, 1}));
    EXPECT_EQ(KomunikatBledu([] {
                  H::CzyWTrojkacie(TListaPunktow{{0, 0}, {10, 0}}, {1, 1});
              }),
              QStringLiteral("Błędna ilość wierzchołków trójkąta aby określić czy zawiera punkt"));
}

TEST(TrafieniaNaEkranie, PasOdcinkaIKwadratPunktu)
{
    // Segment (0, 0)-(100, 0) on a view zoomed 2x and panned by (10, 20):
    // on screen from (10, 175) to (210, 175); the band is 5 screen pixels each side.
    TStanPodgladu stan;
    stan.Poczatek = {0, 155}; // the hit tests below count from this origin
    stan.Skala = 2;
    stan.Przesuniecie = {10, 20};
    struct Przypadek
    {
        TPoint2 p;
        bool trafiony;
    };
    // The limits are strict: at a height of 175, both 180 and 170 are exactly 5 away and miss. The
    // band also stops at the ends of the segment, so 9.5 and 210.5 miss although they are only
    // half a pixel beyond.
    const Przypadek przypadki[] = {
        {{50, 179.9f}, true}, {{50, 180}, false},   {{50, 170.1f}, true},  {{50, 170}, false},
        {{10.5f, 178}, true}, {{9.5f, 178}, false}, {{209.5f, 171}, true}, {{210.5f, 171}, false},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(H::CzyNaOdcinku(p.p, {0, 0}, {100, 0}, stan, 5), p.trafiony) << p.p.X << "," << p.p.Y;
    // (10, 175) is exactly where the point (0, 0) lands on screen, and it still does not count.
    EXPECT_FALSE(H::CzyNaOdcinku({10, 175}, {0, 0}, {0, 0}, stan, 5)); // zero length hits nothing

    const TListaPunktow punkty{{0, 0}, {3, 0}, {100, 100}};
    struct PrzypadekPunktu
    {
        TPoint2 p;
        int indeks;
    };
    // On screen the points are at (10, 175), (16, 175) and (210, 375). In the first row both
    // offsets from the first point are 9.9; a circle of radius 10 would miss at a distance of 14,
    // the square does not. The search stops at the first match, although the second point is
    // nearer. An offset of exactly 10 misses.
    const PrzypadekPunktu punktowe[] = {
        {{19.9f, 184.9f}, 0}, // inside the square around (10, 175): the first point wins over (16, 175)
        {{25.9f, 175}, 1},    {{26, 175}, -1}, {{210, 375}, 2}, {{220, 375}, -1}, {{210, 365}, -1},
    };
    for (const auto &p : punktowe)
        EXPECT_EQ(H::ZnajdzPunkt(punkty, p.p, stan, 10), p.indeks) << p.p.X << "," << p.p.Y;
}

TEST(TrafieniaNaEkranie, KrawedzZamykajacaTezSieLiczy)
{
    TStanPodgladu stan;
    stan.Poczatek = {0, 155}; // the hit tests below count from this origin
    // With scale 1 and no pan the square covers (0, 155) to (100, 255) on screen.
    const TListaPunktow kwadrat{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_EQ(H::ZnajdzKrawedz(kwadrat, {50, 157}, stan, 5), std::make_pair(0, 1));
    EXPECT_EQ(H::ZnajdzKrawedz(kwadrat, {98, 205}, stan, 5), std::make_pair(1, 2));
    // The pair names the ends in walking order, so the closing edge is (3, 0) and not (0, 3). The
    // click is 2 pixels from it.
    EXPECT_EQ(H::ZnajdzKrawedz(kwadrat, {2, 205}, stan, 5), std::make_pair(3, 0));
    // The centre is 50 pixels from each edge; a miss gives -1 in both places, as an empty list
    // does.
    EXPECT_EQ(H::ZnajdzKrawedz(kwadrat, {50, 205}, stan, 5), std::make_pair(-1, -1));
    EXPECT_EQ(H::ZnajdzKrawedz(TListaPunktow{}, {50, 205}, stan, 5), std::make_pair(-1, -1));
}

TEST(Naroza, OrientacjaPunktStartowyIPorzadek)
{
    // True stands for a negative shoelace sum: these corners add up to -4000, the opposite order
    // to +4000. An empty list counts as false.
    EXPECT_TRUE(H::Orientacja(TListaPunktow{{60, 50}, {60, 10}, {10, 10}, {10, 50}}));
    EXPECT_FALSE(H::Orientacja(TListaPunktow{{10, 50}, {10, 10}, {60, 10}, {60, 50}}));
    EXPECT_FALSE(H::Orientacja(TListaPunktow{}));
    // A star whose reflex corners turn harder than its tips: orientation is
    // the direction of the outline, not a vote of its corners.
    EXPECT_FALSE(H::Orientacja(
        TListaPunktow{{50, 0}, {60, 40}, {100, 50}, {60, 60}, {50, 100}, {40, 60}, {0, 50}, {40, 40}}));
    EXPECT_TRUE(H::Orientacja(
        TListaPunktow{{40, 40}, {0, 50}, {40, 60}, {50, 100}, {60, 60}, {100, 50}, {60, 40}, {50, 0}}));
    // No point is both left of and below the centre: the lowest one.
    EXPECT_EQ(H::PunktStartowy(TListaPunktow{{0, 0}, {10, 0}, {5, 10}}), 2);
    // Two candidates: the lower of them, even though (20, 20) is lower still.
    EXPECT_EQ(H::PunktStartowy(TListaPunktow{{0, 12}, {20, 0}, {20, 20}, {1, 14}}), 3);

    struct Przypadek
    {
        std::vector<TPoint2> wejscie, wynik;
    };
    // Below means a greater Y. The centre is (35, 30), and only (10, 50) is both left of and below
    // it, so the ordered list has to begin there.
    const std::vector<TPoint2> plan{{10, 50}, {10, 10}, {60, 10}, {60, 50}};
    const Przypadek przypadki[] = {
        {{{60, 50}, {60, 10}, {10, 10}, {10, 50}}, plan}, // reversed, then starts at (10, 50)
        {{{10, 10}, {60, 10}, {60, 50}, {10, 50}}, plan}, // rotated only
        {{{60, 10}, {10, 10}, {10, 50}, {60, 50}}, plan}, // reversed and rotated
        {plan, plan},
        {{}, {}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        TListaPunktow lista(p.wejscie);
        // Works in place: first the direction, then the start. The third row runs the wrong way
        // and is reversed to (60, 50), (10, 50), (10, 10), (60, 10); moving the start on by one
        // point then gives the plan.
        H::UporzadkujNaroza(lista);
        EXPECT_EQ(Wektor(lista), p.wynik);
    }
}

TEST(Triangulacja, ProstokatOsiowyBezObcinaniaUszu)
{
    TListaIndeksow indeksy;
    // The shortcut depends on the corner order as well as the shape: it applies to the order that
    // UporzadkujNaroza produces, starting at (10, 50).
    EXPECT_TRUE(H::CzyProstokatOsiowy(TListaPunktow{{10, 50}, {10, 10}, {60, 10}, {60, 50}}));
    EXPECT_TRUE(H::Trianguluj(TListaPunktow{{10, 50}, {10, 10}, {60, 10}, {60, 50}}, indeksy));
    EXPECT_EQ(indeksy, (TListaIndeksow{0, 1, 2, 2, 3, 0}));
    // The same corners starting elsewhere are clipped ear by ear.
    EXPECT_FALSE(H::CzyProstokatOsiowy(TListaPunktow{{10, 10}, {60, 10}, {60, 50}, {10, 50}}));
    EXPECT_TRUE(H::Trianguluj(TListaPunktow{{10, 10}, {60, 10}, {60, 50}, {10, 50}}, indeksy));
    EXPECT_NE(indeksy, (TListaIndeksow{0, 1, 2, 2, 3, 0}));
    // Four corners still make two triangles, only with other indices.
    EXPECT_EQ(indeksy.size(), 6u);
    // Three points are clipped once inside the loop.
    EXPECT_FALSE(H::Trianguluj(TListaPunktow{{0, 0}, {10, 0}, {0, 10}}, indeksy));
    // The false returned above does not mean an empty result: one triangle is there. Callers have
    // to look at the indices.
    EXPECT_EQ(indeksy, (TListaIndeksow{2, 0, 1}));
    EXPECT_FALSE(H::Trianguluj(TListaPunktow{{0, 0}, {10, 0}}, indeksy));
    // The list still held three indices from the call before, so it has to be emptied even when
    // there is nothing to add.
    EXPECT_TRUE(indeksy.empty());
    EXPECT_FALSE(H::Trianguluj(TListaPunktow{}, indeksy));
    EXPECT_TRUE(indeksy.empty());
}

namespace {

// Twice the signed area by the shoelace formula; the sign follows the winding, so callers take the
// absolute value. Widening to double before multiplying keeps each product of two floats exact.
double PolePodwojne(const std::vector<TPoint2> &AW)
{
    double s = 0;
    for (size_t i = 0; i < AW.size(); ++i) {
        const TPoint2 p = AW[i], q = AW[(i + 1) % AW.size()];
        s += static_cast<double>(p.X) * q.Y - static_cast<double>(q.X) * p.Y;
    }
    return s;
}

bool WWielokacie(const std::vector<TPoint2> &AW, double AX, double AY)
{
    bool wewnatrz = false;
    // j trails one vertex behind i and starts at the last one, so the closing edge is tested too.
    for (size_t i = 0, j = AW.size() - 1; i < AW.size(); j = i++) {
        const double xi = AW[i].X, yi = AW[i].Y, xj = AW[j].X, yj = AW[j].Y;
        // Counts the edges crossed by a ray towards +X; an odd number means inside. Comparing with
        // > at both ends counts a vertex level with the ray consistently and skips horizontal
        // edges, so yj - yi is not zero in the division. For (5, 5) in the first L only the edge
        // at X = 40 is crossed, so the point is inside.
        if ((yi > AY) != (yj > AY) && AX < (xj - xi) * (AY - yi) / (yj - yi) + xi)
            wewnatrz = !wewnatrz;
    }
    return wewnatrz;
}

// A comb: a concave polygon with many reflex vertices.
std::vector<TPoint2> Grzebien(int AZeby)
{
    std::vector<TPoint2> w;
    // Each pass adds a tip at Y = 0 and the bottom of a notch at Y = 100; the three points after
    // the loop add the last tip and the back at Y = 150. Eight teeth give 19 points.
    for (int i = 0; i < AZeby; ++i) {
        w.push_back({static_cast<float>(20 * i), 0});
        w.push_back({static_cast<float>(20 * i + 10), 100});
    }
    w.push_back({static_cast<float>(20 * AZeby), 0});
    w.push_back({static_cast<float>(20 * AZeby), 150});
    w.push_back({0, 150});
    return w;
}

} // namespace

TEST(Triangulacja, WkleslyWielokatPokrytyTrojkatamiWewnatrz)
{
    std::vector<std::vector<TPoint2>> wielokaty = {
        {{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 30}, {0, 30}},         // L
        {{0, 0}, {400, 0}, {400, 200}, {200, 200}, {200, 400}, {0, 400}}, // L, notch corner on a diagonal
        {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 20}, {10, 20}, {10, 30}, {0, 30}},     // U, ditto
        {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}},     // U
        {{50, 0}, {60, 40}, {100, 50}, {60, 60}, {50, 100}, {40, 60}, {0, 50}, {40, 40}}, // star
        {{0, 0}, {10, 5}, {20, 0}, {20, 20}, {0, 20}}, // reflex at a vertex
        Grzebien(8),
    };
    // Every shape also clockwise.
    const size_t ile = wielokaty.size();
    // The count is taken beforehand because each pass appends a polygon; with size() in the
    // condition the loop would not end.
    for (size_t i = 0; i < ile; ++i)
        wielokaty.emplace_back(wielokaty[i].rbegin(), wielokaty[i].rend());

    for (const auto &w : wielokaty) {
        TListaIndeksow indeksy;
        H::Trianguluj(TListaPunktow(w), indeksy);
        // The comb ends with its collinear tooth tips left over: no area, no triangle.
        ASSERT_EQ(indeksy.size() % 3, 0u);
        // A simple polygon of n corners needs n - 2 triangles. Fewer are allowed, since leftover
        // collinear points cover no area.
        ASSERT_LE(indeksy.size(), 3 * (w.size() - 2));
        double suma = 0;
        for (size_t t = 0; t < indeksy.size(); t += 3) {
            const TPoint2 a = w[indeksy[t]], b = w[indeksy[t + 1]], c = w[indeksy[t + 2]];
            const double pole = std::fabs(PolePodwojne({a, b, c}));
            EXPECT_GT(pole, 0);
            suma += pole;
            // The centroid lies inside its triangle, so a triangle laid across a notch tends to
            // show up here. An overlap or a gap is left for the sum below.
            EXPECT_TRUE(WWielokacie(w, (a.X + b.X + c.X) / 3.0, (a.Y + b.Y + c.Y) / 3.0))
                << "triangle " << t / 3 << " outside the polygon";
        }
        // Both values are doubled areas: the first L has 400 + 200 = 600, so its triangles must
        // add up to 1200. Triangles that overlap would push the sum above that, a missing one
        // would leave it short.
        EXPECT_NEAR(suma, std::fabs(PolePodwojne(w)), 1e-6);
    }
}

TEST(Triangulacja, DostepDoTrojkatowIBrakTrojkata)
{
    const TListaPunktow kwadrat{{10, 50}, {10, 10}, {60, 10}, {60, 50}};
    EXPECT_EQ(H::LiczbaTrojkatow(kwadrat), 2);
    // Triangle k takes the indices from 3k on, so number 1 is the second half of 0, 1, 2, 2, 3, 0.
    EXPECT_EQ(H::IndeksyTrojkata(kwadrat, 1), (TIndeksyTrojkata{2, 3, 0}));
    const TTrojkat t = H::ZwrocTrojkat(kwadrat, 0);
    EXPECT_EQ(t[0], TPoint2(10, 50));
    EXPECT_EQ(t[2], TPoint2(60, 10));
    // Both numbers lie just outside the valid 0 and 1. FAIL after the call covers the case in
    // which nothing is thrown.
    for (int k : {-1, 2}) {
        try {
            H::ZwrocTrojkat(kwadrat, k);
            FAIL() << k;
        } catch (const EBrakTrojkata &) {
            FAIL() << "a wrong number is a contract failure, not a missing triangle";
        } catch (const EBlad &e) {
            EXPECT_EQ(e.Komunikat(), QStringLiteral("Błędny numer trójkata"));
        }
    }
    // Collinear points give no ear at all: the triangle is missing.
    const TListaPunktow linia{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    try {
        // Number 1 is valid for four points, as with the square above, so the failure is reported
        // as a missing triangle and not as a wrong number.
        H::IndeksyTrojkata(linia, 1);
        FAIL();
    } catch (const EBrakTrojkata &e) {
        EXPECT_EQ(e.Komunikat(), QStringLiteral("Brak trójkąta nr 1"));
        EXPECT_EQ(e.NazwaKlasy(), QStringLiteral("EBrakTrojkata"));
    }
}

TEST(Luminancja, SkladoweZWagami)
{
    // The weights 0.2126, 0.7152 and 0.0722 add up to 1, so white gives exactly full luminance.
    EXPECT_NEAR(H::Luminancja(0xFFFFFFFFu), 1.0, 1e-12);
    EXPECT_NEAR(H::Luminancja(0xFF000000u), 0.0, 1e-12);
    EXPECT_NEAR(H::Luminancja(0x0000FF00u), 0.7152, 1e-12); // alpha is ignored
    EXPECT_NEAR(H::Luminancja(0xFFFF0000u), 0.2126, 1e-12);
    // 5 / 255 is about 0.02, in the low range where the sRGB curve is a straight line, so the
    // channel is divided by 12.92 instead of going through the power formula.
    EXPECT_NEAR(H::Luminancja(0xFF000005u), 0.0722 * (5 / 255.0) / 12.92, 1e-12);
}

TEST(ListaPunktow, OperacjeIGranice)
{
    auto lista = TListaPunktow::Utworz({{1, 1}, {2, 2}});
    auto wspolna = lista; // shared: both see every change
    // Each index refers to the list as the previous call left it. After the insert, the append and
    // the replacement it holds (0, 0), (9, 9), (2, 2), (3, 3), and deleting index 2 removes (2,
    // 2).
    lista->Insert(0, {0, 0});
    lista->Add({3, 3});
    lista->UstawItem(1, {9, 9});
    lista->Delete(2);
    EXPECT_EQ(Wektor(*wspolna), (std::vector<TPoint2>{{0, 0}, {9, 9}, {3, 3}}));
    // The list is appended to itself, so the source must stay readable while the storage grows;
    // the three points become six.
    lista->AddRange(*lista);
    EXPECT_EQ(lista->Count(), 6);
    // (3, 3) now stands at 2 and at 5, and the lower index is returned. Matching is exact, without
    // a tolerance.
    EXPECT_EQ(lista->IndexOf({3, 3}), 2);
    EXPECT_EQ(lista->IndexOf({3, 3.0001f}), -1);
    lista->Reverse();
    EXPECT_EQ(lista->First(), TPoint2(3, 3));
    EXPECT_THROW(lista->Items(6), EBlad);
    EXPECT_THROW(lista->Insert(8, {}), EBlad);
    EXPECT_THROW(lista->Delete(-1), EBlad);
    lista->Clear();
    EXPECT_TRUE(wspolna->CzyPusta());
}

// The box and the identity number are kept between changes: every way of
// changing the points must let both go, and a copy must not pass for the
// original.
TEST(ListaPunktow, RamkaIZnacznikNadazajaZaKazdaZmiana)
{
    // Ramka reports through its result whether there is a box at all, and fills the argument; the
    // array lets four limits be compared at once.
    const auto ramka = [](const TListaPunktow &L) {
        TRamkaPunktow r;
        EXPECT_TRUE(L.Ramka(r));
        return std::array<float, 4>{r.MinX, r.MinY, r.MaxX, r.MaxY};
    };
    struct TZmiana
    {
        const char *Nazwa;
        std::function<void(TListaPunktow &)> Zmien;
        std::array<float, 4> Ramka;
    };
    // Delete takes away the point at X = 10, so the box has to shrink to 5; merely widening the
    // old box would not do. Reverse leaves the box as it was, but the identity number must change
    // because the order did.
    const std::vector<TZmiana> zmiany = {
        {"UstawItem",
         [](TListaPunktow &L) {
             L.UstawItem(1, {20, -5});
         },
         {0, -5, 20, 4}},
        {"Add",
         [](TListaPunktow &L) {
             L.Add({-1, 9});
         },
         {-1, 0, 10, 9}},
        {"Insert",
         [](TListaPunktow &L) {
             L.Insert(0, {30, 1});
         },
         {0, 0, 30, 4}},
        {"Delete", [](TListaPunktow &L) { L.Delete(1); }, {0, 0, 5, 4}},
        {"AddRange",
         [](TListaPunktow &L) {
             L.AddRange(TListaPunktow{{-2, -2}});
         },
         {-2, -2, 10, 4}},
        {"Dane",
         [](TListaPunktow &L) {
             // The write happens after Dane() has returned, where the list cannot notice it, so
             // the call itself has to let the kept values go.
             L.Dane()[0] = {-3, 0};
         },
         {-3, 0, 10, 4}},
        {"Reverse", [](TListaPunktow &L) { L.Reverse(); }, {0, 0, 10, 4}},
        {"przypisanie",
         [](TListaPunktow &L) {
             L = TListaPunktow{{1, 1}, {2, 3}};
         },
         {1, 1, 2, 3}},
        {"przeniesienie",
         [](TListaPunktow &L) {
             TListaPunktow inna{{7, 7}};
             L = std::move(inna);
         },
         {7, 7, 7, 7}},
    };
    for (const TZmiana &z : zmiany) {
        SCOPED_TRACE(z.Nazwa);
        TListaPunktow lista{{0, 0}, {10, 0}, {5, 4}};
        // Reading the box and the number before the change makes the list keep them; without that
        // nothing stale could show up afterwards.
        EXPECT_EQ(ramka(lista), (std::array<float, 4>{0, 0, 10, 4}));
        const std::uint64_t przed = lista.Znacznik();
        EXPECT_NE(przed, 0u);
        // Reading alone must not issue a new number, or unchanged points would look changed.
        EXPECT_EQ(lista.Znacznik(), przed);
        z.Zmien(lista);
        EXPECT_EQ(ramka(lista), z.Ramka);
        EXPECT_NE(lista.Znacznik(), przed);
    }

    TListaPunktow lista{{0, 0}, {1, 1}};
    const TListaPunktow kopia = lista;
    EXPECT_NE(kopia.Znacznik(), lista.Znacznik());
    TListaPunktow zrodlo{{4, 4}};
    // The number is read before the move so that there is one to carry over; neither the new list
    // nor the emptied source may show it afterwards.
    const std::uint64_t znacznikZrodla = zrodlo.Znacznik();
    const TListaPunktow przeniesiona = std::move(zrodlo);
    EXPECT_NE(przeniesiona.Znacznik(), znacznikZrodla);
    EXPECT_NE(zrodlo.Znacznik(), znacznikZrodla); // NOLINT(bugprone-use-after-move): emptied, so changed
    TRamkaPunktow r;
    lista.Clear();
    // An empty list has no box, and the false result is the only sign of that.
    EXPECT_FALSE(lista.Ramka(r));
}
