/*
 * Puts up small alert windows that close on a timer or a click. ShowMoj builds the window, lets
 * Umiesc place it, records it in _otwarte and then starts the timer and shows it. The timer, a
 * click and ZamknijWszystkie all end in close(), whose closeEvent emits Zamkniete so that the
 * manager drops its entry before Qt deletes the window. Placing must come before recording,
 * because Umiesc measures from the last recorded alert.
 */
#include "dialogs/TMojdxAlertManager.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Sizes are in pixels, like the alert's width, so the text wraps in proportion to it whatever the
// screen's DPI setting.
QFont Czcionka(int APiksele, bool APogrubiona)
{
    QFont czcionka(QStringLiteral("Tahoma"));
    czcionka.setPixelSize(APiksele);
    czcionka.setBold(APogrubiona);
    return czcionka;
}
} // namespace

// The window has no parent, so nothing else deletes it: WA_DeleteOnClose does so once it is
// closed.
TOknoAlertu::TOknoAlertu(const QString &ATytul, const QString &ATresc, const QIcon &AIkona, int AWidth)
    : QWidget(nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("OknoAlertu"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);

    lblTytul = new QLabel(ATytul, this);
    lblTytul->setObjectName(QStringLiteral("lblTytul"));
    lblTytul->setFont(Czcionka(13, true));
    lblTytul->setWordWrap(true);
    lblTresc = new QLabel(ATresc, this);
    lblTresc->setObjectName(QStringLiteral("lblTresc"));
    lblTresc->setFont(Czcionka(11, false));
    lblTresc->setWordWrap(true);
    // Plain text shows characters such as "<" as they are instead of reading them as markup.
    lblTytul->setTextFormat(Qt::PlainText);
    lblTresc->setTextFormat(Qt::PlainText);

    auto *uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(10, 8, 10, 10);
    if (!AIkona.isNull()) {
        auto *ikona = new QLabel(this);
        ikona->setPixmap(AIkona.pixmap(32, 32));
        uklad->addWidget(ikona, 0, Qt::AlignTop);
    }
    auto *teksty = new QVBoxLayout;
    teksty->addWidget(lblTytul);
    teksty->addWidget(lblTresc);
    teksty->addStretch(1);
    uklad->addLayout(teksty, 1);

    setFixedWidth(AWidth);
    // Word-wrapped labels need the width fixed before the height is asked for.
    setFixedHeight(std::max(heightForWidth(AWidth), 66));
}

QString TOknoAlertu::Tytul() const
{
    return lblTytul->text();
}
QString TOknoAlertu::Tresc() const
{
    return lblTresc->text();
}

void TOknoAlertu::closeEvent(QCloseEvent *AEvent)
{
    // Emitted while the window still exists, so receivers can compare the pointer with the ones
    // they hold.
    emit Zamkniete(this);
    QWidget::closeEvent(AEvent);
}

void TOknoAlertu::mousePressEvent(QMouseEvent *)
{
    // A click dismisses the alert early, as users expect of such notes.
    close();
}

void TOknoAlertu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase).lighter(103));
    p.setPen(palette().color(QPalette::Mid));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so without the
    // -1 the right and bottom edges would be cut off.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

TMojdxAlertManager::TMojdxAlertManager(QWidget *AOkno, QObject *AParent) : QObject(AParent), _okno(AOkno) {}

TMojdxAlertManager::~TMojdxAlertManager()
{
    ZamknijWszystkie();
}

QList<TOknoAlertu *> TMojdxAlertManager::Otwarte() const
{
    QList<TOknoAlertu *> wynik;
    for (const auto &alert : _otwarte)
        if (alert)
            wynik << alert.data();
    return wynik;
}

void TMojdxAlertManager::ZamknijWszystkie()
{
    // Otwarte returns a separate list. Each close removes an entry from _otwarte through
    // Zamkniete, which would upset a loop running over _otwarte itself.
    for (TOknoAlertu *alert : Otwarte())
        alert->close();
    _otwarte.clear();
}

TOknoAlertu *TMojdxAlertManager::WyswietlAlert(const QString &ATytul, const QString &ATresc)
{
    return ShowMoj(ATytul, ATresc, TAP_Okno_PD, -1);
}

TOknoAlertu *TMojdxAlertManager::ShowMoj(const QString &ACaption, const QString &AText,
                                         TAlertPolozenie APolozenie, int AImageIndex)
{
    // Umiesc reads the placement from this field, so it has to be set before the call.
    _polozenie = APolozenie;
    // An index outside the image list gives an empty icon, and the alert is then laid out without
    // an icon column.
    const QIcon ikona = AImageIndex >= 0 && AImageIndex < _obrazy.size() ? _obrazy[AImageIndex] : QIcon();
    auto *alert = new TOknoAlertu(ACaption, AText, ikona, SzerokoscAlertu);
    connect(alert, &TOknoAlertu::Zamkniete, this, [this](TOknoAlertu *AOkno) {
        _otwarte.removeIf(
            [AOkno](const QPointer<TOknoAlertu> &A) { return A.isNull() || A.data() == AOkno; });
    });
    Umiesc(alert);
    _otwarte.removeIf([](const QPointer<TOknoAlertu> &A) { return A.isNull(); });
    _otwarte << alert;
    // With the alert as the context object, the timer call is dropped if a click has already
    // closed and deleted the window.
    QTimer::singleShot(_czas, alert, &QWidget::close);
    alert->show();
    return alert;
}

void TMojdxAlertManager::Umiesc(TOknoAlertu *AAlert)
{
    TAlertPolozenie polozenie = _polozenie;
    QRect odniesienie;
    // This range test and the + 4 below depend on the order of TAlertPolozenie: the four window
    // corners are 1 to 4 and the matching desktop corners 5 to 8. Without a window TAP_Okno_PD, 3,
    // becomes 7, TAP_PD.
    const bool doOkna = polozenie >= TAP_Okno_LG && polozenie <= TAP_Okno_LD;
    if (doOkna && _okno) {
        odniesienie = _okno->window()->frameGeometry();
    } else {
        QScreen *ekran = _okno ? _okno->screen() : QGuiApplication::primaryScreen();
        odniesienie = ekran ? ekran->availableGeometry() : QRect(0, 0, 1024, 768);
        if (polozenie == TAP_ZgodnieZUstawieniami || doOkna)
            polozenie = doOkna ? TAlertPolozenie(polozenie + 4) : TAP_PD;
    }

    const int szer = AAlert->width();
    const int wys = AAlert->height();
    const bool prawa =
        polozenie == TAP_Okno_PG || polozenie == TAP_Okno_PD || polozenie == TAP_PG || polozenie == TAP_PD;
    const bool dol =
        polozenie == TAP_Okno_PD || polozenie == TAP_Okno_LD || polozenie == TAP_PD || polozenie == TAP_LD;
    const int lewo = prawa ? odniesienie.x() + odniesienie.width() - szer : odniesienie.x();

    const QList<TOknoAlertu *> otwarte = Otwarte();
    const TOknoAlertu *poprzedni = otwarte.isEmpty() ? nullptr : otwarte.last();
    int gora;
    // Bottom alerts grow upwards. With the reference's lower edge at 1040 and heights of 66, the
    // first alert gets y = 974 and the next 908.
    if (dol)
        gora = poprzedni ? poprzedni->y() - wys : odniesienie.y() + odniesienie.height() - wys;
    else
        // Further alerts at a top corner take the same place as the one before.
        gora = poprzedni ? poprzedni->y() : odniesienie.y();
    AAlert->move(lewo, gora);
}
