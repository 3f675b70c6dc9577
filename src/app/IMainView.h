#pragma once
// The main window as the presenter sees it. Every refresh, prompt, message box,
// file dialog and status text the presenter needs goes through here, so the
// presenter runs and is tested with a stand-in window that answers the prompts.
#include "app/INod.h"
#include "pdf/TPodajStrone.h"
#include "persistence/THistoria.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <cstdint>
#include <memory>

class QAbstractTableModel;

// A task dialog with command links: buttons are numbered from 100 in the
// order given. Przyciski separates buttons by a line feed and a button's
// caption from the note under it by a backslash followed by n ("\\n").
enum class TIkonaZadania {
    TIZ_Pytanie,
    TIZ_Ostrzezenie,
};

struct TZadanie
{
    QString Tytul;      // window title
    QString Instrukcja; // main instruction
    QString Tresc;      // content text
    QString Przyciski;
    int Domyslny = 100;
    TIkonaZadania Ikona = TIkonaZadania::TIZ_Pytanie;
    // Escape and the close box end the dialog with a number that is no button's.
    bool EscapeZamyka = true;

    bool operator==(const TZadanie &) const = default;
};

// A modal message box with a heading, a text and one OK button.
enum class TRodzajKomunikatu {
    TRK_Blad,
    TRK_Ostrzezenie,
    TRK_Informacja,
};

// How the save dialog opens.
struct TDialogZapisu
{
    QString Filtr;                // "Plik Wymiarni|*.wmr"
    int IndeksFiltra = 1;         // 1-based, first filter selected
    QString DomyslneRozszerzenie; // "wmr", appended when the user types none
    QString FolderPoczatkowy;
    QString NazwaPoczatkowa;

    bool operator==(const TDialogZapisu &) const = default;
};

class IMainView
{
public:
    virtual ~IMainView() = default;

    // ---- controls
    // Re-reads every command's enabled and ticked state, the option check
    // boxes, the grid spacing and the straightening command's caption from
    // the presenter's queries.
    virtual void UpdateControls() = 0;
    // The drawing's popup menu at the pointer.
    virtual void WyswietlPopupMenuPlaszczyzny() = 0;
    // The value prompt pre-filled with WartoscLinijki; a confirmed text comes
    // back through UstawSzerokoscPlanu / UstawWysokoscPlanu before returning.
    virtual void ZapytajOSzerokoscLinijki() = 0;
    virtual void ZapytajOWysokoscLinijki() = 0;
    // A new plan's real width and height, one prompt after the other; both
    // given go back through UstawWymiaryPlanu before returning.
    virtual void ZapytajOWymiaryPlanu() {}
    // A popup list of the names; choosing the n-th (from 0) calls WybierzElement(n).
    virtual void ZapytajOElement(const QStringList &ALista) = 0;
    // The name-and-colour dialog for the selected element (false) or the tree's
    // focused row's element (true), read and written back through the presenter.
    virtual void ZapytajONazweIKolor(bool AZTreeListy) = 0;

    // ---- element tree
    // The tree rebuilt from the nodes (texts from TekstyWiersza, the row's data
    // the node's id, every row expanded). Rows keep their nodes: a row's id
    // is its node's id as it is now, and thumbnails are made from the node
    // when the row is shown.
    virtual void WypelnijDrzewo(const TListaNodow &ANody) = 0;
    // After a change of the document, row by row: the node's row, with its
    // children's rows, expanded, inserted as the AIndeks-th row under the row
    // of ARodzic (null: at the top level)...
    virtual void WstawWiersz(const INod *ARodzic, int AIndeks, const PNod &ANod) = 0;
    // ...the node's row with everything under it removed...
    virtual void UsunWiersz(const INod &ANod) = 0;
    // ...and the node's row showing its texts and thumbnail as they are now.
    virtual void OdswiezWiersz(const INod &ANod) = 0;
    // Ids of the selected rows in selection order; empty when none.
    virtual QList<int> ZwrocZaznaczoneNody() = 0;
    // Id of the topmost visible row, -1 when the tree is empty.
    virtual int ZwrocTopNode() = 0;
    // The row with that id, when there is one, becomes the topmost visible row.
    virtual void UstawTopNode(int ANod) = 0;
    // Id of the focused row, -1 when none.
    virtual int ZwrocFocusedNode() = 0;
    // The row with that id, when there is one, becomes the focused row.
    virtual void UstawFocusedNode(int AFocused) = 0;
    // The focused row is scrolled into view.
    virtual void UwidocznijFocusowany() = 0;

    // ---- pointer
    // Window client pixels.
    virtual void PrzesunKursor(int AX, int AY) = 0;
    // Pushes the current pointer shape and shows ACursor; always paired with
    // RestoreCursor.
    virtual void SetCursor(Qt::CursorShape ACursor) = 0;
    virtual void RestoreCursor() = 0;

    // ---- bill and estimate link
    // The bill grid shows this model (owned by the presenter, lives as long as it).
    virtual void UstawDSPrzedmiar(QAbstractTableModel *ADS) = 0;
    // The command text goes to the estimating program.
    virtual void WyslijKomende(const QString &AKomenda) = 0;
    // The bill grid focuses that row when it exists.
    virtual void UstawFocusedRecordIndex(int ARecordIndex) = 0;
    // No other instance of the program is on the local link now.
    virtual bool CzyJestemJedynaWymiarnia() = 0;
    // CzyJestemJedynaWymiarnia as it was when the window was first shown.
    virtual bool CzyBylamPierwszaWymiarnia() = 0;

    // ---- window
    // The recent-files gallery rebuilt from the list (item i tagged i).
    virtual void WypelnijHistorie(const TListaHistorii &AHistoria) = 0;
    virtual void UstawStatusBar(const QString &AString) = 0;
    virtual void WyczyscStatusBar() = 0;
    // A transient, non-modal alert at the window's bottom-right.
    virtual void WyswietlAlert(const QString &ATytul, const QString &ATresc) = 0;
    // The caption shows the file name (empty: none).
    virtual void UstawNazwePliku(const QString &ANazwaPliku) = 0;

    // ---- modal questions and messages, owned by the main window
    // A task dialog with command links; returns the chosen button's number
    // (100, 101, ...), or any other number when closed with Escape or the
    // close box.
    virtual int PokazZadanie(const TZadanie &AZadanie) = 0;
    // A message box of the kind with the heading, the text and an OK button
    // (the default button).
    virtual void PokazKomunikat(TRodzajKomunikatu ARodzaj, const QString &ANaglowek,
                                const QString &ATekst) = 0;
    // The save dialog set up as asked; true with the chosen full path when
    // the user confirms. No question before an existing file is overwritten.
    virtual bool ZapytajOPlikDoZapisu(const TDialogZapisu &ADialog, QString &OPlik) = 0;
    // A fresh page-and-resolution question for one PDF import.
    virtual std::unique_ptr<IPodajStrone> UtworzPodajStrone() = 0;
    // The sheet strip: the sheets' names in order and the one shown (-1: no drawing).
    virtual void PokazArkusze(const QStringList &ANazwy, int AAktywny)
    {
        (void)ANazwy;
        (void)AAktywny;
    }
    // The text goes to the system clipboard.
    virtual void UstawTekstSchowka(const QString &ATekst) = 0;
};
