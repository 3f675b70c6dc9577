// Net areas: subtracting elements cut out of the areas they overlap, each
// shared part once; checked against areas worked out by hand.
#include "common/Fixtury.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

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
    EXPECT_TRUE(plan->ZwrocOpis().startsWith(QStringLiteral("4,00*8,00 - ("))) << plan->ZwrocOpis().toStdString();

    // The root does not see the nested plan's openings; a subtracting nested
    // plan is measured in its parent's units against its parent's elements.
    auto *pokoj = Dodaj<TElementWIelokat>(*korzen, Prost(0, 0, 1000, 1000));
    EXPECT_DOUBLE_EQ(TElementWIelokat::ZwrocPoleNetto(pokoj), 100);
    plan->UstawOdejmujMnie(true);
    EXPECT_DOUBLE_EQ(TElementWIelokat::ZwrocPoleNetto(pokoj), 100 - 32);
}
