// The plan: scales from its calibration rulers, its two child lists,
// proportions, ownership of its children, and the visitor's dispatch.
#include "common/Fixtury.h"
#include "common/KomunikatBledu.h"
#include "drawing/elements/TElementLicznik.h"
#include "drawing/view/TStanWidoku.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace fixtury;

// One row of the scale table: the points and metre value of each calibration ruler, then what the
// plan should make of them. A scale is plan units per metre, the ruler's extent divided by its
// value, so 450 units marked 4.5 m give 100.
struct TPrzypadekSkal
{
    const char *Nazwa;
    std::vector<TPoint2> LinijkaH;
    float WartoscH;
    std::vector<TPoint2> LinijkaV;
    float WartoscV;
    double SkalaX, SkalaY;
    // In the rows below this is true just where both rulers have an extent along their axis and a
    // positive value; one bad ruler is enough to make it false.
    bool Zwymiarowana;
    int Zgodne; // 1 agree, 0 disagree, -1 the question is refused
};

class Skale : public ::testing::TestWithParam<TPrzypadekSkal>
{
};

TEST_P(Skale, FromTheCalibrationRulers)
{
    const TPrzypadekSkal &p = GetParam();
    auto plan = PlanTozsamosciowy();
    // The second argument picks the ruler: 0 the horizontal one, 1 the vertical one.
    Linijka(*plan, 0, p.LinijkaH, p.WartoscH);
    Linijka(*plan, 1, p.LinijkaV, p.WartoscV);
    EXPECT_NEAR(plan->SkalaX(), p.SkalaX, 1e-9);
    EXPECT_NEAR(plan->SkalaY(), p.SkalaY, 1e-9);
    EXPECT_EQ(plan->CzyZwymiarowana(), p.Zwymiarowana);
    // An undimensioned plan answers the question with an exception, not with false, so these rows
    // compare the message and have no result to check.
    if (p.Zgodne < 0) {
        EXPECT_EQ(KomunikatBledu([&] { plan->CzySkaleZgodne(); }),
                  QStringLiteral("Płaszczyzna nie jest zwymiarowana"));
    } else {
        EXPECT_EQ(plan->CzySkaleZgodne(), p.Zgodne == 1);
    }
}

// Zgodne111 and Niezgodne112 pin the tolerance from both sides: scales of 100 and 111 still agree,
// 100 and 112 do not. In Skosna the horizontal ruler is 500 units long, but its 300 across over 3
// m give 100; the vertical one's 30 sideways are ignored in the same way, 200 / 2 = 100.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, Skale,
    ::testing::Values(
        TPrzypadekSkal{
            "SzescMetrowNa600", {{0, 0}, {600, 0}}, 6, {{0, 0}, {0, 450}}, 4.5f, 100, 100, true, 1},
        TPrzypadekSkal{"Zgodne111", {{0, 0}, {100, 0}}, 1, {{0, 0}, {0, 111}}, 1, 100, 111, true, 1},
        TPrzypadekSkal{"Niezgodne112", {{0, 0}, {100, 0}}, 1, {{0, 0}, {0, 112}}, 1, 100, 112, true, 0},
        // Only the ruler's extent along its own axis counts.
        TPrzypadekSkal{"Skosna", {{0, 0}, {300, 400}}, 3, {{0, 0}, {30, 200}}, 2, 100, 100, true, 1},
        // A horizontal ruler without horizontal extent: scale 0, not dimensioned.
        TPrzypadekSkal{"BezRozpietosci", {{50, 0}, {50, 300}}, 3, {{0, 0}, {0, 200}}, 2, 0, 100, false, -1},
        // No value: the default 100, not dimensioned.
        TPrzypadekSkal{"BezWartosci", {{0, 0}, {600, 0}}, 0, {{0, 0}, {0, 200}}, -1, 100, 100, false, -1},
        TPrzypadekSkal{"JedenPunkt", {{0, 0}}, 6, {{0, 0}, {0, 200}}, 2, 100, 100, false, -1}),
    [](const ::testing::TestParamInfo<TPrzypadekSkal> &AInfo) { return AInfo.param.Nazwa; });

