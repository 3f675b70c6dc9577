// Areas, formulas, perimeters, names and numbering of the drawing elements.
#include "common/Fixtury.h"
#include "common/KomunikatBledu.h"
#include "common/WierszTabeli.h"
#include "drawing/elements/FormatN.h"
#include "geometry/TRysowanieHelpers.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>
#include <cmath>
#include <gtest/gtest.h>

using namespace fixtury;

TEST(FormatN, UsesThePolishLocaleWithGroupingAndTwoDecimals)
{
    // Whole numbers get both decimals too, and the decimal sign is the Polish comma.
    EXPECT_EQ(FormatN(12), QStringLiteral("12,00"));
    // The text is only formatting: an exact half shows rounded up, while
    // measured values are rounded to even before they are added.
    EXPECT_EQ(FormatN(0.125), QStringLiteral("0,13"));
    // The thousands separator is a no-break space, so an ordinary space in the expected text would
    // not compare equal. The escape takes exactly four hex digits, which leaves 234 as plain
    // digits after it.
    EXPECT_EQ(FormatN(1234), QStringLiteral("1\u00a0234,00"));
    // A negative value that rounds to zero has to lose its sign; "-0,00" would fail here, while
    // -3.5 below keeps its minus.
    EXPECT_EQ(FormatN(-0.001), QStringLiteral("0,00"));
    EXPECT_EQ(FormatN(-3.5), QStringLiteral("-3,50"));
    EXPECT_EQ(FormatN(1234567.891), QStringLiteral("1\u00a0234\u00a0567,89"));
    // Values fill the %n marks from left to right, each formatted as by FormatN.
    EXPECT_EQ(Format(QStringLiteral("%n*%n/2"), {3, 4}), QStringLiteral("3,00*4,00/2"));
    // With fewer values than marks, the surplus %n stays in the text as it is. The digit in "m2"
    // is not touched either.
    EXPECT_EQ(Format(QStringLiteral("%n m2 %n"), {5}), QStringLiteral("5,00 m2 %n"));
}

struct TPrzypadekPola
{
    // Becomes part of the test's name through the generator at the end of the instantiation, so it
    // must be unique in the table and hold only ASCII letters, digits or underscores.
    const char *Nazwa;
    std::vector<TPoint2> Punkty;
    bool Prostokat;
    // Plan units per metre on each axis: 400 units at scale 100 are 4 m, and 300 units at scale
    // 150 are 2 m.
    double SkalaX, SkalaY;
    double Pole;
    // UTF-8 text, because the grouped numbers contain a no-break space; the test decodes it with
    // fromUtf8.
    const char *Wzor;
};

class RegulaPola : public ::testing::TestWithParam<TPrzypadekPola>
{
};

TEST_P(RegulaPola, GivesTheValueAndFormula)
{
    const TPrzypadekPola &p = GetParam();
    auto plan = Plan(p.SkalaX, p.SkalaY);
    // A rectangle pointer converts to a polygon pointer, so the same checks run on both classes.
    // The table uses this to show that a plain polygon with right angles gets the same product
    // formula as the rectangle class.
    TElementWIelokat *e =
        p.Prostokat ? Dodaj<TElementProstokat>(*plan, p.Punkty) : Dodaj<TElementWIelokat>(*plan, p.Punkty);
    // The tolerance is tight enough to show that the product is rounded as well: 1.11 * 3.33 is
    // 3.6963, yet 3.70 is expected.
    EXPECT_NEAR(e->ZwrocPole(), p.Pole, 1e-9);
    EXPECT_EQ(e->ZwrocWzor(), QString::fromUtf8(p.Wzor));
    EXPECT_NEAR(TElementWIelokat::ZwrocPoleNetto(e), p.Pole, 1e-9);
    // Without subtracting elements the description is the formula itself.
    EXPECT_EQ(e->ZwrocOpis(), QString::fromUtf8(p.Wzor));
}

