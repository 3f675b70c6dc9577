#pragma once
// A tree row on its way to the bill: which button went down where, whether it
// is still held, the quantity the drag carries and the bill row a right-button
// drop chose (kept while the "Wstaw pole"/"Wstaw obwód" menu is open).
#include "app/INod.h"

#include <QPoint>
#include <Qt>

class TDragHelper
{
public:
    // How far the pointer must go with the button held before a drag starts,
    // so that a click that wobbles stays a click.
    static constexpr int ProgPikseli = 10;

    void OnWcisnieto(Qt::MouseButton AButton, QPoint APunkt);
    void OnPuszczono();
    // Asks the system whether the button is still held (and remembers the
    // answer); true when it is and the pointer is more than ProgPikseli away.
    bool CzyDrag(QPoint APunkt);
    void OnDrop(int ARecordIndex);

    Qt::MouseButton Przycisk() const { return _przycisk; }
    int RecordIndex() const { return _recordIndex; }
    bool CzyWcisniety() const { return _wcisniety; }
    TNodWielkosc TypDanej() const { return _typDanej; }
    void UstawTypDanej(TNodWielkosc ATyp) { _typDanej = ATyp; }

private:
    QPoint _punktWcisniecia;
    Qt::MouseButton _przycisk = Qt::NoButton;
    bool _wcisniety = false;
    int _recordIndex = -1;
    TNodWielkosc _typDanej = TNW_Pole;
};
