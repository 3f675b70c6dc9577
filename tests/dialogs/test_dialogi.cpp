// The small dialogs, driven through their real widgets with key and mouse events.
#include "common/WierszTabeli.h"
#include "dialogs/TFormNazwaIKolor.h"
#include "dialogs/TFormOProgramie.h"
#include "dialogs/TFormPodajStrone.h"
#include "dialogs/TFormZadanie.h"
#include "dialogs/TFormZwrocNazwe.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Finds the dialogs' child widgets by object name, sends them key and mouse events, and checks
// both the window's state and what the prompts hand back. A modal prompt blocks its caller, so a
// test first queues its steps with GdyModalny and then calls the prompt; the reverse order would
// leave the dialog waiting with nobody to answer. Dialogs opened with show() need no queue and are
// driven directly. The number checks in the prompts depend on the process-wide default locale,
// which LocaleTest puts back after a test that changes it.
template <typename T> T *Kontrolka(QWidget *AOkno, const char *ANazwa)
{
    T *k = AOkno->findChild<T *>(QString::fromLatin1(ANazwa));
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to return
    // one. A missing widget is reported by name and the caller gets null.
    EXPECT_NE(k, nullptr) << ANazwa;
    return k;
}

// Runs AKroki on the modal dialog once its event loop is up (exec blocks the test).
void GdyModalny(std::function<void(QWidget *)> AKroki)
{
    // A zero timer fires when an event loop next runs, which is the one inside the dialog's exec.
    // The steps are captured by copy because GdyModalny has returned by then. They have to end by
    // closing the dialog, otherwise exec does not return to the test.
    QTimer::singleShot(0, qApp, [AKroki] {
        QWidget *okno = QApplication::activeModalWidget();
        // Leaves this lambda, not the test: the steps are skipped and the failure is recorded.
        ASSERT_NE(okno, nullptr);
        AKroki(okno);
    });
}

// QLocale::setDefault acts on the whole process. TearDown runs even after a failed ASSERT, so
// later tests get back the Polish locale that main sets.
class LocaleTest : public ::testing::Test
{
protected:
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
};

} // namespace

// The point is replaced by a comma before the text is read in the given locale. In Polish "1.25"
// becomes "1,25" and is a number; in American English the same "1,25" is refused, and so is
// "1,250", although a comma groups thousands there.
TEST(ZwrocNazwe, NumberCheckTakesThePointForTheCommaInTheUsersFormat)
{
    struct Przypadek
    {
        const char *tekst;
        QLocale locale;
        bool ok;
        const char *wynik;
    };
    const QLocale pl(QLocale::Polish, QLocale::Poland);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const Przypadek przypadki[] = {
        {"1.25", pl, true, "1,25"}, {"2,5", pl, true, "2,5"}, {"12", pl, true, "12"},
        {"-3.5", pl, true, "-3,5"}, {"abc", pl, false, ""},   {"", pl, false, ""},
        {"1.2.3", pl, false, ""},   {"1.25", en, false, ""},  {"1,250", en, false, ""},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        QString wynik;
        EXPECT_EQ(TFormZwrocNazwe::SprawdzWartosc(QString::fromUtf8(p.tekst), p.locale, wynik), p.ok)
            << p.tekst << " " << p.locale.name().toStdString();
        // A refused text has no result to compare, so the wynik column of those rows is not looked
        // at.
        if (p.ok) {
            EXPECT_EQ(wynik, QString::fromUtf8(p.wynik)) << p.tekst;
        }
    }
}

