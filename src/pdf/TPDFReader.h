#pragma once
// One PDF document opened with MuPDF: its page count and the rendering of one
// page to a PNG picture at a chosen resolution.
#include "errors/Wyjatki.h"
#include "persistence/NaglowekObrazu.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>

class QIODevice;
struct fz_context;
struct fz_document;

// Every failure of reading or rendering a PDF: not a PDF, damaged, protected by a
// password, a page that cannot be rendered or would be too large, a write error.
WYMIARNIA_WYJATEK(EBladPDF, EBlad);

class TPDFReader
{
public:
    // Largest picture a page may become: the bound of every picture, so a page
    // rendered is never one the picture loader then refuses. Real drawings stay
    // below it (A0 at 300 DPI is about 140 million pixels); past it the pixmap
    // alone would take gigabytes, so such a request is refused before anything
    // is allocated.
    static constexpr std::int64_t MaksPikseli = NajwiecejPikseliObrazu;

    explicit TPDFReader(const QString &APlik);
    ~TPDFReader();
    TPDFReader(const TPDFReader &) = delete;
    TPDFReader &operator=(const TPDFReader &) = delete;

    int ZwrocIloscStron() const { return _iloscStron; }

    // Size in pixels of page ANrStrony (from 0) rendered at ADPI: the page box in
    // points scaled by ADPI / 72 and widened to whole pixels.
    QSize ZwrocRozmiarStrony(int ANrStrony, int ADPI) const;

    // Renders page ANrStrony (from 0) at ADPI as an opaque RGB PNG on white.
    // The file at APlik appears only complete: it is written aside and renamed.
    // Empty when the page was read whole; otherwise a warning for the user,
    // naming the file: the file is damaged (cut short, say) and the picture
    // may miss part of the page.
    QString ZapiszStrone(const QString &APlik, int ANrStrony, int ADPI) const;
    // The same into an open device (for a file the caller created itself).
    QString ZapiszStrone(QIODevice &ACel, int ANrStrony, int ADPI) const;

    // How many threads compress bands of a page's picture at once (at least
    // 1); by default as many as there are cores, at most four. The file's
    // pixels do not depend on it.
    void UstawLiczbeWatkow(int ALiczba) { _watki = ALiczba < 1 ? 1 : ALiczba; }
    int LiczbaWatkow() const { return _watki; }

private:
    void SprawdzStrone(int ANrStrony, int ADPI) const;

    QByteArray _plik;
    QString _nazwa;
    int _watki = 1;
    fz_context *_context = nullptr;
    fz_document *_doc = nullptr;
    int _iloscStron = 0;
    // What MuPDF reported since the last page began (capped).
    mutable QStringList _zgloszenia;
};
