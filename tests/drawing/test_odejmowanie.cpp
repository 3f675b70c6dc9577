// Net areas: subtracting elements cut out of the areas they overlap, each
// shared part once; checked against areas worked out by hand.
#include "common/Fixtury.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace fixtury;

namespace {

// Exact shoelace of an outline in plan units, for the hand-worked fixtures.
double Shoelace(const std::vector<TPoint2> &P)
{
    double s = 0;
    for (size_t i = 0; i < P.size(); ++i) {
        const TPoint2 a = P[i], b = P[(i + 1) % P.size()];
        s += static_cast<double>(a.X) * b.Y - static_cast<double>(b.X) * a.Y;
    }
    return std::fabs(s) / 2;
}

} // namespace

struct TUklad
{
    const char *Nazwa;
    // Children in order: outline and whether it subtracts. The first
    // non-subtracting one is the room whose net area is checked, unless
    // IndeksPokoju says otherwise.
    std::vector<std::pair<std::vector<TPoint2>, bool>> Elementy;
    int IndeksPokoju;
    // Plan units² worked out by hand: room area less the union of what is cut out of it.
    double PoleNettoJednostki;
};

class PoleNetto : public ::testing::TestWithParam<TUklad>
{
};

TEST_P(PoleNetto, AgreesWithTheHandWorkedArea)
{
    const TUklad &u = GetParam();
    auto plan = Plan(100, 100);
    std::vector<TElementWIelokat *> elementy;
    for (const auto &[punkty, odejmuje] : u.Elementy) {
        auto *e = Dodaj<TElementWIelokat>(*plan, punkty);
        e->UstawOdejmujMnie(odejmuje);
        elementy.push_back(e);
    }
    // 100 plan units to the metre: 10 000 units² per m².
    EXPECT_NEAR(TElementWIelokat::ZwrocPoleNetto(elementy[static_cast<size_t>(u.IndeksPokoju)]),
                u.PoleNettoJednostki / 10000.0, 0.01);
}

const std::vector<TPoint2> Pokoj = Prost(0, 0, 1000, 1000);
const std::vector<TPoint2> UKsztalt{{100, 50}, {150, 50}, {150, 250}, {400, 250},
                                    {400, 50}, {450, 50}, {450, 300}, {100, 300}};

INSTANTIATE_TEST_SUITE_P(
    Uklady, PoleNetto,
    ::testing::Values(
        TUklad{"JedenOtwor", {{Pokoj, false}, {Prost(100, 100, 300, 400), true}}, 0, 1e6 - 60000},
        // Two openings overlapping each other by 100 x 100: the overlap counts once.
        TUklad{"NakladajaceSie",
               {{Pokoj, false}, {Prost(100, 100, 300, 300), true}, {Prost(200, 200, 400, 400), true}},
               0,
               1e6 - (40000 + 40000 - 10000)},
        // The same with the later one wholly inside the earlier one, and the other way round.
        TUklad{"MalyWDuzym",
               {{Pokoj, false}, {Prost(100, 100, 500, 500), true}, {Prost(200, 200, 300, 300), true}},
               0,
               1e6 - 160000},
        TUklad{"DuzyPoMalym",
               {{Pokoj, false}, {Prost(200, 200, 300, 300), true}, {Prost(100, 100, 500, 500), true}},
               0,
               1e6 - 160000},
        // Partly outside the room: only the part inside counts.
        TUklad{"WystajacyPozaPokoj", {{Pokoj, false}, {Prost(900, 900, 1100, 1200), true}}, 0, 1e6 - 10000},
        // Touching along an edge only: no overlap.
        TUklad{"StykKrawedzia", {{Pokoj, false}, {Prost(1000, 0, 1200, 200), true}}, 0, 1e6},
        // A room that subtracts is reduced only by the subtracting elements after it.
        TUklad{"PokojOdejmujacy",
               {{Prost(100, 100, 200, 200), true}, {Pokoj, true}, {Prost(500, 500, 600, 600), true}},
               1,
               1e6 - 10000},
        // Three openings in a row, each overlapping the next; a triangle among them.
        TUklad{"Lancuch",
               {{Pokoj, false},
                {Prost(100, 100, 300, 300), true},
                {Prost(250, 150, 450, 250), true},
                {{{400, 100}, {600, 100}, {400, 300}}, true}},
               0,
               1e6 - (40000 + 20000 + 20000 - 5000 - 5000)},
        // A strip cut in two by the second opening, then a U-shaped opening
        // crossing both halves: every half is cut by it.
        TUklad{"PodzielonyPas",
               {{Prost(0, 0, 600, 400), false},
                {Prost(0, 100, 600, 200), true},
                {Prost(250, 50, 350, 250), true},
                {UKsztalt, true}},
               0,
               240000 - (60000 + 20000 - 10000 + Shoelace(UKsztalt) - 10000)},
        // Two openings overlapping by a sliver of 0.05 unit: both still count in full.
        TUklad{"Drzazga",
               {{Pokoj, false}, {Prost(100, 100, 300, 300), true}, {Prost(299.95f, 100, 600, 300), true}},
               0,
               1e6 - (40000 + 300.05 * 200 - 0.05 * 200)}),
    [](const ::testing::TestParamInfo<TUklad> &AInfo) { return AInfo.param.Nazwa; });

