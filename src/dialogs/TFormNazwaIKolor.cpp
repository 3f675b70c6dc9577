/*
 * Lets the user edit an element's name and pick its colour from a grid of swatches. The
 * constructor turns the list from Paleta into checkable buttons, each carrying its colour in the
 * "kolor" property and in its object name. A click copies the property into _kolor, while
 * UstawKolor goes the other way, finding the swatch by object name and checking it. Zapytaj fills
 * a dialog, runs it and hands the values back only after OK. Colours travel as integers with red
 * in the low byte, and DoQColor and ZQColor convert them to and from Qt's type.
 */
#include "dialogs/TFormNazwaIKolor.h"

#include "dialogs/PrzyciskiDialogu.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int KolumnyPalety = 10;
// The palette fills rows 0 to 5, so this count is also the index of the first free row, where
// UstawKolor puts the extra swatch.
constexpr int WierszePalety = 6;
constexpr int BokProbki = 18;

// The name is the key by which UstawKolor finds a swatch, so both must build it the same way: six
// lower-case hex digits, zero-padded, for example kolor_c47244 for 0xC47244.
QString NazwaProbki(std::uint32_t AKolor)
{
    return QStringLiteral("kolor_%1").arg(AKolor, 6, 16, QLatin1Char('0'));
}

void UstawWyglad(QToolButton *AProbka, std::uint32_t AKolor)
{
    const QColor kolor = TFormNazwaIKolor::DoQColor(AKolor);
    AProbka->setToolTip(kolor.name(QColor::HexRgb).toUpper());
    // The checked swatch gets a thick accent frame that shows on light and dark colours alike.
    AProbka->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #9A9A9A; }"
                                          "QToolButton:checked { border: 3px solid #E0A000; }"
                                          "QToolButton:hover { border: 2px solid #0078D7; }")
                               .arg(kolor.name()));
}
} // namespace

QColor TFormNazwaIKolor::DoQColor(std::uint32_t AKolor)
{
    // Red comes from the lowest byte: 0xC47244 gives red 0x44, green 0x72 and blue 0xC4. Bits
    // above the low 24 are ignored.
    return QColor(int(AKolor & 0xFF), int((AKolor >> 8) & 0xFF), int((AKolor >> 16) & 0xFF));
}

std::uint32_t TFormNazwaIKolor::ZQColor(const QColor &AKolor)
{
    return std::uint32_t(AKolor.red()) | (std::uint32_t(AKolor.green()) << 8) |
           (std::uint32_t(AKolor.blue()) << 16);
}

QList<std::uint32_t> TFormNazwaIKolor::Paleta()
{
    // An office-style theme: ten base colours in the first row, then three tints
    // towards white and two shades towards black of each; white and black get
    // grey steps instead, so no swatch repeats another.
    static const QColor Bazowe[KolumnyPalety] = {QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x00, 0x00),
                                                 QColor(0xE7, 0xE6, 0xE6), QColor(0x44, 0x54, 0x6A),
                                                 QColor(0x44, 0x72, 0xC4), QColor(0xED, 0x7D, 0x31),
                                                 QColor(0xA5, 0xA5, 0xA5), QColor(0xFF, 0xC0, 0x00),
                                                 QColor(0x5B, 0x9B, 0xD5), QColor(0x70, 0xAD, 0x47)};
    static const double Odcienie[WierszePalety - 1] = {0.8, 0.6, 0.4, -0.25, -0.5};
    static const double OdcienieBieli[WierszePalety - 1] = {-0.05, -0.15, -0.25, -0.35, -0.45};
    static const double OdcienieCzerni[WierszePalety - 1] = {0.5, 0.35, 0.25, 0.15, 0.05};
    QList<std::uint32_t> wynik;
    for (const QColor &k : Bazowe)
        wynik << ZQColor(k);
    for (int w = 0; w < WierszePalety - 1; ++w) {
        for (int c = 0; c < KolumnyPalety; ++c) {
            const QColor &k = Bazowe[c];
            // Columns 0 and 1 need their own steps because white cannot get lighter nor black
            // darker.
            const double o = c == 0 ? OdcienieBieli[w] : c == 1 ? OdcienieCzerni[w] : Odcienie[w];
            // A positive step moves the component that share of the way to 255, a negative one
            // scales it down towards 0. For 0x44 (68), 0.8 gives 68 + 187 * 0.8 = 217.6, rounded
            // to 218, and -0.25 gives 51.
            auto skladowa = [o](int s) {
                const double v = o > 0 ? s + (255 - s) * o : s * (1 + o);
                return std::clamp(int(v + 0.5), 0, 255);
            };
            wynik << ZQColor(QColor(skladowa(k.red()), skladowa(k.green()), skladowa(k.blue())));
        }
    }
    return wynik;
}

