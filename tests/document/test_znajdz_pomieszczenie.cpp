// Rooms from one click in the controller, on the bundled dom.jpg: the plan on
// the house's outer corners (known from the photograph's geometry,
// tools/README.md), 12 by 9 metres, then in its straightened view one click
// in each room gives a polygon proposal of the room's known area, one undo
// step, accepted with Enter or gone with Esc.
#include "analysis/SzukaczPomieszczen.h"
#include "common/TestKontrolera.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"

#include <QTransform>
#include <QUndoStack>

#include <cmath>

namespace {

const QTransform ArkuszNaZdjecie(0.7511921, -0.018356294, -2.1280023e-05, -0.12268567, 0.63290722,
                                 -0.00010132797, 330, 150, 1);

TPoint2 Zdjecie(double AX, double AY)
{
    const QPointF p = ArkuszNaZdjecie.map(QPointF(300 + 140 * AX, 250 + 140 * AY));
    return {static_cast<float>(p.x()), static_cast<float>(p.y())};
}

struct TPokoj
{
    const char *Nazwa;
    double X0, Y0, X1, Y1, Pole;
};

// tools/README.md: inside corners in metres from the outer top-left corner.
const TPokoj Pokoje[] = {
    {"SALON", 0.30, 0.30, 6.30, 4.80, 27.00},     {"KUCHNIA", 6.42, 0.30, 11.70, 4.80, 23.76},
    {"SYPIALNIA", 0.30, 4.92, 4.20, 8.70, 14.74}, {"ŁAZIENKA", 4.32, 4.92, 6.30, 8.70, 7.48},
    {"POKÓJ", 6.42, 4.92, 11.70, 8.70, 19.96},
};

class PomieszczenieZObrazu : public TestKontrolera
{
protected:
    void SetUp() override
    {
        TestKontrolera::SetUp();
        k.UstawObszarRysowania(0, 1200, 900);
        k.WczytajObraz(QStringLiteral(WYMIARNIA_SOURCE_DIR "/data/dom.jpg"));
        ASSERT_NE(k.PlanGlowny(), nullptr);
        _plan = k.DodajZnalezionyPlan({Zdjecie(0, 9), Zdjecie(0, 0), Zdjecie(12, 0), Zdjecie(12, 9)});
        ASSERT_NE(_plan, nullptr);
        prezenter.NaWymiaryPlanu = [this] { EXPECT_TRUE(k.UstawWymiaryPlanu(12, 9)); };
        k.OnKeyDown(KlawiszEnter, false);
        ASSERT_FALSE(k.CzyStanGlowny());
    }

    // The room around a point of the house (metres), in the straightened view's picture.
    TZnalezionePomieszczenie Znajdz(double AX, double AY)
    {
        const TPoint2 w = _plan->Przeksztalcenie().ZAnaB(Zdjecie(AX, AY));
        TUstawieniaPomieszczen u;
        u.PikseliNaMetr = k.PikseliNaMetrObrazu();
        return ZnajdzPomieszczenie(k.AktualnyStan()->Bitmapa, w, u);
    }

