/*
 * Remembers where and with which button a press began, and reports a drag from CzyDrag only while
 * that button is still down and the pointer lies more than ProgPikseli away; a release or a drop
 * ends the press.
 */
#include "window/mainTDragHelper.h"

#include <QGuiApplication>

#include <cmath>

void TDragHelper::OnWcisnieto(Qt::MouseButton AButton, QPoint APunkt)
{
    _przycisk = AButton;
    _punktWcisniecia = APunkt;
    _wcisniety = true;
}

void TDragHelper::OnPuszczono()
{
    _wcisniety = false;
}

bool TDragHelper::CzyDrag(QPoint APunkt)
{
    // The release may have happened where this window did not see it.
    _wcisniety = _wcisniety && _przycisk != Qt::NoButton && (QGuiApplication::mouseButtons() & _przycisk);
    if (!_wcisniety)
        return false;
    const QPoint d = APunkt - _punktWcisniecia;
    return std::hypot(double(d.x()), double(d.y())) > ProgPikseli;
}

void TDragHelper::OnDrop(int ARecordIndex)
{
    _wcisniety = false;
    _recordIndex = ARecordIndex;
}
