// Take-off without a mouse: a drawing cursor moved by the arrow keys places
// points with Space (or Enter after a move) exactly where a click would, and
// Tab walks the points of the selected element, which the arrows then move.
// Every step goes the way of the pointer's events, so each tool, its prompts
// and its undo steps behave as they do for a click or a drag.
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElement.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TStanPodgladu.h"
#include "window/mainTFormMain.h"
#include "window/mainTPowierzchniaRysunku.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace {
// Screen pixels a step moves: one at the current zoom, ten with Shift.
constexpr double KrokMaly = 1.0;
constexpr double KrokDuzy = 10.0;
} // namespace

bool TFormMain::KlawiszRysowania(QKeyEvent *AEvent)
{
    if (!_kontrolerStanu || !_kontrolerStanu->AktualnyStan() || _watekSzukania)
        return false;
    const Qt::KeyboardModifiers mod = AEvent->modifiers() & ~Qt::KeypadModifier;
    const int k = AEvent->key();
    const bool strzalka = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
    if (strzalka && (mod == Qt::NoModifier || mod == Qt::ShiftModifier)) {
        const double krok = mod == Qt::ShiftModifier ? KrokDuzy : KrokMaly;
        const QPointF o(k == Qt::Key_Left    ? -krok
                        : k == Qt::Key_Right ? krok
                                             : 0,
                        k == Qt::Key_Up     ? -krok
                        : k == Qt::Key_Down ? krok
                                            : 0);
        if (PrzesunWybranyPunkt(o))
            return true;
        QPointF c = _kursorKlawiatury.value_or(PoczatekKursora());
        c += o;
        c.setX(std::clamp(c.x(), 0.0, double(_powierzchnia->width() - 1)));
        c.setY(std::clamp(c.y(), 0.0, double(_powierzchnia->height() - 1)));
        UstawKursorKlawiatury(c);
        _kursorPrzesuniety = true;
        // The tool's preview follows the cursor as it follows the pointer.
        _kontrolerStanu->OnMouseMove(TPoint2(float(c.x()), float(c.y())));
        Zadaj();
        return true;
    }
    const bool propozycja = _kontrolerStanu->Propozycja() != nullptr;
    const bool enterPoRuchu = (k == Qt::Key_Return || k == Qt::Key_Enter) && _kursorPrzesuniety;
    if ((k == Qt::Key_Space || enterPoRuchu) && mod == Qt::NoModifier && _kursorKlawiatury && !propozycja) {
        PostawPunktKursorem();
        return true;
    }
    // Ctrl+Tab is left to the window: it always leads out of the drawing.
    if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && !(mod & Qt::ControlModifier) && !propozycja &&
        !_kontrolerStanu->NowyElement())
        return WybierzPunkt(k == Qt::Key_Backtab ? -1 : 1);
    if (k == Qt::Key_Escape) {
        _punktKlawiatury = -1;
        _kursorPrzesuniety = false;
    }
    return false;
}

QPointF TFormMain::PoczatekKursora() const
{
    // Where the pointer is, when it is over the drawing; its middle otherwise.
    const QPoint mysz = _powierzchnia->mapFromGlobal(QCursor::pos());
    if (_powierzchnia->rect().contains(mysz))
        return mysz;
    return QPointF(_powierzchnia->width() / 2, _powierzchnia->height() / 2);
}

void TFormMain::UstawKursorKlawiatury(std::optional<QPointF> AKursor)
{
    _kursorKlawiatury = AKursor;
    _powierzchnia->UstawKursorKlawiatury(AKursor);
}

void TFormMain::PostawPunktKursorem()
{
    const QPointF c = *_kursorKlawiatury;
    const TPoint2 p(float(c.x()), float(c.y()));
    _kursorPrzesuniety = false;
    _punktKlawiatury = -1;
    _kontrolerStanu->OnMouseMove(p);
    _kontrolerStanu->OnMouseDown(p, 0);
    _kontrolerStanu->OnMouseUp(p, 0);
    UpdateControls();
}

TPoint2 TFormMain::PunktNaEkranie(const TElement &AElement, int AIndeks) const
{
    const TPoint2 p = (*AElement.Punkty())[AIndeks];
    return _kontrolerStanu->AktualnyStan()->StanPodgladu->ObrazDoEkranu(p, false);
}

bool TFormMain::WybierzPunkt(int AKierunek)
{
    const TElement *e = _kontrolerStanu->Zaznaczony();
    if (!e || e->LiczbaPunktow() == 0) {
        _punktKlawiatury = -1;
        return false;
    }
    const int n = e->LiczbaPunktow();
    if (e != _elementPunktu || _punktKlawiatury < 0 || _punktKlawiatury >= n)
        _punktKlawiatury = AKierunek > 0 ? 0 : n - 1;
    else
        _punktKlawiatury = (_punktKlawiatury + AKierunek + n) % n;
    _elementPunktu = e;
    const TPoint2 s = PunktNaEkranie(*e, _punktKlawiatury);
    UstawKursorKlawiatury(QPointF(s.X, s.Y));
    _kursorPrzesuniety = false;
    UstawStatusBar(
        QCoreApplication::translate("TFormMain", "Punkt %1 z %2: strzałki przesuwają go, Esc kończy")
            .arg(_punktKlawiatury + 1)
            .arg(n));
    Zadaj();
    return true;
}

bool TFormMain::PrzesunWybranyPunkt(QPointF AO)
{
    const TElement *e = _kontrolerStanu->Zaznaczony();
    if (_punktKlawiatury < 0 || !e || e != _elementPunktu || _punktKlawiatury >= e->LiczbaPunktow() ||
        _kontrolerStanu->NowyElement())
        return false;
    // A drag of the point by the step, as the pointer would make it: the
    // element's own rules (a plan stays convex) and one undo step.
    const TPoint2 od = PunktNaEkranie(*e, _punktKlawiatury);
    const TPoint2 cel(od.X + float(AO.x()), od.Y + float(AO.y()));
    _kontrolerStanu->OnMouseMove(od);
    _kontrolerStanu->OnMouseDown(od, 0);
    _kontrolerStanu->OnMouseMove(cel);
    _kontrolerStanu->OnMouseUp(cel, 0);
    const TElement *poRuchu = _kontrolerStanu->Zaznaczony();
    if (poRuchu && poRuchu == e && _punktKlawiatury < poRuchu->LiczbaPunktow()) {
        const TPoint2 s = PunktNaEkranie(*poRuchu, _punktKlawiatury);
        UstawKursorKlawiatury(QPointF(s.X, s.Y));
    }
    UpdateControls();
    return true;
}