TEST(Odejmowanie, DescriptionListsTheSubtractedFormulas)
{
    auto plan = Plan(100, 100);
    auto *pokoj = Dodaj<TElementProstokat>(*plan, Prost(0, 0, 500, 400));
    Otwor(*plan, Prost(100, 100, 200, 300));
    Otwor(*plan, Prost(1000, 0, 1100, 100)); // elsewhere: not listed
    const QRegularExpression wzor(QStringLiteral("^4,00\\*5,00 - \\((1,00\\*2,00|2,00\\*1,00)\\)$"));
    EXPECT_TRUE(wzor.match(pokoj->ZwrocOpis()).hasMatch()) << pokoj->ZwrocOpis().toStdString();
    EXPECT_DOUBLE_EQ(TElementWIelokat::ZwrocPoleNetto(pokoj), 18);
    EXPECT_DOUBLE_EQ(pokoj->ZwrocPole(), 20);

    // Touching along the room's edge only: the description is the formula alone.
    auto plan2 = Plan(100, 100);
    auto *pokoj2 = Dodaj<TElementProstokat>(*plan2, Prost(0, 0, 500, 400));
    Otwor(*plan2, Prost(500, 0, 700, 200));
    EXPECT_EQ(pokoj2->ZwrocOpis(), QStringLiteral("4,00*5,00"));
}

TEST(Odejmowanie, OverlapPiecesKeepTheRectangleKindAndSubtract)
{
    auto plan = Plan(100, 100);
    auto *a = Dodaj<TElementWIelokat>(*plan, Prost(0, 0, 400, 400));
    auto *b = Otwor<TElementProstokat>(*plan, Prost(200, 200, 600, 600));
    auto *c = Otwor<TElementWIelokat>(*plan, Prost(200, 200, 600, 600));
    const int licznik = TElement::LicznikElementow();

    TListaTymczasowych czesci;
    ASSERT_TRUE(a->CzescWspolna(*b, czesci, false));
    ASSERT_EQ(czesci.size(), 1u);
    EXPECT_NE(dynamic_cast<TElementProstokat *>(czesci[0].get()), nullptr);
    EXPECT_TRUE(czesci[0]->OdejmujMnie());
    EXPECT_EQ(czesci[0]->Rodzic(), plan.get());
    EXPECT_DOUBLE_EQ(czesci[0]->ZwrocPole(), 4);

    ASSERT_TRUE(a->CzescWspolna(*c, czesci, false));
    EXPECT_EQ(dynamic_cast<TElementProstokat *>(czesci[0].get()), nullptr);

    // Difference: an L-shaped remainder of 12 m².
    ASSERT_TRUE(a->CzescWspolna(*b, czesci, true));
    ASSERT_EQ(czesci.size(), 1u);
    EXPECT_DOUBLE_EQ(czesci[0]->ZwrocPole(), 12);

    // Wholly covered: one empty piece.
    auto *maly = Dodaj<TElementWIelokat>(*plan, Prost(300, 300, 350, 350));
    ASSERT_TRUE(maly->CzescWspolna(*b, czesci, true));
    ASSERT_EQ(czesci.size(), 1u);
    EXPECT_EQ(czesci[0]->LiczbaPunktow(), 0);

    // Apart: nothing.
    auto *daleko = Dodaj<TElementWIelokat>(*plan, Prost(900, 900, 950, 950));
    EXPECT_FALSE(daleko->CzescWspolna(*b, czesci, false));
    EXPECT_TRUE(czesci.empty());
    // Pieces take no automatic numbers.
    EXPECT_EQ(TElement::LicznikElementow(), licznik + 2);
}

