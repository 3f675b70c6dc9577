#pragma once
// What the drawing controller asks of the presenter: refreshing the window's
// controls after a change and showing warnings. The controller holds the
// presenter only through this interface, so it runs and is tested without any
// window.
#include <QString>

class IPresenterMain
{
public:
    virtual ~IPresenterMain() = default;

    // After every change of the document: the window re-evaluates which
    // commands are enabled.
    virtual void OdswiezKontrolki() = 0;
    // A modal warning box with the title, the text and an OK button.
    virtual void WyswietlOstrzezenie(const QString &ATytul, const QString &ATekst) = 0;
    // After an element is completed: the element tree is rebuilt, keeping its
    // top and focused rows.
    virtual void OdswiezDrzewo() {}
    // After the selection changes: the tree row of the selected element (or of
    // the current plan) is focused and shown, the controls refreshed.
    virtual void PokazZaznaczony() {}
};
