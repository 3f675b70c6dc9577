#pragma once
// The import of one PDF page as a picture: the user picks the page and the
// resolution, the page becomes a new temporary PNG that is then opened like any
// picture.
#include "pdf/TPodajStrone.h"

#include <QString>

#include <functional>
#include <memory>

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
