// What each element's editor does with its points: rulers, calibration and
// levelling rulers, polygons, polylines, rectangles and plans, the plan's
// rectangle in its own view, and plan drags that would leave no transform.
#include "Sterownik.h"

#include "common/WierszTabeli.h"
#include "drawing/editors/TEdytoryElementow.h"
#include "drawing/editors/TFabrykaEdytorow.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementWIelokat.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace edytory;

namespace {

// Adds nothing to TestEdytora but the suite name, and serves as the base of the calibration and
// perspective fixtures further down.
class EdytoryElementow : public TestEdytora
{
};

// With Ctrl held the free end keeps only the larger offset from the first point: (100, 30) lies
// 100 across and 30 down, so Y falls back to 0.
TEST_F(EdytoryElementow, LinijkaZCtrlKonczySieNaPoziomie)
{
    auto *linijka = Dodaj<TElementLinijka>(*plan, {});
    TSterownik s = Tworz(linijka);
    s.Ctrl(true);
    s.Kliknij({0, 0});
    s.Rusz({100, 30});
    OczekujPunkty(Punkty(*linijka), {{0, 0}, {100, 0}});
    // The closing click passes the raw, unlevelled position again; the ruler must not jump to it.
    s.Kliknij({100, 30});
    OczekujPunkty(Punkty(*linijka), {{0, 0}, {100, 0}});
    EXPECT_EQ(s.Zakonczono, 1);
    EXPECT_EQ(stan->Tryb, TrybBezczynny);
}

// A ruler can be drawn in one drag or click by click. In the second half the first click leaves
// the ruler open, so the right press still has something to cancel, and cancelling must not count
// as finishing too.
TEST_F(EdytoryElementow, LinijkaPrzeciagnietaKonczySiePrzyPuszczeniuAPrawyPrzyciskJaPorzuca)
{
    auto *linijka = Dodaj<TElementLinijka>(*plan, {});
    TSterownik s = Tworz(linijka);
    s.Wcisnij({10, 10});
    s.Rusz({210, 60});
    s.Pusc({210, 60});
    OczekujPunkty(Punkty(*linijka), {{10, 10}, {210, 60}});
    EXPECT_EQ(s.Zakonczono, 1);

    auto *druga = Dodaj<TElementLinijka>(*plan, {});
    TSterownik t = Tworz(druga);
    t.Kliknij({10, 10});
    t.Rusz({50, 50});
    t.Wcisnij({50, 50}, PrzyciskPrawy);
    EXPECT_EQ(t.Anulowano, 1);
    EXPECT_EQ(t.Zakonczono, 0);
}

// The target point lies on the horizontal through the start, at the length of the drawn line. The
// line to (10, -10) has length sqrt(200) = 14.142, so the target is (14.142, 0); after the move to
// (0, 10) the length is 10 and the target (10, 0).
TEST_F(EdytoryElementow, LinijkaObrotowaPrzeliczaCelPrzyKazdymRuchu)
{
    auto *linijka = Dodaj<TElementLinijkaObrotowa>(*plan, {}, std::uint8_t{0});
    TSterownik s = Tworz(linijka);
    s.Kliknij({0, 0});
    s.Rusz({10, -10});
    EXPECT_NEAR(linijka->PunktDocelowy().X, 14.142, 1e-3);
    EXPECT_NEAR(linijka->PunktDocelowy().Y, 0, 1e-3);
    s.Rusz({0, 10});
    EXPECT_NEAR(linijka->PunktDocelowy().X, 10, 1e-3);
    EXPECT_NEAR(linijka->PunktDocelowy().Y, 0, 1e-3);
}

// One ruler and two pointer moves. After each move punktN is where the ruler's end must lie, with
// the coordinate across its axis put back to 0, and wartoscN is the value it must then show.
struct PrzypadekKalibracyjnej
{
    const char *nazwa;
    // 0 picks the plan's horizontal ruler, anything else the vertical one.
    std::uint8_t typ;
    TPoint2 ruch1, punkt1, ruch2, punkt2;
    float wartosc1, wartosc2;
};
// The value follows the ruler's length after each move, in metres at the
// plan's 100 units to the metre, and the scale stays 100.
const PrzypadekKalibracyjnej kalibracyjne[] = {
    {"Pozioma", 0, {700, 30}, {700, 0}, {800, -5}, {800, 0}, 7, 8},
    {"Pionowa", 1, {25, 500}, {0, 500}, {-3, 550}, {0, 550}, 5, 5.5f},
};

class LinijkaKalibracyjnaWZwymiarowanymPlanie : public EdytoryElementow,
                                                public ::testing::WithParamInterface<PrzypadekKalibracyjnej>
{
};

TEST_P(LinijkaKalibracyjnaWZwymiarowanymPlanie, LinijkaKalibracyjnaTrzymaOsIWartoscWZwymiarowanymPlanie)
{
    const PrzypadekKalibracyjnej &p = GetParam();
    // 600 units for 6 m and 450 units for 4.5 m both give 100 units to the metre, so the two axes
    // start with the same scale.
    fixtury::Kalibruj(*plan, 600, 6, 450, 4.5f);
    ASSERT_TRUE(plan->CzyZwymiarowana());
    TElementLinijkaKalibracyjna *linijka = p.typ == 0 ? plan->LinijkaH() : plan->LinijkaV();
    // The horizontal ruler keeps its value in X and the vertical one in Y, so the checks read the
    // component that belongs to the row.
    const auto wartosc = [&] { return p.typ == 0 ? linijka->Wartosc().X : linijka->Wartosc().Y; };
    // Point 1 is the free end; point 0 has to stay at the origin through both moves.
    TSterownik s = Przeciagaj(linijka, 1);
    s.Rusz(p.ruch1);
    OczekujPunkty(Punkty(*linijka), {{0, 0}, p.punkt1});
    EXPECT_NEAR(wartosc(), p.wartosc1, 1e-4);
    s.Rusz(p.ruch2);
    OczekujPunkty(Punkty(*linijka), {{0, 0}, p.punkt2});
    EXPECT_NEAR(wartosc(), p.wartosc2, 1e-4);
    // Here the length changes the value and not the scale. Had the value stayed at 6 m while the
    // ruler grew to 700 units, the scale would have become about 116.7.
    EXPECT_NEAR(plan->SkalaX(), 100, 1e-4);
    EXPECT_NEAR(plan->SkalaY(), 100, 1e-4);
    s.Pusc(p.ruch2);
    EXPECT_EQ(s.Zakonczono, 1);
}

// The row's nazwa becomes part of the test name, so it must be unique in the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Przypadki, LinijkaKalibracyjnaWZwymiarowanymPlanie,
                         ::testing::ValuesIn(kalibracyjne),
                         [](const auto &AInfo) { return std::string(AInfo.param.nazwa); });