// The parent's 600 units for 6 m are 100 per metre of picture. The nested plan stretches its 600 x
// 300 outline to 1200 x 600, so the same metre spans 200 of its own units. That inherited scale
// does not make it dimensioned: without rulers of its own, its polygon shows a prompt in place of
// a formula and has net area 0.
TEST(Plan, NestedPlanSeesItsParentsRulersButIsNotDimensionedByThem)
{
    auto korzen = Plan(100, 100); // H ruler 0..600 for 6 m
    auto *plan = Dodaj<TElementPlaszczyzna>(*korzen, Prost(0, 0, 600, 300));
    plan->PrzeliczProporcje(false); // 1200 x 600: twice the picture units
    EXPECT_NEAR(plan->SkalaX(), 200, 1e-3);
    EXPECT_NEAR(plan->SkalaY(), 200, 1e-3);
    EXPECT_FALSE(plan->CzyZwymiarowana());
    auto *w = Dodaj<TElementWIelokat>(*plan, Prost(0, 0, 400, 400));
    EXPECT_EQ(w->ZwrocOpis(), QStringLiteral("określ wymiary planu"));
    EXPECT_EQ(TElementWIelokat::ZwrocPoleNetto(w), 0);
}

// Elementy leaves the calibration rulers out, while Podelementy holds the same elements in the
// same order followed by the horizontal and then the vertical ruler. Each change below has to keep
// both views consistent.
TEST(Plan, ChildListsStayInStep)
{
    auto plan = PlanTozsamosciowy();
    auto *a = Dodaj<TElementWIelokat>(*plan, {});
    auto *b = Dodaj<TElementLinijka>(*plan, {});
    // The vertical ruler is set first and c is added after both rulers, so the expected order a,
    // b, c, h, v cannot come from the order of the calls.
    auto *v = plan->UstawLinijkeV(std::make_unique<TElementLinijkaKalibracyjna>(plan.get()));
    auto *h = plan->UstawLinijkeH(std::make_unique<TElementLinijkaKalibracyjna>(plan.get()));
    auto *c = Dodaj<TElementProstaLamana>(*plan, {});
    const auto lista = [](const auto &L) { return L.Kopia(); };
    EXPECT_EQ(lista(plan->Elementy()), (std::vector<TElement *>{a, b, c}));
    EXPECT_EQ(lista(plan->Podelementy()), (std::vector<TElement *>{a, b, c, h, v}));
    EXPECT_TRUE(plan->CzyMaElementy());

    // An element put among the rulers goes in front of them.
    TElement *d = plan->Podelementy().Insert(4, std::make_unique<TElementLinijka>(plan.get()));
    // In the list of five, index 4 lies between h and v; d ends up at index 3, which keeps the
    // rulers together at the end.
    EXPECT_EQ(lista(plan->Podelementy()), (std::vector<TElement *>{a, b, c, d, h, v}));

    // An element is listed once only: one handed in again, to this plan or
    // another, is refused and stays where it is.
    EXPECT_THROW(plan->Podelementy().Add(std::unique_ptr<TElement>(h)), EBlad);
    auto inny = PlanTozsamosciowy();
    // The temporary unique_ptr claims a pointer that plan already owns. The refusing Add must
    // therefore let go of it without deleting it, or plan would keep a dangling child and free it
    // a second time.
    EXPECT_THROW(inny->Podelementy().Add(std::unique_ptr<TElement>(a)), EBlad);
    EXPECT_TRUE(inny->Podelementy().CzyPusta());
    EXPECT_EQ(lista(plan->Podelementy()), (std::vector<TElement *>{a, b, c, d, h, v}));
    EXPECT_EQ(plan->LinijkaH(), h);

    // A ruler removed from the child list leaves its place; one replaced is freed.
    plan->Podelementy().Remove(v);
    EXPECT_EQ(plan->LinijkaV(), nullptr);
    plan->Podelementy().Remove(b);
    EXPECT_EQ(lista(plan->Elementy()), (std::vector<TElement *>{a, c, d}));
    auto *h2 = plan->UstawLinijkeH(std::make_unique<TElementLinijkaKalibracyjna>(plan.get()));
    // With the vertical place empty, the new horizontal ruler is the last entry; the old one is
    // gone from the list, not kept beside it.
    EXPECT_EQ(lista(plan->Podelementy()), (std::vector<TElement *>{a, c, d, h2}));
    plan->UstawLinijkeH(nullptr);
    EXPECT_EQ(plan->LinijkaH(), nullptr);
    EXPECT_EQ(lista(plan->Podelementy()), (std::vector<TElement *>{a, c, d}));
}

