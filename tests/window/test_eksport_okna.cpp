// The window's report commands: "Eksportuj..." on the "Rysunek" ribbon and
// "Zapisz wyprostowany obraz..." on the popup menus, enabled for a plan only.
#include "app/TPresenterMain.h"
#include "common/Fixtury.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "persistence/TPaths.h"
#include "reports/Eksport.h"
#include "reports/Zestawienie.h"
#include "window/mainTFormMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// Walks one real window through a single scenario: empty, then holding an image with a polygon and
// a plan, then writing a table and a picture into a temporary folder. Shapes go straight into the
// model, so the test refreshes the tree and the controls itself before checking what is enabled.
TEST(OknoEksportu, EksportIZapisWyprostowanegoObrazuZOkna)
{
    QTemporaryDir dane;
    ASSERT_TRUE(dane.isValid());
    qputenv("XDG_DATA_HOME", dane.filePath(QStringLiteral("dane")).toUtf8());
    TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
    const QString poprzedni = QDir::currentPath();
    // Has to come before the window is built, because the check below that export is disabled
    // needs a start with nothing opened.
    QDir::setCurrent(dane.path());
    auto okno = std::make_unique<TFormMain>(dane.filePath(QStringLiteral("opcje.cfz")));
    okno->resize(1200, 800);
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));

    QAction *eksport = okno->Akcja(QStringLiteral("actEksportuj"));
    ASSERT_NE(eksport, nullptr);
    EXPECT_FALSE(eksport->isEnabled());
    auto *przycisk = okno->findChild<QToolButton *>(QStringLiteral("btn_actEksportuj"));
    ASSERT_NE(przycisk, nullptr);
    // Sharing one QAction keeps the button's enabled state in step with the command.
    EXPECT_EQ(przycisk->defaultAction(), eksport);
    EXPECT_TRUE(
        okno->MenuDrzewa()->actions().contains(okno->Akcja(QStringLiteral("actZapiszWyprostowanyTL"))));
    EXPECT_TRUE(
        okno->MenuRysunku()->actions().contains(okno->Akcja(QStringLiteral("actZapiszWyprostowany"))));

    QImage obraz(1200, 900, QImage::Format_RGB32);
    obraz.fill(qRgb(200, 210, 220));
    const QString plik = dane.filePath(QStringLiteral("rzut.png"));
    ASSERT_TRUE(obraz.save(plik));
    ASSERT_TRUE(okno->Presenter()->Otworz(plik, false));
    TKontrolerStanu &k = *okno->Kontroler();
    TElementPlaszczyzna &root = *k.PlanGlowny();
    // Added before the plan, so the polygon is node 1 and the plan node 2 in the focus steps
    // below.
    fixtury::Dodaj<TElementWIelokat>(root, {{100, 100}, {300, 100}, {300, 300}});
    auto *plan = fixtury::Dodaj<TElementPlaszczyzna>(root, fixtury::Prost(400, 300, 800, 600),
                                                     std::make_unique<TStanWidoku>());
    ASSERT_TRUE(k.PrzeliczPlan(plan, false));
    okno->Presenter()->OdswiezDrzewo();
    okno->UpdateControls();
    EXPECT_TRUE(eksport->isEnabled());

    // The tree's entry follows the focused row: the polygon, then the plan.
    QAction *zDrzewa = okno->Akcja(QStringLiteral("actZapiszWyprostowanyTL"));
    okno->UstawFocusedNode(1);
    okno->UpdateControls();
    EXPECT_FALSE(zDrzewa->isEnabled());
    okno->UstawFocusedNode(2);
    okno->UpdateControls();
    EXPECT_TRUE(zDrzewa->isEnabled());
    // True asks for the plan of the tree's focused row, false for the one selected on the drawing.
    EXPECT_EQ(okno->PlanDoZapisu(true), plan);
    // The drawing's entry: nothing selected in the root view, then the plan selected.
    EXPECT_EQ(okno->PlanDoZapisu(false), nullptr);
    k.AktualnyStan()->Zaznaczony = plan;
    EXPECT_EQ(okno->PlanDoZapisu(false), plan);

    const QString csv = dane.filePath(QStringLiteral("zestawienie.csv"));
    EXPECT_TRUE(okno->EksportujDo(csv, TFormatZestawienia::CSV));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte with a table built from the same unchanged project, so this checks
    // what the window writes, not whether the figures are right.
    EXPECT_EQ(f.readAll(), ZestawienieCSV(ZestawienieProjektu(k)));
    const QString png = dane.filePath(QStringLiteral("plan.png"));
    EXPECT_TRUE(okno->ZapiszWyprostowanyDo(plan, png));
    // A null QImage means the file could not be read or decoded; the picture's content is not
    // compared.
    EXPECT_FALSE(QImage(png).isNull());

    okno.reset();
    // The current folder belongs to the whole process, and it must be left before the temporary
    // one is removed.
    QDir::setCurrent(poprzedni);
}
