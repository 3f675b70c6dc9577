/*
 * Runs the error dialog on a caught exception and checks what it displays, what it queues when
 * closed, and how a send is cancelled. The fixture points XDG_DATA_HOME at a temporary directory
 * and puts its own hooks into TBugLogger, so the exit code arrives in _kodWyjscia and the reports
 * land in a disposable queue. Each test then clicks, closes or sends keys, and reads the outcome
 * back through ZwrocRaporty(). The hooks are set through static calls and one captures the
 * fixture, so TearDown has to clear them before the fixture dies.
 */
#include "dialogs/TFormLapaczBledow.h"
#include "errors/TWysylaczRaportow.h"
#include "persistence/TPaths.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {
// The type's name is part of the expected text: the message box and the queued report both start
// with "EWyjatekTestowy: ".
WYMIARNIA_WYJATEK(EWyjatekTestowy, EBlad);

// The returned pointer keeps the exception object alive after the catch block has ended, so the
// dialog can still examine it.
std::exception_ptr Blad()
{
    try {
        throw EWyjatekTestowy(QStringLiteral("Nie można otworzyć rysunku"));
    } catch (...) {
        return std::current_exception();
    }
}

class FormLapaczBledowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dom.isValid());
        _staryDom = qgetenv("XDG_DATA_HOME");
        // Has to come before the first use of the queue, whose path TPaths works out when asked.
        qputenv("XDG_DATA_HOME", _dom.path().toUtf8());
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        TBugLogger::UstawZakonczenieProcesu([this](int AKod) { _kodWyjscia = AKod; });
        // The path is looked up on each call, not stored once here.
        TBugLogger::UstawKolejke([] { return TPaths::Sciezka(TRodzajSciezki::TRS_KolejkaBledow); });
        _forma.SetException(Blad());
        _forma.show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        TBugLogger::UstawZakonczenieProcesu({});
        TBugLogger::UstawKolejke({});
        qputenv("XDG_DATA_HOME", _staryDom);
    }
    // Finds a child by both type and object name; a mismatch in either gives null. EXPECT is used
    // because ASSERT can only return from a void function, so the null still reaches the caller
    // after the failure is logged.
    template <typename T> T *Kontrolka(const char *ANazwa)
    {
        T *k = _forma.findChild<T *>(QString::fromLatin1(ANazwa));
        EXPECT_NE(k, nullptr) << ANazwa;
        return k;
    }

    QTemporaryDir _dom;
    QByteArray _staryDom;
    // Empty until the exit hook runs, which lets a test tell "ended with 0" from "did not end".
    std::optional<int> _kodWyjscia;
    // Built before SetUp changes the environment, and destroyed first, while _kodWyjscia and _dom
    // still exist.
    TFormLapaczBledow _forma;
};
} // namespace

TEST_F(FormLapaczBledowTest, ShowsTheErrorAndFoldsItsDetails)
{
    EXPECT_EQ(_forma.windowTitle(), QStringLiteral("Nieobsłużony wyjątek"));
    EXPECT_TRUE(_forma.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Kontrolka<QPlainTextEdit>("txtKomunikat")->toPlainText(),
              QStringLiteral("EWyjatekTestowy: Nie można otworzyć rysunku"));
    EXPECT_FALSE(Kontrolka<QPlainTextEdit>("txtStackTrace")->toPlainText().isEmpty());
    EXPECT_EQ(Kontrolka<QPushButton>("btnDoSchowka")->text(), QStringLiteral("Kopiuj raport do schowka"));
    EXPECT_EQ(Kontrolka<QPushButton>("btnWyslij")->text(), QStringLiteral("Wyślij raport"));

    auto *grupa = Kontrolka<QGroupBox>("grpSzczegoly");
    auto *komunikat = Kontrolka<QPlainTextEdit>("txtKomunikat");
    EXPECT_EQ(grupa->title(), QStringLiteral("Szczegóły błędu"));
    EXPECT_FALSE(_forma.CzySzczegolyRozwiniete());
    EXPECT_FALSE(komunikat->isVisible());
    // The folded height is the baseline: unfolding must add exactly 300 pixels and folding must
    // give all of them back.
    const int wysokosc = _forma.height();

    grupa->setChecked(true); // what a click on the group's title does
    QApplication::processEvents();
    EXPECT_TRUE(_forma.CzySzczegolyRozwiniete());
    EXPECT_TRUE(komunikat->isVisible());
    EXPECT_EQ(_forma.height(), wysokosc + 300);

    grupa->setChecked(false);
    QApplication::processEvents();
    EXPECT_FALSE(_forma.CzySzczegolyRozwiniete());
    EXPECT_FALSE(komunikat->isVisible());
    EXPECT_EQ(_forma.height(), wysokosc);
}