// Whoever holds an element hears of it before it goes: a plan after
// everything inside it, each still whole, its references in the view states
// of the plans above it already dropped.
TEST(Plan, EveryFreedElementIsAnnouncedChildrenFirst)
{
    auto korzen = Plan(100, 100);
    auto *plan = Dodaj<TElementPlaszczyzna>(*korzen, Prost(0, 0, 600, 300));
    auto *glebszy = Dodaj<TElementPlaszczyzna>(*plan, Prost(0, 0, 100, 100));
    auto *w = Dodaj<TElementWIelokat>(*glebszy, Prost(0, 0, 10, 10));
    Kalibruj(*glebszy, 100, 1, 100, 1);
    auto *l = Dodaj<TElementLinijka>(*plan, {});
    // References are planted at three depths: the root selects plan, plan's point belongs to
    // glebszy, and glebszy's edge belongs to w. The removal below has to cope with all of them.
    korzen->StanWidoku().Zaznaczony = plan;
    plan->StanWidoku().ElementPunktu = glebszy;
    plan->StanWidoku().IndeksPunktu = 2;
    glebszy->StanWidoku().ElementKrawedzi = w;

    std::vector<TElement *> ogloszone;
    // Names are collected inside the handler because the pointers in ogloszone are dead once
    // Remove returns; after that they serve as addresses to compare, nothing more.
    std::vector<QString> nazwy;
    // The handler needs a plain pointer to the root: it also runs during korzen.reset(), when the
    // smart pointer is already empty.
    TElementPlaszczyzna *glowny = korzen.get();
    glowny->UstawObslugeUsuniec([&](TElement *AElement) {
        ogloszone.push_back(AElement);
        nazwy.push_back(AElement->ZwrocNazwe());
        // By the time an element is announced it has been detached from its list, yet it can still
        // give its name.
        EXPECT_EQ(AElement->Lista(), nullptr);
        EXPECT_NE(glowny->StanWidoku().Zaznaczony, AElement);
    });
    // The rulers and the name must be fetched now, since plan and everything in it are destroyed
    // by the Remove below.
    TElement *hG = glebszy->LinijkaH();
    TElement *vG = glebszy->LinijkaV();
    const QString nazwaPlanu = plan->ZwrocNazwe();
    EXPECT_EQ(korzen->Podelementy().Remove(plan), 0);
    // Children go last to first, each one's contents before itself. Plan holds glebszy and l, so l
    // comes first; glebszy holds w, hG and vG, so these follow in reverse, then glebszy, and plan
    // closes the list.
    EXPECT_EQ(ogloszone, (std::vector<TElement *>{l, vG, hG, w, glebszy, plan}));
    EXPECT_EQ(nazwy.back(), nazwaPlanu);
    EXPECT_EQ(korzen->StanWidoku().Zaznaczony, nullptr);

    // A plan going out of existence announces what it still holds.
    ogloszone.clear();
    TElement *h = korzen->LinijkaH();
    TElement *v = korzen->LinijkaV();
    // The handler reads the root's view state even here, so the plan's destructor must free its
    // children while that state still exists.
    korzen.reset();
    EXPECT_EQ(ogloszone, (std::vector<TElement *>{v, h}));
}

namespace {

int GZwolnione = 0;

// Counts destructions, so that a leak or a double free in a nested plan shows up as a wrong total.
// The inherited constructors let Dodaj build it like a plain ruler.
class TLiczonaLinijka : public TElementLinijka
{
public:
    using TElementLinijka::TElementLinijka;
    ~TLiczonaLinijka() override { ++GZwolnione; }
};

} // namespace

