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

namespace {
// Counts the layout requests that reach the ribbon page and every widget on it.
class TLicznikUkladow : public QObject
{
public:
    int Liczba = 0;

protected:
    bool eventFilter(QObject *AObiekt, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::LayoutRequest)
            ++Liczba;
        return QObject::eventFilter(AObiekt, AEvent);
    }
};
} // namespace

// A window left alone does no work: once the ribbon has fitted its width, no
// layout is asked for again, at the size a first start opens, at laptop widths
// where the captions give way, and wide.
TEST(Wstazka, BezczynneOknoNieUkladaWstazkiOdNowa)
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
    TLicznikUkladow licznik;
    pasek->installEventFilter(&licznik);
    pasek->widget()->installEventFilter(&licznik);
    for (QWidget *w : pasek->widget()->findChildren<QWidget *>())
        w->installEventFilter(&licznik);

    // The first start's size first (as the window opens), then narrow to wide
    // and back across the widths where the mode changes.
    for (const QSize rozmiar : {QSize(986, 731), QSize(1366, 731), QSize(1440, 731), QSize(1920, 731),
                                QSize(800, 600), QSize(1440, 900), QSize(986, 731)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(rozmiar.width()).arg(rozmiar.height()).toStdString());
        okno->resize(rozmiar);
        QTest::qWait(300);
        licznik.Liczba = 0;
        const auto tryb = pasek->Tryb();
        const int wysokosc = pasek->height();
        QTest::qWait(1000);
        EXPECT_EQ(licznik.Liczba, 0);
        EXPECT_EQ(pasek->Tryb(), tryb);
        EXPECT_EQ(pasek->height(), wysokosc);
        // Nothing was given up for the quiet: every button on the page, and
        // a page that still has captions to give up does not scroll.
        for (QToolButton *b : pasek->widget()->findChildren<QToolButton *>()) {
            EXPECT_LE(b->mapTo(pasek->widget(), QPoint(b->width(), 0)).x(), pasek->widget()->width());
        }
        if (pasek->Tryb() != TPasekWstazki::TTryb::SameIkony) {
            EXPECT_FALSE(pasek->CzyPrzewijana());
        }
    }
    okno.reset();
}
