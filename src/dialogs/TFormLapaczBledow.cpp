/*
 * Shows the report dialog for an unhandled exception and gives TBugLogger the Qt services it works
 * with. Zarejestruj installs those services, and UtworzLapacz makes a dialog on request.
 * SetException forwards the exception to the presenter, Wyswietl runs the dialog modally, and its
 * first showing notifies the presenter. Button clicks go to the presenter as well, while the
 * accessors and PokazWysylanie are the form's side of that exchange.
 */
#include "dialogs/TFormLapaczBledow.h"

#include "persistence/TPaths.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lines are not wrapped, so each line of a call stack stays on one row and is reached by
// scrolling. In an editable field the Tab key inserts a tab instead of moving the focus.
QPlainTextEdit *Memo(QWidget *ARodzic, bool ATylkoDoOdczytu)
{
    auto *memo = new QPlainTextEdit(ARodzic);
    memo->setReadOnly(ATylkoDoOdczytu);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(false);
    return memo;
}

// AZawijana is for the long explanations, which would otherwise force the dialog to the width of
// their whole text.
QLabel *Etykieta(const QString &ATekst, QWidget *ARodzic, bool AZawijana = false)
{
    auto *etykieta = new QLabel(ATekst, ARodzic);
    etykieta->setWordWrap(AZawijana);
    return etykieta;
}

// The services are handed over in a shared_ptr whose life is not tied to the window. The QPointer
// therefore turns null when the window is destroyed, and boxes and dialogs then open without a
// parent instead of with a dangling one.
class TUslugiLapaczaQt : public IUslugiLapacza
{
public:
    TUslugiLapaczaQt(QWidget *AOkno, std::function<void()> AUsun) : _okno(AOkno), _usun(std::move(AUsun)) {}
    void PokazBlad(const QString &AKomunikat) override
    {
        QMessageBox::critical(_okno, QGuiApplication::applicationDisplayName(), AKomunikat);
    }
    void UsunObslugeBledow() override
    {
        // Calling an empty std::function would throw, here in the middle of error handling.
        if (_usun)
            _usun();
    }
    // The caller owns the dialog although it also has a Qt parent. Deleting it first is fine, as
    // it then leaves the parent's list of children; the parent must not be destroyed while the
    // caller still holds it.
    std::unique_ptr<ILapaczForm> UtworzLapacz() override
    {
        return std::make_unique<TFormLapaczBledow>(_okno);
    }

private:
    QPointer<QWidget> _okno;
    std::function<void()> _usun;
};

// Pixels added to the dialog's height while the details are open: 337 becomes 637.
constexpr int DodatekSzczegolow = 300;

} // namespace