TEST_F(LocaleTest, EnterClosesTheWidthPromptOnlyWithAValidNumber)
{
    QString wartosc;
    // Queued before ZapytajOWartosc opens the dialog below. The steps try a wrong value first and
    // a good one second, within a single opening.
    GdyModalny([](QWidget *AOkno) {
        EXPECT_EQ(AOkno->windowTitle(), QStringLiteral("Podaj wartość"));
        EXPECT_EQ(Kontrolka<QLabel>(AOkno, "lblNazwa")->text(), QStringLiteral("Szerokość:"));
        auto *edit = Kontrolka<QLineEdit>(AOkno, "txtNazwa");
        EXPECT_EQ(edit->text(), QStringLiteral("3,00"));
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Letters keep the dialog open with the error beside the icon.
        EXPECT_TRUE(AOkno->isVisible());
        auto *blad = Kontrolka<QLabel>(AOkno, "lblBlad");
        EXPECT_TRUE(blad->isVisible());
        EXPECT_EQ(blad->text(), QStringLiteral("Błędna wartość"));
        EXPECT_EQ(edit->actions().size(), 1);
        // keyClicks inserts at the cursor, so without clearing the field would hold the old
        // letters together with the number.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("1.25"));
        // This Return is accepted and ends exec. The caller then receives the corrected "1,25",
        // not the typed "1.25".
        QTest::keyClick(edit, Qt::Key_Return);
    });
    ASSERT_TRUE(TFormZwrocNazwe::ZapytajOWartosc(nullptr, QStringLiteral("Szerokość:"),
                                                 QStringLiteral("3,00"), wartosc));
    EXPECT_EQ(wartosc, QStringLiteral("1,25"));

    // With a point as the decimal separator the replaced text no longer reads.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Built after the locale has changed and opened with show(), so the events can be sent from
    // the test itself.
    TFormZwrocNazwe okno;
    okno.show();
    auto *edit = Kontrolka<QLineEdit>(&okno, "txtNazwa");
    QTest::keyClicks(edit, QStringLiteral("1.25"));
    // Key_Enter is the keypad's key, while the steps above used Key_Return; both have to run the
    // check.
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_TRUE(okno.isVisible());
    EXPECT_TRUE(okno.CzyBlad());
    // A click on OK closes it regardless; the presenter's conversion decides.
    QTest::mouseClick(Kontrolka<QPushButton>(&okno, "btnOK"), Qt::LeftButton);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.result(), QDialog::Accepted);
}

TEST(ZwrocNazwe, EscapeCancelsAndLeavingTheEditValidates)
{
    TFormZwrocNazwe okno;
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Zwróć nazwę"));
    EXPECT_EQ(okno.Opis(), QStringLiteral("Nazwa:"));
    okno.show();
    auto *edit = Kontrolka<QLineEdit>(&okno, "txtNazwa");
    QTest::keyClicks(edit, QStringLiteral("2.5"));
    // Called directly in place of the edit losing its focus. It rewrites "2.5" as "2,5" in the
    // field, which relies on the Polish default locale.
    okno.Waliduj();
    EXPECT_EQ(okno.Nazwa(), QStringLiteral("2,5"));
    EXPECT_FALSE(okno.CzyBlad());
    // Escape rejects the dialog even though the value has just passed the check.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.result(), QDialog::Rejected);

    // A recognisable starting text: it must still be there afterwards, which shows that a
    // cancelled prompt does not write to its output argument.
    QString wartosc = QStringLiteral("bez zmian");
    GdyModalny([](QWidget *AOkno) { QTest::keyClick(AOkno, Qt::Key_Escape); });
    EXPECT_FALSE(
        TFormZwrocNazwe::ZapytajOWartosc(nullptr, QStringLiteral("Wysokość:"), QStringLiteral("1"), wartosc));
    EXPECT_EQ(wartosc, QStringLiteral("bez zmian"));
}

