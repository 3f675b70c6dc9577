// The windows that come and go by themselves: alerts, the thumbnail preview,
// the element choice menu, and the help page.
#include "dialogs/Pomoc.h"
#include "dialogs/TFormObrazek.h"
#include "dialogs/TMenuWyboruElementu.h"
#include "dialogs/TMojdxAlertManager.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

// The alerts are measured against the window's frame and against each other, then closed together,
// moved to another position and finally left to time out. Each stage starts with no alert open,
// because an open one would shift the place of the next.
TEST(Alerty, StackUpwardsAtTheWindowsBottomRightCornerAndCloseThemselves)
{
    QWidget okno;
    okno.setGeometry(100, 80, 700, 500); // not maximised: the window's corner, not the screen's
    okno.show();
    // The frame is measured only after the window is shown and events have run, since
    // frameGeometry() takes in the title bar and borders.
    QApplication::processEvents();
    const QRect ramka = okno.frameGeometry();

    TMojdxAlertManager alerty(&okno);
    // At 3000 ms both alerts are still open while they are compared below.
    EXPECT_EQ(alerty.CzasWyswietlaniaMs(), 3000);
    TOknoAlertu *pierwszy =
        alerty.WyswietlAlert(QStringLiteral("Wymiar skopiowany"),
                             QStringLiteral("Wymiar elementu Salon został skopiowany do schowka"));
    TOknoAlertu *drugi =
        alerty.WyswietlAlert(QStringLiteral("Wymiar skopiowany"),
                             QStringLiteral("Wymiar elementu Kuchnia został skopiowany do schowka"));
    EXPECT_EQ(alerty.Polozenie(), TAP_Okno_PD);
    ASSERT_EQ(alerty.Otwarte().size(), 2);
    EXPECT_TRUE(pierwszy->isVisible());
    EXPECT_EQ(pierwszy->width(), 250);
    EXPECT_EQ(pierwszy->findChild<QLabel *>(QStringLiteral("lblTytul"))->font().bold(), true);
    EXPECT_EQ(pierwszy->Tresc(), QStringLiteral("Wymiar elementu Salon został skopiowany do schowka"));
    // Position plus size gives the edge just past the last pixel, which QRect::right() and
    // bottom() do not. With no borders the window's edges are 100 + 700 = 800 and 80 + 500 = 580,
    // so an alert 250 wide starts at x = 550.
    EXPECT_EQ(pierwszy->x() + pierwszy->width(), ramka.x() + ramka.width());
    EXPECT_EQ(pierwszy->y() + pierwszy->height(), ramka.y() + ramka.height());
    EXPECT_EQ(drugi->x(), pierwszy->x());
    EXPECT_EQ(drugi->y() + drugi->height(), pierwszy->y()); // directly above

    // Alerts never take the focus from the window.
    EXPECT_TRUE(pierwszy->testAttribute(Qt::WA_ShowWithoutActivating));

    // Top-left of the desktop for the desktop positions; the top positions do not stack.
    alerty.ZamknijWszystkie();
    QApplication::processEvents();
    // availableGeometry() leaves out panels and docks, so its top-left corner need not be (0, 0).
    const QRect pulpit = okno.screen()->availableGeometry();
    TOknoAlertu *lg = alerty.ShowMoj(QStringLiteral("a"), QStringLiteral("b"), TAP_LG, -1);
    TOknoAlertu *lg2 = alerty.ShowMoj(QStringLiteral("a"), QStringLiteral("b"), TAP_LG, -1);
    EXPECT_EQ(lg->pos(), pulpit.topLeft());
    EXPECT_EQ(lg2->pos(), pulpit.topLeft());
    alerty.ZamknijWszystkie();

    alerty.UstawCzasWyswietlania(30);
    // A QPointer turns null when its object is destroyed, so the wait below proves the alert was
    // deleted and not just hidden. The 5000 ms there is only an upper limit.
    QPointer<TOknoAlertu> krotki = alerty.WyswietlAlert(QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return krotki.isNull(); }, 5000)); // closed and freed
    EXPECT_TRUE(alerty.Otwarte().isEmpty());
    // With the earlier ones gone the next alert sits in the corner again.
    TOknoAlertu *nastepny = alerty.WyswietlAlert(QStringLiteral("x"), QStringLiteral("y"));
    // If the closed alerts still held their places, this one would sit higher.
    EXPECT_EQ(nastepny->y() + nastepny->height(), ramka.y() + ramka.height());
}

