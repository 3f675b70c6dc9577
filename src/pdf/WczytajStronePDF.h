#pragma once
// The import of one PDF page as a picture: the user picks the page and the
// resolution, the page becomes a new temporary PNG that is then opened like any
// picture.
#include "pdf/TPodajStrone.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Creates the page question for one use (the main window supplies its dialog).
using TUtworzPodajStrone = std::function<std::unique_ptr<IPodajStrone>()>;

// Opens APlik, asks for the page and the resolution, and renders that page into
// a new PNG in the system's temporary folder. True with the PNG's path in
// OPlikPNG when a page was imported (the caller owns the file and deletes it
// when done); false with OPlikPNG empty when the user cancelled, and then no
// file is created. Errors (not a PDF, protected, damaged, a page too large,
// no room for the file) throw EBladPDF and leave no file behind. A page of a
// damaged file that still rendered is imported, and OOstrzezenie (when given)
// receives the warning to show the user, naming the file; empty otherwise.
bool WczytajStronePDF(const QString &APlik, const TUtworzPodajStrone &AUtworzOkno, QString &OPlikPNG,
                      QString *OOstrzezenie = nullptr);

// One page rendered for a sheet: its PNG (the caller's to delete), its page
// number from 1 and the resolution it was rendered at.
struct TStronaPDF
{
    QString PlikPNG;
    int Strona = 0;
    int Dpi = 0;
};

// The same for a set: the user picks the pages (one, some or all) and one
// resolution, each page is rendered into a PNG of its own, several pages at
// once on their own threads. False with nothing made when the user
// cancelled. On an error no file is left behind. AOdswiez, when given, hears
// of the pages in order, how many of how many are done, and answers false to
// stop (nothing is kept then, and the answer is false).
bool WczytajStronyPDF(const QString &APlik, const TUtworzPodajStrone &AUtworzOkno,
                      std::vector<TStronaPDF> &OStrony, QString *OOstrzezenie = nullptr,
                      const std::function<bool(int, int)> &AOdswiez = {});
