// Plans from the picture in the controller: a found plan proposed as one undo
// step, accepted through the size prompt or rejected; and "Dopasuj narożniki"
// on the bundled dom.jpg, whose house corners are known from the photograph's
// geometry (tools/README.md), not from the program's own edge finding.
#include "analysis/SzukaczPlanu.h"
#include "common/Czworokat.h"
#include "common/PlanPokoi.h"
#include "common/TestKontrolera.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"

#include <QTransform>
#include <QUndoStack>

#include <cmath>

namespace {

// dom.jpg: the sheet (140 pixels a metre, the house's outer top-left corner at
// sheet pixel (300, 250)) laid into the photo by this homography.
const QTransform ArkuszNaZdjecie(0.7511921, -0.018356294, -2.1280023e-05, -0.12268567, 0.63290722,
                                 -0.00010132797, 330, 150, 1);

// A point of the house in metres from its outer top-left corner, in photo pixels.
TPoint2 Zdjecie(double AX, double AY)
{
    const QPointF p = ArkuszNaZdjecie.map(QPointF(300 + 140 * AX, 250 + 140 * AY));
    return {static_cast<float>(p.x()), static_cast<float>(p.y())};
}

// The house's outer corners in the order of a plan's corners.
std::array<TPoint2, 4> NarozaDomu()
{
    return {Zdjecie(0, 9), Zdjecie(0, 0), Zdjecie(12, 0), Zdjecie(12, 9)};
}

class PlanZObrazu : public TestKontrolera
{
protected:
    void SetUp() override
    {
        TestKontrolera::SetUp();
        k.UstawObszarRysowania(0, 1200, 900);
        k.WczytajObraz(QStringLiteral(WYMIARNIA_SOURCE_DIR "/data/dom.jpg"));
        ASSERT_NE(k.PlanGlowny(), nullptr);
    }
};

TEST_F(PlanZObrazu, PropozycjaJestJednymKrokiemPrzyjetaPytaOWymiaryOdrzuconaZnika)
{
    const int krokow = k.StosZmian().count();
    TElementPlaszczyzna *plan = k.DodajZnalezionyPlan(NarozaDomu());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(k.StosZmian().count(), krokow + 1);
    EXPECT_EQ(k.Zaznaczony(), plan);
    EXPECT_EQ(k.PropozycjaPlanu(), plan);
    // Corners kept in the plan's order and where they were found.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(plan->Punkty()->Items(i).X, NarozaDomu()[static_cast<size_t>(i)].X) << i;
        EXPECT_FLOAT_EQ(plan->Punkty()->Items(i).Y, NarozaDomu()[static_cast<size_t>(i)].Y) << i;
    }

    // Esc: gone, and redo would bring it back.
    k.OnKeyDown(KlawiszEsc, false);
    EXPECT_EQ(k.PlanGlowny()->Podelementy().Count(), 0);
    EXPECT_EQ(k.PropozycjaPlanu(), nullptr);
    EXPECT_EQ(k.StosZmian().index(), krokow);

    // Enter: the size prompt, then the straightened plan with its size.
    plan = k.DodajZnalezionyPlan(NarozaDomu());
    ASSERT_NE(plan, nullptr);
    prezenter.NaWymiaryPlanu = [this] { EXPECT_TRUE(k.UstawWymiaryPlanu(12, 9)); };
    k.OnKeyDown(KlawiszEnter, false);
    EXPECT_EQ(prezenter.PytanOWymiary, 1);
    EXPECT_EQ(k.PropozycjaPlanu(), nullptr);
    ASSERT_FALSE(k.CzyStanGlowny());
    EXPECT_EQ(k.AktualnyStan()->Plaszczyzna, plan);
    EXPECT_NEAR(plan->ZwrocPole(), 108.0, 0.01);
}

TEST_F(PlanZObrazu, ZlePunktyNieDodajaNiczego)
{
    const int krokow = k.StosZmian().count();
    const TPoint2 p = Zdjecie(1, 1);
    EXPECT_EQ(k.DodajZnalezionyPlan({p, p, p, p}), nullptr);
    const float nan = std::nanf("");
    EXPECT_EQ(k.DodajZnalezionyPlan({TPoint2(nan, 0), Zdjecie(0, 0), Zdjecie(12, 0), Zdjecie(12, 9)}),
              nullptr);
    EXPECT_EQ(k.PlanGlowny()->Podelementy().Count(), 0);
    EXPECT_EQ(k.StosZmian().count(), krokow);
}

