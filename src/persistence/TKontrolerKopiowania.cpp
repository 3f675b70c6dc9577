/*
 * Copying stores an element as JSON and pasting rebuilds one from that JSON, so a paste shows the
 * element as it was when copied.
 */
#include "persistence/TKontrolerKopiowania.h"

#include "drawing/elements/TElement.h"
#include "persistence/TWczytywaczStanu.h"
#include "persistence/TZapisywaczStanu.h"

void TKontrolerKopiowania::OnKopiuj(TElement *AElement)
{
    if (!AElement || !AElement->ZwrocPlaszczyzne())
        return;
    _skopiowanyElement = TZapisywaczStanu::Zapisz(*AElement);
    _jestElementWSchowku = true;
}

std::unique_ptr<TElement> TKontrolerKopiowania::OnWklej(TElement *ARodzic)
{
    // The JSON value starts out null.
    if (_skopiowanyElement.is_null())
        return nullptr;
    return TWczytywaczStanu().ZwrocElement(ARodzic, _skopiowanyElement);
}
