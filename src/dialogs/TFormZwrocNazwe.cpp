/*
 * Shows a small modal dialog for one value and checks that the text reads as a number. Key presses
 * in the edit and on both buttons pass through eventFilter to ObsluzKlawisz, where Enter validates
 * before it clicks OK and Escape clicks Cancel. Leaving the edit validates too. Waliduj hands the
 * text to SprawdzWartosc and the outcome to PokazBlad, which keeps _blad, the error icon and the
 * red label in step. ZapytajOWartosc wraps all of this in one blocking call.
 */
#include "dialogs/TFormZwrocNazwe.h"

#include "dialogs/PrzyciskiDialogu.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {
// The icon's tooltip and the label both take their message from here, so they cannot drift apart.
QString TekstBledu()
{
    return QCoreApplication::translate("TFormZwrocNazwe", "Błędna wartość");
}
} // namespace

TFormZwrocNazwe::TFormZwrocNazwe(QWidget *AParent) : QDialog(AParent)
{
    setWindowTitle(QCoreApplication::translate("TFormZwrocNazwe", "Zwróć nazwę"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lblNazwa = new QLabel(QCoreApplication::translate("TFormZwrocNazwe", "Nazwa:"), this);
    lblNazwa->setObjectName(QStringLiteral("lblNazwa"));
    txtNazwa = new QLineEdit(this);
    txtNazwa->setObjectName(QStringLiteral("txtNazwa"));
    lblNazwa->setBuddy(txtNazwa);
    const QIcon ikona = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    // The action belongs to the edit but is not shown yet; PokazBlad adds and removes this one
    // object as the error comes and goes.
    _ikonaBledu = new QAction(ikona, TekstBledu(), txtNazwa);
    _ikonaBledu->setToolTip(TekstBledu());
    lblBlad = new QLabel(TekstBledu(), this);
    lblBlad->setObjectName(QStringLiteral("lblBlad"));
    QPalette paleta = lblBlad->palette();
    paleta.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
    lblBlad->setPalette(paleta);

    UtworzPrzyciskiOKAnuluj(this, btnOK, btnAnuluj);
    connect(txtNazwa, &QLineEdit::editingFinished, this, [this] {
        // Leaving the edit validates it; Enter is handled before the edit sees it.
        if (!txtNazwa->hasFocus())
            Waliduj();
    });

    auto *siatka = new QGridLayout(this);
    siatka->addWidget(lblNazwa, 0, 0);
    siatka->addWidget(txtNazwa, 0, 1);
    siatka->addWidget(lblBlad, 1, 1);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(btnOK);
    przyciski->addWidget(btnAnuluj);
    siatka->addLayout(przyciski, 2, 0, 1, 2);
    siatka->setColumnStretch(1, 1);

    // The error row keeps its room so the dialog does not jump when it appears.
    QSizePolicy polityka = lblBlad->sizePolicy();
    polityka.setRetainSizeWhenHidden(true);
    lblBlad->setSizePolicy(polityka);
    lblBlad->hide();

    // The filter sits on the dialog and each control that can hold the focus, so Enter and Escape
    // work the same wherever the user is.
    installEventFilter(this);
    txtNazwa->installEventFilter(this);
    btnOK->installEventFilter(this);
    btnAnuluj->installEventFilter(this);
    resize(329, 99);
    // The size is fixed here, so the layout and the hidden error row must be set up first. 329 by
    // 99 is the minimum; longer translated texts make it larger.
    setFixedSize(sizeHint().expandedTo(QSize(329, 99)));
    txtNazwa->setFocus();
}

QString TFormZwrocNazwe::Nazwa() const
{
    return txtNazwa->text();
}
// Clears any error without checking the new text; it is checked at the next Waliduj.
void TFormZwrocNazwe::UstawNazwe(const QString &ANazwa)
{
    txtNazwa->setText(ANazwa);
    PokazBlad(false);
}
QString TFormZwrocNazwe::Opis() const
{
    return lblNazwa->text();
}
void TFormZwrocNazwe::UstawOpis(const QString &AOpis)
{
    lblNazwa->setText(AOpis);
}
bool TFormZwrocNazwe::CzyBlad() const
{
    return _blad;
}

// Only a trimmed copy is parsed, so OTekst keeps any spaces around the number. In a locale with a
// decimal comma " 2.50" passes and gives " 2,50". On failure, empty text included, OTekst is left
// alone.
bool TFormZwrocNazwe::SprawdzWartosc(const QString &ATekst, const QLocale &ALocale, QString &OTekst)
{
    QString tekst = ATekst;
    tekst.replace(QLatin1Char('.'), QLatin1Char(','));
    // Typed values carry no thousands separators; accepting them would read
    // "1,250" as 1250 wherever the comma groups digits.
    QLocale locale = ALocale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    locale.toDouble(tekst.trimmed(), &ok);
    if (ok)
        OTekst = tekst;
    return ok;
}

bool TFormZwrocNazwe::Waliduj()
{
    QString zamieniony;
    bool ok = false;
    try {
        ok = SprawdzWartosc(txtNazwa->text(), QLocale(), zamieniony);
    } catch (...) {
        ok = false;
    }
    // setText moves the cursor to the end and drops the undo history, so text that is already in
    // the right form is not set again.
    if (ok && zamieniony != txtNazwa->text())
        txtNazwa->setText(zamieniony);
    PokazBlad(!ok);
    return ok;
}

void TFormZwrocNazwe::PokazBlad(bool ABlad)
{
    // The early return keeps the icon from being added twice. It relies on the constructor hiding
    // the label to match the initial false of _blad.
    if (ABlad == _blad)
        return;
    _blad = ABlad;
    if (ABlad)
        txtNazwa->addAction(_ikonaBledu, QLineEdit::TrailingPosition);
    else
        txtNazwa->removeAction(_ikonaBledu);
    lblBlad->setVisible(ABlad);
}

bool TFormZwrocNazwe::ObsluzKlawisz(QKeyEvent *AEvent)
{
    switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Waliduj())
            btnOK->click();
        // The key counts as handled even when validation fails; passing it on could let the
        // dialog's default button act on it.
        return true;
    case Qt::Key_Escape:
        btnAnuluj->click();
        return true;
    default:
        return false;
    }
}

bool TFormZwrocNazwe::eventFilter(QObject *AObiekt, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress && ObsluzKlawisz(static_cast<QKeyEvent *>(AEvent)))
        return true;
    // The dialog's own shortcut handling would otherwise see Enter first.
    if (AEvent->type() == QEvent::ShortcutOverride) {
        const int klawisz = static_cast<QKeyEvent *>(AEvent)->key();
        if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter || klawisz == Qt::Key_Escape) {
            // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which then
            // comes back through this filter to ObsluzKlawisz.
            AEvent->accept();
            return true;
        }
    }
    return QDialog::eventFilter(AObiekt, AEvent);
}

bool TFormZwrocNazwe::ZapytajOWartosc(QWidget *AParent, const QString &AOpis, const QString &AWartosc,
                                      QString &OWartosc)
{
    TFormZwrocNazwe okno(AParent);
    okno.setWindowTitle(QCoreApplication::translate("TFormZwrocNazwe", "Podaj wartość"));
    okno.UstawOpis(AOpis);
    okno.UstawNazwe(AWartosc);
    // Selected after the text is set, so the first typed character replaces the old value.
    okno.txtNazwa->selectAll();
    if (okno.exec() != QDialog::Accepted)
        return false;
    // Reached only after acceptance; on cancel the caller's OWartosc keeps what it held.
    OWartosc = okno.Nazwa();
    return true;
}
