/*
 * Asks for the scale printed on a drawing and the resolution of its picture. Zapytaj is the whole
 * round: it builds the dialog, presets the resolution, runs it modally and copies both values out
 * on OK. The edit and the spin are the only store, and the scale stays plain text that nothing
 * here parses.
 */
#include "dialogs/TFormSkalaRysunku.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSkalaRysunku::TFormSkalaRysunku(QWidget *AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("formSkalaRysunku"));
    // The class has no Q_OBJECT, so tr() would look its texts up under QDialog; the context is
    // therefore named in each call.
    setWindowTitle(QCoreApplication::translate("TFormSkalaRysunku", "Skala rysunku"));
    // Typed or picked from the common scales the completer offers; Enter
    // confirms the dialog as in any other prompt.
    _skala = new QLineEdit(QStringLiteral("1:100"), this);
    _skala->setObjectName(QStringLiteral("txtSkala"));
    auto *podpowiedzi = new QCompleter(SkaleTypowe(), _skala);
    // Offers the whole list whatever the edit holds; filtering by the preset 1:100 would leave
    // just 1:100 and 1:1000.
    podpowiedzi->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    _skala->setCompleter(podpowiedzi);
    _dpi = new QDoubleSpinBox(this);
    _dpi->setObjectName(QStringLiteral("txtDpiSkali"));
    _dpi->setRange(1, 5000);
    // Whole numbers only: a value is rounded, then held to the range, so 149.6 becomes 150 and
    // 6000 becomes 5000.
    _dpi->setDecimals(0);
    _dpi->setValue(300);
    // Empty until UstawDpi picks the text.
    _opisDpi = new QLabel(this);
    _opisDpi->setWordWrap(true);
    auto *opis =
        new QLabel(QCoreApplication::translate(
                       "TFormSkalaRysunku",
                       "Skala wydrukowana na rysunku kalibruje cały arkusz w obu osiach. Nie używaj jej, "
                       "gdy rysunek jest „bez skali” albo PDF był zmniejszany; sprawdź wynik linijką "
                       "z podanym wymiarem."),
                   this);
    opis->setWordWrap(true);
    auto *formularz = new QFormLayout;
    formularz->addRow(QCoreApplication::translate("TFormSkalaRysunku", "Skala:"), _skala);
    formularz->addRow(QCoreApplication::translate("TFormSkalaRysunku", "Rozdzielczość (DPI):"), _dpi);
    auto *przyciski = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    przyciski->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    przyciski->button(QDialogButtonBox::Ok)->setText(QCoreApplication::translate("TFormSkalaRysunku", "OK"));
    przyciski->button(QDialogButtonBox::Cancel)
        ->setText(QCoreApplication::translate("TFormSkalaRysunku", "Anuluj"));
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(opis);
    uklad->addLayout(formularz);
    uklad->addWidget(_opisDpi);
    uklad->addWidget(przyciski);
    _skala->setFocus();
    _skala->selectAll();
}

QStringList TFormSkalaRysunku::SkaleTypowe()
{
    return {QStringLiteral("1:1"),    QStringLiteral("1:2"),   QStringLiteral("1:5"),
            QStringLiteral("1:10"),   QStringLiteral("1:20"),  QStringLiteral("1:25"),
            QStringLiteral("1:50"),   QStringLiteral("1:100"), QStringLiteral("1:200"),
            QStringLiteral("1:250"),  QStringLiteral("1:500"), QStringLiteral("1:1000"),
            QStringLiteral("1:2000"), QStringLiteral("1:5000")};
}

// The text as typed, possibly empty or no scale at all; the caller has to parse it.
QString TFormSkalaRysunku::Skala() const
{
    return _skala->text();
}

void TFormSkalaRysunku::UstawSkale(const QString &ASkala)
{
    _skala->setText(ASkala);
}

double TFormSkalaRysunku::Dpi() const
{
    return _dpi->value();
}

void TFormSkalaRysunku::UstawDpi(double ADpi)
{
    // Zero, a negative number and NaN all fail this test; the spin then keeps its value, 300 in a
    // new dialog, and just the note changes.
    if (ADpi > 0) {
        _dpi->setValue(ADpi);
        _opisDpi->setText(QCoreApplication::translate(
            "TFormSkalaRysunku",
            "Rozdzielczość, z jaką wczytano stronę PDF; zmień ją tylko, gdy wiesz, że jest inna."));
    } else {
        _opisDpi->setText(QCoreApplication::translate(
            "TFormSkalaRysunku", "Obraz nie pochodzi z PDF: podaj rozdzielczość, z jaką go zeskanowano."));
    }
}

// Cancel leaves OSkala and ODpi untouched. With ADpi 0 and OK pressed at once they become 1:100
// and 300.
bool TFormSkalaRysunku::Zapytaj(QWidget *AParent, double ADpi, QString &OSkala, double &ODpi)
{
    TFormSkalaRysunku okno(AParent);
    okno.UstawDpi(ADpi);
    if (okno.exec() != QDialog::Accepted)
        return false;
    OSkala = okno.Skala();
    ODpi = okno.Dpi();
    return true;
}