// Polygons that are neither triangles nor rectangles get the shoelace area, and their formula is
// just that number. The L shape covers 400 * 400 - 200 * 200 = 120000 square units, divided by 100
// * 100 gives 12. The skewed quadrilateral lacks a corner triangle of 100 * 400 / 2, so 140000
// units give 14. The parallelogram row has unequal scales: 300 / 150 = 2 and 400 / 100 = 4.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, RegulaPola,
    ::testing::Values(
        TPrzypadekPola{"ProstokatWgKatow", Prost(0, 0, 400, 300), false, 100, 100, 12, "3,00*4,00"},
        TPrzypadekPola{"ProstokatKlasy", Prost(0, 0, 400, 300), true, 100, 100, 12, "3,00*4,00"},
        TPrzypadekPola{"Rownoleglobok", Prost(0, 0, 400, 300), false, 100, 150, 8, "2,00*4,00"},
        TPrzypadekPola{"Trojkat", {{0, 0}, {300, 0}, {0, 400}}, false, 100, 100, 6, "3,00*4,00/2"},
        TPrzypadekPola{"LSzesciokat",
                       {{0, 0}, {400, 0}, {400, 200}, {200, 200}, {200, 400}, {0, 400}},
                       false,
                       100,
                       100,
                       12,
                       "12,00"},
        // Each side is rounded to the centimetre before multiplying.
        TPrzypadekPola{"BokiZaokraglane", Prost(0, 0, 333, 111), true, 100, 100, 3.7, "1,11*3,33"},
        TPrzypadekPola{"Grupowanie", Prost(0, 0, 1000, 1000), true, 1, 1, 1000000,
                       "1\u00a0000,00*1\u00a0000,00"},
        // A skewed quadrilateral is not a rectangle: shoelace.
        TPrzypadekPola{
            "Czworokat", {{0, 400}, {100, 0}, {400, 0}, {400, 400}}, false, 100, 100, 14, "14,00"}),
    [](const ::testing::TestParamInfo<TPrzypadekPola> &AInfo) { return AInfo.param.Nazwa; });

TEST(RegulaPola, UndimensionedPlanHasNoValueExceptForTriangles)
{
    auto plan = PlanTozsamosciowy();
    auto *prostokat = Dodaj<TElementProstokat>(*plan, Prost(0, 0, 400, 300));
    auto *trojkat = Dodaj<TElementWIelokat>(*plan, {{0, 0}, {300, 0}, {0, 400}});
    EXPECT_EQ(prostokat->ZwrocPole(), 0);
    // The message asking for the plan's dimensions takes the place of the formula, and of the
    // description built from it.
    EXPECT_EQ(prostokat->ZwrocWzor(), QStringLiteral("określ wymiary planu"));
    EXPECT_EQ(prostokat->ZwrocOpis(), QStringLiteral("określ wymiary planu"));
    EXPECT_EQ(TElementWIelokat::ZwrocPoleNetto(prostokat), 0);
    // The triangle rule does not look at calibration: the default scale 100 applies.
    EXPECT_DOUBLE_EQ(trojkat->ZwrocPole(), 6);
    // Value and text are decided separately: the triangle has an area of 3 * 4 / 2 = 6 and still
    // shows the request for dimensions.
    EXPECT_EQ(trojkat->ZwrocWzor(), QStringLiteral("określ wymiary planu"));
}

TEST(RegulaPola, ZeroScaleGivesNoValueInsteadOfInfinity)
{
    // A horizontal ruler with both ends on one vertical: SkalaX is 0.
    auto plan = Plan(100, 100);
    // Both ends have X = 50, so the ruler spans nothing horizontally although it is 300 units long
    // vertically.
    UstawPunkty(*plan->LinijkaH(), {{50, 0}, {50, 300}});
    // Stops the test if the premise fails, since the checks below mean nothing with a non-zero
    // scale.
    ASSERT_EQ(plan->SkalaX(), 0);
    auto *szesciokat =
        Dodaj<TElementWIelokat>(*plan, {{0, 0}, {400, 0}, {400, 200}, {200, 200}, {200, 400}, {0, 400}});
    auto *trojkat = Dodaj<TElementWIelokat>(*plan, {{0, 0}, {300, 0}, {0, 400}});
    // One shape for the shoelace path and one for the triangle rule, as each divides by the scales
    // on its own. Unlike on the uncalibrated plan above, the triangle gives 0 here too.
    for (TElementWIelokat *e : {szesciokat, trojkat}) {
        EXPECT_EQ(e->ZwrocPole(), 0);
        // Rejects NaN as well as infinity.
        EXPECT_TRUE(std::isfinite(TElementWIelokat::ZwrocPoleNetto(e)));
        EXPECT_EQ(e->ZwrocOpis(), QStringLiteral("określ wymiary planu"));
    }
}

