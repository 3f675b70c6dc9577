// The report's drawing pages show every measured figure where it lies on the
// drawing, whichever view the window has open; its labels never overlap; its
// subtotals add up per plan and per unit.
#include "ProjektRaportu.h"

#include "drawing/elements/TElementPlaszczyzna.h"
#include "reports/RaportPDF.h"

#include <QPainter>

#include <random>

namespace {

using namespace fixtury;

// The page painted into an image of about an A4 landscape page at 100 dpi.
QImage Namaluj(const TStronaRysunku &AStrona, QList<QRectF> *OOpisy = nullptr)
{
    QImage obraz(1100, 760, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    const QList<QRectF> opisy = RysujStrone(p, QRectF(20, 20, 1060, 720), AStrona);
    if (OOpisy)
        *OOpisy = opisy;
    return obraz;
}

// Where the page puts a point of its space when painted by Namaluj.
QPointF NaStronie(const TStronaRysunku &AStrona, QPointF APunkt)
{
    const QRectF cel(20, 20, 1060, 720), o = AStrona.Obszar;
    const double s = std::min(cel.width() / o.width(), cel.height() / o.height());
    return cel.topLeft() + QPointF((cel.width() - o.width() * s) / 2, 0) + (APunkt - o.topLeft()) * s;
}

// Some pixel within ATol of APunkt differs between the two images.
bool RozniSiePrzy(const QImage &A, const QImage &B, QPointF APunkt, int ATol = 3)
{
    for (int dy = -ATol; dy <= ATol; ++dy)
        for (int dx = -ATol; dx <= ATol; ++dx) {
            const int x = static_cast<int>(APunkt.x()) + dx, y = static_cast<int>(APunkt.y()) + dy;
            if (A.rect().contains(x, y) && A.pixel(x, y) != B.pixel(x, y))
                return true;
        }
    return false;
}

class RaportRysunki : public TestRaportu
{
};

} // namespace

// The project a user sent: a plan, a plan nested in it, rooms, an opening, a
// counter top in the nested plan. The first page is the whole picture with
// every figure on it (the nested plan's counter top inside the nested plan,
// inside the outer one), then a page for each plan; each figure is painted on
// its own outline.
TEST_F(RaportRysunki, KazdaFiguraJestNaStronieRysunkuTamGdzieLezy)
{
    const auto otwarty =
        OtworzZRysownikiem(QStringLiteral(WYMIARNIA_TEST_DATA "/raport-plan-zagniezdzony.wmr"));
    const QList<TStronaRysunku> strony = StronyRysunku(*otwarty);
    ASSERT_EQ(strony.size(), 3);
    EXPECT_EQ(strony[0].Figury.size(), 9);
    EXPECT_TRUE(strony[1].Tytul.startsWith(QStringLiteral("Plan #1")));
    EXPECT_EQ(strony[1].Figury.size(), 8); // everything but the plan itself
    EXPECT_TRUE(strony[2].Tytul.startsWith(QStringLiteral("Plan #4")));
    EXPECT_EQ(strony[2].Figury.size(), 3);

    // On the whole drawing, each figure lies within the plan that holds it.
    const auto figura = [&](const TStronaRysunku &S, int AId) {
        for (const TFiguraStrony &f : S.Figury)
            if (f.Id == AId)
                return f;
        ADD_FAILURE() << "brak figury " << AId;
        return TFiguraStrony{};
    };
    const QPolygonF plan1 = figura(strony[0], 1).Punkty, plan4 = figura(strony[0], 4).Punkty;
    for (int id : {2, 3, 4, 5})
        for (const QPointF &p : figura(strony[0], id).Punkty)
            EXPECT_TRUE(plan1.containsPoint(p, Qt::OddEvenFill)) << id;
    for (const QPointF &p : figura(strony[0], 5).Punkty)
        EXPECT_TRUE(plan4.containsPoint(p, Qt::OddEvenFill));

    // Painted, every figure's outline shows at its place: the page with and
    // without its figures differ at the middle of each figure's first side.
    for (const TStronaRysunku &s : strony) {
        SCOPED_TRACE(s.Tytul.toStdString());
        TStronaRysunku pusta = s;
        pusta.Figury.clear();
        const QImage z = Namaluj(s), bez = Namaluj(pusta);
        for (const TFiguraStrony &f : s.Figury) {
            ASSERT_GE(f.Punkty.size(), 2) << f.Id;
            const QPointF srodek = (f.Punkty[0] + f.Punkty[1]) / 2;
            EXPECT_TRUE(RozniSiePrzy(z, bez, NaStronie(s, srodek))) << "figura " << f.Id;
        }
    }
}

// Three hundred figures crowded on a drawing and in a nested plan: every
// figure gets its label, and no two labels' boxes overlap or leave the page.
TEST_F(RaportRysunki, OpisyNieNachodzaNaSiebie)
{
    k.WczytajObraz(ZapiszObraz(QStringLiteral("rzut.png"), 1200, 900, qRgb(220, 220, 220)));
    TElementPlaszczyzna &root = *k.PlanGlowny();
    Kalibruj(root, 1200, 12, 900, 9);
    std::mt19937 los(7);
    std::uniform_real_distribution<float> x(0, 1150), y(0, 850), bok(5, 60);
    for (int i = 0; i < 200; ++i) {
        const float x0 = x(los), y0 = y(los);
        Dodaj<TElementProstokat>(root, Prost(x0, y0, x0 + bok(los), y0 + bok(los)));
    }
    TElementPlaszczyzna *plan =
        PlanSkalibrowany(k, root, {{700, 850}, {720, 450}, {1150, 470}, {1180, 870}}, 6, 4);
    ASSERT_TRUE(plan);
    for (int i = 0; i < 100; ++i) {
        const float x0 = x(los) / 2, y0 = y(los) / 2;
        Dodaj<TElementLinijka>(*plan, {{x0, y0}, {x0 + bok(los), y0 + bok(los)}});
    }
    const QList<TStronaRysunku> strony = StronyRysunku(k);
    ASSERT_EQ(strony.size(), 2);
    for (const TStronaRysunku &s : strony) {
        SCOPED_TRACE(s.Tytul.toStdString());
        QList<QRectF> opisy;
        Namaluj(s, &opisy);
        EXPECT_EQ(opisy.size(), s.Figury.size());
        for (qsizetype i = 0; i < opisy.size(); ++i) {
            EXPECT_TRUE(QRectF(20, 20, 1060, 720).contains(opisy[i]));
            for (qsizetype j = i + 1; j < opisy.size(); ++j)
                ASSERT_FALSE(opisy[i].intersects(opisy[j])) << i << " " << j;
        }
    }
}

// The report project: the root drawing holds a 4 m2 wall and a 7 m2 room net
// of its opening, a 2 m polyline and a 3 m ruler (the levelling ruler is a
// tool); the calibrated plan a 16 m2 quarter and an 8 m ruler; the plan
// without calibration a rectangle that has no value yet.
TEST_F(RaportRysunki, SumyCzesciowePlanowIJednostek)
{
    ZbudujProjekt();
    const QList<TPodsumowaniePlanu> s = PodsumowaniePlanow(Zestawienie(*k.PlanGlowny()));
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0].IdPlanu, 0);
    EXPECT_DOUBLE_EQ(s[0].Pole, 11.0);
    EXPECT_DOUBLE_EQ(s[0].Dlugosc, 5.0);
    EXPECT_DOUBLE_EQ(s[1].Pole, 16.0);
    EXPECT_DOUBLE_EQ(s[1].Dlugosc, 8.0);
    EXPECT_DOUBLE_EQ(s[2].Pole, 0.0);
    EXPECT_EQ(s[2].Figur, 1);
    EXPECT_DOUBLE_EQ(s[3].Pole, 27.0);
    EXPECT_DOUBLE_EQ(s[3].Dlugosc, 13.0);
}