TEST(NazwaIKolor, KeepsTheElementsOwnColourAndTakesAClickedSwatch)
{
    // The number keeps red in its lowest byte and blue in the third, the reverse of the usual
    // RRGGBB. So 0x0000FF is pure red, and the parts 0x12, 0x34, 0x56 make 0x563412.
    EXPECT_EQ(TFormNazwaIKolor::DoQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(TFormNazwaIKolor::ZQColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    const QList<std::uint32_t> paleta = TFormNazwaIKolor::Paleta();
    EXPECT_EQ(paleta.size(), 60);
    // A set drops duplicates, so equal sizes mean that all colours differ. The swatches are looked
    // up below by a name made from the colour, and a repeated colour would make that name
    // ambiguous.
    EXPECT_EQ(QSet<std::uint32_t>(paleta.begin(), paleta.end()).size(), paleta.size()) << "a swatch repeats";

    // A colour the palette lacks survives OK untouched.
    const std::uint32_t wlasny = 0x123456;
    // The check below means something only while the palette lacks this colour; if it were added
    // there, another value would have to be chosen.
    ASSERT_FALSE(paleta.contains(wlasny));
    QString nazwa;
    std::uint32_t kolor = 0;
    GdyModalny([](QWidget *AOkno) {
        EXPECT_EQ(AOkno->windowTitle(), QStringLiteral("Nazwa i kolor"));
        auto *edit = Kontrolka<QLineEdit>(AOkno, "txtNazwa");
        EXPECT_EQ(edit->text(), QStringLiteral("Pokój 1"));
        edit->setText(QStringLiteral("Salon"));
        // Return in the name field accepts the dialog with no swatch clicked, so the colour passed
        // in has to come back as it was.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    ASSERT_TRUE(TFormNazwaIKolor::Zapytaj(nullptr, QStringLiteral("Pokój 1"), wlasny, nazwa, kolor));
    EXPECT_EQ(nazwa, QStringLiteral("Salon"));
    EXPECT_EQ(kolor, wlasny);

    // Has to differ from paleta[0], the colour the dialog opens with, or the result would not
    // prove that the click counted.
    const std::uint32_t wybrany = paleta[14];
    GdyModalny([wybrany](QWidget *AOkno) {
        // The swatch's object name is its colour number as six lowercase hex digits padded with
        // zeros: 0x0000FF gives "kolor_0000ff".
        auto *probka =
            AOkno->findChild<QToolButton *>(QStringLiteral("kolor_%1").arg(wybrany, 6, 16, QLatin1Char('0')));
        ASSERT_NE(probka, nullptr);
        QTest::mouseClick(probka, Qt::LeftButton);
        QTest::mouseClick(Kontrolka<QPushButton>(AOkno, "btnOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(TFormNazwaIKolor::Zapytaj(nullptr, QStringLiteral("Pokój 1"), paleta[0], nazwa, kolor));
    EXPECT_EQ(kolor, wybrany);
    EXPECT_EQ(nazwa, QStringLiteral("Pokój 1"));

    // Escape changes nothing, even after a swatch was picked.
    nazwa.clear();
    // A mark left in the output variable. It has to survive, although the steps change the choice
    // inside the dialog before Escape.
    kolor = 7;
    GdyModalny([wybrany](QWidget *AOkno) {
        QTest::mouseClick(
            AOkno->findChild<QToolButton *>(QStringLiteral("kolor_%1").arg(wybrany, 6, 16, QLatin1Char('0'))),
            Qt::LeftButton);
        QTest::keyClick(Kontrolka<QLineEdit>(AOkno, "txtNazwa"), Qt::Key_Escape);
    });
    EXPECT_FALSE(TFormNazwaIKolor::Zapytaj(nullptr, QStringLiteral("Pokój 1"), paleta[0], nazwa, kolor));
    EXPECT_TRUE(nazwa.isEmpty());
    EXPECT_EQ(kolor, 7u);
}

TEST(OProgramie, VersionHasFourNumbers)
{
    // The result is cut or filled to four numbers: "2.1" gains two zeros, the unreadable part of
    // "3.x.7" becomes 0, and the fifth part of "1.2.3.4.5" is dropped.
    const std::pair<const char *, const char *> przypadki[] = {
        {"2.1", "2.1.0.0"}, {"1.0.0.1", "1.0.0.1"}, {"3.x.7", "3.0.7.0"}, {"1.2.3.4.5", "1.2.3.4"}, {"", ""}};
    for (const auto &[wejscie, wynik] : przypadki)
        EXPECT_EQ(TFormOProgramie::FormatujWersje(QString::fromLatin1(wejscie)), QString::fromLatin1(wynik))
            << wejscie;

    TFormOProgramie okno;
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("O programie..."));
    okno.show();
    EXPECT_EQ(Kontrolka<QLabel>(&okno, "lblWersja")->text(), QStringLiteral("1.0.0.1"));
    EXPECT_EQ(Kontrolka<QLabel>(&okno, "lblTytul")->text(), QStringLiteral("Wymiarnia"));
    // QFont returns -1 here for a font sized in points, so the title's size has to be set in
    // pixels.
    EXPECT_EQ(Kontrolka<QLabel>(&okno, "lblTytul")->font().pixelSize(), 48);
    auto *zamknij = Kontrolka<QPushButton>(&okno, "btnZamknij");
    EXPECT_EQ(zamknij->text(), QStringLiteral("Zamknij"));
    QTest::mouseClick(zamknij, Qt::LeftButton);
    EXPECT_FALSE(okno.isVisible());
}

TEST(PodajStrone, PageLimitsLabelAndKeys)
{
    {
        TFormPodajStrone okno;
        // The smallest range, a document of one page: the label must read (1-1) and the page box
        // must allow nothing but 1.
        okno.UstawMax(1);
        okno.UstawWartosc(1);
        GdyModalny([](QWidget *AOkno) {
            EXPECT_EQ(AOkno->windowTitle(), QStringLiteral("Podaj numer strony"));
            EXPECT_EQ(Kontrolka<QLabel>(AOkno, "lblNrStrony")->text(),
                      QStringLiteral("Podaj numer strony (1-1):"));
            auto *strona = Kontrolka<QSpinBox>(AOkno, "txtNrStrony");
            EXPECT_EQ(strona->minimum(), 1);
            EXPECT_EQ(strona->maximum(), 1);
            auto *dpi = Kontrolka<QSpinBox>(AOkno, "txtDPI");
            EXPECT_EQ(dpi->minimum(), 1);
            EXPECT_EQ(dpi->maximum(), 5000);
            EXPECT_EQ(dpi->value(), 300);
            QTest::keyClick(strona, Qt::Key_Escape);
        });
        EXPECT_FALSE(okno.PokazModalnie());
    }

    // From here the dialog is used through the IPodajStrone interface. The test owns the object,
    // so the answers can still be read after the window has closed.
    std::unique_ptr<IPodajStrone> pytanie = TFormPodajStrone::Utworz(nullptr);
    pytanie->UstawMax(12);
    // The limit is set first because the value is cut to it: 40 with a limit of 12 becomes 12.
    pytanie->UstawWartosc(40);
    EXPECT_EQ(pytanie->Wartosc(), 12);
    // Back to 1, so that the 7 read at the end can come only from the typing.
    pytanie->UstawWartosc(1);
    GdyModalny([](QWidget *AOkno) {
        EXPECT_EQ(Kontrolka<QLabel>(AOkno, "lblNrStrony")->text(),
                  QStringLiteral("Podaj numer strony (1-12):"));
        auto *strona = Kontrolka<QSpinBox>(AOkno, "txtNrStrony");
        // Selecting the old number makes the typing replace it. Otherwise the 7 would join the 1
        // as 17 or 71, both above the limit of 12.
        strona->selectAll();
        QTest::keyClicks(strona, QStringLiteral("7"));
        auto *dpi = Kontrolka<QSpinBox>(AOkno, "txtDPI");
        dpi->selectAll();
        QTest::keyClicks(dpi, QStringLiteral("144"));
        // The key goes to the DPI box, so the number just typed there has to be taken over before
        // the dialog closes.
        QTest::keyClick(dpi, Qt::Key_Return);
    });
    ASSERT_TRUE(pytanie->PokazModalnie());
    EXPECT_EQ(pytanie->Wartosc(), 7);
    EXPECT_EQ(pytanie->DPI(), 144);
}

TEST(Zadanie, ButtonListsSplitIntoCaptionsAndNotes)
{
    using P = TFormZadanie::TPrzycisk;
    // Two separators are at work. A real line break parts the buttons, while a backslash followed
    // by the letter n, written \\n in the source, parts a caption from its note. "Porzuć\\nDane
    // zostaną utracone" is therefore one button with a note, and "Zapisz" is one with an empty
    // note.
    const std::pair<QString, QList<P>> przypadki[] = {
        {QStringLiteral("Zapisz\nPorzuć\\nDane zostaną utracone\nAnuluj"),
         {{QStringLiteral("Zapisz"), {}},
          {QStringLiteral("Porzuć"), QStringLiteral("Dane zostaną utracone")},
          {QStringLiteral("Anuluj"), {}}}},
        {QStringLiteral("Zapisz\\nZapisuje aktualny projekt\nPorzuć\\nAktualne zmiany zostaną "
                        "utracone\nAnuluj\\nNic nie rób"),
         {{QStringLiteral("Zapisz"), QStringLiteral("Zapisuje aktualny projekt")},
          {QStringLiteral("Porzuć"), QStringLiteral("Aktualne zmiany zostaną utracone")},
          {QStringLiteral("Anuluj"), QStringLiteral("Nic nie rób")}}},
        {QStringLiteral("Wczytaj kopię awaryjną\nPorzuć kopię awaryjną"),
         {{QStringLiteral("Wczytaj kopię awaryjną"), {}}, {QStringLiteral("Porzuć kopię awaryjną"), {}}}},
    };
    for (const auto &[tekst, oczekiwane] : przypadki) {
        const QList<P> przyciski = TFormZadanie::RozbierzPrzyciski(tekst);
        // Fatal on purpose: the loop below indexes both lists with the same i, and a shorter
        // expected list would be read past its end.
        ASSERT_EQ(przyciski.size(), oczekiwane.size()) << tekst.toStdString();
        for (qsizetype i = 0; i < przyciski.size(); ++i) {
            EXPECT_EQ(przyciski[i].Tytul, oczekiwane[i].Tytul);
            EXPECT_EQ(przyciski[i].Notka, oczekiwane[i].Notka);
        }
    }
}

TEST(Zadanie, ReturnsTheChosenCommandLinkAndHonoursEscape)
{
    const QString przyciski = QStringLiteral("Zapisz\nPorzuć\\nDane zostaną utracone\nAnuluj");
    GdyModalny([](QWidget *AOkno) {
        EXPECT_EQ(AOkno->windowTitle(), QStringLiteral("Zamykanie programu"));
        EXPECT_EQ(Kontrolka<QLabel>(AOkno, "lblInstrukcja")->text(), QStringLiteral("Potwierdź"));
        // The links are numbered from 0 in the order of the text, so btnZadanie1 is the second
        // one, Porzuć. Clicking it makes Zapytaj return the same index, 1.
        auto *porzuc = Kontrolka<QCommandLinkButton>(AOkno, "btnZadanie1");
        EXPECT_EQ(porzuc->text(), QStringLiteral("Porzuć"));
        EXPECT_EQ(porzuc->description(), QStringLiteral("Dane zostaną utracone"));
        QTest::mouseClick(porzuc, Qt::LeftButton);
    });
    EXPECT_EQ(TFormZadanie::Zapytaj(nullptr, QStringLiteral("Zamykanie programu"),
                                    QStringLiteral("Potwierdź"),
                                    QStringLiteral("Aktualny projekt został zmodyfikowany"), przyciski),
              1);

    // Enter takes the default answer, Escape dismisses without an answer.
    GdyModalny([](QWidget *AOkno) { QTest::keyClick(AOkno->focusWidget(), Qt::Key_Return); });
    // The last argument is the index of the default answer. Return is sent to whichever widget has
    // the focus on opening, and the result 0 shows that this is the default link.
    EXPECT_EQ(TFormZadanie::Zapytaj(nullptr, {}, {}, {}, przyciski, 0), 0);
    // Moving the focus to another link makes Enter choose that one.
    GdyModalny([](QWidget *AOkno) {
        // The default is still 0 in this call, yet the answer is 2: the focused link wins over the
        // default.
        Kontrolka<QCommandLinkButton>(AOkno, "btnZadanie2")->setFocus();
        QTest::keyClick(AOkno->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(TFormZadanie::Zapytaj(nullptr, {}, {}, {}, przyciski, 0), 2);
    GdyModalny([](QWidget *AOkno) { QTest::keyClick(AOkno, Qt::Key_Escape); });
    // Dismissal gives -1, which cannot be mistaken for the index of a link.
    EXPECT_EQ(TFormZadanie::Zapytaj(nullptr, {}, {}, {}, przyciski), -1);

    // The recovery question must be answered: Escape and closing leave it open.
    GdyModalny([](QWidget *AOkno) {
        // Both ways out are tried one after the other, and the window must still be visible after
        // them. The click that follows is what ends exec.
        QTest::keyClick(AOkno, Qt::Key_Escape);
        AOkno->close();
        EXPECT_TRUE(AOkno->isVisible());
        QTest::mouseClick(Kontrolka<QCommandLinkButton>(AOkno, "btnZadanie1"), Qt::LeftButton);
    });
    // The closing false turns dismissal off. The calls above leave that argument out, and there
    // Escape gives -1.
    EXPECT_EQ(TFormZadanie::Zapytaj(nullptr, QStringLiteral("Kopia awaryjna"), QStringLiteral("Pytanie"), {},
                                    QStringLiteral("Wczytaj kopię awaryjną\nPorzuć kopię awaryjną"), 0,
                                    TFormZadanie::TI_Ostrzezenie, false),
              1);
}
