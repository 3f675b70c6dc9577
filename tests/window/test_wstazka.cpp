// The ribbon in narrow windows: it never holds the window's width, its buttons
// give up their captions in steps as the room shrinks, and every command stays
// on the page, scrolled to when the page is wider than the window.
#include "persistence/TPaths.h"
#include "window/mainTFormMain.h"
#include "window/mainTPasekWstazki.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(Wstazka, MiesciSieWKazdymOknieIKazdaKomendaJestOsiagalna)
{
    QTemporaryDir dane;
    ASSERT_TRUE(dane.isValid());
    qputenv("XDG_DATA_HOME", dane.filePath(QStringLiteral("dane")).toUtf8());
    TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
    auto okno = std::make_unique<TFormMain>(dane.filePath(QStringLiteral("opcje.cfz")));
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    auto *pasek = okno->findChild<TPasekWstazki *>();
    ASSERT_NE(pasek, nullptr);
    QWidget *strona = pasek->widget();
    QList<QToolButton *> przyciski;
    for (QToolButton *b : strona->findChildren<QToolButton *>())
        if (b->objectName().startsWith(QLatin1String("btn_")))
            przyciski << b;
    ASSERT_GE(przyciski.size(), 15);

    // From a wide window to half of a 1366-pixel laptop screen at scale 2.
    auto poprzedni = TPasekWstazki::TTryb::Pelny;
    for (const int szerokosc : {1600, 1366, 1280, 1093, 960, 800, 683, 560}) {
        SCOPED_TRACE(szerokosc);
        okno->resize(szerokosc, 600);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(okno->width(), szerokosc);
        EXPECT_LE(okno->minimumSizeHint().width(), szerokosc);
        // Captions go in steps and never come back as the window narrows.
        EXPECT_GE(int(pasek->Tryb()), int(poprzedni));
        poprzedni = pasek->Tryb();
        for (QToolButton *b : przyciski) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_TRUE(b->isVisible());
            EXPECT_FALSE(b->toolTip().isEmpty());
            const int prawy = b->mapTo(strona, QPoint(b->width(), 0)).x();
            EXPECT_LE(prawy, strona->width());
            if (prawy > pasek->viewport()->width()) {
                // Off the visible part: the page scrolls to it.
                EXPECT_TRUE(pasek->CzyPrzewijana());
                EXPECT_GE(pasek->horizontalScrollBar()->maximum(), prawy - pasek->viewport()->width());
            }
        }
    }
    EXPECT_EQ(pasek->Tryb(), TPasekWstazki::TTryb::SameIkony);
    EXPECT_TRUE(pasek->CzyPrzewijana());

    // Wide again: every caption back.
    okno->resize(1600, 600);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(pasek->Tryb(), TPasekWstazki::TTryb::Pelny);
    EXPECT_FALSE(pasek->CzyPrzewijana());
    okno.reset();
}