TEST(Obwod, SumsRoundedEdgesAndListsTheTerms)
{
    auto plan = Plan(100, 100);
    auto *kwadrat = Dodaj<TElementWIelokat>(*plan, Prost(0, 0, 1000, 1000));
    // Four terms for four points: the closing edge from the last point back to the first is
    // counted.
    EXPECT_EQ(kwadrat->ZwrocOpisObwodu(), QStringLiteral("10,00 + 10,00 + 10,00 + 10,00"));
    EXPECT_DOUBLE_EQ(kwadrat->ZwrocObwod(), 40);

    // A single point has no edge to measure; the text is then a formatted zero and not an empty
    // string.
    auto *punkt = Dodaj<TElementWIelokat>(*plan, {{5, 5}});
    EXPECT_EQ(punkt->ZwrocOpisObwodu(), QStringLiteral("0,00"));
    EXPECT_EQ(punkt->ZwrocObwod(), 0);

    // Edges of 1.125 m each: every term rounds to even (1.12) before it is
    // added, while the text shows each term as formatted.
    auto *romb = Dodaj<TElementWIelokat>(*plan, Prost(0, 0, 112.5f, 112.5f));
    EXPECT_EQ(romb->ZwrocOpisObwodu(), QStringLiteral("1,13 + 1,13 + 1,13 + 1,13"));
    // 4 * 1.12 = 4.48, whereas adding up the displayed terms would give 4.52. The value and the
    // text must not be derived from each other.
    EXPECT_NEAR(romb->ZwrocObwod(), 4.48, 1e-9);

    // A polyline is open: the edges are 5 m and 4 m, and the 3 m back to the start is not added,
    // so the sum is 9 and not 12.
    auto lamana = Dodaj<TElementProstaLamana>(*plan, {{0, 0}, {300, 400}, {300, 0}});
    EXPECT_EQ(lamana->ZwrocOpisObwodu(), QStringLiteral("5,00 + 4,00"));
    // With no area to describe, the polyline's description is its list of lengths.
    EXPECT_EQ(lamana->ZwrocOpis(), QStringLiteral("5,00 + 4,00"));
    EXPECT_DOUBLE_EQ(lamana->ZwrocObwod(), 9);
    EXPECT_EQ(lamana->ZwrocJednostke(), QStringLiteral("m"));

    auto bezWymiarow = PlanTozsamosciowy();
    auto *inny = Dodaj<TElementWIelokat>(*bezWymiarow, Prost(0, 0, 1000, 1000));
    EXPECT_EQ(inny->ZwrocOpisObwodu(), QStringLiteral("określ wymiary planu"));
    EXPECT_EQ(inny->ZwrocObwod(), 0);
}