// A plan at 120 units to the metre (10 m over 1200 units, 6 m over 720) with
// a 4 x 5 m room. Dragging the horizontal ruler's end from 1200 to 1000 leaves
// the scales where they were, however many pointer moves the drag has.
TEST_F(EdytoryElementow, LinijkaKalibracyjnaPrzeciagnietaNieZmieniaSkali)
{
    // The same drag is cut into 1, 2 and 20 moves, because an error that builds up with each move
    // would not show in a single step.
    for (const int ruchow : {1, 2, 20}) {
        // GoogleTest calls SetUp once per test, so the loop calls it again to begin each pass with
        // the fixture's starting state.
        SetUp();
        fixtury::Kalibruj(*plan, 1200, 10, 720, 6);
        auto *pokoj = Dodaj<TElementWIelokat>(*plan, fixtury::Prost(100, 100, 580, 700));
        // The room is 480 by 600 units, which at 120 units to the metre is 4 by 5 m, or 20 square
        // metres.
        ASSERT_DOUBLE_EQ(TElementWIelokat::ZwrocPoleNetto(pokoj), 20);
        TElementLinijkaKalibracyjna *linijka = plan->LinijkaH();
        TSterownik s = Przeciagaj(linijka, 1);
        // The moves are evenly spaced and the last one lands on 1000; with two moves the end
        // passes through 1100.
        for (int i = 1; i <= ruchow; ++i)
            s.Rusz({1200.0f - 200.0f * static_cast<float>(i) / static_cast<float>(ruchow), 0});
        s.Pusc({1000, 0});
        const std::string opis = std::to_string(ruchow) + " ruchów";
        OczekujPunkty(Punkty(*linijka), {{0, 0}, {1000, 0}});
        // The value follows the new length: 1000 units at 120 to the metre are 8.333 m.
        EXPECT_NEAR(linijka->Wartosc().X, 1000.0 / 120.0, 1e-5) << opis;
        EXPECT_NEAR(plan->SkalaX(), 120, 1e-4) << opis;
        EXPECT_NEAR(plan->SkalaY(), 120, 1e-4) << opis;
        // The room was not touched, so its area and its formula must read as before. Either would
        // change if the drag had altered a scale.
        EXPECT_DOUBLE_EQ(TElementWIelokat::ZwrocPoleNetto(pokoj), 20) << opis;
        EXPECT_EQ(pokoj->ZwrocWzor(), QStringLiteral("5,00*4,00")) << opis;
    }
}