TEST(Obrazek, BorderlessSquareShowingTheWholeThumbnail)
{
    TFormObrazek podglad;
    EXPECT_EQ(podglad.size(), QSize(256, 256));
    EXPECT_TRUE(podglad.windowFlags().testFlag(Qt::FramelessWindowHint));
    QImage obraz(1024, 512, QImage::Format_RGB32);
    obraz.fill(Qt::red);
    podglad.UstawObrazek(obraz);
    podglad.show();
    auto *etykieta = podglad.findChild<QLabel *>(QStringLiteral("imgObrazek"));
    ASSERT_NE(etykieta, nullptr);
    // The picture is scaled to fit with its proportions kept: 1024 x 512 times 256/1024 gives 256
    // x 128.
    EXPECT_EQ(etykieta->pixmap().size(), QSize(256, 128));
    EXPECT_FALSE(QApplication::focusWidget() == &podglad);
    // A null image clears the preview instead of leaving the last picture in it.
    podglad.UstawObrazek(QImage());
    EXPECT_TRUE(etykieta->pixmap().isNull());
}

TEST(MenuWyboru, ListsTheNamesInOrderAndReportsThePosition)
{
    TMenuWyboruElementu menu;
    std::vector<int> wybrane;
    const QStringList nazwy = {QStringLiteral("Pokój 1"), QStringLiteral("Schody & hol"),
                               QStringLiteral("Plan 1")};
    menu.Pokaz(nazwy, QPoint(20, 20), [&](int A) { wybrane.push_back(A); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    ASSERT_EQ(menu.actions().size(), 3);
    // Qt menus read a single & as the mark of a shortcut letter, so it must be doubled to appear
    // as itself.
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Schody && hol"));
    // The first Down highlights entry 0 and the second entry 1, so Return reports position 1,
    // counted from zero.
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_EQ(wybrane, std::vector<int>{1});

    // Refilled, not appended; dismissing selects nothing.
    menu.Pokaz(nazwy.mid(0, 2), QPoint(20, 20), [&](int A) { wybrane.push_back(A); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_EQ(menu.actions().size(), 2);
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    // The vector is not cleared between the two menus, so a call made on Escape would show up as a
    // second entry.
    EXPECT_EQ(wybrane, std::vector<int>{1});
}

// The help in both languages says the same topics in its own words, and is
// shown in the program's own window, with no browser needed.
TEST(Pomoc, StronaPomocyWObuJezykachWOknieProgramu)
{
    struct TJezyk
    {
        QLocale::Language Jezyk;
        const char *Plik;
        std::vector<const char *> Tematy;
    };
    // German has no page of its own in this table and gets the English one.
    for (const TJezyk &j :
         {TJezyk{QLocale::Polish, "/wymiarnia.html", {"Wczytaj", "Ostatnio otwierane", "kopi"}},
          TJezyk{QLocale::English, "/wymiarnia.en.html", {"Load", "Recently opened", "recovery"}},
          TJezyk{QLocale::German, "/wymiarnia.en.html", {"Load"}}}) {
        SCOPED_TRACE(j.Plik);
        const QString sciezka = Pomoc::SciezkaPomocy(j.Jezyk);
        ASSERT_TRUE(sciezka.endsWith(QString::fromLatin1(j.Plik))) << sciezka.toStdString();
        QFile plik(sciezka);
        // The path check looks only at the name's ending; opening the file shows that it exists.
        ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
        const QString tresc = QString::fromUtf8(plik.readAll());
        for (const char *temat : j.Tematy)
            EXPECT_TRUE(tresc.contains(QString::fromUtf8(temat))) << temat;
    }

    QWidget okno;
    ASSERT_TRUE(Pomoc::OtworzPomoc(&okno));
    auto *pomoc = okno.findChild<QWidget *>(QStringLiteral("oknoPomocy"));
    ASSERT_NE(pomoc, nullptr);
    // The help is a child of okno, which is how findChild reaches it, yet it must be a separate
    // window and not be drawn inside its parent.
    EXPECT_TRUE(pomoc->isWindow());
    EXPECT_TRUE(pomoc->isVisible());
    auto *tresc = pomoc->findChild<QTextBrowser *>(QStringLiteral("trescPomocy"));
    ASSERT_NE(tresc, nullptr);
    EXPECT_EQ(tresc->source(), QUrl::fromLocalFile(Pomoc::SciezkaPomocy()));
    EXPECT_FALSE(tresc->toPlainText().isEmpty());
    EXPECT_EQ(pomoc->windowTitle(), tresc->documentTitle());
    // F1 again: the same window, not a second one.
    ASSERT_TRUE(Pomoc::OtworzPomoc(&okno));
    // A second call that built another window would make this count 2.
    EXPECT_EQ(okno.findChildren<QWidget *>(QStringLiteral("oknoPomocy")).size(), 1);
}