// The presenter receives this before any widget is built, so its constructor must not call back
// into the form.
TFormLapaczBledow::TFormLapaczBledow(QWidget *AParent) : QDialog(AParent), _presenter(this)
{
    setWindowTitle(QCoreApplication::translate("TFormLapaczBledow", "Nieobsłużony wyjątek"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *uklad = new QVBoxLayout(this);
    cxLabel2 = Etykieta(QCoreApplication::translate(
                            "TFormLapaczBledow",
                            "Program wykonał nieprawidłową operację i musi zostać zamknięty. Wyślij do nas "
                            "ten raport błędu żebyśmy mogli naprawić błąd, który przeszkodził Ci w pracy."),
                        this, true);
    uklad->addWidget(cxLabel2);
    uklad->addWidget(Etykieta(
        QCoreApplication::translate("TFormLapaczBledow", "Opisz w jakiej sytuacji doszło do błędu:"), this));
    txtOpis = Memo(this, false);
    uklad->addWidget(txtOpis, 1);

    auto *wierszEmail = new QHBoxLayout;
    wierszEmail->addWidget(Etykieta(QCoreApplication::translate("TFormLapaczBledow", "E-Mail:"), this));
    txtEmail = new QLineEdit(this);
    wierszEmail->addWidget(txtEmail, 1);
    uklad->addLayout(wierszEmail);
    cxLabel1 = Etykieta(
        QCoreApplication::translate("TFormLapaczBledow",
                                    "(możesz podać adres e-mail żebyśmy, w razie potrzeby, mogli się z Tobą "
                                    "skontaktować w celu szybszego wyeliminowania błędu)"),
        this, true);
    uklad->addWidget(cxLabel1);

    grpSzczegoly = new QGroupBox(QCoreApplication::translate("TFormLapaczBledow", "Szczegóły błędu"), this);
    // The group's check mark serves as the expander. The details sit in a widget of their own, so
    // one setVisible call shows or hides them all.
    grpSzczegoly->setCheckable(true);
    grpSzczegoly->setChecked(false);
    auto *ukladGrupy = new QVBoxLayout(grpSzczegoly);
    _szczegoly = new QWidget(grpSzczegoly);
    auto *ukladSzczegolow = new QVBoxLayout(_szczegoly);
    ukladSzczegolow->setContentsMargins(0, 0, 0, 0);
    ukladSzczegolow->addWidget(
        Etykieta(QCoreApplication::translate("TFormLapaczBledow", "Komunikat błędu:"), _szczegoly));
    txtKomunikat = Memo(_szczegoly, true);
    ukladSzczegolow->addWidget(txtKomunikat);
    ukladSzczegolow->addWidget(
        Etykieta(QCoreApplication::translate("TFormLapaczBledow", "Stos wywołań:"), _szczegoly));
    txtStackTrace = Memo(_szczegoly, true);
    ukladSzczegolow->addWidget(txtStackTrace, 1);
    ukladGrupy->addWidget(_szczegoly);
    _szczegoly->setVisible(false);
    uklad->addWidget(grpSzczegoly);
    // Connected only now because setChecked(false) above already emits toggled, which would run
    // the slot before the details widget exists.
    connect(grpSzczegoly, &QGroupBox::toggled, this, &TFormLapaczBledow::RozwinSzczegoly);

    auto *przyciski = new QHBoxLayout;
    btnDoSchowka =
        new QPushButton(QCoreApplication::translate("TFormLapaczBledow", "Kopiuj raport do schowka"), this);
    btnWyslij = new QPushButton(QCoreApplication::translate("TFormLapaczBledow", "Wyślij raport"), this);
    btnZamknij = new QPushButton(QCoreApplication::translate("TFormLapaczBledow", "Zamknij"), this);
    btnDoSchowka->setObjectName(QStringLiteral("btnDoSchowka"));
    btnWyslij->setObjectName(QStringLiteral("btnWyslij"));
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    // Enter in the e-mail field sends the report; in the description it starts a new line.
    btnWyslij->setDefault(true);
    // Shown only while reports are being sent: a server that does not answer
    // keeps the dialog waiting up to the sending's time limit, and the user
    // sees it and may stop it.
    pasekWysylania = new QProgressBar(this);
    pasekWysylania->setObjectName(QStringLiteral("pasekWysylania"));
    // An equal minimum and maximum of 0 makes a busy indicator, since the progress of sending is
    // not measured.
    pasekWysylania->setRange(0, 0);
    pasekWysylania->setFormat(QCoreApplication::translate("TFormLapaczBledow", "Wysyłanie raportu..."));
    pasekWysylania->setTextVisible(true);
    pasekWysylania->setVisible(false);
    btnAnuluj = new QPushButton(QCoreApplication::translate("TFormLapaczBledow", "Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    btnAnuluj->setVisible(false);
    przyciski->addWidget(btnDoSchowka);
    przyciski->addStretch(1);
    przyciski->addWidget(pasekWysylania, 2);
    przyciski->addWidget(btnWyslij);
    przyciski->addWidget(btnZamknij);
    przyciski->addWidget(btnAnuluj);
    uklad->addLayout(przyciski);
    connect(btnDoSchowka, &QPushButton::clicked, this, [this] { _presenter.OnKopiujDoSchowkaClick(); });
    connect(btnWyslij, &QPushButton::clicked, this, [this] { _presenter.OnWyslijClick(); });
    connect(btnZamknij, &QPushButton::clicked, this, [this] { _presenter.OnZamknijClick(); });
    connect(btnAnuluj, &QPushButton::clicked, this, [this] { _presenter.OnAnulujClick(); });

    txtOpis->setObjectName(QStringLiteral("txtOpis"));
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    txtKomunikat->setObjectName(QStringLiteral("txtKomunikat"));
    txtStackTrace->setObjectName(QStringLiteral("txtStackTrace"));
    grpSzczegoly->setObjectName(QStringLiteral("grpSzczegoly"));

    resize(825, 337);
}

void TFormLapaczBledow::Zarejestruj(QWidget *AOknoGlowne, std::function<void()> AUsunObslugeBledow)
{
    // Passed as a function, so the queue's path is worked out when it is asked for and not at
    // registration.
    TBugLogger::UstawKolejke([] { return TPaths::Sciezka(TRodzajSciezki::TRS_KolejkaBledow); });
    TBugLogger::UstawUslugi(std::make_shared<TUslugiLapaczaQt>(AOknoGlowne, std::move(AUsunObslugeBledow)));
}

void TFormLapaczBledow::SetException(std::exception_ptr E)
{
    _presenter.SetException(E);
}

// Blocks in a local event loop until the dialog is closed; the dialog's result code is not passed
// on.
void TFormLapaczBledow::Wyswietl()
{
    exec();
}

void TFormLapaczBledow::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // Negative means not shown yet. The height at the first showing becomes the base for
    // RozwinSzczegoly, and OnShow runs once even if the dialog is hidden and shown again.
    if (_startHeight < 0) {
        _startHeight = height();
        _presenter.OnShow();
    }
}

bool TFormLapaczBledow::CzySzczegolyRozwiniete() const
{
    // isHidden() tells whether the details themselves were hidden; isVisible() would also be false
    // whenever the dialog is not on screen.
    return grpSzczegoly->isChecked() && !_szczegoly->isHidden();
}

// A click has already changed the check mark, so it goes straight to the resizing. A call from
// code changes the mark first, and the nested call made by the signal does the work. Both heights
// are counted from the starting one, so with 337 the dialog goes to 637 and back to 337 however
// often it is toggled. A height the user dragged is lost, the width is kept.
void TFormLapaczBledow::RozwinSzczegoly(bool ARozwin)
{
    if (grpSzczegoly->isChecked() != ARozwin) {
        grpSzczegoly->setChecked(ARozwin); // comes back here through toggled
        return;
    }
    _szczegoly->setVisible(ARozwin);
    // The new minimum height must be known before resizing, or the old one clamps it.
    grpSzczegoly->layout()->activate();
    // Drops the outer layout's cached sizes so that they are computed again from the group just
    // laid out.
    layout()->invalidate();
    layout()->activate();
    const int start = _startHeight < 0 ? height() : _startHeight;
    resize(width(), ARozwin ? start + DodatekSzczegolow : start);
}

QString TFormLapaczBledow::Komunikat() const
{
    return txtKomunikat->toPlainText();
}

// Set as plain text, so angle brackets in a message, as in template type names, are shown
// literally.
void TFormLapaczBledow::UstawKomunikat(const QString &AKomunikat)
{
    txtKomunikat->setPlainText(AKomunikat);
}

QString TFormLapaczBledow::StackTrace() const
{
    return txtStackTrace->toPlainText();
}

void TFormLapaczBledow::UstawStackTrace(const QString &AStackTrace)
{
    txtStackTrace->setPlainText(AStackTrace);
}

QString TFormLapaczBledow::Opis() const
{
    return txtOpis->toPlainText();
}

void TFormLapaczBledow::UstawOpis(const QString &AOpis)
{
    txtOpis->setPlainText(AOpis);
}

QString TFormLapaczBledow::Email() const
{
    return txtEmail->text();
}

void TFormLapaczBledow::UstawEmail(const QString &AEmail)
{
    txtEmail->setText(AEmail);
}

// Ends the sending state first, so the fields and buttons are usable again. It closes through
// done() and not through reject(), which would go back to the presenter.
void TFormLapaczBledow::Zamknij()
{
    PokazWysylanie(false);
    QDialog::done(QDialog::Accepted);
}

// Escape and the window's close button arrive here. While a report is being sent they mean Anuluj
// and the dialog stays open; otherwise they act like the Zamknij button.
void TFormLapaczBledow::reject()
{
    if (_presenter.CzyWysyla()) {
        _presenter.OnAnulujClick();
        return;
    }
    _presenter.OnZamknijClick();
    // Reached only when ending the process was replaced (tests) or already done.
    if (isVisible())
        QDialog::reject();
}

void TFormLapaczBledow::KopiujDoSchowka(const QString &ATekst)
{
    QGuiApplication::clipboard()->setText(ATekst);
}

// The dialog stays above other windows, so it has to be the box's parent or it could cover it.
void TFormLapaczBledow::PokazInformacje(const QString &ATekst)
{
    QMessageBox::information(this, QGuiApplication::applicationDisplayName(), ATekst);
}

// Switches between editing and sending. The description and e-mail are locked meanwhile, so they
// cannot change under a report on its way; the details can still be opened. A repeated call with
// the same state does nothing, which lets Zamknij pass false without checking.
void TFormLapaczBledow::PokazWysylanie(bool AWysylanie)
{
    if (AWysylanie == _wysylanie)
        return;
    _wysylanie = AWysylanie;
    pasekWysylania->setVisible(AWysylanie);
    btnAnuluj->setVisible(AWysylanie);
    btnAnuluj->setEnabled(AWysylanie);
    for (QWidget *w : {static_cast<QWidget *>(btnDoSchowka), static_cast<QWidget *>(btnWyslij),
                       static_cast<QWidget *>(btnZamknij), static_cast<QWidget *>(txtOpis),
                       static_cast<QWidget *>(txtEmail)})
        w->setEnabled(!AWysylanie);
    // The button that had the focus may just have been disabled. Anuluj was shown and enabled
    // above, so it can take the focus and the keyboard can stop the sending.
    if (AWysylanie)
        btnAnuluj->setFocus();
}