TEST_F(EdytoryElementow, LinijkaKalibracyjnaBezWymiarowPlanuZachowujeWartosc)
{
    // The plan takes the ruler over through the unique_ptr and hands back a plain pointer for the
    // test to use.
    auto *linijka = plan->UstawLinijkeH(std::make_unique<TElementLinijkaKalibracyjna>(plan.get()));
    linijka->UstawWartosc({2, 0});
    // Without dimensions the plan has no scale to turn a length into metres. That is the case
    // under test, so it is checked before drawing.
    ASSERT_FALSE(plan->CzyZwymiarowana());
    TSterownik s = Tworz(linijka);
    s.Ctrl(true);
    s.Kliknij({10, 10});
    // Level while drawn, Ctrl or not.
    s.Rusz({200, 140});
    OczekujPunkty(Punkty(*linijka), {{10, 10}, {200, 10}});
    // The ruler is now 190 units long, yet the value entered beforehand stays, since nothing could
    // convert the length.
    EXPECT_EQ(linijka->Wartosc(), TPoint2(2, 0));
}

// Enter ends an element once enough points are placed. The point still following the pointer is
// dropped from the polygon and the polyline, but becomes the fourth corner of a plan.
TEST_F(EdytoryElementow, EnterKonczyTrojkatLamanaIPlan)
{
    // postawione are the points fixed by clicks, kursor is where the pointer rests when Enter is
    // pressed, and wynik is what must be left in the element.
    struct Przypadek
    {
        TElement *element;
        std::vector<TPoint2> postawione;
        TPoint2 kursor;
        std::vector<TPoint2> wynik;
    };
    auto *wielokat = Dodaj<TElementWIelokat>(*plan, {});
    auto *lamana = Dodaj<TElementProstaLamana>(*plan, {});
    auto *podplan = Dodaj<TElementPlaszczyzna>(*plan, {});
    const Przypadek przypadki[] = {
        // Three placed points and the moving one: a triangle.
        {wielokat, {{0, 0}, {100, 0}, {100, 100}}, {0, 100}, {{0, 0}, {100, 0}, {100, 100}}},
        // Two placed points: a polyline of one segment.
        {lamana, {{0, 0}, {100, 0}}, {100, 100}, {{0, 0}, {100, 0}}},
        // Three placed corners: the fourth stays where the pointer moved.
        {podplan, {{0, 100}, {0, 0}, {100, 0}}, {110, 90}, {{0, 100}, {0, 0}, {100, 0}, {110, 90}}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        TSterownik s = Tworz(p.element);
        // One point too few: Enter does nothing yet.
        for (size_t i = 0; i + 1 < p.postawione.size(); ++i)
            s.Postaw(p.postawione[i]);
        // The last required point is only hovered over here, not placed. For the polygon that
        // means two fixed points and a moving one, so Enter must leave the drawing open.
        s.Rusz(p.postawione.back());
        s.Klawisz(KlawiszEnter);
        EXPECT_EQ(s.Zakonczono, 0);
        // The pointer is already on the point, so a click without a further move fixes it, and the
        // same Enter key works from then on.
        s.Kliknij(p.postawione.back());
        s.Rusz(p.kursor);
        s.Klawisz(KlawiszEnter);
        OczekujPunkty(Punkty(*p.element), p.wynik);
        EXPECT_EQ(s.Zakonczono, 1);
        EXPECT_EQ(stan->Tryb, TrybBezczynny);
    }
}

// A plan has exactly four corners, so the fourth click ends it without Enter, while three leave it
// open.
TEST_F(EdytoryElementow, PlanKonczyCzwartyKlik)
{
    auto *podplan = Dodaj<TElementPlaszczyzna>(*plan, {});
    TSterownik s = Tworz(podplan);
    s.Postaw({0, 100});
    s.Postaw({0, 0});
    s.Postaw({100, 0});
    EXPECT_EQ(s.Zakonczono, 0);
    s.Postaw({100, 100});
    OczekujPunkty(Punkty(*podplan), {{0, 100}, {0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(s.Zakonczono, 1);
}

// While a polygon is being drawn, Enter discards the moving point. In a drag the moving point is a
// real corner of a finished polygon, so Enter must neither remove it nor end the drag.
TEST_F(EdytoryElementow, EnterPodczasPrzeciaganiaNieUsuwaNarożnika)
{
    auto *wielokat = Dodaj<TElementWIelokat>(*plan, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    TSterownik s = Przeciagaj(wielokat, 3);
    s.Rusz({-10, 110});
    s.Klawisz(KlawiszEnter);
    OczekujPunkty(Punkty(*wielokat), {{0, 0}, {100, 0}, {100, 100}, {-10, 110}});
    EXPECT_EQ(s.Zakonczono, 0);
}

TEST_F(EdytoryElementow, ProstokatRysowanyTrzemaKliknieciami)
{
    // A click and Enter must both close the rectangle with the same four corners, so the two
    // endings share one body.
    for (const bool enterem : {false, true}) {
        auto *prostokat = Dodaj<TElementProstokat>(*plan, {});
        TSterownik s = Tworz(prostokat);
        s.Kliknij({0, 0});
        s.Postaw({100, 0});
        // The first side runs along Y = 0 from X = 0 to 100. The pointer is 80 away from it, which
        // is the depth, and its X of 40 has no effect.
        s.Rusz({40, 80});
        // The first side keeps its length; the pointer only gives the depth.
        OczekujPunkty(Punkty(*prostokat), {{0, 0}, {100, 0}, {100, 80}, {0, 80}});
        EXPECT_EQ(s.Zakonczono, 0);
        if (enterem)
            s.Klawisz(KlawiszEnter);
        else
            s.Kliknij({40, 80});
        OczekujPunkty(Punkty(*prostokat), {{0, 0}, {100, 0}, {100, 80}, {0, 80}});
        EXPECT_EQ(s.Zakonczono, 1);
    }

    // Presses with no movement before them fix what they point at: the
    // second press the end of the first side, the third the depth. A second
    // press on the first corner is no side: nothing happens.
    auto *bezRuchu = Dodaj<TElementProstokat>(*plan, {});
    TSterownik b = Tworz(bezRuchu);
    b.Kliknij({10, 10});
    b.Kliknij({10, 10});
    // Two points are the fixed first corner and the one that follows the pointer. A side of zero
    // length would give the depth no direction, so the count must not grow.
    EXPECT_EQ(bezRuchu->LiczbaPunktow(), 2);
    b.Kliknij({10, 60});
    // With a real side from (10, 10) to (10, 60) fixed, the rectangle gets all four corners at
    // once.
    EXPECT_EQ(bezRuchu->LiczbaPunktow(), 4);
    b.Kliknij({-20, 35});
    // The side is vertical at X = 10 and the pointer is at X = -20, so the depth is 30 to the
    // left; the pointer's Y of 35 is ignored.
    OczekujPunkty(Punkty(*bezRuchu), {{10, 10}, {10, 60}, {-20, 60}, {-20, 10}});
    EXPECT_EQ(b.Zakonczono, 1);

    auto *porzucony = Dodaj<TElementProstokat>(*plan, {});
    TSterownik s = Tworz(porzucony);
    s.Kliknij({0, 0});
    s.Postaw({100, 0});
    // A right press abandons the rectangle even after its first side is fixed.
    s.Wcisnij({100, 0}, PrzyciskPrawy);
    EXPECT_EQ(s.Anulowano, 1);
}

// The corner opposite the dragged one stays put and the two neighbours follow: corner 1 takes the
// new X of 150 and corner 3 the new Y of 80.
TEST_F(EdytoryElementow, NaroznikProstokataPrzeciagnietyZachowujeKatyProste)
{
    auto *prostokat = Dodaj<TElementProstokat>(*plan, {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    TSterownik s = Przeciagaj(prostokat, 2);
    s.Rusz({150, 80});
    OczekujPunkty(Punkty(*prostokat), {{0, 0}, {150, 0}, {150, 80}, {0, 80}});
    s.Pusc({150, 80});
    EXPECT_EQ(s.Zakonczono, 1);
}

// The dragged corner's neighbours are (100, 0) and (0, 100), so their axes cross at (100, 100).
// With Ctrl a pointer close enough to both axes puts the corner on that crossing.
TEST_F(EdytoryElementow, NaroznikWielokataZCtrlTrafiaWNaroznikOsiSasiadow)
{
    auto *wielokat = Dodaj<TElementWIelokat>(*plan, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // Zoom 2: five screen pixels are 2.5 drawing units.
    WidokJedenDoJednego(*stan, 2.0);
    TSterownik s = Przeciagaj(wielokat, 2);
    s.Ctrl(true);
    // Drawing (102, 98): its offsets from the two neighbours' axes are 2 and 2.
    s.Rusz({204, 196});
    OczekujPunkty(Punkty(*wielokat), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    s.Ctrl(false);
    // Repeating the same position without Ctrl shows that the snap came from the key: screen (204,
    // 196) at zoom 2 is drawing (102, 98), and the corner now goes exactly there.
    s.Rusz({204, 196});
    OczekujPunkty(Punkty(*wielokat), {{0, 0}, {100, 0}, {102, 98}, {0, 100}});
}

// A plan seen in perspective inside the root plan, with a polygon and a
// ruler drawn in it.
class PlanWPerspektywie : public EdytoryElementow
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the elements below are added to the root
        // plan.
        EdytoryElementow::SetUp();
        // Corners run from bottom left over top left and top right to bottom right, with Y growing
        // downwards. The edge and corner indices in the tables rely on this order.
        podplan = Dodaj<TElementPlaszczyzna>(*plan, {{100, 700}, {150, 100}, {900, 150}, {1000, 800}});
        TPrzeksztalceniaMacierzowe &t = podplan->Przeksztalcenie();
        // Solves the transform that carries the plan's corners on the picture onto the rectangle
        // of its own space. The figures added later have their coordinates in that space.
        t.Prostuj(*podplan->Punkty(), *t.Punkty(), true);
        WidokJedenDoJednego(podplan->StanWidoku());
        // Cleared so that a test can tell whether the drag itself asked for the view to be fitted
        // again.
        podplan->StanWidoku().StanPodgladu->DoDopasowania = false;
        // A plan nested in it, with a figure of its own.
        zagniezdzony = Dodaj<TElementPlaszczyzna>(*podplan, {{300, 700}, {300, 200}, {800, 200}, {800, 700}});
        TPrzeksztalceniaMacierzowe &tz = zagniezdzony->Przeksztalcenie();
        tz.Prostuj(*zagniezdzony->Punkty(), *tz.Punkty(), true);
        wnuk = Dodaj<TElementWIelokat>(*zagniezdzony, {{100, 100}, {400, 100}, {400, 300}});
        // Index 0 must stay the polygon, as tests read its plan coordinates through it. The nested
        // plan is listed as a child too, so its corners are checked along with the others.
        dzieci = {Dodaj<TElementWIelokat>(*podplan, {{100, 100}, {500, 120}, {450, 400}, {120, 380}}),
                  Dodaj<TElementLinijka>(*podplan, {{50, 50}, {700, 600}}), zagniezdzony};
    }

    // Every child point as it lies on the picture.
    std::vector<std::vector<TPoint2>> DzieciNaObrazie() const
    {
        std::vector<std::vector<TPoint2>> wynik;
        for (TElement *e : dzieci)
            wynik.push_back(fixtury::NaObrazie(*e));
        return wynik;
    }

    TElementPlaszczyzna *podplan = nullptr;
    TElementPlaszczyzna *zagniezdzony = nullptr;
    TElement *wnuk = nullptr;
    std::vector<TElement *> dzieci;
};

// For an edge, a and b are the corners at its two ends. For a corner, a is its index and b is not
// used.
struct PrzypadekPrzeciagania
{
    const char *nazwa;
    std::uint8_t tryb;
    int a, b;
    TPoint2 kursor;
};
const PrzypadekPrzeciagania przeciagania[] = {
    {"PrawaKrawedz", TrybKrawedz, 2, 3, {1100, 500}}, // the right edge outwards
    {"GornaKrawedz", TrybKrawedz, 1, 2, {500, 40}},   // the top edge outwards
    {"Naroze", TrybPunkt, 2, -1, {980, 90}},          // a corner
};

class PrzeciaganiePlanuWPerspektywie : public PlanWPerspektywie,
                                       public ::testing::WithParamInterface<PrzypadekPrzeciagania>
{
};

// Reshaping a plan changes its transform, so the coordinates of everything inside have to be
// rewritten for the figures to stay still on the picture. The test checks both sides of that:
// picture positions hold and plan coordinates change.
TEST_P(PrzeciaganiePlanuWPerspektywie, PrzeciaganiePlanuZostawiaDzieciNaMiejscuNaObrazie)
{
    const PrzypadekPrzeciagania &p = GetParam();
    const auto przed = DzieciNaObrazie();
    const auto wnukPrzed = fixtury::NaObrazie(*wnuk);
    const std::vector<TPoint2> wPlanie = Punkty(*dzieci[0]);
    // A copy, not a reference: the drag solves the plan's transform anew, and the old one is
    // needed later to measure the moved edge.
    const TPrzeksztalceniaMacierzowe stare = podplan->Przeksztalcenie();
    const std::vector<TPoint2> naroza = Punkty(*podplan);
    TSterownik s = p.tryb == TrybKrawedz ? PrzeciagajKrawedz(podplan, p.a, p.b) : Przeciagaj(podplan, p.a);
    s.Rusz(p.kursor);

    const auto po = DzieciNaObrazie();
    for (size_t e = 0; e < po.size(); ++e)
        OczekujPunkty(po[e], przed[e], 1e-3);
    // The figure in the nested plan reaches the picture through two transforms, so it stays in
    // place only if the correction takes in the nested level as well.
    OczekujPunkty(fixtury::NaObrazie(*wnuk), wnukPrzed, 1e-3);
    // The largest shift of any polygon point in plan space, as |dx| + |dy|. Without this check, a
    // drag that left the transform alone would pass the comparisons above.
    double zmiana = 0;
    for (size_t i = 0; i < wPlanie.size(); ++i)
        zmiana = std::max<double>(zmiana, std::fabs(Punkty(*dzieci[0])[i].X - wPlanie[i].X) +
                                              std::fabs(Punkty(*dzieci[0])[i].Y - wPlanie[i].Y));
    EXPECT_GT(zmiana, 1.0) << "współrzędne w planie powinny się zmienić";
    EXPECT_TRUE(podplan->StanWidoku().StanPodgladu->DoDopasowania);

    // The transform is solved for the new corners.
    const TPrzeksztalceniaMacierzowe &t = podplan->Przeksztalcenie();
    for (int k = 0; k < 4; ++k) {
        // Each corner on the picture must map onto the matching corner of the rectangle, which
        // shows that transform and corners were updated together.
        const TPoint2 b = t.ZAnaB(podplan->Punkty()->Items(k));
        EXPECT_NEAR(b.X, t.Punkty()->Items(k).X, 1e-2);
        EXPECT_NEAR(b.Y, t.Punkty()->Items(k).Y, 1e-2);
    }
    if (p.tryb == TrybKrawedz) {
        // Parallel in the old plan space, through the pointer.
        const TPoint2 a2 = stare.ZAnaB(podplan->Punkty()->Items(p.a));
        const TPoint2 b2 = stare.ZAnaB(podplan->Punkty()->Items(p.b));
        const TPoint2 m = stare.ZAnaB(p.kursor);
        // In plan space the right edge is vertical, so both its ends share the pointer's X; the
        // top edge is horizontal, so they share its Y.
        if (p.a == 2) {
            EXPECT_NEAR(a2.X, m.X, 1e-2);
            EXPECT_NEAR(b2.X, m.X, 1e-2);
        } else {
            EXPECT_NEAR(a2.Y, m.Y, 1e-2);
            EXPECT_NEAR(b2.Y, m.Y, 1e-2);
        }
        for (int k = 0; k < 4; ++k) {
            if (k != p.a && k != p.b) {
                // The corners outside the dragged edge must not change at all, hence the exact
                // comparison.
                EXPECT_EQ(podplan->Punkty()->Items(k), naroza[static_cast<size_t>(k)]);
            }
        }
    } else {
        EXPECT_EQ(podplan->Punkty()->Items(2), p.kursor);
    }
    s.Pusc(p.kursor);
    EXPECT_EQ(s.Zakonczono, 1);
}

INSTANTIATE_TEST_SUITE_P(Przypadki, PrzeciaganiePlanuWPerspektywie, ::testing::ValuesIn(przeciagania),
                         [](const auto &AInfo) { return std::string(AInfo.param.nazwa); });

struct PrzypadekDegeneracji
{
    const char *nazwa;
    int a; // the corner dragged
    TPoint2 kursor;
};
// A quadrilateral maps onto a rectangle only if no three of its corners are in line. (500, 425) is
// the midpoint between (100, 700) and (900, 150); the line from (150, 100) to (900, 150) rises 1
// in 15, so at X = 1200 it reaches 170.
const PrzypadekDegeneracji degeneracje[] = {
    {"NaNaroze2", 3, {900, 150}},   // onto corner 2
    {"NaNaroze0", 1, {100, 700}},   // onto corner 0
    {"NaLinii0i2", 3, {500, 425}},  // on the line of corners 0 and 2
    {"NaLinii1i2", 0, {1200, 170}}, // on the line of corners 1 and 2
};

class ZdegenerowanyPlanWPerspektywie : public PlanWPerspektywie,
                                       public ::testing::WithParamInterface<PrzypadekDegeneracji>
{
};

// A move that would leave no transform has to change nothing: corners, transform, children and
// nested plan stay as the last valid move left them, and the drag goes on.
TEST_P(ZdegenerowanyPlanWPerspektywie, RuchDajacyZdegenerowanyPlanJestOdrzucony)
{
    const PrzypadekDegeneracji &p = GetParam();
    const std::vector<TPoint2> naroza = Punkty(*podplan);
    const auto wspolczynniki = podplan->Przeksztalcenie().Wspolczynniki();
    const std::vector<TPoint2> prostokat = podplan->Przeksztalcenie().Punkty()->Punkty();
    const auto wnukPrzed = fixtury::NaObrazie(*wnuk);
    std::vector<std::vector<TPoint2>> dzieciPrzed;
    for (TElement *e : dzieci)
        dzieciPrzed.push_back(Punkty(*e));

    TSterownik s = Przeciagaj(podplan, p.a);
    // A first, valid move, then the one that would collapse the plan.
    s.Rusz(naroza[static_cast<size_t>(p.a)] + TPoint2(3, -2));
    // The state after the valid move is the reference, since a refused move must not throw the
    // drag back to its start.
    const std::vector<TPoint2> poPierwszym = Punkty(*podplan);
    const auto wspPoPierwszym = podplan->Przeksztalcenie().Wspolczynniki();
    const auto wspZagniezdzonegoPoPierwszym = zagniezdzony->Przeksztalcenie().Wspolczynniki();
    std::vector<std::vector<TPoint2>> dzieciPoPierwszym;
    for (TElement *e : dzieci)
        dzieciPoPierwszym.push_back(Punkty(*e));
    // Makes sure the first move did something; otherwise keeping the last state and returning to
    // the first could not be told apart.
    ASSERT_NE(wspPoPierwszym, wspolczynniki);

    EXPECT_NO_THROW(s.Rusz(p.kursor));
    EXPECT_EQ(Punkty(*podplan), poPierwszym);
    EXPECT_EQ(podplan->Przeksztalcenie().Wspolczynniki(), wspPoPierwszym);
    // The rectangle is compared with its state before the drag, because even the valid move
    // changes only the corners on the picture.
    EXPECT_EQ(podplan->Przeksztalcenie().Punkty()->Punkty(), prostokat);
    for (size_t e = 0; e < dzieci.size(); ++e)
        EXPECT_EQ(Punkty(*dzieci[e]), dzieciPoPierwszym[e]);
    EXPECT_EQ(zagniezdzony->Przeksztalcenie().Wspolczynniki(), wspZagniezdzonegoPoPierwszym);
    for (const double w : podplan->Przeksztalcenie().Wspolczynniki())
        EXPECT_TRUE(std::isfinite(w));
    OczekujPunkty(fixtury::NaObrazie(*wnuk), wnukPrzed, 1e-3);

    // Back where it started: the plan is whole again.
    s.Rusz(naroza[static_cast<size_t>(p.a)]);
    for (size_t k = 0; k < naroza.size(); ++k)
        EXPECT_EQ(podplan->Punkty()->Items(static_cast<int>(k)), naroza[k]);
    s.Pusc(naroza[static_cast<size_t>(p.a)]);
    EXPECT_EQ(s.Zakonczono, 1);
}

INSTANTIATE_TEST_SUITE_P(Przypadki, ZdegenerowanyPlanWPerspektywie, ::testing::ValuesIn(degeneracje),
                         [](const auto &AInfo) { return std::string(AInfo.param.nazwa); });

// The left edge runs from (100, 700) to (150, 100), and (125, 400) is its midpoint. No valid move
// comes first here, so everything must equal the starting state.
TEST_F(PlanWPerspektywie, KrawedzPrzesunietaNaPrzeciwlegaJestOdrzucona)
{
    const std::vector<TPoint2> naroza = Punkty(*podplan);
    const auto wspolczynniki = podplan->Przeksztalcenie().Wspolczynniki();
    const std::vector<TPoint2> dziecko = Punkty(*dzieci[0]);
    TSterownik s = PrzeciagajKrawedz(podplan, 2, 3);
    // The pointer on the left edge's line: the right edge would fall onto it.
    EXPECT_NO_THROW(s.Rusz({125, 400}));
    EXPECT_EQ(Punkty(*podplan), naroza);
    EXPECT_EQ(podplan->Przeksztalcenie().Wspolczynniki(), wspolczynniki);
    EXPECT_EQ(Punkty(*dzieci[0]), dziecko);
}

// Here the pointer moves in the plan's own space, and the corners on the picture follow through
// the transform that was valid when the drag began.
TEST_F(PlanWPerspektywie, ProstokatPlanuWJegoWidokuPrzestawiaNarozaIPodglad)
{
    TStanWidoku &widok = podplan->StanWidoku();
    const TPrzeksztalceniaMacierzowe stare = podplan->Przeksztalcenie();
    // Corner 3 of the rectangle lies opposite the origin, so its coordinates are the width and the
    // height.
    const float w = stare.Punkty()->Items(3).X;
    const float h = stare.Punkty()->Items(3).Y;

    struct Przypadek
    {
        std::uint8_t tryb;
        int a, b;
        TPoint2 kursor;
        std::vector<std::pair<int, TPoint2>> naroza; // plan-space targets of the moved corners
    };
    // A corner goes wherever the pointer is. An edge takes only the pointer's X: both ends move to
    // w + 80 and keep their Y of 0 and h, whatever the h / 2 says.
    const Przypadek przypadki[] = {
        {TrybPunkt, 2, -1, {w + 100, -50}, {{2, {w + 100, -50}}}},
        {TrybKrawedz, 2, 3, {w + 80, h / 2}, {{2, {w + 80, 0}}, {3, {w + 80, h}}}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        // The previous row moved the corners, so each row puts them back before its own drag.
        UstawPunkty(*podplan, {{100, 700}, {150, 100}, {900, 150}, {1000, 800}});
        widok.Tryb = p.tryb;
        // The point index and the edge ends are both filled from a; the mode says which of them a
        // row is about.
        widok.IndeksPunktu = p.a;
        widok.KrawedzPoczatek = p.a;
        widok.KrawedzKoniec = p.b;
        widok.StanPodgladu->DoDopasowania = false;
        TSterownik s(widok, std::make_shared<TEdytorElementuPlaszczyznaWewnatrz>(widok, *podplan));
        s.Wcisnij(p.kursor);
        s.Rusz(p.kursor);
        for (const auto &[k, cel] : p.naroza) {
            const TPoint2 naObrazie = stare.ZBnaA(cel);
            EXPECT_NEAR(podplan->Punkty()->Items(k).X, naObrazie.X, 1e-2);
            EXPECT_NEAR(podplan->Punkty()->Items(k).Y, naObrazie.Y, 1e-2);
            // The preview carries the reshaped rectangle onto the plan's own.
            const TPoint2 podglad = podplan->PrzeksztalceniePodgladu().ZAnaB(cel);
            EXPECT_NEAR(podglad.X, stare.Punkty()->Items(k).X, 1e-2);
            EXPECT_NEAR(podglad.Y, stare.Punkty()->Items(k).Y, 1e-2);
        }
        // The plan transform waits for the end of the drag.
        EXPECT_EQ(podplan->Przeksztalcenie().Wspolczynniki(), stare.Wspolczynniki());
        // Only the edge drag asks for the view to be fitted again.
        EXPECT_EQ(widok.StanPodgladu->DoDopasowania, p.tryb == TrybKrawedz);
        s.Pusc(p.kursor);
        EXPECT_EQ(s.Zakonczono, 1);
    }
}

TEST_F(PlanWPerspektywie, ProstokatPlanuNieDajeSieZdegenerowac)
{
    TStanWidoku &widok = podplan->StanWidoku();
    const TPrzeksztalceniaMacierzowe &t = podplan->Przeksztalcenie();
    widok.Tryb = TrybPunkt;
    widok.IndeksPunktu = 3;
    TSterownik s(widok, std::make_shared<TEdytorElementuPlaszczyznaWewnatrz>(widok, *podplan));
    // A valid move first, so the refused one is compared with a changed shape and a preview
    // already worked out for it.
    s.Rusz(t.Punkty()->Items(3) + TPoint2(10, 10));
    const std::vector<TPoint2> naroza = Punkty(*podplan);
    const auto podglad = podplan->PrzeksztalceniePodgladu().Wspolczynniki();
    // Onto corner 2 of the rectangle.
    EXPECT_NO_THROW(s.Rusz(t.Punkty()->Items(2)));
    EXPECT_EQ(Punkty(*podplan), naroza);
    EXPECT_EQ(podplan->PrzeksztalceniePodgladu().Wspolczynniki(), podglad);
}

} // namespace