// Snapping on a picture whose edges are exactly known: a light quadrilateral
// drawn antialiased on a dark ground.
TEST_F(PlanZObrazu, DopasujNarozaJednymKrokiemCofanieOddajeReczne)
{
    const std::array<TPoint2, 4> prawda = {TPoint2(110.9f, 580.1f), TPoint2(180.3f, 120.6f),
                                           TPoint2(720.8f, 95.2f), TPoint2(790.4f, 610.7f)};
    const QImage obraz = Czworokat({QPointF(prawda[0].X, prawda[0].Y), QPointF(prawda[1].X, prawda[1].Y),
                                    QPointF(prawda[2].X, prawda[2].Y), QPointF(prawda[3].X, prawda[3].Y)});
    const QString sciezka = pliki.filePath(QStringLiteral("czworokat.png"));
    ASSERT_TRUE(obraz.save(sciezka));
    k.WczytajObraz(sciezka);
    ASSERT_NE(k.PlanGlowny(), nullptr);

    // Placed by hand 2 px off each corner, in different directions.
    const TPoint2 odchylenia[4] = {{2, 0}, {0, -2}, {-1.5f, 1.5f}, {-2, 0}};
    std::array<TPoint2, 4> reczne;
    for (size_t i = 0; i < 4; ++i)
        reczne[i] = prawda[i] + odchylenia[i];
    TElementPlaszczyzna *plan = k.DodajZnalezionyPlan(reczne);
    ASSERT_NE(plan, nullptr);
    const TListaPunktow przed = *plan->Punkty();
    const int krokow = k.StosZmian().index();

    // Corners given without a fit are as sure as a fit of thin lines that
    // reported nothing.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(przed.Niepewnosc(i), std::hypot(0.5, 0.45), 0.03) << i;

    EXPECT_EQ(k.DopasujNarozaPlanu(plan), 4);
    EXPECT_EQ(k.StosZmian().index(), krokow + 1);
    for (int i = 0; i < 4; ++i) {
        const TPoint2 p = plan->Punkty()->Items(i);
        const TPoint2 d = prawda[static_cast<size_t>(i)];
        EXPECT_LT(std::hypot(p.X - d.X, p.Y - d.Y), 0.5) << "corner " << i << ": " << p.X << ", " << p.Y;
        // Now on two sides fitted along their whole length, each reported
        // with the width of what it follows: the fit's own sigma, never below
        // the floor of a point.
        EXPECT_LT(plan->Punkty()->Niepewnosc(i), przed.Niepewnosc(i)) << i;
        EXPECT_GE(plan->Punkty()->Niepewnosc(i), 0.25f) << i;
    }

    k.Cofnij();
    ASSERT_EQ(plan->Punkty()->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plan->Punkty()->Items(i).X, przed[i].X) << i;
        EXPECT_EQ(plan->Punkty()->Items(i).Y, przed[i].Y) << i;
        EXPECT_EQ(plan->Punkty()->Niepewnosc(i), przed.Niepewnosc(i)) << i;
    }
    EXPECT_EQ(k.StosZmian().index(), krokow);

    // The root plan and a missing plan are refused without a step.
    EXPECT_EQ(k.DopasujNarozaPlanu(k.PlanGlowny()), -1);
    EXPECT_EQ(k.DopasujNarozaPlanu(nullptr), -1);
    EXPECT_EQ(k.StosZmian().index(), krokow);
}

// A found plan's corners are as sure as the finder's fit of their sides says:
// its scatter over how many edge points it rests on, and the width of the
// line fitted; a steep corner (sides far from square) is less sure along them.
TEST_F(PlanZObrazu, NarozaZnalezionegoPlanuMajaNiepewnoscDopasowania)
{
    struct TPrzypadek
    {
        const char *Opis;
        double Blad;
        int Punkty;
        double Szerokosc;
        float Od, Do;
    };
    const TPrzypadek przypadki[] = {
        {"a clean step edge: the point list's floor", 0.05, 400, 0.0, 0.25f, 0.2501f},
        {"a scattered step edge on few points", 1.0, 32, 0.0, 0.70f, 0.72f},
        {"a line six pixels wide", 0.05, 400, 6.0, 0.89f, 0.91f},
    };
    for (const TPrzypadek &p : przypadki) {
        SCOPED_TRACE(p.Opis);
        TPropozycjaPlanu z;
        z.Naroza = NarozaDomu();
        z.BladBoku.fill(p.Blad);
        z.PunktyBoku.fill(p.Punkty);
        z.SzerokoscLinii.fill(p.Szerokosc);
        TElementPlaszczyzna *plan = k.DodajZnalezionyPlan(z.Naroza, &z);
        ASSERT_NE(plan, nullptr);
        for (int i = 0; i < 4; ++i) {
            // The house is seen at nearly right angles: the sine is near one.
            EXPECT_GE(plan->Punkty()->Niepewnosc(i), p.Od) << i;
            EXPECT_LE(plan->Punkty()->Niepewnosc(i), p.Do * 1.03f) << i;
        }
        k.OdrzucPropozycje();
    }
}

