// Rulers: lengths, direction angles, levelling targets and the sweep.
#include "common/Fixtury.h"
#include "common/WierszTabeli.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace fixtury;

namespace {
constexpr double Pi = std::numbers::pi;
}

TEST(Linijka, LengthTextAndOpenPerimeter)
{
    auto plan = Plan(100, 100);
    auto *l = Dodaj<TElementLinijka>(*plan, {{0, 0}, {300, 400}});
    EXPECT_EQ(l->ZwrocOpis(), QStringLiteral("5,00"));
    EXPECT_EQ(l->ZwrocOpisObwodu(), QStringLiteral("5,00"));
    EXPECT_DOUBLE_EQ(l->ZwrocObwod(), 5);
    EXPECT_EQ(l->ZwrocJednostke(), QStringLiteral("m"));
    EXPECT_EQ(l->ZwrocPole(), 0);

    auto *jeden = Dodaj<TElementLinijka>(*plan, {{0, 0}});
    EXPECT_EQ(jeden->ZwrocOpis(), QStringLiteral("określ wymiary planu"));
    EXPECT_EQ(jeden->ZwrocOpisObwodu(), QString());
    plan->StanWidoku().StanPodgladu->Poczatek = {0, 155};
    EXPECT_FALSE(jeden->CzyZawiera({0, 155}, plan->StanWidoku().StanPodgladu.operator*()));

    // Without calibration a plain ruler has no length, a calibration ruler
    // shows its own with the default scale 100.
    auto bez = PlanTozsamosciowy();
    auto *zwykla = Dodaj<TElementLinijka>(*bez, {{0, 0}, {300, 400}});
    auto *kalibracyjna = bez->UstawLinijkeH(std::make_unique<TElementLinijkaKalibracyjna>(bez.get()));
    UstawPunkty(*kalibracyjna, {{0, 0}, {300, 400}});
    EXPECT_EQ(zwykla->ZwrocOpis(), QStringLiteral("określ wymiary planu"));
    EXPECT_EQ(zwykla->ZwrocObwod(), 0);
    EXPECT_EQ(kalibracyjna->ZwrocOpis(), QStringLiteral("5,00"));
    EXPECT_EQ(kalibracyjna->ZwrocOpisObwodu(), QStringLiteral("określ wymiary planu"));
}

TEST(Linijka, DirectionAngle)
{
    struct TWiersz
    {
        TPoint2 Do;
        double Kat;
    };
    const std::vector<TWiersz> wiersze{
        {{0, 10}, Pi / 2},  {{-10, 0}, Pi},          {{0, -10}, 3 * Pi / 2},   {{10, 0}, 0},
        {{10, 10}, Pi / 4}, {{10, -10}, 7 * Pi / 4}, {{-10, -10}, 5 * Pi / 4}, {{0, 0}, 0},
    };
    auto plan = PlanTozsamosciowy();
    for (const TWiersz &w : wiersze) {
        SCOPED_TRACE(WierszTabeli(wiersze, w));
        auto *l = Dodaj<TElementLinijka>(*plan, {{0, 0}, w.Do});
        EXPECT_NEAR(static_cast<double>(l->Kat()), w.Kat, 1e-9) << w.Do.X << "," << w.Do.Y;
    }
    EXPECT_EQ(Dodaj<TElementLinijka>(*plan, {{3, 3}})->Kat(), 0);
}

TEST(LinijkaObrotowa, TargetPointTurnsOntoTheNearerAxis)
{
    struct TWiersz
    {
        std::uint8_t Typ;
        TPoint2 Od, Do, Cel;
    };
    const float d = 14.142136f;
    const std::vector<TWiersz> wiersze{
        {0, {0, 0}, {10, -10}, {d, 0}},    {0, {0, 0}, {10, 10}, {d, 0}}, {0, {0, 0}, {-10, 10}, {-d, 0}},
        {0, {5, 5}, {-5, -5}, {5 - d, 5}}, {1, {0, 0}, {10, 10}, {0, d}}, {1, {0, 0}, {-10, 10}, {0, d}},
        {1, {0, 0}, {10, -10}, {0, -d}},   {1, {0, 0}, {0, -7}, {0, -7}},
    };
    auto plan = PlanTozsamosciowy();
    for (const TWiersz &w : wiersze) {
        SCOPED_TRACE(WierszTabeli(wiersze, w));
        auto *l = Dodaj<TElementLinijkaObrotowa>(*plan, {w.Od, w.Do}, w.Typ);
        l->PrzeliczCel();
        EXPECT_NEAR(l->PunktDocelowy().X, w.Cel.X, 1e-3) << int(w.Typ) << " " << w.Do.X << "," << w.Do.Y;
        EXPECT_NEAR(l->PunktDocelowy().Y, w.Cel.Y, 1e-3) << int(w.Typ) << " " << w.Do.X << "," << w.Do.Y;
        EXPECT_EQ(l->KatAnimacji(), l->KatLinijki());
    }
    // Two equal points: nothing to level.
    auto *zero = Dodaj<TElementLinijkaObrotowa>(*plan, {{4, 4}, {4, 4}}, std::uint8_t{0});
    zero->PrzeliczCel();
    EXPECT_EQ(zero->PunktDocelowy(), (TPoint2{0, 0}));
}

