// What users of any Linux desktop expect of a document window: the title's
// unsaved-changes mark, Ctrl+Q asking before unsaved work is lost, the
// recent-files page drawn once and uncut, and ".wmr" files known to the
// desktop's MIME database by name and by content.
#include "OknoPuste.h"
#include "app/TPresenterMain.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"
#include "persistence/TPaths.h"
#include "window/mainTFormMain.h"
#include "window/mainTPowierzchniaRysunku.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class ZwyczajeOkna : public OknoPuste
{
protected:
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
    void Prostokat()
    {
        okno->Akcja(QStringLiteral("actProstokat"))->trigger();
        for (TPoint2 p : {TPoint2{100, 100}, TPoint2{500, 100}, TPoint2{500, 400}})
            Klik(p);
        QApplication::processEvents();
    }
    // The next modal question is closed unanswered; its title is kept.
    void ZamknijPytanie(QString *OTytul)
    {
        QTimer::singleShot(0, qApp, [this, OTytul] {
            if (QWidget *d = QApplication::activeModalWidget()) {
                *OTytul = d->windowTitle();
                d->close();
            } else {
                ZamknijPytanie(OTytul);
            }
        });
    }
};

TEST_F(ZwyczajeOkna, TytulZnaczyNiezapisaneZmianyACtrlQPytaPrzedZamknieciem)
{
    OtworzObraz();
    EXPECT_FALSE(okno->isWindowModified());
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Wymiarnia - plan.png[*]"));

    okno->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get()));
    Prostokat();
    EXPECT_TRUE(okno->isWindowModified());

    // Ctrl+Q with unsaved changes asks; closed unanswered, nothing closes.
    QString pytanie;
    ZamknijPytanie(&pytanie);
    okno->Powierzchnia()->setFocus();
    QTest::keyClick(okno->Powierzchnia(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(pytanie.isEmpty());
    EXPECT_TRUE(okno->isVisible());
    EXPECT_EQ(okno->Kontroler()->PlanGlowny()->Elementy().Count(), 1);

    // Undone back to the file as opened: no mark, and Ctrl+Q just ends.
    okno->Akcja(QStringLiteral("actCofnij"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(okno->Kontroler()->PlanGlowny()->Elementy().Count(), 0);
    EXPECT_FALSE(okno->isWindowModified());
    okno->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get()));
    QTest::keyClick(okno->Powierzchnia(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(okno->isVisible());
}

TEST_F(ZwyczajeOkna, StronaOstatnichPlikowRysujeNazweRazINicNieUcina)
{
    OtworzObraz();
    QListWidget *galeria = okno->findChild<QListWidget *>(QStringLiteral("galeriaHistorii"));
    ASSERT_NE(galeria, nullptr);
    ASSERT_EQ(galeria->count(), 1);
    // The row's widget draws the name; the item itself draws nothing under it.
    EXPECT_TRUE(galeria->item(0)->text().isEmpty());
    auto *pozycja =
        galeria->itemWidget(galeria->item(0))->findChild<QPushButton *>(QStringLiteral("pozycjaHistorii"));
    ASSERT_NE(pozycja, nullptr);
    EXPECT_TRUE(pozycja->text().startsWith(QStringLiteral("plan.png")));

    okno->PrzyciskAplikacji()->click();
    QApplication::processEvents();
    for (QToolButton *b : okno->findChildren<QToolButton *>()) {
        if (b->window() == okno.get() || b->text().isEmpty())
            continue;
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    }
}

// The MIME database as the package installs it: a project is known by its
// name, and by its content alone (a file without the extension).
TEST_F(ZwyczajeOkna, ProjektRozpoznanyPoNazwieIPoZawartosci)
{
    const QString baza = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (baza.isEmpty() || gio.isEmpty())
        GTEST_SKIP() << "needs update-mime-database and gio";
    QTemporaryDir mime;
    ASSERT_TRUE(QDir().mkpath(mime.filePath(QStringLiteral("mime/packages"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(WYMIARNIA_SOURCE_DIR "/data/wymiarnia-mime.xml"),
                            mime.filePath(QStringLiteral("mime/packages/wymiarnia.xml"))));
    ASSERT_EQ(QProcess::execute(baza, {mime.filePath(QStringLiteral("mime"))}), 0);

    // A project as this program writes it.
    OtworzObraz();
    Prostokat();
    const QString projekt = dane.filePath(QStringLiteral("dom.wmr"));
    okno->Presenter()->ZapiszDoPlikuZKomunikatem(projekt);
    ASSERT_TRUE(okno->Presenter()->CzekajNaZapisy());
    const QString bezNazwy = dane.filePath(QStringLiteral("projekt-bez-rozszerzenia"));
    ASSERT_TRUE(QFile::copy(projekt, bezNazwy));

    for (const QString &plik : {projekt, bezNazwy}) {
        QProcess p;
        QProcessEnvironment s = QProcessEnvironment::systemEnvironment();
        s.insert(QStringLiteral("XDG_DATA_HOME"), mime.path());
        s.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/share"));
        p.setProcessEnvironment(s);
        p.start(gio, {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"),
                      plik});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString wynik = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(wynik.contains(QStringLiteral("application/x-wymiarnia"))) << wynik.toStdString();
    }
}

} // namespace

namespace {
// The first start fits the screen: a laptop's screen (whatever its scale, in
// logical pixels) is filled, a larger one gets four fifths of it, centred.
TEST(PierwszeUruchomienie, OknoPasujeDoEkranu)
{
    struct TPrzypadek
    {
        QRect Ekran;
        bool Maksymalizuj;
    };
    for (const TPrzypadek &c :
         {TPrzypadek{QRect(0, 0, 1920, 1168), false}, TPrzypadek{QRect(0, 0, 2560, 1400), false},
          TPrzypadek{QRect(0, 0, 1366, 736), true}, TPrzypadek{QRect(0, 0, 1280, 688), true},
          TPrzypadek{QRect(0, 0, 1093, 590), true}, TPrzypadek{QRect(1920, 32, 1920, 1168), false}}) {
        bool maks = false;
        const QRect r = TFormMain::PierwszaGeometria(c.Ekran, maks);
        EXPECT_EQ(maks, c.Maksymalizuj) << c.Ekran.width() << "x" << c.Ekran.height();
        EXPECT_TRUE(c.Ekran.contains(r));
        EXPECT_NEAR(r.width(), c.Ekran.width() * 0.8, 1);
        EXPECT_NEAR(r.height(), c.Ekran.height() * 0.8, 1);
        EXPECT_LE(std::abs(r.center().x() - c.Ekran.center().x()), 1);
    }
}
} // namespace