    TElementPlaszczyzna *_plan = nullptr;
};

TEST_F(PomieszczenieZObrazu, KlikWKazdymPokojuDajeJegoPoleIJestPropozycja)
{
    ASSERT_GT(k.PikseliNaMetrObrazu(), 0);
    for (const TPokoj &p : Pokoje) {
        // Off the middle, where the room's name is written.
        const TZnalezionePomieszczenie w = Znajdz(p.X0 + 0.3 * (p.X1 - p.X0), p.Y0 + 0.7 * (p.Y1 - p.Y0));
        ASSERT_EQ(w.Status, TStatusPomieszczenia::Znalezione) << p.Nazwa << ": " << w.Opis.toStdString();
        EXPECT_EQ(w.Naroza.size(), 4u) << p.Nazwa;
        const int krokow = k.StosZmian().count();
        TElementWIelokat *pokoj = k.ZaproponujPomieszczenie(w);
        ASSERT_NE(pokoj, nullptr);
        EXPECT_EQ(k.StosZmian().count(), krokow + 1);
        EXPECT_EQ(k.PropozycjaPomieszczenia(), pokoj);
        EXPECT_EQ(k.LiczbaPropozycji(), 1);
        EXPECT_NEAR(pokoj->ZwrocPole(), p.Pole, 0.005 * p.Pole) << p.Nazwa;
        // Every corner's ± comes from the fit, not from a click.
        for (int i = 0; i < pokoj->Punkty()->Count(); ++i)
            EXPECT_GT(pokoj->Punkty()->Niepewnosc(i), 0.0f) << p.Nazwa << " " << i;
        k.OnKeyDown(KlawiszEnter, false);
        EXPECT_EQ(k.Propozycja(), nullptr);
        EXPECT_TRUE(_plan->Podelementy().Contains(pokoj));
    }
    EXPECT_EQ(_plan->Elementy().Count(), 5);

    // Esc: the proposal goes, one step back.
    const int krokow = k.StosZmian().index();
    ASSERT_NE(k.ZaproponujPomieszczenie(Znajdz(3, 2)), nullptr);
    k.OnKeyDown(KlawiszEsc, false);
    EXPECT_EQ(k.Propozycja(), nullptr);
    EXPECT_EQ(_plan->Elementy().Count(), 5);
    EXPECT_EQ(k.StosZmian().index(), krokow);
}

TEST_F(PomieszczenieZObrazu, KlikNaScianieAlboPozaDomemNicNieDaje)
{
    // The wall between SALON and KUCHNIA, the outer wall, and nothing found proposes nothing.
    for (const auto &[x, y] : {std::pair{6.36, 2.0}, std::pair{0.15, 2.0}, std::pair{8.0, 0.15}}) {
        const TZnalezionePomieszczenie w = Znajdz(x, y);
        EXPECT_EQ(w.Status, TStatusPomieszczenia::NieZnalezione) << x << " " << y;
        EXPECT_EQ(k.ZaproponujPomieszczenie(w), nullptr);
    }
    EXPECT_EQ(_plan->Elementy().Count(), 0);
}

// "Znajdź pomieszczenia": the five rooms of the house at once, each once
// and of its known area, as one undo step; Tab goes through them, one deleted
// leaves the others proposed, Enter keeps those left; Esc takes them all away.
TEST_F(PomieszczenieZObrazu, WszystkiePokojeNarazKazdyRaz)
{
    TUstawieniaPomieszczen u;
    u.PikseliNaMetr = k.PikseliNaMetrObrazu();
    const std::vector<TZnalezionePomieszczenie> znalezione =
        ZnajdzPomieszczenia(k.AktualnyStan()->Bitmapa, u);
    ASSERT_EQ(znalezione.size(), std::size(Pokoje));
    for (const TPokoj &p : Pokoje) {
        int ile = 0;
        for (const TZnalezionePomieszczenie &z : znalezione) {
            const double pole = z.Pole / (u.PikseliNaMetr * u.PikseliNaMetr);
            if (std::fabs(pole - p.Pole) <= 0.005 * p.Pole)
                ++ile;
        }
        EXPECT_GE(ile, 1) << p.Nazwa;
    }

    const int krokow = k.StosZmian().count();
    ASSERT_EQ(k.ZaproponujPomieszczenia(znalezione), 5);
    EXPECT_EQ(k.StosZmian().count(), krokow + 1);
    EXPECT_EQ(_plan->Elementy().Count(), 5);
    EXPECT_EQ(k.LiczbaPropozycji(), 5);
    EXPECT_EQ(k.NumerPropozycji(), 0);
    k.OnKeyDown(KlawiszTab, false);
    EXPECT_EQ(k.NumerPropozycji(), 1);
    TElement *drugi = k.Propozycja();
    ASSERT_NE(drugi, nullptr);
    // The second one deleted: four left, still proposed.
    k.UsunElement();
    EXPECT_EQ(_plan->Elementy().Count(), 4);
    ASSERT_NE(k.Propozycja(), nullptr);
    EXPECT_NE(k.Propozycja(), drugi);
    EXPECT_EQ(k.LiczbaPropozycji(), 4);
    k.OnKeyDown(KlawiszEnter, false);
    EXPECT_EQ(k.Propozycja(), nullptr);
    EXPECT_EQ(_plan->Elementy().Count(), 4);

    // Proposed again and rejected: all of them go, the four kept stay.
    ASSERT_EQ(k.ZaproponujPomieszczenia(znalezione), 5);
    EXPECT_EQ(_plan->Elementy().Count(), 9);
    k.OnKeyDown(KlawiszEsc, false);
    EXPECT_EQ(k.Propozycja(), nullptr);
    EXPECT_EQ(_plan->Elementy().Count(), 4);
}

} // namespace
