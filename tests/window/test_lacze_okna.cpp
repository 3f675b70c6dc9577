// The main window on the estimate link, against the stand-in estimating
// program on a bus of the test's own: the bill in the grid with the captions,
// a tree row dragged onto a bill row becoming a line of the estimate, and the
// estimate going away.
#include "app/TPresenterMain.h"
#include "common/Fixtury.h"
#include "common/MagistralaTestowa.h"
#include "document/TKontrolerStanu.h"
#include "errors/TBugLogger.h"
#include "estimate/link/TLacze.h"
#include "persistence/TPaths.h"
#include "window/mainTFormMain.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCommandLinkButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString PrzykladowyPrzedmiar = QStringLiteral(WYMIARNIA_SOURCE_DIR "/data/przedmiar-przyklad.json");
// Rows of the sample bill: the estimate, a section, four positions with their
// sets, headings, lines and totals.
constexpr int WierszyPrzykladu = 18;
// Row 3 is the line "SALON" (Ident 1001) of position 1.1 (Ident 10), set 100.
constexpr int WierszSalonu = 3;

class LaczeOkna : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(magistrala.CzyDziala());
        ASSERT_TRUE(dane.isValid());
        qputenv("XDG_DATA_HOME", dane.filePath(QStringLiteral("dane")).toUtf8());
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        TBugLogger::UstawKolejke([] { return TPaths::Sciezka(TRodzajSciezki::TRS_KolejkaBledow); });
        poprzedniFolder = QDir::currentPath();
        QDir::setCurrent(dane.path());
        ASSERT_TRUE(kosztorys.Uruchom(PrzykladowyPrzedmiar,
                                      {QStringLiteral("--nazwa"), QStringLiteral("Dom Kowalskich"),
                                       QStringLiteral("--obmiar"), QStringLiteral("Przedmiar robót")}));
        okno = std::make_unique<TFormMain>(dane.filePath(QStringLiteral("opcje.cfz")));
        okno->resize(1200, 800);
        okno->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
        CZEKAJ_NA(Wiersze() == WierszyPrzykladu, 5000);
    }
    void TearDown() override
    {
        okno.reset();
        TBugLogger::UstawKolejke({});
        QDir::setCurrent(poprzedniFolder);
    }

    int Wiersze() const { return okno->SiatkaPrzedmiaru()->model()->rowCount(); }
    QString Komorka(int AWiersz, int AKolumna) const
    {
        const QAbstractItemModel *m = okno->SiatkaPrzedmiaru()->model();
        return m->data(m->index(AWiersz, AKolumna)).toString();
    }
    QString Plik(const QString &ANazwa, const QByteArray &ADane)
    {
        QFile f(dane.filePath(ANazwa));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ADane);
        return f.fileName();
    }

    TMagistralaTestowa magistrala;
    QTemporaryDir dane;
    QString poprzedniFolder;
    TKosztorysZastepczy kosztorys;
    std::unique_ptr<TFormMain> okno;
};

} // namespace

TEST_F(LaczeOkna, PrzedmiarINapisyAzDoZabiciaKosztorysu)
{
    EXPECT_EQ(Komorka(0, 2), QStringLiteral("Kosztorys"));
    EXPECT_EQ(Komorka(WierszSalonu, 1), QStringLiteral("SALON"));
    CZEKAJ_NA(okno->windowTitle() == QStringLiteral("Wymiarnia (Dom Kowalskich)"), 5000);
    EXPECT_EQ(okno->Zakladki()->tabText(1), QStringLiteral("Przedmiar robót"));
    EXPECT_TRUE(okno->CzyJestemJedynaWymiarnia());
    EXPECT_EQ(kosztorys.Komendy(), QStringList{QStringLiteral(R"({"KOMENDA": 0})")});

    ASSERT_TRUE(kosztorys.Napisz(QStringLiteral("obmiar Obmiar parteru")));
    CZEKAJ_NA(okno->Zakladki()->tabText(1) == QStringLiteral("Obmiar parteru"), 5000);

    // "Nothing new" and a bill that cannot be read: the grid keeps the bill,
    // the second one goes to the error queue and nothing is shown.
    const QString drugi = Plik(QStringLiteral("jeden.json"), QByteArrayLiteral(R"({"dzieci":[]})"));
    ASSERT_TRUE(kosztorys.Napisz(QStringLiteral("przedmiar ") + Plik(QStringLiteral("pusty.json"), "{}")));
    ASSERT_TRUE(
        kosztorys.Napisz(QStringLiteral("przedmiar ") + Plik(QStringLiteral("zly.json"), "{\"dzieci\":[{")));
    CZEKAJ_NA(!TBugLogger::ZwrocRaporty().isEmpty(), 5000);
    EXPECT_EQ(TBugLogger::ZwrocRaporty().constFirst().TypBledu, TBTypBledu::TBTB_Silent);
    EXPECT_EQ(Wiersze(), WierszyPrzykladu);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The next good bill replaces it.
    ASSERT_TRUE(kosztorys.Napisz(QStringLiteral("przedmiar ") + drugi));
    CZEKAJ_NA(Wiersze() == 1, 5000);

    // Killed: only the bus tells; the grid, the estimate's name and the tab's
    // caption go with it.
    kosztorys.Zabij();
    CZEKAJ_NA(Wiersze() == 0, 5000);
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Wymiarnia"));
    EXPECT_EQ(okno->Zakladki()->tabText(1), QStringLiteral("Przedmiar"));
}