TEST(Plan, FreesNestedPlansRulersAndItsViewState)
{
    // The counter is global, so it has to start from zero if the test is run repeatedly in one
    // process.
    GZwolnione = 0;
    {
        auto korzen = Plan(100, 100);
        auto *plan = Dodaj<TElementPlaszczyzna>(*korzen, Prost(0, 0, 600, 300));
        auto *glebszy = Dodaj<TElementPlaszczyzna>(*plan, Prost(0, 0, 100, 100));
        // One counted ruler at each of the three depths: the closing brace destroys the root, and
        // a total of 3 shows that the freeing reached the innermost plan.
        Dodaj<TLiczonaLinijka>(*korzen, {});
        Dodaj<TLiczonaLinijka>(*plan, {});
        Dodaj<TLiczonaLinijka>(*glebszy, {});
        Kalibruj(*glebszy, 100, 1, 100, 1);
        Dodaj<TElementWIelokat>(*glebszy, Prost(0, 0, 10, 10));
        EXPECT_EQ(glebszy->StanWidoku().Plaszczyzna, glebszy);
    }
    EXPECT_EQ(GZwolnione, 3);

    // The second constructor adopts a view state and points it back at the plan.
    auto stan = std::make_unique<TStanWidoku>();
    stan->GestoscSiatki = 2.5;
    // The raw address is kept because stan is empty after the move; it shows that the plan uses
    // this very object and not a copy.
    TStanWidoku *surowy = stan.get();
    TElementPlaszczyzna plan(nullptr, std::move(stan));
    EXPECT_EQ(&plan.StanWidoku(), surowy);
    EXPECT_EQ(surowy->Plaszczyzna, &plan);
    EXPECT_EQ(surowy->StanPodgladu->Skala, 1.0);
    EXPECT_EQ(TStanWidoku().GestoscSiatki, 1.0);
}

TEST(Plan, ProportionsFollowTheRulersAndKeepChildrenInPlace)
{
    auto korzen = Plan(100, 100);
    // A quadrilateral seen in perspective.
    auto *plan = Dodaj<TElementPlaszczyzna>(*korzen, {{100, 700}, {200, 100}, {900, 150}, {1000, 650}});
    plan->PrzeliczProporcje(false);
    // A copy is taken because later calls recompute the rectangle, and the last part of the test
    // compares against this one.
    const PListaPunktow domyslny = plan->Przeksztalcenie().Punkty()->Kopia();
    auto *w = Dodaj<TElementWIelokat>(*plan, {{300, 300}, {600, 300}, {450, 500}});
    // PodelementyDoA takes the children from plan space to picture space and PodelementyDoB brings
    // them back. Picture positions are what must survive a change of proportions; plan coordinates
    // are expected to move.
    plan->PodelementyDoA();
    const TListaPunktow naObrazie = *w->Punkty();
    plan->PodelementyDoB();

    // Rulers saying 2 m over 400 units across and 1 m over 100 units down.
    Kalibruj(*plan, 400, 2, 100, 1);
    UstawPunkty(*plan->LinijkaH(), {{100, 100}, {500, 100}});
    UstawPunkty(*plan->LinijkaV(), {{100, 100}, {100, 200}});
    // Corner 0 is (0, H) and corner 3 is (W, H), so these read the default height and width.
    const float w0 = domyslny->Items(3).X, h0 = domyslny->Items(0).Y;
    plan->PrzeliczProporcje(true);
    // The rulers say 200 units per metre across and 100 down, so the height must double to even
    // them out. The longer side is then scaled to 1200: a default of 1200 x 700 would become 1200
    // x 1400 and end as 1029 x 1200.
    const double hNowe = h0 * (400.0 / 2) * 1 / 100;
    const double dluzszy = std::max<double>(w0, hNowe);
    const float W = dluzszy == w0 ? 1200 : static_cast<float>(std::nearbyint(w0 * 1200 / dluzszy));
    const float H = dluzszy == w0 ? static_cast<float>(std::nearbyint(hNowe * 1200 / dluzszy)) : 1200;
    EXPECT_EQ(*plan->Przeksztalcenie().Punkty(), TListaPunktow(Prost(0, 0, W, H)));
    // The space is isotropic now.
    EXPECT_NEAR(plan->SkalaX(), plan->SkalaY(), plan->SkalaX() * 0.01);
    plan->PodelementyDoA();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(w->Punkty()->Items(i).X, naObrazie[i].X, 0.01);
        EXPECT_NEAR(w->Punkty()->Items(i).Y, naObrazie[i].Y, 0.01);
    }
    plan->PodelementyDoB();

    // A vertical ruler of no length cannot give proportions: the default
    // rectangle, and no infinities anywhere.
    UstawPunkty(*plan->LinijkaV(), {{100, 100}, {100, 100}});
    plan->PrzeliczProporcje(true);
    EXPECT_EQ(*plan->Przeksztalcenie().Punkty(), *domyslny);
    for (const TPoint2 &p : *w->Punkty())
        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
}

