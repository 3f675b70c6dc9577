#pragma once
// What the drawing controller asks of the presenter: refreshing the window's
// controls after a change, showing warnings, asking the user for values and
// moving the pointer. The controller holds the presenter only through this
// interface, so it runs and is tested without any window. The shell's full
// presenter interface (app/IPresenterMain.h) extends this one.
#include "geometry/TPoint2.h"

#include <QString>
#include <QStringList>

struct TZmianyDokumentu;

class IPresenterKontrolera
{
public:
    virtual ~IPresenterKontrolera() = default;

    // After every change of the document: the window re-evaluates which
    // commands are enabled.
    virtual void OdswiezKontrolki() = 0;
    // A modal warning box with the title, the text and an OK button.
    virtual void WyswietlOstrzezenie(const QString &ATytul, const QString &ATekst) = 0;
    // After an element is completed: the element tree is rebuilt, keeping its
    // top and focused rows.
    virtual void OdswiezDrzewo() = 0;
    // After a drag or a Ctrl-move ends: the element tree is rebuilt and the
    // controls refreshed.
    virtual void OdswiezPoZmianie() = 0;
    // After the selection changes: the tree row of the selected element (or of
    // the current plan) is focused and shown, the controls refreshed.
    virtual void PokazZaznaczony() = 0;
    // Whether the selected element may be copied (Ctrl+C asks with false).
    virtual bool CzyMoznaKopiowac(bool AZDrzewa) = 0;
    // The plan's popup menu at the pointer, after a right click.
    virtual void WyswietlPopupMenuPlaszczyzny() = 0;
    // The modal width (height) prompt for the selected calibration ruler; a
    // confirmed value comes back through UstawSzerokoscPlanu
    // (UstawWysokoscPlanu) before the call returns.
    virtual void ZapytajOSzerokoscLinijki() = 0;
    virtual void ZapytajOWysokoscLinijki() = 0;
    // A plan has just got its four corners: the modal prompt for its real
    // width and height. Given both, they come back through
    // TKontrolerStanu::UstawWymiaryPlanu before the call returns; cancelled,
    // the plan stays as drawn. Without a window nothing is asked.
    virtual void ZapytajOWymiaryPlanu() {}
    // A figure just finished lies wholly inside a nested plan of the view it
    // was drawn in, so it was measured without that plan's perspective: the
    // modal question whether to move it into the plan. Without a window the
    // answer is no.
    virtual bool ZapytajOPrzeniesienieDoPlanu(const QString &AElement, const QString &APlan)
    {
        (void)AElement;
        (void)APlan;
        return false;
    }
    // A click hit several elements: a popup list of their names, in this
    // order; the choice comes back through ZaznaczZListy.
    virtual void ZapytajOElement(const QStringList &ANazwy) = 0;
    // The name and colour dialog for the selected element.
    virtual void ZapytajONazweIKolor() = 0;
    // Moves the system pointer onto a point of the window's client area.
    virtual void PrzesunKursor(TPoint2 APunkt) = 0;
    // After every step made, undone or redone: which elements were added,
    // removed (out of the document, perhaps back later) or changed.
    virtual void PoZmianieDokumentu(const TZmianyDokumentu &AZmiany);
    // Another sheet is shown, or sheets came, went, moved or were renamed: the
    // tree and the sheet strip are built again.
    virtual void PoZmianieArkuszy() {}
};
