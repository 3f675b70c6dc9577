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

// Follows a picture file block by block, as it is unpacked, and tells whether
// it holds what its header promises, without keeping it: a PNG's chunks up to
// its end chunk, a JPEG's segments up to the end of its first scan (and at
// least the smallest coding of its pixels), a BMP's rows in full. Data that is
// only zeros behind a believable header is found out before it is written
// anywhere; a PNG whose chunks make no sense already at the first block.
class TKontrolaObrazu
{
public:
    // ANaglowek is Gotowy.
    explicit TKontrolaObrazu(const TNaglowekObrazu &ANaglowek);
    // The next bytes of the file, from where the last call ended.
    void Dodaj(const char *ADane, std::size_t ADlugosc);
    // Nothing that follows can make the file whole (a PNG chunk of no type).
    bool Zepsuty() const { return _zepsuty; }
    // After the last block: the file holds what its header promised.
    bool Kompletny() const;

private:
    TNaglowekObrazu _naglowek;
    std::int64_t _przeczytane = 0;
    bool _zepsuty = false;
    bool _koniec = false;
    // PNG: the bytes of a chunk header being gathered, or how much of the
    // current chunk (data and CRC) is still to come.
    // JPEG: a segment's length being gathered, then how much of it is still to come.
    int _stan = 0;
    unsigned char _bufor[8] = {};
    int _wBuforze = 0;
    std::int64_t _doPominiecia = 0;
    bool _poFF = false;
};

// Whether a whole BMP file holds as many bytes as its header promises: the
// pixel rows of an uncompressed picture in full, and for a run-length coded one
// at least the densest coding of that many pixels. A file cut short otherwise
// decodes without an error, black below the cut (a few hundred bytes can make
// a black picture of a gigabyte).
// ADane holds the file's first ADlugosc bytes (34 are enough); the file's whole
// size is ARozmiarPliku, or ADlugosc when that is left out.
bool CzyBmpKompletny(const char *ADane, std::size_t ADlugosc, const TNaglowekObrazu &ANaglowek,
                     std::int64_t ARozmiarPliku = -1);
