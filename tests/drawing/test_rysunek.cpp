// Elements painted into an image through the renderer.
#include "common/Fixtury.h"
#include "render/TRysownikElementow.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace fixtury;

namespace {

// Paints one element on white with the plan's preview state moved so that
// picture coordinates are image pixels.
QImage Namaluj(TElementPlaszczyzna &APlan, TElement &AElement, bool AZaznaczony)
{
    QImage obraz(200, 200, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::white);
    TStanPodgladu &podglad = *APlan.StanWidoku().StanPodgladu;
    podglad.Poczatek = {0, 0};
    TRysownikElementow rysownik;
    QPainter painter(&obraz);
    rysownik.UstawPlotno(&painter);
    rysownik.UstawPodglad(&podglad);
    AElement.Rysuj(rysownik, AZaznaczony, TR_Wprost);
    painter.end();
    return obraz;
}

// A one-pixel antialiased line on a pixel diagonal covers two pixels by half:
// the colour dominates rather than fills.
bool CzyCzerwony(QRgb K)
{
    return qRed(K) > qGreen(K) + 80 && qRed(K) > qBlue(K) + 30;
}
bool CzyZielony(QRgb K)
{
    return qGreen(K) > qRed(K) + 40 && qGreen(K) > qBlue(K) + 40;
}
bool CzyBialy(QRgb K)
{
    return qRed(K) > 250 && qGreen(K) > 250 && qBlue(K) > 250;
}

} // namespace

TEST(Rysowanie, SubtractingRectangleShowsRedDiagonals)
{
    auto plan = Plan(100, 100);
    auto *otwor = Otwor(*plan, Prost(20, 20, 180, 180));
    otwor->UstawKolor(0xFF0000FFu); // blue, so red can only come from the diagonals
    const QImage obraz = Namaluj(*plan, *otwor, false);
    // On both diagonals, away from the centre and the corners.
    for (int t : {50, 70, 130, 150}) {
        EXPECT_TRUE(CzyCzerwony(obraz.pixel(t, t))) << t;
        EXPECT_TRUE(CzyCzerwony(obraz.pixel(t, 199 - t))) << t;
    }
    // The fill between the diagonals is the element's colour, translucent over white.
    const QRgb wnetrze = obraz.pixel(100, 40);
    EXPECT_FALSE(CzyCzerwony(wnetrze));
    EXPECT_GT(qBlue(wnetrze), 240);
    EXPECT_LT(qRed(wnetrze), 140);
    EXPECT_TRUE(CzyBialy(obraz.pixel(5, 5)));

    // Without the flag: no diagonals.
    otwor->UstawOdejmujMnie(false);
    const QImage zwykly = Namaluj(*plan, *otwor, false);
    EXPECT_FALSE(CzyCzerwony(zwykly.pixel(50, 50)));
}

TEST(Rysowanie, SelectedPolygonShowsOnlyItsGreenOutline)
{
    auto plan = Plan(100, 100);
    auto *w = Dodaj<TElementWIelokat>(*plan, {{20, 20}, {180, 20}, {180, 180}, {100, 120}, {20, 180}});
    w->UstawOdejmujMnie(true);
    const QImage obraz = Namaluj(*plan, *w, true);
    // The outline is translucent (alpha 153) and straddles two pixel rows.
    EXPECT_TRUE(CzyZielony(obraz.pixel(100, 20)) || CzyZielony(obraz.pixel(100, 19)));
    EXPECT_TRUE(CzyZielony(obraz.pixel(180, 100)) || CzyZielony(obraz.pixel(179, 100)));
    // No fill inside and no diagonals, though the polygon subtracts.
    for (QPoint p : {QPoint(100, 60), QPoint(50, 50), QPoint(150, 50), QPoint(40, 150)})
        EXPECT_TRUE(CzyBialy(obraz.pixel(p))) << p.x() << "," << p.y();
}

TEST(Rysowanie, BackgroundBandsAndPicture)
{
    QImage obraz(200, 200, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::white);
    TRysownikElementow rysownik;
    QPainter painter(&obraz);
    rysownik.UstawPlotno(&painter);
    rysownik.RysujTlo(50);
    QImage czerwony(10, 10, QImage::Format_ARGB32);
    czerwony.fill(Qt::red);
    rysownik.RysujObraz(czerwony,
                        {TPoint2{120, 120}, TPoint2{190, 120}, TPoint2{190, 190}, TPoint2{120, 190}});
    painter.end();
    // Crossing bands are blended twice, single bands once, the rest stays white.
    EXPECT_LT(qRed(obraz.pixel(10, 10)), qRed(obraz.pixel(10, 70)));
    EXPECT_LT(qRed(obraz.pixel(10, 70)), 255);
    EXPECT_EQ(qRed(obraz.pixel(70, 70)), 255);
    EXPECT_TRUE(CzyCzerwony(obraz.pixel(155, 155)));
    EXPECT_FALSE(CzyCzerwony(obraz.pixel(115, 155)));
}
