// The real main window driven by mouse and key events on its own widgets:
// what is usable before the first drawing, and a whole measuring session
// from the ribbon, the drawing surface and the value prompts to the tree.
#include "OknoPuste.h"
#include "app/TPresenterMain.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"
#include "persistence/TPaths.h"
#include "window/mainTAplikacja.h"
#include "window/mainTFormMain.h"
#include "window/mainTPowierzchniaRysunku.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class Okno : public OknoPuste
{
protected:
    QToolButton *Przycisk(const char *AAkcja) const
    {
        return okno->findChild<QToolButton *>(QLatin1String("btn_") + QLatin1String(AAkcja));
    }
    bool Wlaczona(const char *AAkcja) const { return okno->Akcja(QLatin1String(AAkcja))->isEnabled(); }
    // Picture point to the drawing surface's pixels.
    QPoint Ekran(TPoint2 AObraz) const
    {
        const TPoint2 e = okno->Kontroler()->AktualnyStan()->StanPodgladu->ObrazDoEkranu(AObraz, false);
        return QPoint(qRound(e.X), qRound(e.Y));
    }
    // Even picture points on whole screen pixels: the values measured by
    // clicks must not hang on where the fit put the picture, which moves with
    // the width of the ribbon.
    void PrzypnijWidok()
    {
        TStanPodgladu &p = *okno->Kontroler()->AktualnyStan()->StanPodgladu;
        p.Poczatek = {0, 0};
        p.Przesuniecie = {10, 10};
        p.Skala = 0.5;
        okno->Kontroler()->OdswiezTloOpisow();
    }
    void Klik(TPoint2 AObraz)
    {
        const QPoint p = Ekran(AObraz);
        QTest::mouseMove(okno->Powierzchnia(), p);
        QTest::mouseClick(okno->Powierzchnia(), Qt::LeftButton, Qt::NoModifier, p);
    }
    // The next modal prompt is cancelled, whenever it comes.
    void AnulujPytanie()
    {
        QTimer::singleShot(0, qApp, [this] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->close();
            else
                AnulujPytanie();
        });
    }
    // The next value prompt gets this text and OK.
    void OdpowiedzNaPytanie(const QString &AWartosc)
    {
        QTimer::singleShot(0, qApp, [this, AWartosc] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d) {
                OdpowiedzNaPytanie(AWartosc);
                return;
            }
            d->findChild<QLineEdit *>()->setText(AWartosc);
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->text().contains(QStringLiteral("OK")))
                    b->click();
        });
    }
};

TEST_F(Okno, PrzedPierwszymRysunkiemDzialaTylkoWczytywanieZamykanieIOpcje)
{
    EXPECT_EQ(okno->Kontroler()->AktualnyStan(), nullptr);
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Wymiarnia"));
    for (const char *a : {"actOtworzObrazek", "actZamknij", "actOProgramie"})
        EXPECT_TRUE(Wlaczona(a)) << a;
    for (const char *a : {"actZapisz",
                          "actZapiszJako",
                          "actDodajPlaszczyzne",
                          "actDodajLinijkeH",
                          "actDodajLinijkeV",
                          "actDodajObrotPoziomy",
                          "actDodajObrotPionowy",
                          "actDodajLinijke",
                          "actProstokat",
                          "actWielokat",
                          "actDodajProstaLamana",
                          "actWysrodkuj",
                          "actKopiuj",
                          "actWklej",
                          "actWklejZMenu",
                          "actZmienNazwe",
                          "actOdejmujMnie",
                          "actUsunElement",
                          "actProstuj",
                          "actProstujTL",
                          "actZmienNazweTL",
                          "actOdejmujMnieTL",
                          "actKopiujTL",
                          "actUsunTL"})
        EXPECT_FALSE(Wlaczona(a)) << a;
    EXPECT_FALSE(Przycisk("actDodajPlaszczyzne")->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{okno->PoleOpisow(), okno->PoleSiatki(),
                                                       okno->PoleRysowaniaCiaglego(), okno->GestoscSiatki(),
                                                       okno->ListaCzcionek()})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_DOUBLE_EQ(okno->GestoscSiatki()->value(), 1.0);
    EXPECT_EQ(okno->ListaCzcionek()->count(), 5);
    EXPECT_EQ(okno->ListaCzcionek()->currentText(), QStringLiteral("14"));

    // A check box clicked by the user toggles its option once; the bill dock
    // shows only on its tab.
    QTest::mouseClick(okno->PoleOpisow(), Qt::LeftButton);
    EXPECT_TRUE(okno->Presenter()->WyswietlajOpisy());
    EXPECT_TRUE(okno->PoleOpisow()->isChecked());
    EXPECT_FALSE(okno->DokPrzedmiaru()->isVisible());
    okno->Zakladki()->setCurrentIndex(1);
    EXPECT_TRUE(okno->DokPrzedmiaru()->isVisible());
    okno->Zakladki()->setCurrentIndex(0);
    EXPECT_FALSE(okno->DokPrzedmiaru()->isVisible());
}

