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
#include "app/TPresenterMain.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/TBugLogger.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "persistence/TPaths.h"
#include "window/mainTFormMain.h"
#include "window/mainTPowierzchniaRysunku.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace {

// dom.jpg: the sheet (140 pixels a metre, the house's outer top-left corner at
// sheet pixel (300, 250)) laid into the photo by this homography.
const QTransform ArkuszNaZdjecie(0.7511921, -0.018356294, -2.1280023e-05, -0.12268567, 0.63290722,
                                 -0.00010132797, 330, 150, 1);

// A point of the house in metres from its outer top-left corner, in photo pixels.
QPointF Zdjecie(double AX, double AY)
{
    return ArkuszNaZdjecie.map(QPointF(300 + 140 * AX, 250 + 140 * AY));
}

struct TPokoj
{
    const char *Nazwa;
    // Inside corners, metres from the outer top-left corner.
    double X0, Y0, X1, Y1;
    double Pole;
};

// tools/README.md: outer walls 0,30, inner 0,12.
const TPokoj Pokoje[] = {
    {"SALON", 0.30, 0.30, 6.30, 4.80, 27.00},     {"KUCHNIA", 6.42, 0.30, 11.70, 4.80, 23.76},
    {"SYPIALNIA", 0.30, 4.92, 4.20, 8.70, 14.74}, {"ŁAZIENKA", 4.32, 4.92, 6.30, 8.70, 7.48},
    {"POKÓJ", 6.42, 4.92, 11.70, 8.70, 19.96},
};

class ZnajdzPlanOkna : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs the xcb platform and xdotool";
        ASSERT_TRUE(dane.isValid());
        qputenv("XDG_DATA_HOME", dane.filePath(QStringLiteral("dane")).toUtf8());
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        TBugLogger::UstawKolejke([] { return TPaths::Sciezka(TRodzajSciezki::TRS_KolejkaBledow); });
        okno = std::make_unique<TFormMain>(dane.filePath(QStringLiteral("opcje.cfz")));
        okno->resize(1880, 1150);
        okno->move(0, 0);
        okno->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    }
    void TearDown() override
    {
        okno.reset();
        TBugLogger::UstawKolejke({});
    }

    static bool Xdotool(const QStringList &AArgumenty, const QStringList &APowloka = {})
    {
        QProcess x;
        if (APowloka.isEmpty())
            x.start(QStringLiteral("xdotool"), AArgumenty);
        else
            x.start(QStringLiteral("sh"), APowloka);
        const bool koniec = QTest::qWaitFor([&] { return x.state() == QProcess::NotRunning; }, 20000);
        QTest::qWait(150);
        return koniec && x.exitCode() == 0;
    }
    static bool Powloka(const QStringList &APolecenia)
    {
        return Xdotool({}, {QStringLiteral("-c"), APolecenia.join(QStringLiteral(" && "))});
    }
    // xdotool's words for a click at a point of the current view's drawing.
    QStringList Klik(QPointF APunkt) const
    {
        const TPoint2 e = okno->Kontroler()->AktualnyStan()->StanPodgladu->ObrazDoEkranu(
            TPoint2(static_cast<float>(APunkt.x()), static_cast<float>(APunkt.y())), false);
        const QPoint p = okno->Powierzchnia()->mapToGlobal(QPoint(qRound(e.X), qRound(e.Y)));
        return {QStringLiteral("mousemove"), QString::number(p.x()),  QString::number(p.y()),
                QStringLiteral("sleep"),     QStringLiteral("0.1"),   QStringLiteral("click"),
                QStringLiteral("1"),         QStringLiteral("sleep"), QStringLiteral("0.1")};
    }
    QStringList KlikPrzycisku(const char *AAkcja) const
    {
        auto *b = okno->findChild<QToolButton *>(QLatin1String("btn_") + QLatin1String(AAkcja));
        if (!b)
            return {};
        const QPoint p = b->mapToGlobal(b->rect().center());
        return {QStringLiteral("mousemove"), QString::number(p.x()),  QString::number(p.y()),
                QStringLiteral("sleep"),     QStringLiteral("0.1"),   QStringLiteral("click"),
                QStringLiteral("1"),         QStringLiteral("sleep"), QStringLiteral("0.2")};
    }
    QString Podpowiedz() const { return okno->PodpowiedzNarzedzia()->text(); }

    QTemporaryDir dane;
    std::unique_ptr<TFormMain> okno;
};

TEST_F(ZnajdzPlanOkna, ZnalezionyPlanPrzyjetyEnteremDajeZnanySalon)
{
    ASSERT_TRUE(okno->Presenter()->Otworz(QStringLiteral(WYMIARNIA_SOURCE_DIR "/data/dom.jpg"), false));
    okno->activateWindow();
    QApplication::processEvents();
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

    const TPokoj &salon = Pokoje[0];
    const auto wPlanie = [&](double AX, double AY) {
        const QPointF f = Zdjecie(AX, AY);
        const TPoint2 w =
            plan.Przeksztalcenie().ZAnaB(TPoint2(static_cast<float>(f.x()), static_cast<float>(f.y())));
        return QPointF(w.X, w.Y);
    };
    const int przed = plan.Elementy().Count();
    QStringList kroki = KlikPrzycisku("actProstokat");
    for (const QPointF &p :
         {wPlanie(salon.X0, salon.Y0), wPlanie(salon.X1, salon.Y0), wPlanie(salon.X1, salon.Y1)})
        kroki << Klik(p);
    ASSERT_TRUE(Xdotool(kroki));
    QTRY_COMPARE_WITH_TIMEOUT(plan.Elementy().Count(), przed + 1, 5000);
    const double pole = plan.Elementy()[przed]->ZwrocPole();
    EXPECT_NEAR(pole, salon.Pole, salon.Pole * 0.01);
    std::cout << "[ POKÓJ    ] " << salon.Nazwa << ": " << pole << " m2 (" << salon.Pole << ")\n";
}

} // namespace
