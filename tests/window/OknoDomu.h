#pragma once
// The real window on the xcb platform, driven with xdotool over the bundled
// dom.jpg. Where to click comes from the photograph's known geometry
// (tools/README.md), never from the program's own transforms, so a test built
// on it holds only if the program's plans agree with reality.
// Needs an X server: ctest runs these under xvfb-run.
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

#include <memory>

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
class TestOknaDomu : public ::testing::Test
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

    // Opens dom.jpg and gives the window the keyboard.
    void OtworzDom()
    {
        ASSERT_TRUE(okno->Presenter()->Otworz(QStringLiteral(WYMIARNIA_SOURCE_DIR "/data/dom.jpg"), false));
        okno->activateWindow();
        QApplication::processEvents();
    }

    // One xdotool run with these words, or (APowloka) a shell line; the event
    // loop keeps running meanwhile, so modal prompts it opens can be answered.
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
    // Several commands one after another in a shell. "xdotool type" takes
    // every word after it as text, so each typed answer is a run of its own.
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
        return Kliknij(p, QStringLiteral("0.1"));
    }
    // xdotool's words for a click on a ribbon tool.
    QStringList KlikPrzycisku(const char *AAkcja) const
    {
        auto *b = okno->findChild<QToolButton *>(QLatin1String("btn_") + QLatin1String(AAkcja));
        if (!b)
            return {};
        return Kliknij(b->mapToGlobal(b->rect().center()), QStringLiteral("0.2"));
    }
    QString Podpowiedz() const { return okno->PodpowiedzNarzedzia()->text(); }

    QTemporaryDir dane;
    std::unique_ptr<TFormMain> okno;

private:
    static QStringList Kliknij(QPoint AEkran, const QString &APotem)
    {
        return {QStringLiteral("mousemove"), QString::number(AEkran.x()), QString::number(AEkran.y()),
                QStringLiteral("sleep"),     QStringLiteral("0.1"),       QStringLiteral("click"),
                QStringLiteral("1"),         QStringLiteral("sleep"),     APotem};
    }
};

} // namespace okno_domu
