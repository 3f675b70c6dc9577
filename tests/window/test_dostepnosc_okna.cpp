// What a screen reader is told about the main window: every control that can
// be reached or pressed has a name, the tree's cells speak their values, and
// the drawing says what is selected and what the tool expects next.
#include "OknoPuste.h"
#include "app/TPresenterMain.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"
#include "persistence/TPaths.h"
#include "window/mainTFormMain.h"
#include "window/mainTPowierzchniaRysunku.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class DostepnoscOkna : public OknoPuste
{
protected:
    static QString Nazwa(QObject *AObiekt)
    {
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(AObiekt);
        return i ? i->text(QAccessible::Name) : QString();
    }
    static QString Opis(QObject *AObiekt)
    {
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(AObiekt);
        return i ? i->text(QAccessible::Description) : QString();
    }
    void OtworzObraz()
    {
        QImage obraz(800, 600, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        const QString plik = dane.filePath(QStringLiteral("plan.png"));
        ASSERT_TRUE(obraz.save(plik));
        ASSERT_TRUE(okno->Presenter()->Otworz(plik, false));
        QApplication::processEvents();
    }
    void Klik(TPoint2 AObraz)
    {
        const TPoint2 e = okno->Kontroler()->AktualnyStan()->StanPodgladu->ObrazDoEkranu(AObraz, false);
        const QPoint p(qRound(e.X), qRound(e.Y));
        QTest::mouseMove(okno->Powierzchnia(), p);
        QTest::mouseClick(okno->Powierzchnia(), Qt::LeftButton, Qt::NoModifier, p);
    }
};

// Every control of the window and of the application button's page, whether
// the ribbon shows its caption or only its icon.
TEST_F(DostepnoscOkna, KazdaKontrolkaMaNazwe)
{
    OtworzObraz();
    // Opened, the file is in the recent list: its row and its pin exist.
    for (const int szerokosc : {1200, 640}) {
        okno->resize(szerokosc, 700);
        QApplication::processEvents();
        QList<QWidget *> widzety = okno->findChildren<QWidget *>();
        widzety << okno->Powierzchnia();
        int sprawdzone = 0;
        for (QWidget *w : widzety) {
            // A spin box's or a list's inner edit is the control's own part;
            // scroll bars are named by the view they scroll.
            const auto wLiscie = [w] {
                for (QWidget *r = w->parentWidget(); r; r = r->parentWidget())
                    if (qobject_cast<QComboBox *>(r))
                        return true;
                return false;
            };
            if (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) || wLiscie() ||
                qobject_cast<QScrollBar *>(w))
                continue;
            const bool dosiegalna = (w->focusPolicy() & Qt::TabFocus) != 0;
            if (!dosiegalna && !qobject_cast<QAbstractButton *>(w) && w != okno->Powierzchnia())
                continue;
            ++sprawdzone;
            EXPECT_FALSE(Nazwa(w).trimmed().isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString() << " at width "
                << szerokosc;
        }
        EXPECT_GT(sprawdzone, 20);
    }
    // A tool is a button that stays pressed, not a check box.
    auto *prostokat = okno->findChild<QToolButton *>(QStringLiteral("btn_actProstokat"));
    ASSERT_NE(prostokat, nullptr);
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(prostokat);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::Button);
    EXPECT_TRUE(i->state().checkable);
    ASSERT_NE(i->actionInterface(), nullptr);
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(okno->Akcja(QStringLiteral("actProstokat"))->isChecked());
    EXPECT_TRUE(i->state().checked);
}

TEST_F(DostepnoscOkna, KomorkiDrzewaIRysunekMowiaSwojeWartosci)
{
    OtworzObraz();
    QWidget *rysunek = okno->Powierzchnia();
    EXPECT_EQ(Nazwa(rysunek), QStringLiteral("Rysunek"));

    // A tool: the drawing says its next step, as the status bar does.
    okno->Akcja(QStringLiteral("actProstokat"))->trigger();
    QApplication::processEvents();
    const QString krok = okno->PodpowiedzNarzedzia()->text();
    ASSERT_FALSE(krok.isEmpty());
    EXPECT_TRUE(Opis(rysunek).contains(krok)) << Opis(rysunek).toStdString();

    for (TPoint2 p : {TPoint2{100, 100}, TPoint2{500, 100}, TPoint2{500, 400}})
        Klik(p);
    QApplication::processEvents();
    ASSERT_EQ(okno->Kontroler()->PlanGlowny()->Elementy().Count(), 1);

    // The row's cell speaks its name, then its values.
    QTreeWidget *drzewo = okno->Drzewo();
    ASSERT_EQ(drzewo->topLevelItemCount(), 1);
    QTreeWidgetItem *wiersz = drzewo->topLevelItem(0);
    const QString pole = wiersz->data(1, Qt::UserRole + 1).toString();
    ASSERT_FALSE(pole.isEmpty());
    QAccessibleInterface *drzewoDlaCzytnika = QAccessible::queryAccessibleInterface(drzewo);
    ASSERT_NE(drzewoDlaCzytnika, nullptr);
    ASSERT_NE(drzewoDlaCzytnika->tableInterface(), nullptr);
    QAccessibleInterface *komorka = drzewoDlaCzytnika->tableInterface()->cellAt(0, 1);
    ASSERT_NE(komorka, nullptr);
    EXPECT_EQ(komorka->text(QAccessible::Name), wiersz->text(1));
    const QString mowa = komorka->text(QAccessible::Description);
    EXPECT_TRUE(mowa.contains(pole)) << mowa.toStdString();
    EXPECT_FALSE(drzewoDlaCzytnika->tableInterface()->cellAt(0, 0)->text(QAccessible::Name).isEmpty());

    // Selected on the drawing: the drawing names it with its values.
    Klik({300, 250});
    QApplication::processEvents();
    if (okno->Kontroler()->Zaznaczony()) {
        EXPECT_TRUE(Opis(rysunek).contains(pole)) << Opis(rysunek).toStdString();
    } else {
        ADD_FAILURE() << "a click inside the room did not select it";
    }
}

} // namespace
