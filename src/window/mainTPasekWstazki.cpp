#include "window/mainTPasekWstazki.h"

#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

TPasekWstazki::TPasekWstazki(QWidget *AStrona, QWidget *AParent) : QScrollArea(AParent), _strona(AStrona)
{
    setObjectName(QStringLiteral("pasekWstazki"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setWidget(_strona);
    // Buttons added or changed later (a caption that grows) ask for a new fit.
    _strona->installEventFilter(this);
    Dopasuj();
}

bool TPasekWstazki::CzyPrzewijana() const
{
    return _strona->sizeHint().width() > viewport()->width() && _strona->sizeHint().width() > width();
}

QSize TPasekWstazki::sizeHint() const
{
    return QSize(_strona->sizeHint().width(), height());
}

QSize TPasekWstazki::minimumSizeHint() const
{
    return QSize(0, height());
}

void TPasekWstazki::resizeEvent(QResizeEvent *AEvent)
{
    QScrollArea::resizeEvent(AEvent);
    Dopasuj();
}

void TPasekWstazki::wheelEvent(QWheelEvent *AEvent)
{
    const QPoint krok = AEvent->angleDelta();
    const int delta = krok.x() != 0 ? krok.x() : krok.y();
    if (delta == 0 || !CzyPrzewijana()) {
        AEvent->ignore();
        return;
    }
    QScrollBar *pasek = horizontalScrollBar();
    pasek->setValue(pasek->value() - delta * pasek->singleStep() / 40);
    AEvent->accept();
}

bool TPasekWstazki::eventFilter(QObject *AObiekt, QEvent *AEvent)
{
    if (AObiekt == _strona && AEvent->type() == QEvent::LayoutRequest && !_dopasowuje && !_czekaDopasowanie) {
        _czekaDopasowanie = true;
        QTimer::singleShot(0, this, [this] {
            _czekaDopasowanie = false;
            Dopasuj();
        });
    }
    return QScrollArea::eventFilter(AObiekt, AEvent);
}

void TPasekWstazki::UstawTryb(TTryb ATryb)
{
    for (QToolButton *b : _strona->findChildren<QToolButton *>()) {
        if (!_style.contains(b))
            _style.insert(b, b->toolButtonStyle());
        const Qt::ToolButtonStyle pelny = _style.value(b);
        if (pelny == Qt::ToolButtonIconOnly || pelny == Qt::ToolButtonTextOnly || b->icon().isNull())
            continue;
        const bool maly = pelny == Qt::ToolButtonTextBesideIcon;
        const bool bezNapisu = ATryb == TTryb::SameIkony || (ATryb == TTryb::MaleIkony && maly);
        b->setToolButtonStyle(bezNapisu ? Qt::ToolButtonIconOnly : pelny);
    }
    _tryb = ATryb;
    // The sizes the buttons report follow their new style at once.
    if (_strona->layout())
        _strona->layout()->activate();
}

void TPasekWstazki::Dopasuj()
{
    if (_dopasowuje)
        return;
    const int szerokosc = width();
    // Nothing changed since the last fit: this request is the echo of the
    // restyling that fit did (or of one that changed nothing that counts).
    if (szerokosc == _szerokoscDopasowana && _strona->sizeHint() == _rozmiarDopasowany)
        return;
    _dopasowuje = true;
    for (const TTryb tryb : {TTryb::Pelny, TTryb::MaleIkony, TTryb::SameIkony}) {
        UstawTryb(tryb);
        if (_strona->sizeHint().width() <= szerokosc)
            break;
    }
    const bool przewijana = _strona->sizeHint().width() > szerokosc;
    const int wysokosc =
        _strona->sizeHint().height() + (przewijana ? horizontalScrollBar()->sizeHint().height() : 0);
    if (height() != wysokosc)
        setFixedHeight(wysokosc);
    _szerokoscDopasowana = width();
    _rozmiarDopasowany = _strona->sizeHint();
    _dopasowuje = false;
}