TEST(Nazwy, AutomaticNumbersAndDisplayedNames)
{
    auto plan = PlanTozsamosciowy();
    // The counter is shared by all elements, so it is set here to make the numbers independent of
    // whatever ran or was created earlier, this plan included.
    TElement::UstawLicznikElementow(3);
    auto *wielokat = Dodaj<TElementWIelokat>(*plan, {{0, 0}, {10, 0}, {0, 10}});
    // Created between the polygon and the rectangle on purpose: they get 3 and 4, so the ruler
    // used no number.
    auto *kalibracyjna = plan->UstawLinijkeH(std::make_unique<TElementLinijkaKalibracyjna>(plan.get()));
    auto *prostokat = Dodaj<TElementProstokat>(*plan, {});
    EXPECT_EQ(wielokat->ZwrocNazwe(), QStringLiteral("Trójkąt #3"));
    EXPECT_EQ(prostokat->ZwrocNazwe(), QStringLiteral("Prostokąt #4"));
    EXPECT_EQ(kalibracyjna->ZwrocNazwe(), QStringLiteral("Poziom"));

    TElement::UstawLicznikElementow(7);
    auto *siodmy = Dodaj<TElementWIelokat>(*plan, {{0, 0}, {10, 0}, {0, 10}});
    EXPECT_EQ(siodmy->ZwrocNazwe(), QStringLiteral("Trójkąt #7"));
    // The automatic name is worked out from the current points: a fourth point turns the triangle
    // into a polygon, while the number 7 stays.
    siodmy->DodajPunkt({10, 10});
    EXPECT_EQ(siodmy->ZwrocNazwe(), QStringLiteral("Wielokąt #7"));
    siodmy->UstawNazwe(QStringLiteral("Salon"));
    // Back to three points, where an automatic name would change again; the given name must
    // survive.
    siodmy->UsunOstatniPunkt();
    EXPECT_EQ(siodmy->ZwrocNazwe(), QStringLiteral("Salon"));

    // One number per element whatever its class; calibration rulers take none.
    struct TWiersz
    {
        // A factory and not a ready element, so that numbers are taken in the loop, in row order,
        // and not while the table is being built.
        std::function<std::unique_ptr<TElement>()> Utworz;
        QString Nazwa;
    };
    TElement::UstawLicznikElementow(10);
    const std::vector<TWiersz> wiersze{
        {[&] { return std::make_unique<TElementPlaszczyzna>(plan.get()); }, QStringLiteral("Plan #10")},
        {[&] { return std::make_unique<TElementLinijka>(plan.get()); }, QStringLiteral("Linijka #11")},
        {[&] { return std::make_unique<TElementLinijkaObrotowa>(plan.get(), 0); },
         QStringLiteral("Do poziomu #12")},
        {[&] { return std::make_unique<TElementLinijkaObrotowa>(plan.get(), 1); },
         QStringLiteral("Do pionu #13")},
        {[&] { return std::make_unique<TElementProstaLamana>(plan.get()); }, QStringLiteral("Łamana #14")},
        {[&] { return std::make_unique<TElementLinijkaKalibracyjna>(plan.get()); }, QStringLiteral("Poziom")},
        {[&] { return std::make_unique<TElementProstokat>(plan.get()); }, QStringLiteral("Prostokąt #15")},
        {[&] { return std::make_unique<TElementWIelokat>(plan.get()); }, QStringLiteral("Wielokąt #16")},
    };
    for (const TWiersz &w : wiersze) {
        SCOPED_TRACE(WierszTabeli(wiersze, w));
        // The plan takes ownership; the returned pointer is only for looking at the element.
        TElement *e = plan->Podelementy().Add(w.Utworz());
        EXPECT_EQ(e->ZwrocNazwe(), w.Nazwa);
    }
    // The counter holds the next free number: seven of the eight rows took one, 10 to 16.
    EXPECT_EQ(TElement::LicznikElementow(), 17);
}

namespace {
// Answers every text with itself marked, so a name that did not go through the
// translation shows as unmarked.
class TTlumaczZnaczacy : public QTranslator
{
public:
    // The context, the disambiguation and the plural count are ignored, so any text passed through
    // translation comes back marked.
    QString translate(const char *, const char *ATekst, const char *, int) const override
    {
        return QStringLiteral("EN ") + QString::fromUtf8(ATekst);
    }
    // The base class reports empty when no translation file is loaded, and installTranslator would
    // then return false and fail the assertion in the test below.
    bool isEmpty() const override { return false; }
};
} // namespace

// A new element is named in the user's language, a ruler as much as a
// rectangle; a name the user gave (or a file stored) is kept as it is.
TEST(Nazwy, NewElementsAreNamedInTheUsersLanguage)
{
    TTlumaczZnaczacy tlumacz;
    ASSERT_TRUE(QCoreApplication::installTranslator(&tlumacz));
    // Removes the translator on every way out of the test, a failed assertion included; otherwise
    // later tests would see marked names. Locals are destroyed in reverse order, so this runs
    // while the translator still exists.
    struct TKoniec
    {
        TTlumaczZnaczacy *T;
        ~TKoniec() { QCoreApplication::removeTranslator(T); }
    } koniec{&tlumacz};

    auto plan = PlanTozsamosciowy();
    struct TWiersz
    {
        std::function<std::unique_ptr<TElement>()> Utworz;
        QString Nazwa;
    };
    TElement::UstawLicznikElementow(20);
    const std::vector<TWiersz> wiersze{
        {[&] { return std::make_unique<TElementPlaszczyzna>(plan.get()); }, QStringLiteral("EN Plan #20")},
        {[&] { return std::make_unique<TElementLinijka>(plan.get()); }, QStringLiteral("EN Linijka #21")},
        {[&] { return std::make_unique<TElementLinijkaObrotowa>(plan.get(), 0); },
         QStringLiteral("EN Do poziomu #22")},
        {[&] { return std::make_unique<TElementLinijkaObrotowa>(plan.get(), 1); },
         QStringLiteral("EN Do pionu #23")},
        {[&] { return std::make_unique<TElementProstaLamana>(plan.get()); }, QStringLiteral("EN Łamana #24")},
        {[&] { return std::make_unique<TElementProstokat>(plan.get()); }, QStringLiteral("EN Prostokąt #25")},
        {[&] { return std::make_unique<TElementWIelokat>(plan.get()); }, QStringLiteral("EN Wielokąt #26")},
    };
    for (const TWiersz &w : wiersze) {
        SCOPED_TRACE(WierszTabeli(wiersze, w));
        TElement *e = plan->Podelementy().Add(w.Utworz());
        EXPECT_EQ(e->ZwrocNazwe(), w.Nazwa);
        // Deliberately looks like an automatic name: it must come back unmarked and with its own
        // number, whatever the element's class.
        e->UstawNazwe(QStringLiteral("Linijka #3"));
        EXPECT_EQ(e->ZwrocNazwe(), QStringLiteral("Linijka #3"));
    }
}

