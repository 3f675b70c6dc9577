/*
 * Shows a ribbon page in a strip that takes captions off its buttons, a group at a time, until the
 * page fits the width, and scrolls sideways when bare icons are still too wide. A resize or a
 * layout request from the page leads to Dopasuj, which gathers the buttons with Grupy and tries
 * the steps of UstawKrok in turn. The full style of each button is kept in _style, so captions
 * return when there is room again.
 */
#include "window/mainTPasekWstazki.h"

#include <QEvent>
#include <QFrame>

#include <QLayout>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

TPasekWstazki::TPasekWstazki(QWidget *AStrona, QWidget *AParent) : QScrollArea(AParent), _strona(AStrona)
{
    setObjectName(QStringLiteral("pasekWstazki"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The ignored width lets the window become narrower than the page; the height is the one
    // Dopasuj fixes.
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
    // A wheel notch of 120 moves three single steps: with a step of 20, 120 * 20 / 40 = 60 pixels.
    pasek->setValue(pasek->value() - delta * pasek->singleStep() / 40);
    AEvent->accept();
}

bool TPasekWstazki::eventFilter(QObject *AObiekt, QEvent *AEvent)
{
    // Several requests in one pass of the event loop end in a single fit. The flag is cleared
    // before the fit so that a later request can queue another.
    if (AObiekt == _strona && AEvent->type() == QEvent::LayoutRequest && !_dopasowuje && !_czekaDopasowanie) {
        _czekaDopasowanie = true;
        QTimer::singleShot(0, this, [this] {
            _czekaDopasowanie = false;
            Dopasuj();
        });
    }
    // QScrollArea follows its widget's size through this same filter, so the event must reach it.
    return QScrollArea::eventFilter(AObiekt, AEvent);
}

std::vector<std::vector<QToolButton *>> TPasekWstazki::Grupy() const
{
    // Starting with one empty group keeps back() valid.
    std::vector<std::vector<QToolButton *>> grupy(1);
    const std::function<void(QLayout *)> zbierz = [&](QLayout *AUklad) {
        for (int i = 0; i < AUklad->count(); ++i) {
            QLayoutItem *element = AUklad->itemAt(i);
            if (QLayout *podUklad = element->layout()) {
                zbierz(podUklad);
            } else if (QWidget *w = element->widget()) {
                if (auto *linia = qobject_cast<QFrame *>(w); linia && linia->frameShape() == QFrame::VLine) {
                    if (!grupy.back().empty())
                        grupy.emplace_back();
                } else if (auto *b = qobject_cast<QToolButton *>(w)) {
                    grupy.back().push_back(b);
                }
            }
        }
    };
    if (_strona->layout())
        zbierz(_strona->layout());
    // Buttons not in the page's layout form a group of their own.
    std::vector<QToolButton *> reszta;
    // The walk above does not enter child widgets with layouts of their own; their buttons are
    // found here. Being last, their group counts as the rightmost and loses its captions first.
    for (QToolButton *b : _strona->findChildren<QToolButton *>()) {
        bool jest = false;
        for (const auto &g : grupy)
            jest = jest || std::find(g.begin(), g.end(), b) != g.end();
        if (!jest)
            reszta.push_back(b);
    }
    if (!reszta.empty())
        grupy.push_back(reszta);
    std::erase_if(grupy, [](const auto &AGrupa) { return AGrupa.empty(); });
    return grupy;
}

void TPasekWstazki::UstawKrok(const std::vector<std::vector<QToolButton *>> &AGrupy, int AKrok)
{
    const int n = int(AGrupy.size());
    for (int g = 0; g < n; ++g) {
        // The steps reach group g (counted from the right) at g + 1 for its
        // small buttons and at n + g + 1 for its large ones.
        const int odPrawej = n - 1 - g;
        // With three groups, the rightmost drops its small captions at step 1 and its large ones
        // at step 4, the leftmost at 3 and 6.
        const bool maleBez = AKrok > odPrawej;
        const bool duzeBez = AKrok > n + odPrawej;
        for (QToolButton *b : AGrupy[std::size_t(g)]) {
            // Recorded at first sight, because later the button may already be showing only its
            // icon.
            if (!_style.contains(b))
                _style.insert(b, b->toolButtonStyle());
            const Qt::ToolButtonStyle pelny = _style.value(b);
            // Without an icon the button would turn blank, so it keeps its caption.
            if (pelny == Qt::ToolButtonIconOnly || pelny == Qt::ToolButtonTextOnly || b->icon().isNull())
                continue;
            const bool maly = pelny == Qt::ToolButtonTextBesideIcon;
            const bool bezNapisu = maly ? maleBez : duzeBez;
            b->setToolButtonStyle(bezNapisu ? Qt::ToolButtonIconOnly : pelny);
        }
    }
    _tryb = AKrok <= 0 ? TTryb::Pelny : AKrok >= 2 * n ? TTryb::SameIkony : TTryb::MaleIkony;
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
    const auto grupy = Grupy();
    const int krokow = 2 * int(grupy.size());
    // Each fit starts again from full captions and stops at the first step narrow enough. If none
    // is, the last step, icons only, stays in force.
    for (int krok = 0; krok <= krokow; ++krok) {
        UstawKrok(grupy, krok);
        if (_strona->sizeHint().width() <= szerokosc)
            break;
    }
    const bool przewijana = _strona->sizeHint().width() > szerokosc;
    // The scroll bar gets height of its own so that it does not cover the buttons.
    const int wysokosc =
        _strona->sizeHint().height() + (przewijana ? horizontalScrollBar()->sizeHint().height() : 0);
    if (height() != wysokosc)
        setFixedHeight(wysokosc);
    _szerokoscDopasowana = width();
    // Taken after the restyling, so the layout request it caused compares equal and ends there.
    _rozmiarDopasowany = _strona->sizeHint();
    _dopasowuje = false;
}