TEST(Plan, RefusedCornersLeaveChildrenAndRectangleAsTheyWere)
{
    auto korzen = Plan(100, 100);
    auto *plan = Dodaj<TElementPlaszczyzna>(*korzen, Prost(0, 0, 600, 300));
    plan->PrzeliczProporcje(false);
    auto *w = Dodaj<TElementWIelokat>(*plan, {{300, 300}, {600, 300}, {450, 500}});
    const TListaPunktow przed = *w->Punkty();
    const TListaPunktow prostokat = *plan->Przeksztalcenie().Punkty();
    // All four corners on one line.
    UstawPunkty(*plan, {{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    EXPECT_THROW(plan->PrzeliczProporcje(true), EBlad);
    EXPECT_EQ(*w->Punkty(), przed);
    EXPECT_EQ(*plan->Przeksztalcenie().Punkty(), prostokat);
}

namespace {

// Records which visit each object lands in, by slot number.
class TRejestrator : public TWizytator
{
public:
    // The numbers written by these visits are the positions of the matching objects in obiekty in
    // the test below; the two orders must be changed together.
    void OdwiedzStanWidoku(TStanWidoku &, nlohmann::ordered_json &AWynik) override { AWynik = 0; }
    void OdwiedzStanPodgladu(TStanPodgladu &, nlohmann::ordered_json &AWynik) override { AWynik = 1; }
    void OdwiedzPlaszczyzne(TElementPlaszczyzna &, nlohmann::ordered_json &AWynik) override { AWynik = 2; }
    void OdwiedzProstokat(TElementProstokat &, nlohmann::ordered_json &AWynik) override { AWynik = 3; }
    void OdwiedzWielokat(TElementWIelokat &, nlohmann::ordered_json &AWynik) override { AWynik = 4; }
    void OdwiedzLinijkeKalibracyjna(TElementLinijkaKalibracyjna &, nlohmann::ordered_json &AWynik) override
    {
        AWynik = 5;
    }
    void OdwiedzLinijke(TElementLinijka &, nlohmann::ordered_json &AWynik) override { AWynik = 6; }
    void OdwiedzLinijkeObrotowa(TElementLinijkaObrotowa &, nlohmann::ordered_json &AWynik) override
    {
        AWynik = 7;
    }
    void OdwiedzLamana(TElementProstaLamana &, nlohmann::ordered_json &AWynik) override { AWynik = 8; }
    void OdwiedzLicznik(TElementLicznik &, nlohmann::ordered_json &AWynik) override { AWynik = 9; }
};

} // namespace

TEST(Wizytator, EveryClassLandsInItsOwnVisit)
{
    auto plan = PlanTozsamosciowy();
    TStanWidoku stan;
    // Every object is called through the common base. A class that merely inherited Akceptuj would
    // land in its parent's visit: a rectangle, being a polygon too, would give 4 instead of 3.
    std::vector<TWizytowalny *> obiekty{
        &stan,
        stan.StanPodgladu.get(),
        plan.get(),
        Dodaj<TElementProstokat>(*plan, {}),
        Dodaj<TElementWIelokat>(*plan, {}),
        plan->UstawLinijkeH(std::make_unique<TElementLinijkaKalibracyjna>(plan.get())),
        Dodaj<TElementLinijka>(*plan, {}),
        Dodaj<TElementLinijkaObrotowa>(*plan, {}, std::uint8_t{0}),
        Dodaj<TElementProstaLamana>(*plan, {}),
        Dodaj<TElementLicznik>(*plan, {})};
    TRejestrator rejestrator;
    for (size_t i = 0; i < obiekty.size(); ++i) {
        // A fresh value for each object: if no visit wrote to it, it would stay null and fail the
        // comparison instead of passing on an earlier result.
        nlohmann::ordered_json wynik;
        obiekty[i]->Akceptuj(rejestrator, wynik);
        EXPECT_EQ(wynik, static_cast<int>(i));
    }
}