TEST(Odejmowanie, ComputingAreasLeavesThePaletteAlone)
{
    auto plan = Plan(100, 100);
    auto *pokoj = Dodaj<TElementWIelokat>(*plan, Prost(0, 0, 400, 400));
    auto *okno = Otwor<TElementProstokat>(*plan, Prost(200, 200, 600, 600));
    Otwor<TElementWIelokat>(*plan, Prost(50, 50, 150, 120));
    const int indeks = TElementWIelokat::IndeksPalety();
    // Every computation cuts its pieces again: the window moves in between.
    for (int i = 0; i < 10; ++i) {
        okno->UstawPunkt(1, {200, static_cast<float>(200 + i)});
        EXPECT_GT(TElementWIelokat::ZwrocPoleNetto(pokoj), 0);
        pokoj->ZwrocOpis();
    }
    EXPECT_EQ(TElementWIelokat::IndeksPalety(), indeks);
    auto *nowy = Dodaj<TElementWIelokat>(*plan, Prost(700, 700, 800, 800));
    EXPECT_EQ(nowy->Kolor(), TElementWIelokat::KolorPalety(indeks));
}

TEST(Odejmowanie, PlanSubtractsTheOpeningsMarkedInsideIt)
{
    // A nested plan over 800 x 400 picture units, straightened to 1200 x 600
    // and calibrated to 150 units a metre: 8 x 4 m.
    auto korzen = Plan(100, 100);
    auto *plan = Dodaj<TElementPlaszczyzna>(*korzen, Prost(0, 0, 800, 400));
    plan->PrzeliczProporcje(false);
    ASSERT_EQ(*plan->Przeksztalcenie().Punkty(), TListaPunktow(Prost(0, 0, 1200, 600)));
    Kalibruj(*plan, 1200, 8, 600, 4);
    EXPECT_EQ(plan->ZwrocWzor(), QStringLiteral("4,00*8,00"));
    EXPECT_DOUBLE_EQ(TElementWIelokat::ZwrocPoleNetto(plan), 32);
    EXPECT_EQ(plan->ZwrocOpisObwodu(), QStringLiteral("8,00 + 4,00 + 8,00 + 4,00"));

    // An opening in the plan's far corner, in plan space beyond the picture
    // extent of the plan's corners: 200 x 150 units = 1,33 x 1,00 m.
    Otwor(*plan, Prost(900, 400, 1100, 550));
    EXPECT_NEAR(TElementWIelokat::ZwrocPoleNetto(plan), 32 - 1.33, 1e-9);
    EXPECT_TRUE(plan->ZwrocOpis().startsWith(QStringLiteral("4,00*8,00 - (")))
        << plan->ZwrocOpis().toStdString();

    // The root does not see the nested plan's openings; a subtracting nested
    // plan is measured in its parent's units against its parent's elements.
    auto *pokoj = Dodaj<TElementWIelokat>(*korzen, Prost(0, 0, 1000, 1000));
    EXPECT_DOUBLE_EQ(TElementWIelokat::ZwrocPoleNetto(pokoj), 100);
    plan->UstawOdejmujMnie(true);
    EXPECT_DOUBLE_EQ(TElementWIelokat::ZwrocPoleNetto(pokoj), 100 - 32);
}