TEST(Kolory, PaletteForAreasFixedColoursForTheRest)
{
    auto plan = PlanTozsamosciowy();
    // The palette index is shared by all areas, so the expected order holds only from a known
    // start.
    TElementWIelokat::UstawIndeksPalety(0);
    const std::uint32_t paleta[] = {0xFFC10FAE, 0xFF4A0FC1, 0xFF0FA6C1, 0xFF0FC156,
                                    0xFF7CC10F, 0xFFF6FF00, 0xFFC1990F};
    // Two more elements than colours: the eighth and ninth must get the first two colours again.
    for (int i = 0; i < 9; ++i) {
        auto *e = Dodaj<TElementWIelokat>(*plan, {});
        EXPECT_EQ(e->Kolor(), paleta[i % 7]) << i;
    }
    // A plan takes a palette colour (the index moves on) and then turns red.
    const int przed = TElementWIelokat::IndeksPalety();
    auto *podplan = Dodaj<TElementPlaszczyzna>(*plan, {});
    EXPECT_EQ(podplan->Kolor(), 0xFFFF0000u);
    // The index moves on although the plan does not show the colour it took, so the next area
    // skips one.
    EXPECT_EQ(TElementWIelokat::IndeksPalety(), (przed + 1) % 7);
    EXPECT_EQ(Dodaj<TElementLinijka>(*plan, {})->Kolor(), 0xFFFF0080u);
    EXPECT_EQ(Dodaj<TElementProstaLamana>(*plan, {})->Kolor(), 0xFFFF0000u);
    EXPECT_EQ(Dodaj<TElementLinijkaObrotowa>(*plan, {}, std::uint8_t{1})->Kolor(), 0xFFFF0000u);
    // 153 of 255, which is 60 % opaque.
    EXPECT_EQ(Dodaj<TElementWIelokat>(*plan, {})->Przezroczystosc(), 153);
}

