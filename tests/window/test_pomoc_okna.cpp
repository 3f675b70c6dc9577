// The help page's steps on the bundled dom.jpg, with real input in the real
// window: "Zdefiniuj plan", the house's four outer corners, 12 and 9 typed
// into the size prompts, then each of the five rooms by three presses of the
// rectangle tool in the straightened plan. Each room must measure its known
// size within 1 %. Where to click comes from the photograph's known geometry
// (tools/README.md), never from the program's own transforms: the test holds
// only if the program's straightening agrees with reality.
// Needs an X server: ctest runs it under xvfb-run on the xcb platform.
#include "app/TPresenterMain.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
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

class PomocOkna : public ::testing::Test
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

TEST_F(PomocOkna, KrokiPomocyNaPrzykladzieDajaZnanePokoje)
{
    ASSERT_TRUE(okno->Presenter()->Otworz(QStringLiteral(WYMIARNIA_SOURCE_DIR "/data/dom.jpg"), false));
    okno->activateWindow();
    QApplication::processEvents();
    TKontrolerStanu &k = *okno->Kontroler();

    // 2. "Zdefiniuj plan", the four outer corners; the status bar says which.
    ASSERT_TRUE(Xdotool(KlikPrzycisku("actDodajPlaszczyzne")));
    EXPECT_TRUE(Podpowiedz().contains(QStringLiteral("pierwszy narożnik"))) << Podpowiedz().toStdString();
    QStringList kroki;
    for (const QPointF &p : {Zdjecie(0, 9), Zdjecie(0, 0), Zdjecie(12, 0)})
        kroki << Klik(p);
    ASSERT_TRUE(Xdotool(kroki));
    EXPECT_TRUE(Podpowiedz().contains(QStringLiteral("czwarty narożnik"))) << Podpowiedz().toStdString();
    // The last corner opens the size prompts, modal: xdotool answers them
    // while this thread waits inside the dialogs.
    // "type" takes every word after it as text, so each answer is an xdotool
    // run of its own, one after another in a shell.
    const QString xdotool = QStringLiteral("xdotool ");
    ASSERT_TRUE(Powloka({xdotool + Klik(Zdjecie(12, 9)).join(QLatin1Char(' ')), QStringLiteral("sleep 1"),
                         xdotool + QStringLiteral("type 12"), xdotool + QStringLiteral("key Return"),
                         QStringLiteral("sleep 1"), xdotool + QStringLiteral("type 9"),
                         xdotool + QStringLiteral("key Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(!k.CzyStanGlowny(), 5000);
    TElementPlaszczyzna &plan = *k.AktualnyStan()->Plaszczyzna;
    ASSERT_TRUE(plan.CzyZwymiarowana());
    EXPECT_NEAR(plan.ZwrocPole(), 108.0, 108.0 * 0.01);

    // 5. Each room by three presses of "Prostokąt", in the straightened plan.
    for (const TPokoj &pokoj : Pokoje) {
        const int przed = plan.Elementy().Count();
        kroki = KlikPrzycisku("actProstokat");
        // Photo points into the plan's own space, where its view draws.
        for (const auto &[x, y] :
             {std::pair{pokoj.X0, pokoj.Y0}, {pokoj.X1, pokoj.Y0}, {pokoj.X1, pokoj.Y1}}) {
            const QPointF f = Zdjecie(x, y);
            const TPoint2 w =
                plan.Przeksztalcenie().ZAnaB(TPoint2(static_cast<float>(f.x()), static_cast<float>(f.y())));
            kroki << Klik(QPointF(w.X, w.Y));
        }
        ASSERT_TRUE(Xdotool(kroki)) << pokoj.Nazwa;
        QTRY_COMPARE_WITH_TIMEOUT(plan.Elementy().Count(), przed + 1, 5000);
        const double pole = plan.Elementy()[przed]->ZwrocPole();
        EXPECT_NEAR(pole, pokoj.Pole, pokoj.Pole * 0.01) << pokoj.Nazwa;
        std::cout << "[ POKÓJ    ] " << pokoj.Nazwa << ": " << pole << " m2 (" << pokoj.Pole << ")\n";
    }
    EXPECT_TRUE(Podpowiedz().isEmpty());
}

// The help's other path, for a plan whose size is not known: the size prompt
// cancelled, the plan opened straightened with a double click, calibrated by
// "Wymiar poziomy" and "Wymiar pionowy" along its known sides, then a room.
TEST_F(PomocOkna, KalibracjaRecznaWWyprostowanymPlanieDajeZnanyPokoj)
{
    ASSERT_TRUE(okno->Presenter()->Otworz(QStringLiteral(WYMIARNIA_SOURCE_DIR "/data/dom.jpg"), false));
    okno->activateWindow();
    QApplication::processEvents();
    TKontrolerStanu &k = *okno->Kontroler();
    const QString xdotool = QStringLiteral("xdotool ");

    QStringList kroki = KlikPrzycisku("actDodajPlaszczyzne");
    for (const QPointF &p : {Zdjecie(0, 9), Zdjecie(0, 0), Zdjecie(12, 0)})
        kroki << Klik(p);
    ASSERT_TRUE(Xdotool(kroki));
    ASSERT_TRUE(Powloka({xdotool + Klik(Zdjecie(12, 9)).join(QLatin1Char(' ')), QStringLiteral("sleep 1"),
                         xdotool + QStringLiteral("key Escape")}));
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 5000);
    ASSERT_TRUE(k.CzyStanGlowny());
    ASSERT_EQ(k.PlanGlowny()->Podelementy().Count(), 1);
    TElementPlaszczyzna &plan = *JakoPlan(k.PlanGlowny()->Podelementy()[0]);
    EXPECT_FALSE(plan.CzyZwymiarowana());

    // A double click inside the plan opens it straightened.
    QStringList dwuklik = Klik(Zdjecie(6, 4.5));
    dwuklik.replace(dwuklik.indexOf(QStringLiteral("click")), QStringLiteral("click --repeat 2 --delay 80"));
    ASSERT_TRUE(Powloka({xdotool + dwuklik.join(QLatin1Char(' '))}));
    QTRY_VERIFY_WITH_TIMEOUT(!k.CzyStanGlowny(), 5000);

    // A photo point in the plan's own space, where its straightened view draws.
    const auto wPlanie = [&](double AX, double AY) {
        const QPointF f = Zdjecie(AX, AY);
        const TPoint2 w =
            plan.Przeksztalcenie().ZAnaB(TPoint2(static_cast<float>(f.x()), static_cast<float>(f.y())));
        return QPointF(w.X, w.Y);
    };
    const auto wymiar = [&](const char *AAkcja, QPointF AOd, QPointF ADo, const char *AMetry) {
        ASSERT_TRUE(Xdotool(KlikPrzycisku(AAkcja) + Klik(AOd)));
        ASSERT_TRUE(Powloka({xdotool + Klik(ADo).join(QLatin1Char(' ')), QStringLiteral("sleep 1"),
                             xdotool + QStringLiteral("type ") + QLatin1String(AMetry),
                             xdotool + QStringLiteral("key Return")}));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 5000);
    };
    wymiar("actDodajLinijkeH", wPlanie(0, 0), wPlanie(12, 0), "12");
    wymiar("actDodajLinijkeV", wPlanie(0, 0), wPlanie(0, 9), "9");
    ASSERT_TRUE(plan.CzyZwymiarowana());
    EXPECT_NEAR(plan.ZwrocPole(), 108.0, 108.0 * 0.01);

    const TPokoj &salon = Pokoje[0];
    const int przed = plan.Elementy().Count();
    kroki = KlikPrzycisku("actProstokat");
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
