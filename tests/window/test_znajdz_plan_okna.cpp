// "Znajdź plan" on the bundled dom.jpg with real input in the real window: the
// tool, one click inside the house, the proposal accepted with Enter, its size
// typed into the two prompts, then the living room measured by three presses
// of the rectangle tool in the straightened plan; it must measure its known
// size within 1 %. Where to click and what is found are checked against the
// photograph's known geometry (tools/README.md), so the test holds only if
// the plan found agrees with reality.
//
// On dom.jpg a click anywhere on the drawing finds the sheet itself, whose
// four straight edges against the desk outweigh the house's outline drawn on
// it: the sheet is a rectangle too (2200 x 1900 pixels at 140 pixels a metre,
// so 15,7143 x 13,5714 m at the drawing's scale), and calibrated with that
// size it measures the rooms as well as the house would.
// Needs an X server: ctest runs it under xvfb-run on the xcb platform.
#include "OknoDomu.h"

#include "app/TPresenterMain.h"
#include "drawing/elements/TElementWIelokat.h"

#include <cmath>
#include <iostream>
#include <tuple>

namespace {

using namespace okno_domu;

class ZnajdzPlanOkna : public TestOknaDomu
{
};

TEST_F(ZnajdzPlanOkna, ZnalezionyPlanPrzyjetyEnteremDajeZnanySalon)
{
    OtworzDom();
    TKontrolerStanu &k = *okno->Kontroler();
    const QString xdotool = QStringLiteral("xdotool ");

    // The tool, one click inside the house; the search runs off the
    // user-interface thread and ends in a proposal.
    ASSERT_TRUE(Xdotool(KlikPrzycisku("actZnajdzPlan") + Klik(Zdjecie(6, 4.5))));
    QTRY_VERIFY_WITH_TIMEOUT(k.PropozycjaPlanu() != nullptr, 20000);
    TElementPlaszczyzna &plan = *k.PropozycjaPlanu();
    EXPECT_TRUE(okno->PanelStatusu()->text().startsWith(QStringLiteral("Znaleziony plan")))
        << okno->PanelStatusu()->text().toStdString();
    // The sheet's corners in the photo (tools/README.md), in a plan's order.
    const QPointF arkusz[4] = {ArkuszNaZdjecie.map(QPointF(0, 1900)), ArkuszNaZdjecie.map(QPointF(0, 0)),
                               ArkuszNaZdjecie.map(QPointF(2200, 0)),
                               ArkuszNaZdjecie.map(QPointF(2200, 1900))};
    for (int i = 0; i < 4; ++i) {
        const TPoint2 p = plan.Punkty()->Items(i);
        std::cout << "[ NAROŻNIK ] " << i << ": " << p.X << ", " << p.Y << " (arkusz " << arkusz[i].x()
                  << ", " << arkusz[i].y() << ")\n";
        EXPECT_LT(std::hypot(p.X - arkusz[i].x(), p.Y - arkusz[i].y()), 1.5) << "corner " << i;
    }

    // Enter accepts: the same two size prompts as a plan drawn by hand, each
    // answered by an xdotool run of its own, then the plan opens straightened.
    ASSERT_TRUE(Powloka({xdotool + QStringLiteral("key Return"), QStringLiteral("sleep 1"),
                         xdotool + QStringLiteral("type 15,7143"), xdotool + QStringLiteral("key Return"),
                         QStringLiteral("sleep 1"), xdotool + QStringLiteral("type 13,5714"),
                         xdotool + QStringLiteral("key Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(!k.CzyStanGlowny(), 5000);
    ASSERT_EQ(k.AktualnyStan()->Plaszczyzna, &plan);
    ASSERT_TRUE(plan.CzyZwymiarowana());
    const double arkuszM2 = 2200.0 / 140 * (1900.0 / 140);
    EXPECT_NEAR(plan.ZwrocPole(), arkuszM2, arkuszM2 * 0.01);

    ZmierzPokoj(plan, Pokoje[0]);
}

} // namespace
