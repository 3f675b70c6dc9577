/*
 * Asks for a PDF page, a resolution and, when Max() is above 1, a set of pages. The TPodajStrone
 * base holds the values and the widgets mirror them: an edit goes through a signal into the base,
 * while a setter call goes into the base first and then through Synchronizuj back to the widgets.
 * PokazModalnie runs the dialog and tells whether it was accepted.
 */
#include "dialogs/TFormPodajStrone.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFormPodajStrone::TFormPodajStrone(QWidget *AParent) : QDialog(AParent)
{
    setWindowTitle(QCoreApplication::translate("TFormPodajStrone", "Podaj numer strony"));
    // Fixed border and only the system menu's close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    lblNrStrony = new QLabel(QCoreApplication::translate("TFormPodajStrone", "Podaj numer strony:"), this);
    lblNrStrony->setObjectName(QStringLiteral("lblNrStrony"));
    txtNrStrony = new QSpinBox(this);
    txtNrStrony->setObjectName(QStringLiteral("txtNrStrony"));
    // Stands until Synchronizuj takes the upper limit from Max().
    txtNrStrony->setRange(1, 1);
    auto *lblDPI = new QLabel(QCoreApplication::translate("TFormPodajStrone", "Rozdzielczośc (DPI):"), this);
    txtDPI = new QSpinBox(this);
    txtDPI->setObjectName(QStringLiteral("txtDPI"));
    txtDPI->setRange(MinDPI, MaxDPI);
    // Pages of a set, each to become a sheet; empty: the one page above.
    lblStrony = new QLabel(QCoreApplication::translate("TFormPodajStrone", "Strony jako arkusze:"), this);
    txtStrony = new QLineEdit(this);
    txtStrony->setObjectName(QStringLiteral("txtStrony"));
    txtStrony->setPlaceholderText(
        QCoreApplication::translate("TFormPodajStrone", "np. 1-3, 5 albo wszystkie"));
    lblStrony->setBuddy(txtStrony);
    // The qualified name calls the base's setter, not this class's override, whose Synchronizuj
    // would set the text again and move the cursor to its end at every keystroke.
    connect(txtStrony, &QLineEdit::textChanged, this,
            [this](const QString &A) { TPodajStrone::UstawTekstStron(A); });
    lblNrStrony->setBuddy(txtNrStrony);
    lblDPI->setBuddy(txtDPI);

    btnOK = new QPushButton(QCoreApplication::translate("TFormPodajStrone", "OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnAnuluj = new QPushButton(QCoreApplication::translate("TFormPodajStrone", "Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    // Otherwise Cancel would become the default button once focused; this way Enter means OK even
    // then.
    btnAnuluj->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    // The spin edits hold the values while the dialog is up; the base keeps
    // them for the caller before and after.
    connect(txtNrStrony, &QSpinBox::valueChanged, this, [this](int A) { TPodajStrone::UstawWartosc(A); });
    connect(txtDPI, &QSpinBox::valueChanged, this, [this](int A) { TPodajStrone::UstawDPI(A); });

    auto *formularz = new QFormLayout;
    formularz->addRow(lblNrStrony, txtNrStrony);
    formularz->addRow(lblDPI, txtDPI);
    formularz->addRow(lblStrony, txtStrony);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(btnOK);
    przyciski->addWidget(btnAnuluj);
    auto *uklad = new QVBoxLayout(this);
    uklad->addLayout(formularz);
    uklad->addLayout(przyciski);
    Synchronizuj();
    txtNrStrony->setFocus();
}

void TFormPodajStrone::Synchronizuj()
{
    // Blocked signals keep this one-way: a lowered maximum can clamp the spin, whose valueChanged
    // would then overwrite the base's value before Wartosc() is read.
    const QSignalBlocker b1(txtNrStrony);
    const QSignalBlocker b2(txtDPI);
    // The limit goes first because a spin clamps what it is given: with the range still 1 to 1,
    // page 5 of 12 would show as 1.
    txtNrStrony->setMaximum(Max());
    txtNrStrony->setValue(Wartosc());
    txtDPI->setValue(DPI());
    const QSignalBlocker b3(txtStrony);
    txtStrony->setText(TekstStron());
    // One page has no set to choose from.
    lblStrony->setVisible(Max() > 1);
    txtStrony->setVisible(Max() > 1);
}

void TFormPodajStrone::UstawTekstStron(const QString &ATekst)
{
    TPodajStrone::UstawTekstStron(ATekst);
    Synchronizuj();
}

void TFormPodajStrone::UstawWartosc(int AWartosc)
{
    TPodajStrone::UstawWartosc(AWartosc);
    Synchronizuj();
}

void TFormPodajStrone::UstawMax(int AMax)
{
    TPodajStrone::UstawMax(AMax);
    Synchronizuj();
}

void TFormPodajStrone::UstawDPI(int ADPI)
{
    TPodajStrone::UstawDPI(ADPI);
    Synchronizuj();
}

void TFormPodajStrone::showEvent(QShowEvent *AEvent)
{
    lblNrStrony->setText(EtykietaStrony());
    txtNrStrony->selectAll();
    QDialog::showEvent(AEvent);
    // Measured once the label's text is set; hidden widgets take no room in the hint.
    setFixedSize(sizeHint());
}

// Edits reach the base as they are made, so Cancel does not bring earlier values back; the caller
// must go by the result.
bool TFormPodajStrone::PokazModalnie()
{
    const bool ok = exec() == QDialog::Accepted;
    if (ok) {
        // A number typed but not yet committed by the spin still counts.
        txtNrStrony->interpretText();
        txtDPI->interpretText();
    }
    return ok;
}

// The returned pointer owns the dialog, and so does a non-null AOkno as its Qt parent: the dialog
// must be destroyed before AOkno, or it would be deleted twice.
std::unique_ptr<IPodajStrone> TFormPodajStrone::Utworz(QWidget *AOkno)
{
    return std::make_unique<TFormPodajStrone>(AOkno);
}
