#pragma once
// Picks the editor of an element by its exact class: a subclass does not
// inherit its parent's editor. The plan-rectangle editor is never chosen here;
// the controller creates it itself in a plan's straightened view.
#include "drawing/editors/TEdytorElementu.h"

class TFabrykaEdytorow
{
public:
    TFabrykaEdytorow() = delete;

    // Fails with "Nie znaleziono edytora dla obiektu " and the class name for
    // an element that has no editor.
    static PEdytorElementu UtworzEdytor(TStanWidoku &AStanWidoku, TElement *AElement);
};