TEST_F(LaczeOkna, DrugaInstancjaWidzianaPrzezOkno)
{
    // Another instance of the program on the same bus and group.
    TLacze druga(magistrala.Polaczenie(), QStringLiteral("mRysunek"), QStringLiteral("pRysunek"),
                 okno->Lacze()->Grupa());
    ASSERT_TRUE(druga.Uruchom(1000));
    CZEKAJ_NA(!okno->CzyJestemJedynaWymiarnia(), 5000);
    CZEKAJ_NA(!druga.CzyJestemJedyna(), 5000);
    // The window was shown alone: it stays the first.
    EXPECT_TRUE(okno->CzyBylamPierwszaWymiarnia());
}

// A window started while another instance is on the bus was not the first:
// its answer waits for the other instances to say who they are.
TEST_F(LaczeOkna, OknoObokInnejInstancjiNieJestPierwsze)
{
    auto drugie = std::make_unique<TFormMain>(dane.filePath(QStringLiteral("opcje2.cfz")));
    drugie->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(drugie.get()));
    CZEKAJ_NA(drugie->Lacze()->CzyAutoPolaczenieZakonczone(), 2000);
    QApplication::processEvents();
    EXPECT_FALSE(drugie->CzyBylamPierwszaWymiarnia());
    EXPECT_FALSE(drugie->CzyJestemJedynaWymiarnia());
    EXPECT_TRUE(okno->CzyBylamPierwszaWymiarnia());
    CZEKAJ_NA(!okno->CzyJestemJedynaWymiarnia(), 5000);
    // Both windows show the estimate's bill; the estimate was asked once by each.
    CZEKAJ_NA(drugie->SiatkaPrzedmiaru()->model()->rowCount() == WierszyPrzykladu, 5000);
    EXPECT_EQ(kosztorys.Komendy().size(), 2);
}

