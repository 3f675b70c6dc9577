// Undo in the real window with real keys: a rectangle drawn with the pointer,
// Delete takes it away, Ctrl+Z brings it back with its value, Ctrl+S saves.
// Needs an X server: ctest runs it under xvfb-run on the xcb platform, driven
// by xdotool.
#include "OknoXcb.h"

#include "app/TPresenterMain.h"
#include "common/Fixtury.h"
#include "document/TKontrolerStanu.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/TBugLogger.h"
#include "persistence/TPaths.h"
#include "window/mainTFormMain.h"
#include "window/mainTPowierzchniaRysunku.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class CofanieOkna : public TestOknaXcb
{
protected:
    CofanieOkna() : TestOknaXcb(QSize(1200, 800)) {}

    // The tree's rows as the user reads them: name, area or length, perimeter.
    QStringList Wiersze() const
    {
        QStringList w;
        for (QTreeWidgetItemIterator it(okno->Drzewo()); *it; ++it)
            for (const int rola : {int(Qt::DisplayRole), Qt::UserRole + 1, Qt::UserRole + 2})
                w << (*it)->data(1, rola).toString();
        return w;
    }
};

TEST_F(CofanieOkna, UsunietyKlawiszemWracaZCtrlZAZapisCtrlS)
{
    // A project 12 m wide at 100 pixels a metre, opened as a user opens one.
    const QString projekt = dane.filePath(QStringLiteral("dom.wmr"));
    {
        QImage obraz(1200, 900, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        const QString plik = dane.filePath(QStringLiteral("dom.png"));
        ASSERT_TRUE(obraz.save(plik));
        TKontrolerStanu k;
        k.UstawObszarRysowania(0, 800, 600);
        k.WczytajObraz(plik);
        fixtury::Kalibruj(*k.PlanGlowny(), 1200, 12, 900, 9);
        k.ZapiszProjekt(projekt);
    }
    ASSERT_TRUE(okno->Presenter()->Otworz(projekt, false));
    okno->activateWindow();
    QApplication::processEvents();
    TKontrolerStanu &k = *okno->Kontroler();

    // 4 x 3 m by three presses.
    ASSERT_TRUE(Xdotool(KlikPrzycisku("actProstokat")));
    for (const TPoint2 p : {TPoint2(200, 200), TPoint2(600, 200), TPoint2(600, 500)})
        ASSERT_TRUE(Xdotool(Klik(QPointF(p.X, p.Y))));
    QTRY_COMPARE_WITH_TIMEOUT(k.PlanGlowny()->Elementy().Count(), 1, 5000);
    TElement *prostokat = k.PlanGlowny()->Elementy()[0];
    // Clicks land on whole screen pixels.
    const double pole = prostokat->ZwrocPole();
    EXPECT_NEAR(pole, 12.0, 0.1);
    const QStringList zProstokatem = Wiersze();
    const QString wartosc = QStringLiteral("= %1 m2").arg(QLocale(QLocale::Polish).toString(pole, 'f', 2));
    ASSERT_TRUE(zProstokatem.join(QLatin1Char('|')).contains(wartosc))
        << zProstokatem.join(QLatin1Char('|')).toStdString();

    // Delete on the drawing's selection.
    okno->Powierzchnia()->setFocus();
    ASSERT_EQ(k.Zaznaczony(), prostokat);
    ASSERT_TRUE(Klawisz(QStringLiteral("Delete")));
    QTRY_COMPARE_WITH_TIMEOUT(k.PlanGlowny()->Elementy().Count(), 0, 5000);
    EXPECT_FALSE(Wiersze().join(QLatin1Char('|')).contains(wartosc));
    EXPECT_TRUE(okno->windowTitle().contains(QLatin1Char('*')) || k.Obrazek()->CzyZmodyfikowany());
    const QString podpowiedz = okno->findChild<QAction *>(QStringLiteral("actCofnij"))->toolTip();
    EXPECT_EQ(podpowiedz, QStringLiteral("Cofnij: usunięcie (Ctrl+Z)"));

    ASSERT_TRUE(Klawisz(QStringLiteral("ctrl+z")));
    QTRY_COMPARE_WITH_TIMEOUT(k.PlanGlowny()->Elementy().Count(), 1, 5000);
    EXPECT_EQ(k.PlanGlowny()->Elementy()[0], prostokat);
    EXPECT_EQ(prostokat->ZwrocPole(), pole);
    EXPECT_EQ(Wiersze(), zProstokatem);

    // Saved with Ctrl+S: the file holds the rectangle, the document is clean.
    const QDateTime przed = QFileInfo(projekt).lastModified();
    QTest::qWait(1100);
    ASSERT_TRUE(Klawisz(QStringLiteral("ctrl+s")));
    QTRY_VERIFY_WITH_TIMEOUT(!k.Obrazek()->CzyZmodyfikowany(), 5000);
    EXPECT_GT(QFileInfo(projekt).lastModified(), przed);
    TKontrolerStanu drugi;
    drugi.UstawObszarRysowania(0, 800, 600);
    drugi.WczytajProjekt(projekt);
    ASSERT_EQ(drugi.PlanGlowny()->Elementy().Count(), 1);
    EXPECT_EQ(drugi.PlanGlowny()->Elementy()[0]->ZwrocPole(), pole);

    // Undone back to the saved state and forward again: modified only away from it.
    ASSERT_TRUE(Klawisz(QStringLiteral("ctrl+z")));
    QTRY_VERIFY_WITH_TIMEOUT(k.Obrazek()->CzyZmodyfikowany(), 5000);
    ASSERT_TRUE(Klawisz(QStringLiteral("ctrl+y")));
    QTRY_VERIFY_WITH_TIMEOUT(!k.Obrazek()->CzyZmodyfikowany(), 5000);
    EXPECT_EQ(k.PlanGlowny()->Elementy().Count(), 1);
}

} // namespace