TEST(LinijkaObrotowa, SweepRunsToTheAxisAndRestarts)
{
    struct TWiersz
    {
        std::uint8_t Typ;
        TPoint2 Do;
        double Kierunek; // +1 growing, -1 shrinking
        double Granica;
    };
    const std::vector<TWiersz> wiersze{
        {1, {10, 10}, +1, Pi / 2},      {1, {-10, 10}, -1, Pi / 2}, {1, {-10, -10}, +1, 3 * Pi / 2},
        {1, {10, -10}, -1, 3 * Pi / 2}, {0, {10, 10}, -1, 0},       {0, {-10, 10}, +1, Pi},
        {0, {-10, -10}, -1, Pi},        {0, {10, -10}, +1, 2 * Pi},
    };
    auto plan = PlanTozsamosciowy();
    const double krok = Pi / 600;
    for (const TWiersz &w : wiersze) {
        SCOPED_TRACE(WierszTabeli(wiersze, w));
        auto *l = Dodaj<TElementLinijkaObrotowa>(*plan, {{0, 0}, w.Do}, w.Typ);
        l->PrzeliczCel();
        const double start = static_cast<double>(l->KatLinijki());
        // A quarter turn of 0.3-degree steps is 150 steps; the 150th passes the axis.
        for (int i = 1; i < 150; ++i) {
            l->KrokAnimacji();
            ASSERT_NEAR(static_cast<double>(l->KatAnimacji()), start + w.Kierunek * krok * i, 1e-9) << i;
        }
        // Within two more steps it passes the axis and starts over.
        bool odNowa = false;
        for (int i = 0; i < 2 && !odNowa; ++i) {
            l->KrokAnimacji();
            odNowa = l->KatAnimacji() == l->KatLinijki();
        }
        EXPECT_TRUE(odNowa) << int(w.Typ) << " " << w.Granica;
    }
}

TEST(Linijka, HitTests)
{
    auto plan = PlanTozsamosciowy();
    // The picture's origin 155 pixels down the screen: hit tests work in screen pixels.
    plan->StanWidoku().StanPodgladu->Poczatek = {0, 155};
    const TStanPodgladu &stan = *plan->StanWidoku().StanPodgladu;
    // Picture (x, y) is screen (x, y + 155) at zoom 1.
    auto *l = Dodaj<TElementLinijka>(*plan, {{100, 100}, {300, 100}});
    EXPECT_TRUE(l->CzyZawiera({200, 258}, stan));
    EXPECT_FALSE(l->CzyZawiera({200, 262}, stan));
    auto *lamana = Dodaj<TElementProstaLamana>(*plan, {{0, 0}, {100, 0}, {100, 100}});
    EXPECT_TRUE(lamana->CzyZawiera({102, 205}, stan));
    EXPECT_FALSE(lamana->CzyZawiera({50, 205}, stan)); // the chain is not closed
    auto *obrotowa = Dodaj<TElementLinijkaObrotowa>(*plan, {{0, 0}, {100, -100}}, std::uint8_t{0});
    obrotowa->PrzeliczCel();
    EXPECT_TRUE(obrotowa->CzyZawiera({100, 155 - 20}, stan));  // inside the swept triangle
    EXPECT_FALSE(obrotowa->CzyZawiera({100, 155 + 20}, stan)); // below the target line
    auto *wielokat =
        Dodaj<TElementWIelokat>(*plan, {{0, 0}, {400, 0}, {400, 200}, {200, 200}, {200, 400}, {0, 400}});
    EXPECT_TRUE(wielokat->CzyZawiera({150, 155 + 350}, stan));
    EXPECT_FALSE(wielokat->CzyZawiera({300, 155 + 300}, stan)); // the L's notch
    EXPECT_FALSE(wielokat->CzyZawiera({350, 155 + 220}, stan)); // near the notch corner, off the diagonal
    // Points on the diagonals between its triangles are inside; its outline is not.
    auto *kwadrat = Dodaj<TElementWIelokat>(*plan, {{500, 0}, {600, 0}, {600, 100}, {500, 100}});
    EXPECT_TRUE(kwadrat->CzyZawiera({550, 155 + 50}, stan)); // the centre
    EXPECT_TRUE(kwadrat->CzyZawiera({520, 155 + 20}, stan));
    EXPECT_TRUE(kwadrat->CzyZawiera({580, 155 + 80}, stan));
    EXPECT_FALSE(kwadrat->CzyZawiera({550, 155}, stan));       // on the top edge
    EXPECT_FALSE(kwadrat->CzyZawiera({600, 155 + 100}, stan)); // a corner
    EXPECT_FALSE(kwadrat->CzyZawiera({650, 155 + 150}, stan)); // the diagonal's line, outside
    int a = -1, b = -1;
    EXPECT_TRUE(wielokat->CzyNaKrawedzi({1, 155 + 300}, stan, a, b));
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(5, 0)); // the closing edge
}