// A polygon's row dragged from the tree with the real pointer onto the line
// "SALON": the estimate gets exactly the insert command, answers with its new
// bill, and the grid focuses the new line right under the target. Then the
// right button onto the set's total: the menu asks which quantity to insert.
// Needs an X server (the offscreen platform cannot drag): ctest runs it under
// xvfb-run on the xcb platform, driven by xdotool.
TEST_F(LaczeOkna, WierszDrzewaPrzeciagnietyNaLinieStajeSieLiniaKosztorysu)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs the xcb platform and xdotool";
    QImage obraz(1200, 900, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    const QString plik = dane.filePath(QStringLiteral("plan.png"));
    ASSERT_TRUE(obraz.save(plik));
    ASSERT_TRUE(okno->Presenter()->Otworz(plik, false));
    TElementPlaszczyzna &root = *okno->Kontroler()->PlanGlowny();
    fixtury::Kalibruj(root, 1200, 12, 900, 9);
    auto *pokoj = fixtury::Dodaj<TElementWIelokat>(root, fixtury::Prost(100, 100, 400, 300));
    pokoj->UstawNazwe(QStringLiteral("Hol"));
    okno->Presenter()->OdswiezDrzewo();
    okno->Zakladki()->setCurrentIndex(1);
    okno->activateWindow();
    QApplication::processEvents();

    QTreeWidget *drzewo = okno->Drzewo();
    QTreeWidgetItem *wiersz = okno->WierszDrzewa(okno->Presenter()->ZnajdzNodElementu(pokoj)->Id());
    ASSERT_NE(wiersz, nullptr);
    QTableView *siatka = okno->SiatkaPrzedmiaru();
    // From a line of the row (the middle one: the area; the bottom one: the
    // perimeter) to the middle of a bill row, in screen pixels.
    const auto przeciagnij = [&](int ALinia, int AWierszSiatki, int APrzycisk) {
        const QRect r = drzewo->visualItemRect(wiersz);
        const QPoint start = drzewo->viewport()->mapToGlobal(
            QPoint(drzewo->columnViewportPosition(1) + 30, r.top() + r.height() * (2 * ALinia + 1) / 6));
        const QPoint cel = siatka->viewport()->mapToGlobal(
            siatka->visualRect(siatka->model()->index(AWierszSiatki, 2)).center());
        const auto xy = [](QPoint P) { return QStringList{QString::number(P.x()), QString::number(P.y())}; };
        const QString b = QString::number(APrzycisk);
        QStringList a = QStringList{QStringLiteral("mousemove")} + xy(start);
        a << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousedown") << b;
        // Five pixels: still a click; then past ten: a drag.
        a << QStringLiteral("mousemove") << xy(start + QPoint(0, 5));
        a << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousemove")
          << xy(start + QPoint(14, 5));
        for (int i = 1; i <= 4; ++i)
            a << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mousemove")
              << xy(start + (cel - start) * i / 4);
        a << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousemove")
          << xy(cel + QPoint(1, 0));
        a << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << b;
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), a);
        return QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 15000) &&
               xdotool.exitCode() == 0;
    };

    ASSERT_TRUE(przeciagnij(1, WierszSalonu, 1));
    CZEKAJ_NA(kosztorys.Komendy().size() == 2, 5000);
    EXPECT_EQ(kosztorys.Komendy()[1].toStdString(),
              std::string(R"({"KOMENDA":1,"PozycjaIdent":10,"ObmiarIdent":100,)"
                          R"("LiniaIdent":1002,"LiniaPodstawa":"Hol","LiniaOpis":"2,00*3,00"})"));
    CZEKAJ_NA(Wiersze() == WierszyPrzykladu + 1, 5000);
    EXPECT_EQ(Komorka(WierszSalonu + 1, 1), QStringLiteral("Hol"));
    EXPECT_EQ(siatka->currentIndex().row(), WierszSalonu + 1);

    // The right button onto the set's "RAZEM" (three lines now, the last 1002):
    // a polygon has both quantities, so the menu asks.
    const int razem = WierszSalonu + 3;
    ASSERT_EQ(Komorka(razem, 2), QStringLiteral("RAZEM"));
    ASSERT_TRUE(przeciagnij(2, razem, 3));
    CZEKAJ_NA(okno->MenuWstaw()->isVisible(), 5000);
    EXPECT_EQ(kosztorys.Komendy().size(), 2);
    // A perimeter onto a set in m2: the program asks, and the user inserts it all the same.
    QString pytanie;
    QTimer::singleShot(0, qApp, [&pytanie] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        pytanie = dialog->windowTitle();
        auto *mimoTo = dialog->findChild<QCommandLinkButton *>(QStringLiteral("btnZadanie1"));
        ASSERT_NE(mimoTo, nullptr);
        mimoTo->click();
    });
    okno->MenuWstaw()->findChild<QAction *>(QStringLiteral("actWstawObwod"))->trigger();
    okno->MenuWstaw()->hide();
    EXPECT_EQ(pytanie, QStringLiteral("Inna jednostka pozycji"));
    CZEKAJ_NA(kosztorys.Komendy().size() == 3, 5000);
    EXPECT_EQ(kosztorys.Komendy()[2].toStdString(),
              std::string(R"({"KOMENDA":1,"PozycjaIdent":10,"ObmiarIdent":100,)"
                          R"("LiniaIdent":1003,"LiniaPodstawa":"Hol",)"
                          R"("LiniaOpis":"3,00+2,00+3,00+2,00"})"));
    CZEKAJ_NA(Wiersze() == WierszyPrzykladu + 2, 5000);
}