// A later rectangular opening cutting into an earlier one leaves the earlier
// one as a piece with more than four corners (an L, or an outline cut round a
// hole). Such a piece is measured by its outline, whatever the kind of the
// opening that cut it; taken for a rectangle it measured nothing.
TEST(Odejmowanie, PieceLeftByALaterRectangleIsMeasuredByItsOutline)
{
    struct TPrzypadek
    {
        const char *Nazwa;
        std::vector<TPoint2> Wczesniejszy, Pozniejszy;
        double Netto;
    };
    const TPrzypadek przypadki[] = {
        // 2,5 x 4 m, then 3 x 1,5 m overlapping it by 0,75 x 1 m: a notch.
        {"wciecie", Prost(100, 100, 350, 500), Prost(275, 400, 575, 550), 100 - (10 + 4.5 - 0.75)},
        // 4 x 4 m, then 1 x 1 m wholly inside it.
        {"wewnatrz", Prost(100, 100, 500, 500), Prost(200, 200, 300, 300), 100 - 16},
    };
    for (const TPrzypadek &p : przypadki)
        for (const bool wczesniejszyProstokat : {true, false}) {
            auto plan = Plan(100, 100);
            auto *pokoj = Dodaj<TElementProstokat>(*plan, Prost(0, 0, 1000, 1000));
            if (wczesniejszyProstokat)
                Otwor<TElementProstokat>(*plan, p.Wczesniejszy);
            else
                Otwor<TElementWIelokat>(*plan, p.Wczesniejszy);
            Otwor<TElementProstokat>(*plan, p.Pozniejszy);
            const std::string opis =
                std::string(p.Nazwa) + (wczesniejszyProstokat ? " po prostokącie" : " po wielokącie");
            EXPECT_NEAR(TElementWIelokat::ZwrocPoleNetto(pokoj), p.Netto, 1e-9) << opis;
            EXPECT_FALSE(pokoj->ZwrocOpis().contains(QStringLiteral("0,00*0,00")))
                << opis << ": " << pokoj->ZwrocOpis().toStdString();
        }
}

namespace {

// An axis-aligned box in plan units, X1 < X2 and Y1 < Y2.
struct TSkrzynka
{
    int X1, Y1, X2, Y2;
};

// One figure of a random layout: its outline and the boxes whose union it is.
struct TFigura
{
    std::vector<TPoint2> Obrys;
    std::vector<TSkrzynka> Skrzynki;
};

// Area in plan units² of the part of the room's boxes that no opening box
// covers, by coordinate compression: every cell between consecutive
// coordinates lies wholly inside or wholly outside each box.
double PoleNettoSkrzynek(const std::vector<TSkrzynka> &APokoj, const std::vector<TSkrzynka> &AOtwory)
{
    std::vector<int> xs, ys;
    for (const auto *lista : {&APokoj, &AOtwory})
        for (const TSkrzynka &s : *lista) {
            xs.insert(xs.end(), {s.X1, s.X2});
            ys.insert(ys.end(), {s.Y1, s.Y2});
        }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const auto zawiera = [](const std::vector<TSkrzynka> &ALista, double AX, double AY) {
        return std::any_of(ALista.begin(), ALista.end(), [&](const TSkrzynka &s) {
            return s.X1 < AX && AX < s.X2 && s.Y1 < AY && AY < s.Y2;
        });
    };
    double pole = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            const double x = (xs[i] + xs[i + 1]) / 2.0, y = (ys[j] + ys[j + 1]) / 2.0;
            if (zawiera(APokoj, x, y) && !zawiera(AOtwory, x, y))
                pole += static_cast<double>(xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
        }
    return pole;
}

// A random rectangle or L-shape on a 20-unit grid: at 100 units to the metre
// every side, and every cut the subtraction makes through the middle of a
// hole, lands on a whole decimetre, so every piece's area is exact to the
// hundredth and the rounding of each piece changes nothing.
TFigura LosowaFigura(std::mt19937 &ALos)
{
    std::uniform_int_distribution<int> poz(0, 12), bok(1, 10), ksztalt(0, 3);
    const int x1 = 20 * poz(ALos), y1 = 20 * poz(ALos);
    const int x2 = x1 + 20 * bok(ALos), y2 = y1 + 20 * bok(ALos);
    if (ksztalt(ALos) != 0 || x2 - x1 < 40 || y2 - y1 < 40)
        return {fixtury::Prost(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                               static_cast<float>(y2)),
                {{x1, y1, x2, y2}}};
    // An L: the box without its top-right quarter-ish corner.
    std::uniform_int_distribution<int> wx(1, (x2 - x1) / 20 - 1), wy(1, (y2 - y1) / 20 - 1);
    const int xm = x1 + 20 * wx(ALos), ym = y1 + 20 * wy(ALos);
    const auto f = [](int v) { return static_cast<float>(v); };
    return {{{f(x1), f(y2)}, {f(x1), f(y1)}, {f(xm), f(y1)}, {f(xm), f(ym)}, {f(x2), f(ym)}, {f(x2), f(y2)}},
            {{x1, y1, xm, y2}, {xm, ym, x2, y2}}};
}

} // namespace

