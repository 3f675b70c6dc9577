// "Znajdź plan" on the bundled dom.jpg with real input in the real window: the
// tool, one click inside the house, the proposal accepted with Enter, its size
// typed into the two prompts, then the living room measured by three presses
// of the rectangle tool in the straightened plan; it must measure its known
// size within 1 %. Where to click and what is found are checked against the
// photograph's known geometry (tools/README.md), so the test holds only if
// the plan found agrees with reality.
//
// The click lands in the living room, near the house's middle: what is found
// is the house's outline (12,00 x 9,00 m), not the room around the click nor
// the sheet the house is drawn on.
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
    // The help's words: "Propozycja 2 z 4 — Tab: następna, Enter: przyjmij,
    // Esc: odrzuć"; Tab shows the next one, Shift+Tab the one before.
    const QString tekst = okno->PanelPropozycji()->text();
    EXPECT_TRUE(okno->PanelPropozycji()->isVisible());
    EXPECT_TRUE(tekst.contains(QStringLiteral("Propozycja ")) &&
                tekst.contains(QStringLiteral("Enter: przyjmij")))
        << tekst.toStdString();
    const int numer = k.NumerPropozycji();
    if (k.LiczbaPropozycji() > 1) {
        EXPECT_TRUE(tekst.contains(QStringLiteral("Tab: następna"))) << tekst.toStdString();
        ASSERT_TRUE(Powloka({xdotool + QStringLiteral("key Tab")}));
        QTRY_COMPARE_WITH_TIMEOUT(k.NumerPropozycji(), (numer + 1) % k.LiczbaPropozycji(), 5000);
        ASSERT_TRUE(Powloka({xdotool + QStringLiteral("key shift+Tab")}));
        QTRY_COMPARE_WITH_TIMEOUT(k.NumerPropozycji(), numer, 5000);
    }
    TElementPlaszczyzna &plan = *k.PropozycjaPlanu();
    // The house's outer corners in the photo (tools/README.md), in a plan's order.
    const QPointF dom[4] = {Zdjecie(0, 9), Zdjecie(0, 0), Zdjecie(12, 0), Zdjecie(12, 9)};
    for (int i = 0; i < 4; ++i) {
        const TPoint2 p = plan.Punkty()->Items(i);
        std::cout << "[ NAROŻNIK ] " << i << ": " << p.X << ", " << p.Y << " (dom " << dom[i].x() << ", "
                  << dom[i].y() << ")\n";
        EXPECT_LT(std::hypot(p.X - dom[i].x(), p.Y - dom[i].y()), 1.5) << "corner " << i;
    }

    // Enter accepts: the same two size prompts as a plan drawn by hand, each
    // answered by an xdotool run of its own, then the plan opens straightened.
    ASSERT_TRUE(Powloka({xdotool + QStringLiteral("key Return"), QStringLiteral("sleep 1"),
                         xdotool + QStringLiteral("type 12,00"), xdotool + QStringLiteral("key Return"),
                         QStringLiteral("sleep 1"), xdotool + QStringLiteral("type 9,00"),
                         xdotool + QStringLiteral("key Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(!k.CzyStanGlowny(), 5000);
    ASSERT_EQ(k.AktualnyStan()->Plaszczyzna, &plan);
    ASSERT_TRUE(plan.CzyZwymiarowana());
    EXPECT_NEAR(plan.ZwrocPole(), 108.0, 108.0 * 0.01);

    ZmierzPokoj(plan, Pokoje[0]);
}

} // namespace