// A row's name edited in place, as the user does it: a click on the selected
// row opens its editor with the name selected, Delete clears the text there
// (the editor's own key, not the element's removal), and Enter on an empty or
// blank name keeps the old name. A name typed instead is taken. With the
// editor closed, Delete on the selected row removes its element.
TEST_F(Okno, NazwaWDrzewieNieZostajePustaADeleteUsuwaWiersz)
{
    QImage obraz(800, 600, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    const QString plik = dane.filePath(QStringLiteral("plan.png"));
    ASSERT_TRUE(obraz.save(plik));
    ASSERT_TRUE(okno->Presenter()->Otworz(plik, false));
    QApplication::processEvents();
    PrzypnijWidok();
    okno->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get()));
    TKontrolerStanu &k = *okno->Kontroler();
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(Przycisk("actProstokat"), Qt::LeftButton);
        const float y = 100.0f + 250.0f * static_cast<float>(i);
        for (TPoint2 p : {TPoint2{100, y}, TPoint2{500, y}, TPoint2{500, y + 150}})
            Klik(p);
    }
    ASSERT_EQ(k.PlanGlowny()->Elementy().Count(), 2);
    TElement *pierwszy = k.PlanGlowny()->Elementy()[0];
    const QString nazwa = pierwszy->ZwrocNazwe();
    ASSERT_FALSE(nazwa.isEmpty());

    QTreeWidget *drzewo = okno->Drzewo();
    const auto wiersz = [&] { return drzewo->topLevelItem(0); };
    const auto otworzEdytor = [&]() -> QLineEdit * {
        drzewo->setFocus();
        drzewo->setCurrentItem(wiersz(), 1);
        const QPoint srodek =
            drzewo->visualItemRect(wiersz()).topLeft() + QPoint(drzewo->columnWidth(0) + 20, 8);
        // A click on the row already selected opens the name's editor.
        QTest::mouseClick(drzewo->viewport(), Qt::LeftButton, Qt::NoModifier, srodek);
        QLineEdit *edytor = nullptr;
        const bool otwarty = QTest::qWaitFor(
            [&] {
                edytor = drzewo->viewport()->findChild<QLineEdit *>();
                return edytor && edytor->isVisible() && edytor->hasFocus();
            },
            3000);
        return otwarty ? edytor : nullptr;
        return edytor;
    };
    for (const QString &pusta : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(pusta.toStdString());
        QLineEdit *edytor = otworzEdytor();
        ASSERT_NE(edytor, nullptr);
        EXPECT_EQ(edytor->selectedText().toStdString(), nazwa.toStdString());
        QTest::keyClick(edytor, Qt::Key_Delete);
        EXPECT_TRUE(edytor->text().isEmpty());
        QTest::keyClicks(edytor, pusta);
        QTest::keyClick(edytor, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(k.PlanGlowny()->Elementy().Count(), 2) << "Delete in the editor removed the element";
        EXPECT_EQ(pierwszy->ZwrocNazwe().toStdString(), nazwa.toStdString());
        EXPECT_EQ(wiersz()->text(1).toStdString(), nazwa.toStdString());
    }
    QLineEdit *edytor = otworzEdytor();
    ASSERT_NE(edytor, nullptr);
    QTest::keyClicks(edytor, QStringLiteral("Salon"));
    QTest::keyClick(edytor, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(pierwszy->ZwrocNazwe().toStdString(), "Salon");
    EXPECT_EQ(wiersz()->text(1).toStdString(), "Salon");

    // The editor closed, Delete on the selected row removes that element.
    QTRY_VERIFY(!drzewo->viewport()->findChild<QLineEdit *>() ||
                !drzewo->viewport()->findChild<QLineEdit *>()->isVisible());
    drzewo->setFocus();
    drzewo->setCurrentItem(wiersz(), 1);
    QTest::keyClick(drzewo, Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(k.PlanGlowny()->Elementy().Count(), 1);
    EXPECT_NE(k.PlanGlowny()->Elementy()[0], pierwszy);
}

// "Rysuj ciągle" on: Ctrl+Z on the drawing between two rectangles takes the
// last one back, says so on the undo button, and the tool stays pressed.
TEST_F(Okno, CtrlZPrzyRysowaniuCiaglymCofaOstatniaFigure)
{
    QImage obraz(800, 600, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    const QString plik = dane.filePath(QStringLiteral("plan.png"));
    ASSERT_TRUE(obraz.save(plik));
    ASSERT_TRUE(okno->Presenter()->Otworz(plik, false));
    QApplication::processEvents();
    PrzypnijWidok();
    okno->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get()));
    auto *ciagle = okno->findChild<QCheckBox *>(QStringLiteral("chkRysujCiagle"));
    ASSERT_NE(ciagle, nullptr);
    ciagle->click();
    ASSERT_TRUE(okno->Kontroler()->Opcje()->RysujCiagle());
    TKontrolerStanu &k = *okno->Kontroler();
    const auto narysowane = [&] { return k.PlanGlowny()->Elementy().Count() - (k.NowyElement() ? 1 : 0); };

    QTest::mouseClick(Przycisk("actProstokat"), Qt::LeftButton);
    for (const float y : {100.0f, 350.0f})
        for (TPoint2 p : {TPoint2{100, y}, TPoint2{500, y}, TPoint2{500, y + 150}})
            Klik(p);
    ASSERT_EQ(narysowane(), 2);
    EXPECT_TRUE(okno->Akcja(QStringLiteral("actProstokat"))->isChecked());
    EXPECT_FALSE(okno->Akcja(QStringLiteral("actCofnij"))->toolTip().contains(QStringLiteral("rysowany")))
        << okno->Akcja(QStringLiteral("actCofnij"))->toolTip().toStdString();

    okno->Powierzchnia()->setFocus();
    QTest::keyClick(okno->Powierzchnia(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(narysowane(), 1);
    EXPECT_TRUE(okno->Akcja(QStringLiteral("actProstokat"))->isChecked());
    EXPECT_NE(k.NowyElement(), nullptr);
}

TEST_F(Okno, PlanKalibracjaPokojIOtworOdWstazkiDoDrzewa)
{
    // A 1200 x 900 picture.
    QImage obraz(1200, 900, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    const QString plik = dane.filePath(QStringLiteral("plan.png"));
    ASSERT_TRUE(obraz.save(plik));
    ASSERT_TRUE(okno->Presenter()->Otworz(plik, false));
    QApplication::processEvents();
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Wymiarnia - plan.png[*]"));
    EXPECT_TRUE(Wlaczona("actDodajPlaszczyzne"));
    // The picture is fitted into the drawing surface itself.
    const QPoint lg = Ekran({0, 0}), pd = Ekran({1200, 900});
    EXPECT_GE(lg.x(), 0);
    EXPECT_GE(lg.y(), 0);
    EXPECT_LE(pd.x(), okno->Powierzchnia()->width());
    EXPECT_LE(pd.y(), okno->Powierzchnia()->height());
    PrzypnijWidok();

    okno->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get()));

    // "Zdefiniuj plan" stays pressed while the plan is drawn by four clicks.
    QTest::mouseClick(Przycisk("actDodajPlaszczyzne"), Qt::LeftButton);
    EXPECT_TRUE(okno->Akcja(QStringLiteral("actDodajPlaszczyzne"))->isChecked());
    // The size prompt that follows the fourth corner is cancelled: this plan
    // is calibrated by hand below.
    for (TPoint2 p : {TPoint2{100, 800}, TPoint2{100, 100}, TPoint2{1100, 100}})
        Klik(p);
    AnulujPytanie();
    Klik({1100, 800});
    EXPECT_FALSE(okno->Akcja(QStringLiteral("actDodajPlaszczyzne"))->isChecked());
    auto *plan = dynamic_cast<TElementPlaszczyzna *>(okno->Kontroler()->PlanGlowny()->Elementy()[0]);
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(okno->Drzewo()->topLevelItemCount(), 1);

    // A double click inside the plan opens its straightened view: the rulers
    // and figures drawn from now on belong to the plan and are measured in it.
    const QPoint srodek = Ekran({600, 450});
    QTest::mouseMove(okno->Powierzchnia(), srodek);
    // As the window system delivers it: a click, then a press that comes
    // with the double click, and its release.
    QTest::mouseClick(okno->Powierzchnia(), Qt::LeftButton, Qt::NoModifier, srodek);
    QTest::mouseDClick(okno->Powierzchnia(), Qt::LeftButton, Qt::NoModifier, srodek);
    QTest::mouseRelease(okno->Powierzchnia(), Qt::LeftButton, Qt::NoModifier, srodek);
    ASSERT_EQ(okno->Kontroler()->AktualnyStan()->Plaszczyzna, plan);
    EXPECT_EQ(okno->Akcja(QStringLiteral("actProstuj"))->text(), QStringLiteral("Cofnij prostowanie"));
    PrzypnijWidok();

    // Both rulers inside the plan's rectangle, with the prompts answered 10 and 7.
    OdpowiedzNaPytanie(QStringLiteral("10"));
    QTest::mouseClick(Przycisk("actDodajLinijkeH"), Qt::LeftButton);
    Klik({100, 100});
    Klik({1100, 100});
    // A calibration that makes the straightened picture grow fits it to the
    // window again; the test pins its view once more.
    PrzypnijWidok();
    OdpowiedzNaPytanie(QStringLiteral("7"));
    QTest::mouseClick(Przycisk("actDodajLinijkeV"), Qt::LeftButton);
    Klik({100, 100});
    Klik({100, 800});
    PrzypnijWidok();
    ASSERT_TRUE(plan->CzyZwymiarowana());
    EXPECT_EQ(okno->Presenter()->CzyMoznaDodacWielokat(), true);

    // A 5 m x 3.5 m room (500 x 350 pixels at 100 px a metre) and an opening
    // in it, closed with Enter on the drawing.
    QTest::mouseClick(Przycisk("actProstokat"), Qt::LeftButton);
    for (TPoint2 p : {TPoint2{200, 550}, TPoint2{700, 550}, TPoint2{700, 200}})
        Klik(p);
    QTest::mouseClick(Przycisk("actWielokat"), Qt::LeftButton);
    EXPECT_TRUE(okno->Akcja(QStringLiteral("actWielokat"))->isChecked());
    for (TPoint2 p : {TPoint2{300, 300}, TPoint2{400, 300}, TPoint2{400, 400}, TPoint2{300, 400}})
        Klik(p);
    okno->Powierzchnia()->setFocus();
    QTest::keyClick(okno->Powierzchnia(), Qt::Key_Return);
    EXPECT_FALSE(okno->Akcja(QStringLiteral("actWielokat"))->isChecked());

    // The plan's row holds its rulers, the room and the opening.
    QTreeWidgetItem *planWiersz = okno->Drzewo()->topLevelItem(0);
    ASSERT_EQ(planWiersz->childCount(), 4);
    QStringList pola;
    for (int i = 0; i < planWiersz->childCount(); ++i)
        pola << planWiersz->child(i)->text(1) + QStringLiteral(" | ") +
                    planWiersz->child(i)->data(1, Qt::UserRole + 1).toString() + QStringLiteral(" | ") +
                    planWiersz->child(i)->data(1, Qt::UserRole + 2).toString();
    const QString wszystko = pola.join(QLatin1Char('\n'));
    EXPECT_TRUE(wszystko.contains(QStringLiteral("17,50 m2"))) << wszystko.toStdString();
    EXPECT_TRUE(wszystko.contains(QStringLiteral("1,00 m2"))) << wszystko.toStdString();
    EXPECT_TRUE(wszystko.contains(QStringLiteral("17,00 m"))) << wszystko.toStdString();
    EXPECT_TRUE(wszystko.contains(QStringLiteral("10,00 m"))) << wszystko.toStdString();
    EXPECT_TRUE(Wlaczona("actZapisz"));

    // "Pokaż niepewność wartości" on the tree's menu: every measured value
    // gets its sigma, in place, and loses it again; the choice is remembered.
    QAction *niepewnosc = okno->Akcja(QStringLiteral("actNiepewnoscTL"));
    int wierszPokoju = 0;
    while (wierszPokoju + 1 < planWiersz->childCount() && !planWiersz->child(wierszPokoju)
                                                               ->data(1, Qt::UserRole + 1)
                                                               .toString()
                                                               .contains(QStringLiteral("17,50")))
        ++wierszPokoju;
    const auto pokoj = [&] { return planWiersz->child(wierszPokoju)->data(1, Qt::UserRole + 1).toString(); };
    const QString bez = pokoj();
    EXPECT_FALSE(bez.contains(QChar(0xB1))) << bez.toStdString();
    niepewnosc->trigger();
    EXPECT_TRUE(niepewnosc->isChecked());
    EXPECT_TRUE(pokoj().contains(QStringLiteral("17,50 \u00B1 0,"))) << pokoj().toStdString();
    EXPECT_EQ(okno->Drzewo()->topLevelItem(0), planWiersz);
    niepewnosc->trigger();
    EXPECT_EQ(pokoj(), bez);
    EXPECT_FALSE(niepewnosc->isChecked());

    // The threshold on the ribbon: a value less sure than it is marked in its
    // row (with or without its sigma shown), and unmarked again when the
    // threshold is raised; the choice goes to the options.
    QTreeWidgetItem *wiersz = planWiersz->child(wierszPokoju);
    const auto znacznik = [&] { return wiersz->data(1, Qt::UserRole + 7).toString(); };
    EXPECT_DOUBLE_EQ(okno->PoleProguNiepewnosci()->value(), 1.0);
    EXPECT_TRUE(znacznik().isEmpty()) << znacznik().toStdString();
    okno->PoleProguNiepewnosci()->setValue(0.01);
    EXPECT_DOUBLE_EQ(okno->Kontroler()->Opcje()->ProgNiepewnosci(), 0.01);
    EXPECT_TRUE(znacznik().endsWith(QStringLiteral("> próg 0,01 % — zmierz dokładniej")))
        << znacznik().toStdString();
    EXPECT_TRUE(wiersz->toolTip(1).contains(znacznik()));
    EXPECT_EQ(pokoj(), bez) << "the mark does not change the value's text";
    okno->PoleProguNiepewnosci()->setValue(5.0);
    EXPECT_TRUE(znacznik().isEmpty());
    EXPECT_FALSE(wiersz->toolTip(1).contains(QStringLiteral("zmierz")));

    // The labels' sigma: off by default, an option of the labels on the tree's menu.
    QAction *opisy = okno->Akcja(QStringLiteral("actNiepewnoscOpisow"));
    EXPECT_FALSE(opisy->isChecked());
    opisy->trigger();
    EXPECT_TRUE(okno->Kontroler()->Opcje()->WyswietlajNiepewnosc());
    EXPECT_TRUE(opisy->isChecked());
    opisy->trigger();
    EXPECT_FALSE(okno->Kontroler()->Opcje()->WyswietlajNiepewnosc());

    // Frames were painted on demand while the session went on.
    EXPECT_GT(okno->Powierzchnia()->LiczbaNamalowanych(), 0);
}

} // namespace

// A logout's SIGTERM (and a closed terminal's SIGHUP, Ctrl+C's SIGINT) comes
// back once as a call on the user-interface thread, where the window ends
// the session as a close does, instead of the process ending where it stands.
TEST(KoniecSesji, SygnalWracaJednymWywolaniemWWatkuOkna)
{
    int wezwan = 0;
    Qt::HANDLE watek = nullptr;
    TAplikacja::PrzechwycKoniecSesji([&] {
        ++wezwan;
        watek = QThread::currentThreadId();
    });
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wezwan == 1; }, 5000));
    EXPECT_EQ(watek, QThread::currentThreadId());
    // The window is already closing: a second signal changes nothing.
    ASSERT_EQ(::raise(SIGHUP), 0);
    QTest::qWait(100);
    EXPECT_EQ(wezwan, 1);

    TAplikacja::PrzechwycKoniecSesji([&] { ++wezwan; });
    ASSERT_EQ(::raise(SIGINT), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wezwan == 2; }, 5000));
    TAplikacja::PrzechwycKoniecSesji({});
}
