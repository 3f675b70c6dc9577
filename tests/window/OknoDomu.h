#pragma once
// The real window on the xcb platform, driven with xdotool over the bundled
// dom.jpg. Where to click comes from the photograph's known geometry
// (tools/README.md), never from the program's own transforms, so a test built
// on it holds only if the program's plans agree with reality.
#include "OknoXcb.h"

#include "drawing/elements/TElementPlaszczyzna.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"

#include <QTransform>

#include <iostream>

namespace okno_domu {

// dom.jpg: the sheet (140 pixels a metre, the house's outer top-left corner at
// sheet pixel (300, 250)) laid into the photo by this homography.
inline const QTransform ArkuszNaZdjecie(0.7511921, -0.018356294, -2.1280023e-05, -0.12268567, 0.63290722,
                                        -0.00010132797, 330, 150, 1);

// A point of the house in metres from its outer top-left corner, in photo pixels.
inline QPointF Zdjecie(double AX, double AY)
{
    return ArkuszNaZdjecie.map(QPointF(300 + 140 * AX, 250 + 140 * AY));
}

// The same point in a plan's own space, where its straightened view draws.
inline QPointF WPlanie(const TElementPlaszczyzna &APlan, double AX, double AY)
{
    const QPointF f = Zdjecie(AX, AY);
    const TPoint2 w =
        APlan.Przeksztalcenie().ZAnaB(TPoint2(static_cast<float>(f.x()), static_cast<float>(f.y())));
    return {w.X, w.Y};
}

struct TPokoj
{
    const char *Nazwa;
    // Inside corners, metres from the outer top-left corner.
    double X0, Y0, X1, Y1;
    double Pole;
};

// tools/README.md: outer walls 0,30, inner 0,12.
inline const TPokoj Pokoje[] = {
    {"SALON", 0.30, 0.30, 6.30, 4.80, 27.00},     {"KUCHNIA", 6.42, 0.30, 11.70, 4.80, 23.76},
    {"SYPIALNIA", 0.30, 4.92, 4.20, 8.70, 14.74}, {"ŁAZIENKA", 4.32, 4.92, 6.30, 8.70, 7.48},
    {"POKÓJ", 6.42, 4.92, 11.70, 8.70, 19.96},
};

// The main window on a screen big enough for clicks to land within a
// centimetre of the house (1920 x 1200).
class TestOknaDomu : public TestOknaXcb
{
protected:
    TestOknaDomu() : TestOknaXcb(QSize(1880, 1150)) {}

    // Opens dom.jpg and gives the window the keyboard.
    void OtworzDom()
    {
        ASSERT_TRUE(okno->Presenter()->Otworz(QStringLiteral(WYMIARNIA_SOURCE_DIR "/data/dom.jpg"), false));
        okno->activateWindow();
        QApplication::processEvents();
    }

    // Where the rectangle's third press falls: where the help's words put it,
    // anywhere on the room's far wall (here its middle), or on the corner
    // diagonal to the first.
    enum TTrzecie { TT_SrodekSciany, TT_Naroznik };

    // The room drawn by three presses of "Prostokąt" in the plan's
    // straightened view (its inside corners from the photo): the first
    // corner, the other end of the same wall, then the far wall. It must
    // measure its known area within 0,5 %.
    void ZmierzPokoj(TElementPlaszczyzna &APlan, const TPokoj &APokoj, TTrzecie ATrzecie = TT_SrodekSciany)
    {
        const int przed = APlan.Elementy().Count();
        const double x = ATrzecie == TT_SrodekSciany ? (APokoj.X0 + APokoj.X1) / 2 : APokoj.X1;
        QStringList kroki = KlikPrzycisku("actProstokat");
        for (const QPointF &p : {WPlanie(APlan, APokoj.X0, APokoj.Y0), WPlanie(APlan, APokoj.X1, APokoj.Y0),
                                 WPlanie(APlan, x, APokoj.Y1)})
            kroki << Klik(p);
        ASSERT_TRUE(Xdotool(kroki)) << APokoj.Nazwa;
        QTRY_COMPARE_WITH_TIMEOUT(APlan.Elementy().Count(), przed + 1, 5000);
        const double pole = APlan.Elementy()[przed]->ZwrocPole();
        EXPECT_NEAR(pole, APokoj.Pole, APokoj.Pole * 0.005) << APokoj.Nazwa;
        std::cout << "[ POKÓJ    ] " << APokoj.Nazwa
                  << (ATrzecie == TT_SrodekSciany ? " (ściana)" : " (narożnik)") << ": " << pole << " m2 ("
                  << APokoj.Pole << ")\n";
    }
};

} // namespace okno_domu