// Snapping the house's outline on dom.jpg: its outer wall is drawn as a black
// line over the wall's dark fill, and the true corner is the line's middle,
// whichever side of it the hand put the corners.
TEST_F(PlanZObrazu, DopasujNarozaDomuNaSrodekKreski)
{
    const std::array<TPoint2, 4> prawda = NarozaDomu();
    const TPoint2 odchylenia[4] = {{2, -1.5f}, {-2.5f, 1}, {1.5f, 2}, {-1, -2.5f}};
    std::array<TPoint2, 4> reczne;
    for (size_t i = 0; i < 4; ++i)
        reczne[i] = prawda[i] + odchylenia[i];
    TElementPlaszczyzna *plan = k.DodajZnalezionyPlan(reczne);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(k.DopasujNarozaPlanu(plan), 4);
    for (int i = 0; i < 4; ++i) {
        const TPoint2 p = plan->Punkty()->Items(i);
        const TPoint2 d = prawda[static_cast<size_t>(i)];
        EXPECT_LT(std::hypot(p.X - d.X, p.Y - d.Y), 0.75) << "corner " << i << ": " << p.X << ", " << p.Y;
    }
}

} // namespace

namespace {

// The search's nested answer proposed, Tab through it and round, each
// candidate's outline in turn as the proposal under one name, Esc takes the
// whole lot away.
TEST_F(PlanZObrazu, TabPrzechodziPrzezZagniezdzonePropozycje)
{
    const TPlanPokoi rysunek = PlanPokoi();
    const QString sciezka = pliki.filePath(QStringLiteral("plan.png"));
    ASSERT_TRUE(rysunek.Obraz.save(sciezka));
    k.WczytajObraz(sciezka);
    ASSERT_NE(k.PlanGlowny(), nullptr);
    const TZnalezionyPlan wynik = ZnajdzPlan(rysunek.Obraz, {static_cast<float>(rysunek.WPokojach[0].x()),
                                                             static_cast<float>(rysunek.WPokojach[0].y())});
    ASSERT_NE(wynik.Status, TStatusPlanu::NieZnaleziony);
    const int n = static_cast<int>(wynik.Kandydaci.size());
    ASSERT_GE(n, 2);
    const int krokow = k.StosZmian().index();
    ASSERT_NE(k.ZaproponujZnalezionePlany(wynik.Kandydaci, wynik.Wybrany), nullptr);
    // The same proposal all the way round: its name does not count up with each Tab.
    const QString nazwa = k.PropozycjaPlanu()->ZwrocNazwe();
    for (int i = 0; i <= n; ++i) {
        const int numer = (wynik.Wybrany + i) % n;
        SCOPED_TRACE(testing::Message() << "proposal " << numer);
        TElementPlaszczyzna *plan = k.PropozycjaPlanu();
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(k.NumerPropozycji(), numer);
        EXPECT_EQ(plan->ZwrocNazwe(), nazwa);
        EXPECT_EQ(k.TekstPropozycji(),
                  QStringLiteral("Propozycja %1 z %2 — Tab: następna, Enter: przyjmij, Esc: odrzuć")
                      .arg(numer + 1)
                      .arg(n));
        // One proposal in the plan at a time, as one step.
        EXPECT_EQ(k.PlanGlowny()->Podelementy().Count(), 1);
        EXPECT_EQ(k.StosZmian().index(), krokow + 1);
        const TNarozaPlanu &oczekiwane = wynik.Kandydaci[static_cast<size_t>(numer)].Naroza;
        for (int j = 0; j < 4; ++j) {
            EXPECT_FLOAT_EQ(plan->Punkty()->Items(j).X, oczekiwane[static_cast<size_t>(j)].X);
            EXPECT_FLOAT_EQ(plan->Punkty()->Items(j).Y, oczekiwane[static_cast<size_t>(j)].Y);
        }
        k.OnKeyDown(KlawiszTab, false);
    }
    k.OnKeyDown(KlawiszEsc, false);
    EXPECT_EQ(k.PropozycjaPlanu(), nullptr);
    EXPECT_EQ(k.PlanGlowny()->Podelementy().Count(), 0);
    EXPECT_TRUE(k.TekstPropozycji().isEmpty());
    // Tab without a proposal does nothing to the drawing.
    k.OnKeyDown(KlawiszTab, false);
    EXPECT_EQ(k.PlanGlowny()->Podelementy().Count(), 0);
}

} // namespace
