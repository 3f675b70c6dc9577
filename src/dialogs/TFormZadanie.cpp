/*
 * Asks a question whose answers are command links and reports which one was clicked.
 * RozbierzPrzyciski splits the answer text, the constructor makes one button per entry, and a
 * click stores that entry's index in _wybrany before closing the dialog. Zapytaj wraps this in one
 * blocking call. With _escape false, reject and closeEvent together keep the dialog open until an
 * answer is chosen. The Komunikaty functions are separate and show QMessageBox windows.
 */
#include "dialogs/TFormZadanie.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QVBoxLayout>

QList<TFormZadanie::TPrzycisk> TFormZadanie::RozbierzPrzyciski(const QString &APrzyciski)
{
    QList<TPrzycisk> wynik;
    // Two characters, a backslash and an n, as opposed to the real line feed between answers. Only
    // the first pair in a line splits it, so later ones stay in the note.
    const QString oddzielnikNotki = QStringLiteral("\\n");
    // Empty lines are kept as answers without a caption, so an answer's index equals its line's
    // position counted from 0.
    for (const QString &linia : APrzyciski.split(QLatin1Char('\n'))) {
        const qsizetype poz = linia.indexOf(oddzielnikNotki);
        if (poz < 0)
            wynik.append({linia, QString()});
        else
            wynik.append({linia.left(poz), linia.mid(poz + oddzielnikNotki.size())});
    }
    return wynik;
}

TFormZadanie::TFormZadanie(QWidget *AParent, const QString &ATytul, const QString &AInstrukcja,
                           const QString &ATresc, const QString &APrzyciski, int ADomyslny, TIkona AIkona,
                           bool AEscape)
    : QDialog(AParent), _escape(AEscape)
{
    setWindowTitle(ATytul);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // A question that must be answered offers no close box.
    if (!AEscape)
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint);

    auto *uklad = new QVBoxLayout(this);
    auto *naglowek = new QHBoxLayout;
    // SP_CustomBase stands for no icon here; TI_Brak leaves it in place and the icon label is not
    // created.
    QStyle::StandardPixmap ikona = QStyle::SP_CustomBase;
    switch (AIkona) {
    case TI_Pytanie:
        ikona = QStyle::SP_MessageBoxQuestion;
        break;
    case TI_Ostrzezenie:
        ikona = QStyle::SP_MessageBoxWarning;
        break;
    case TI_Blad:
        ikona = QStyle::SP_MessageBoxCritical;
        break;
    case TI_Informacja:
        ikona = QStyle::SP_MessageBoxInformation;
        break;
    case TI_Brak:
        break;
    }
    if (ikona != QStyle::SP_CustomBase) {
        auto *lblIkona = new QLabel(this);
        lblIkona->setObjectName(QStringLiteral("lblIkona"));
        lblIkona->setPixmap(style()->standardIcon(ikona).pixmap(32, 32));
        naglowek->addWidget(lblIkona, 0, Qt::AlignTop);
    }
    auto *teksty = new QVBoxLayout;
    auto *lblInstrukcja = new QLabel(AInstrukcja, this);
    lblInstrukcja->setObjectName(QStringLiteral("lblInstrukcja"));
    lblInstrukcja->setTextFormat(Qt::PlainText);
    QFont duza = lblInstrukcja->font();
    // A 10 pt font becomes 13.5 pt.
    duza.setPointSizeF(duza.pointSizeF() * 1.35);
    lblInstrukcja->setFont(duza);
    QPalette paleta = lblInstrukcja->palette();
    paleta.setColor(QPalette::WindowText, QColor(0x00, 0x33, 0x99));
    lblInstrukcja->setPalette(paleta);
    auto *lblTresc = new QLabel(ATresc, this);
    lblTresc->setObjectName(QStringLiteral("lblTresc"));
    lblTresc->setTextFormat(Qt::PlainText);
    lblTresc->setWordWrap(true);
    teksty->addWidget(lblInstrukcja);
    teksty->addWidget(lblTresc);
    naglowek->addLayout(teksty, 1);
    uklad->addLayout(naglowek);

    const QList<TPrzycisk> przyciski = RozbierzPrzyciski(APrzyciski);
    for (int i = 0; i < przyciski.size(); ++i) {
        auto *przycisk = new QCommandLinkButton(przyciski[i].Tytul, przyciski[i].Notka, this);
        przycisk->setObjectName(QStringLiteral("btnZadanie%1").arg(i));
        // Enter answers with the link that has the focus, not always with the default one.
        przycisk->setAutoDefault(true);
        // i is captured by value, since the loop variable is gone when the click arrives. _wybrany
        // must be set before accept() ends exec(), as Zapytaj reads it right after.
        connect(przycisk, &QCommandLinkButton::clicked, this, [this, i] {
            _wybrany = i;
            accept();
        });
        _przyciski << przycisk;
        uklad->addWidget(przycisk);
    }
    // An index outside the list, such as -1, is ignored rather than used to address a button.
    if (ADomyslny >= 0 && ADomyslny < _przyciski.size()) {
        _przyciski[ADomyslny]->setDefault(true);
        _przyciski[ADomyslny]->setFocus();
    }
    setMinimumWidth(420);
}

void TFormZadanie::reject()
{
    // Escape lands here too; a question without a way out stays open.
    if (_escape)
        QDialog::reject();
}

void TFormZadanie::closeEvent(QCloseEvent *AEvent)
{
    // Closing is refused while a mandatory question has no answer. Otherwise the base class
    // handles it, calling reject() for a visible dialog, which leaves _wybrany at -1 when nothing
    // was chosen.
    if (!_escape && _wybrany < 0) {
        AEvent->ignore();
        return;
    }
    QDialog::closeEvent(AEvent);
}

int TFormZadanie::Zapytaj(QWidget *AParent, const QString &ATytul, const QString &AInstrukcja,
                          const QString &ATresc, const QString &APrzyciski, int ADomyslny, TIkona AIkona,
                          bool AEscape)
{
    TFormZadanie okno(AParent, ATytul, AInstrukcja, ATresc, APrzyciski, ADomyslny, AIkona, AEscape);
    okno.exec();
    return okno.Wybrany();
}

namespace Komunikaty {
namespace {
void Pokaz(QWidget *AParent, QMessageBox::Icon AIkona, const QString &ANaglowek, const QString &ATekst)
{
    QMessageBox okno(AIkona, QGuiApplication::applicationDisplayName(), ANaglowek, QMessageBox::Ok, AParent);
    okno.setTextFormat(Qt::PlainText);
    // setInformativeText creates the label looked up next, so it has to come first. The label's
    // name is internal to Qt, which is why the result is tested for null.
    okno.setInformativeText(ATekst);
    // Paths and names go in as they are; nothing in them is taken for markup.
    if (auto *tekst = okno.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        tekst->setTextFormat(Qt::PlainText);
    okno.exec();
}
} // namespace

// The three functions differ only in the icon; each returns after the user closes the box.
void Blad(QWidget *AParent, const QString &ANaglowek, const QString &ATekst)
{
    Pokaz(AParent, QMessageBox::Critical, ANaglowek, ATekst);
}
void Ostrzezenie(QWidget *AParent, const QString &ANaglowek, const QString &ATekst)
{
    Pokaz(AParent, QMessageBox::Warning, ANaglowek, ATekst);
}
void Informacja(QWidget *AParent, const QString &ANaglowek, const QString &ATekst)
{
    Pokaz(AParent, QMessageBox::Information, ANaglowek, ATekst);
}
} // namespace Komunikaty