// Random layouts of axis-aligned rooms and openings (rectangles and polygons,
// overlapping, nested, touching, partly outside) against the exact area of
// what the openings leave of the room.
TEST(Odejmowanie, NetAreaOfRandomLayoutsMatchesTheExactUnion)
{
    std::mt19937 los(20240612u);
    std::uniform_int_distribution<int> liczbaOtworow(1, 6), rodzaj(0, 2);
    constexpr int Uklady = 5000;
    int niezgodne = 0;
    for (int n = 0; n < Uklady && niezgodne < 5; ++n) {
        auto plan = Plan(100, 100);
        const TFigura pokoj = LosowaFigura(los);
        TElementWIelokat *pokojElement = pokoj.Obrys.size() == 4 && rodzaj(los) == 0
                                             ? Dodaj<TElementProstokat>(*plan, pokoj.Obrys)
                                             : Dodaj<TElementWIelokat>(*plan, pokoj.Obrys);
        std::vector<TSkrzynka> otwory;
        std::string uklad = "pokój";
        for (const TPoint2 &p : pokoj.Obrys)
            uklad += " (" + std::to_string(static_cast<int>(p.X)) + "," +
                     std::to_string(static_cast<int>(p.Y)) + ")";
        const int m = liczbaOtworow(los);
        for (int i = 0; i < m; ++i) {
            const TFigura f = LosowaFigura(los);
            const bool prostokat = f.Obrys.size() == 4 && rodzaj(los) != 0;
            if (prostokat)
                Otwor<TElementProstokat>(*plan, f.Obrys);
            else
                Otwor<TElementWIelokat>(*plan, f.Obrys);
            otwory.insert(otwory.end(), f.Skrzynki.begin(), f.Skrzynki.end());
            uklad += prostokat ? " | P" : " | W";
            for (const TPoint2 &p : f.Obrys)
                uklad += " (" + std::to_string(static_cast<int>(p.X)) + "," +
                         std::to_string(static_cast<int>(p.Y)) + ")";
        }
        const double oczekiwane = PoleNettoSkrzynek(pokoj.Skrzynki, otwory) / 10000.0;
        const double netto = TElementWIelokat::ZwrocPoleNetto(pokojElement);
        if (std::fabs(netto - oczekiwane) > 0.005) {
            ++niezgodne;
            ADD_FAILURE() << "układ " << n << ": " << netto << " zamiast " << oczekiwane << "; " << uklad;
        }
    }
}
