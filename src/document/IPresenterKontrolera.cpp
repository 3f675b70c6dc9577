/*
 * Falls back to OdswiezPoZmianie for presenters that ignore the change details.
 */
#include "document/IPresenterKontrolera.h"

#include "document/TZmianaDokumentu.h"

void IPresenterKontrolera::PoZmianieDokumentu(const TZmianyDokumentu &)
{
    OdswiezPoZmianie();
}