TEST(Prostokat, DraggingACornerKeepsTheRightAngles)
{
    struct TWiersz
    {
        std::vector<TPoint2> Przed;
        int Indeks;
        TPoint2 Punkt;
        std::vector<TPoint2> Po;
    };
    // In the two three-point rows the pointer's X is kept and Y is computed from the perpendicular
    // through the second point. Side (0,0)-(100,100) has the perpendicular slope -1, so X = 150
    // gives 100 - 50 = 50. For the horizontal side the slope is -100 / 1, and X = 130 gives -100 *
    // 30 = -3000. The pointer's own Y of 70 is not used in either.
    const std::vector<TWiersz> wiersze{
        // The opposite corner stays, the neighbours follow.
        {{{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 2, {150, 80}, {{0, 0}, {150, 0}, {150, 80}, {0, 80}}},
        {{{0, 0}, {100, 0}, {100, 50}, {0, 50}},
         0,
         {-20, -10},
         {{-20, -10}, {100, -10}, {100, 50}, {-20, 50}}},
        // While drawing: the third point slides on the perpendicular through the second.
        // A horizontal first side has no finite slope: its Y difference counts as 1.
        {{{0, 0}, {100, 0}, {0, 0}}, 2, {130, 70}, {{0, 0}, {100, 0}, {130, -3000}}},
        {{{0, 0}, {100, 100}, {0, 0}}, 2, {150, 70}, {{0, 0}, {100, 100}, {150, 50}}},
        // Fewer than three points: plain replacement.
        {{{0, 0}, {100, 0}}, 1, {7, 9}, {{0, 0}, {7, 9}}},
    };
    auto plan = PlanTozsamosciowy();
    for (const TWiersz &w : wiersze) {
        SCOPED_TRACE(WierszTabeli(wiersze, w));
        auto *p = Dodaj<TElementProstokat>(*plan, w.Przed);
        p->UstawPunkt(w.Indeks, w.Punkt);
        // Must stop the row on a mismatch, because the loop below indexes the element's points by
        // the expected count.
        ASSERT_EQ(p->LiczbaPunktow(), static_cast<int>(w.Po.size()));
        for (size_t i = 0; i < w.Po.size(); ++i) {
            EXPECT_NEAR(p->Punkty()->Items(static_cast<int>(i)).X, w.Po[i].X, 1e-3) << i;
            EXPECT_NEAR(p->Punkty()->Items(static_cast<int>(i)).Y, w.Po[i].Y, 1e-3) << i;
        }
    }
}

TEST(Element, ContractChecksCarryTheirMessages)
{
    auto plan = PlanTozsamosciowy();
    auto *w = Dodaj<TElementWIelokat>(*plan, {{0, 0}, {1, 1}});
    auto *p = Dodaj<TElementProstokat>(*plan, {{0, 0}, {1, 1}});
    // Both classes are checked because the rectangle moves points by its own rule. With two
    // points, 2 is the first index out of range.
    for (TElement *e : std::vector<TElement *>{w, p}) {
        EXPECT_EQ(KomunikatBledu([&] { e->UstawPunkt(2, {0, 0}); }), QStringLiteral("Błędny numer punktu"));
    }
    // An element with no plan above it, and so with no transform to borrow.
    TElementLinijka luzna(nullptr);
    EXPECT_EQ(KomunikatBledu([&] { luzna.Przeksztalcenie(); }),
              QStringLiteral("Element nie zawiera przekształceń"));
    // Addresses are compared: the element hands out its plan's own transform and not a copy.
    EXPECT_EQ(&w->Przeksztalcenie(), &plan->Przeksztalcenie());
    EXPECT_EQ(w->ZwrocPlaszczyzne(), plan.get());
    // A plan counts as its own plane, so a search upwards from any element can end at the root.
    EXPECT_EQ(plan->ZwrocPlaszczyzne(), plan.get());
    EXPECT_EQ(luzna.ZwrocPlaszczyzne(), nullptr);
    EXPECT_EQ(w->ZwrocSrodek(), (TPoint2{0.5f, 0.5f}));
    // Without points the centre is the origin, not the result of dividing by zero.
    EXPECT_EQ(luzna.ZwrocSrodek(), (TPoint2{0, 0}));
}

TEST(Prostokat, MetricRectangleTestUsesThePlanScales)
{
    auto plan = Plan(100, 150);
    struct TWiersz
    {
        std::vector<TPoint2> Punkty;
        bool Prostokat;
    };
    // The last row has edges (100,100) and (-100,100), perpendicular in plan units. In metres they
    // are (1, 0.67) and (-1, 0.67), whose dot product is about -0.56, so the corner is not right.
    // The first row has sides along the axes, which unequal scales only stretch.
    const std::vector<TWiersz> wiersze{
        {Prost(0, 0, 400, 300), true},
        {{{0, 400}, {100, 0}, {400, 0}, {400, 400}}, false},
        {{{0, 0}, {300, 0}, {0, 400}}, false},
        // Right angles in plan units are not right angles in metres with unequal scales.
        {{{0, 0}, {100, 100}, {0, 200}, {-100, 100}}, false},
    };
    for (const TWiersz &w : wiersze)
        EXPECT_EQ(CzyProstokat(*Dodaj<TElementWIelokat>(*plan, w.Punkty)), w.Prostokat);
    // The same diamond with equal scales: the dot product is -1 + 1 = 0, and it is a rectangle
    // again.
    auto rowne = Plan(100, 100);
    EXPECT_TRUE(CzyProstokat(*Dodaj<TElementWIelokat>(*rowne, {{0, 0}, {100, 100}, {0, 200}, {-100, 100}})));
    // Neither a plan to take scales from nor any points: the answer is a plain no, not an error.
    TElementWIelokat bezPlanu(nullptr);
    EXPECT_FALSE(CzyProstokat(bezPlanu));
}