TFormNazwaIKolor::TFormNazwaIKolor(QWidget *AParent) : QDialog(AParent)
{
    setWindowTitle(QCoreApplication::translate("TFormNazwaIKolor", "Nazwa i kolor"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lblNazwa = new QLabel(QCoreApplication::translate("TFormNazwaIKolor", "Nazwa:"), this);
    txtNazwa = new QLineEdit(this);
    txtNazwa->setObjectName(QStringLiteral("txtNazwa"));
    lblNazwa->setBuddy(txtNazwa);
    auto *lblKolor = new QLabel(QCoreApplication::translate("TFormNazwaIKolor", "Kolor:"), this);

    dxColor = new QWidget(this);
    dxColor->setObjectName(QStringLiteral("dxColor"));
    _siatkaKolorow = new QGridLayout(dxColor);
    _siatkaKolorow->setSpacing(2);
    _siatkaKolorow->setContentsMargins(0, 0, 0, 0);
    _grupaKolorow = new QButtonGroup(this);
    _grupaKolorow->setExclusive(true);
    const QList<std::uint32_t> paleta = Paleta();
    for (int i = 0; i < paleta.size(); ++i)
        DodajProbke(paleta[i], i / KolumnyPalety, i % KolumnyPalety);
    // buttonClicked comes from clicks, not from setChecked, so UstawKolor has to set _kolor
    // itself.
    connect(_grupaKolorow, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *AProbka) { _kolor = AProbka->property("kolor").toUInt(); });

    UtworzPrzyciskiOKAnuluj(this, btnOK, btnAnuluj);

    auto *uklad = new QVBoxLayout(this);
    auto *wierszNazwy = new QHBoxLayout;
    wierszNazwy->addWidget(lblNazwa);
    wierszNazwy->addWidget(txtNazwa, 1);
    uklad->addLayout(wierszNazwy);
    uklad->addWidget(lblKolor);
    uklad->addWidget(dxColor, 0, Qt::AlignHCenter);
    uklad->addStretch(1);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(btnOK);
    przyciski->addWidget(btnAnuluj);
    uklad->addLayout(przyciski);

    // A key press goes to the focused child first, so the filter is put on the children as well as
    // on the dialog. They must exist by now; a swatch added later gets its filter in DodajProbke.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    UstawKolor(_kolor);
    setFixedSize(sizeHint().expandedTo(QSize(290, 250)));
    txtNazwa->setFocus();
}

QToolButton *TFormNazwaIKolor::DodajProbke(std::uint32_t AKolor, int AWiersz, int AKolumna)
{
    auto *probka = new QToolButton(dxColor);
    probka->setObjectName(NazwaProbki(AKolor));
    probka->setProperty("kolor", uint(AKolor));
    probka->setCheckable(true);
    probka->setFixedSize(BokProbki, BokProbki);
    // Tab focus only: a mouse click on a swatch leaves the keyboard in the name field.
    probka->setFocusPolicy(Qt::TabFocus);
    UstawWyglad(probka, AKolor);
    probka->installEventFilter(this);
    _grupaKolorow->addButton(probka);
    _siatkaKolorow->addWidget(probka, AWiersz, AKolumna);
    return probka;
}

QString TFormNazwaIKolor::Nazwa() const
{
    return txtNazwa->text();
}
void TFormNazwaIKolor::UstawNazwe(const QString &ANazwa)
{
    txtNazwa->setText(ANazwa);
}
QString TFormNazwaIKolor::Opis() const
{
    return lblNazwa->text();
}
void TFormNazwaIKolor::UstawOpis(const QString &AOpis)
{
    lblNazwa->setText(AOpis);
}
std::uint32_t TFormNazwaIKolor::Kolor() const
{
    return _kolor;
}

void TFormNazwaIKolor::UstawKolor(std::uint32_t AKolor)
{
    // The high byte is dropped so that the stored value and the six-digit name agree.
    _kolor = AKolor & 0xFFFFFF;
    auto *probka = dxColor->findChild<QToolButton *>(NazwaProbki(_kolor));
    if (!probka) {
        // The element's own colour stays choosable: an extra swatch under the palette.
        if (!_probkaWlasna)
            _probkaWlasna = DodajProbke(_kolor, WierszePalety, 0);
        // The one extra swatch is reused: it takes the new colour's name, property and look, so
        // the lookup above finds it next time and no longer finds it under its former colour.
        _probkaWlasna->setObjectName(NazwaProbki(_kolor));
        _probkaWlasna->setProperty("kolor", uint(_kolor));
        UstawWyglad(_probkaWlasna, _kolor);
        probka = _probkaWlasna;
    }
    probka->setChecked(true);
}

bool TFormNazwaIKolor::eventFilter(QObject *AObiekt, QEvent *AEvent)
{
    // Returning true stops the key here, so Enter confirms even when a swatch or the cancel button
    // has the focus.
    if (AEvent->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(AEvent)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            btnOK->click();
            return true;
        case Qt::Key_Escape:
            btnAnuluj->click();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(AObiekt, AEvent);
}

bool TFormNazwaIKolor::Zapytaj(QWidget *AParent, const QString &ANazwa, std::uint32_t AKolor, QString &ONazwa,
                               std::uint32_t &OKolor)
{
    TFormNazwaIKolor okno(AParent);
    okno.UstawNazwe(ANazwa);
    okno.UstawKolor(AKolor);
    okno.txtNazwa->selectAll();
    if (okno.exec() != QDialog::Accepted)
        return false;
    // Reached only after OK; on cancel the caller's variables stay untouched.
    ONazwa = okno.Nazwa();
    OKolor = okno.Kolor();
    return true;
}