TEST_F(FormLapaczBledowTest, CloseButtonAndWindowCloseQueueTheReportOnce)
{
    for (const bool przyciskiem : {true, false}) {
        SCOPED_TRACE(przyciskiem);
        // Without this the second round would also find the first round's report and the size
        // check would see 2.
        TBugLogger::CzyscRaporty();
        TFormLapaczBledow forma;
        forma.SetException(Blad());
        forma.show();
        QApplication::processEvents();
        forma.findChild<QPlainTextEdit *>(QStringLiteral("txtOpis"))
            ->setPlainText(QStringLiteral("Otwierałem plik"));
        // Drops the code left by the previous round; an empty optional does not equal 0, so the
        // check below needs a new exit.
        _kodWyjscia.reset();
        if (przyciskiem)
            forma.findChild<QPushButton *>(QStringLiteral("btnZamknij"))->click();
        else
            forma.close();
        QApplication::processEvents();
        EXPECT_EQ(_kodWyjscia, 0);
        EXPECT_FALSE(forma.isVisible());
        const auto raporty = TBugLogger::ZwrocRaporty();
        // Closing by either route must queue one report, not one for the click and another for the
        // window closing.
        ASSERT_EQ(raporty.size(), 1);
        EXPECT_EQ(raporty[0].Opis, QStringLiteral("Otwierałem plik"));
        EXPECT_EQ(raporty[0].Blad, QStringLiteral("EWyjatekTestowy: Nie można otworzyć rysunku"));
        EXPECT_EQ(raporty[0].WersjaProgramu.Typ, 2);
    }
}

// While reports go to a server that does not answer, the dialog shows the
// sending, answers input, and offers only "Anuluj"; Escape means "Anuluj"
// too. The report stays queued and the program ends as after sending.
TEST_F(FormLapaczBledowTest, SendingShowsProgressAndEscapeCancelsIt)
{
    QTcpServer milczacy;
    // Port 0 lets the system choose a free port, read back below. Nothing here writes a reply, so
    // the request stays pending until it is cancelled.
    ASSERT_TRUE(milczacy.listen(QHostAddress::LocalHost, 0));
    const QByteArray staryAdres = qgetenv(TWysylaczRaportow::ZmiennaAdresu);
    qputenv(TWysylaczRaportow::ZmiennaAdresu,
            "http://127.0.0.1:" + QByteArray::number(milczacy.serverPort()) + "/raporty");
    bool sprawdzono = false;
    // Armed before the click because click() returns only once sending has ended; the timer fires
    // from the events handled during the send.
    QTimer::singleShot(200, [&] {
        auto *pasek = Kontrolka<QProgressBar>("pasekWysylania");
        auto *anuluj = Kontrolka<QPushButton>("btnAnuluj");
        EXPECT_TRUE(pasek->isVisible());
        EXPECT_TRUE(anuluj->isVisible() && anuluj->isEnabled());
        EXPECT_FALSE(Kontrolka<QPushButton>("btnWyslij")->isEnabled());
        EXPECT_FALSE(Kontrolka<QPushButton>("btnZamknij")->isEnabled());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QApplication::sendEvent(&_forma, &esc);
        sprawdzono = true;
    });
    _kodWyjscia.reset();
    Kontrolka<QPushButton>("btnWyslij")->click();
    // Restored before the assertions, since a failing ASSERT would leave the test early.
    qputenv(TWysylaczRaportow::ZmiennaAdresu, staryAdres);
    // Proves the timer's checks ran; had the send ended before 200 ms they would have been skipped
    // silently.
    EXPECT_TRUE(sprawdzono);
    EXPECT_EQ(_kodWyjscia, 0);
    EXPECT_FALSE(Kontrolka<QProgressBar>("pasekWysylania")->isVisible());
    const auto raporty = TBugLogger::ZwrocRaporty();
    // The interrupted send adds a report of its own, at index 0, beside the error the dialog was
    // showing, at index 1.
    ASSERT_EQ(raporty.size(), 2);
    EXPECT_TRUE(raporty[0].Blad.contains(QStringLiteral("zostało przerwane")))
        << raporty[0].Blad.toStdString();
    EXPECT_EQ(raporty[1].Blad, QStringLiteral("EWyjatekTestowy: Nie można otworzyć rysunku"));
}
