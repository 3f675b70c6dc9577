#pragma once
// What a picture file says about itself in its first bytes: its kind (JPEG,
// PNG or BMP, the only pictures a drawing may hold) and its size in pixels.
// Read before anything is decoded or unpacked in full, so a file that asks for
// too much is refused while it has cost nothing.
#include <QString>

#include <cstddef>
#include <cstdint>

// The one bound for every picture the program holds, whatever it came from (a
// picture file, a project, a PDF page, a straightened plan). An A0 sheet
// scanned at 300 DPI is about 140 million pixels; at 4 bytes a pixel this
// keeps one picture under a gigabyte.
constexpr std::int64_t NajwiecejPikseliObrazu = 250'000'000;

// libjpeg refuses anything wider or taller than this.
constexpr std::int64_t NajwiekszyBokJpeg = 65500;

enum TRodzajObrazu : int { TRO_Brak = 0, TRO_Jpeg, TRO_Png, TRO_Bmp };

struct TNaglowekObrazu
{
    enum TStan : int {
        NieObraz,   // not a JPEG, PNG or BMP signature
        ZaMalo,     // a picture signature, but its size lies further on
        Uszkodzony, // a picture signature followed by a header that makes no sense
        Gotowy,     // kind and size known
    };
    TStan Stan = NieObraz;
    TRodzajObrazu Rodzaj = TRO_Brak;
    std::int64_t Szerokosc = 0;
    std::int64_t Wysokosc = 0;

    std::int64_t Piksele() const { return Szerokosc * Wysokosc; }
};

// Looks at the first ADlugosc bytes of a file. ZaMalo asks for more of them.
TNaglowekObrazu CzytajNaglowekObrazu(const char *ADane, std::size_t ADlugosc);

// Why a picture of this header may not be held, or an empty text when it may.
// AOpis names the picture for the user ("obraz 'plan.jpg'").
QString PowodOdmowyObrazu(const TNaglowekObrazu &ANaglowek, const QString &AOpis);

// The most bytes a file holding a picture of this header can reasonably take:
// 8 bytes a pixel (16-bit RGBA stored raw) and room for metadata. A picture
// entry that grows past it is no picture of that size.
std::int64_t NajwiecejBajtowObrazu(const TNaglowekObrazu &ANaglowek);

// Whether a whole JPEG file holds its image data to the end: the end-of-image
// marker follows the first scan, and there are at least as many bytes as the
// smallest possible coding of that many pixels (one bit for each 8 x 8 block).
// A file cut short otherwise decodes without an error, grey below the cut.
bool CzyJpegKompletny(const char *ADane, std::size_t ADlugosc, const TNaglowekObrazu &ANaglowek);

// Whether a whole BMP file holds as many bytes as its header promises: the
// pixel rows of an uncompressed picture in full, and for a run-length coded one
// at least the densest coding of that many pixels. A file cut short otherwise
// decodes without an error, black below the cut (a few hundred bytes can make
// a black picture of a gigabyte).
bool CzyBmpKompletny(const char *ADane, std::size_t ADlugosc, const TNaglowekObrazu &ANaglowek);
