#pragma once
// The picture the analysis reads: a QImage or a plain 8-bit grey buffer, seen
// as grey values without converting the whole picture first. A 24 Mpx photo
// converted to grey by Qt costs about as much as the whole search may, so the
// search reads the original pixels twice: once, averaged in blocks, into a
// small working picture, and then only in narrow bands along the edges it
// fits at full resolution.
//
// Coordinates are picture pixels as the program uses them everywhere: pixel
// (i, j) covers the square from (i, j) to (i + 1, j + 1), its value belongs
// to its centre (i + 0.5, j + 0.5).
#include <QImage>

#include <cstdint>
#include <vector>

// A grey picture the caller owns: one byte a pixel, rows ABajtowWiersza apart.
// It must stay alive and unchanged while an analysis reads it.
struct TBuforSzary
{
    const std::uint8_t *Dane = nullptr;
    int Szerokosc = 0;
    int Wysokosc = 0;
    qsizetype BajtowWiersza = 0;
};

// A grey picture averaged over square blocks of Krok x Krok pixels: pixel (i, j)
// of it covers pixels [i * Krok, (i + 1) * Krok) of the original in both axes,
// so a point x here is x * Krok there.
struct TObrazRoboczy
{
    int Szerokosc = 0;
    int Wysokosc = 0;
    int Krok = 1;
    std::vector<std::uint8_t> Dane; // rows of Szerokosc bytes
    // How coloured each pixel is (the largest channel less the smallest),
    // averaged the same way; empty for a grey picture. Paper against a wooden
    // desk or a coloured cloth is often a step in colour more than in grey.
    std::vector<std::uint8_t> Barwa;
};

class TObrazAnalizy
{
public:
    // Keeps a shallow copy (the pixels are shared, not copied). Grey, RGB32 and
    // ARGB32 pictures are read as they are; any other format is converted to
    // RGB32 once.
    explicit TObrazAnalizy(const QImage &AObraz);
    // Reads the caller's buffer in place; a buffer without pixels is an empty picture.
    explicit TObrazAnalizy(const TBuforSzary &ABufor);

    int Szerokosc() const { return _szerokosc; }
    int Wysokosc() const { return _wysokosc; }
    bool CzyPusty() const { return _szerokosc <= 0 || _wysokosc <= 0; }

    // Grey value 0..255 of pixel (x, y), which must lie inside the picture.
    float Piksel(int x, int y) const
    {
        const std::uint8_t *w = _dane + y * _bajtowWiersza;
        if (_szary)
            return w[x];
        const auto p = reinterpret_cast<const std::uint32_t *>(w)[x];
        return static_cast<float>(((p >> 16 & 0xFF) * 77 + (p >> 8 & 0xFF) * 150 + (p & 0xFF) * 29) >> 8);
    }
    // Bilinear grey value at a point (pixel centres at +0.5); points off the
    // picture take the nearest edge pixel.
    float Probka(double x, double y) const;

    // The block average with a block of AKrok pixels; the last partial row and
    // column of blocks are left out. Rows are shared among OpenCV's workers.
    TObrazRoboczy Zmniejsz(int AKrok) const;

private:
    QImage _obraz; // keeps the pixels of a QImage alive
    const std::uint8_t *_dane = nullptr;
    int _szerokosc = 0;
    int _wysokosc = 0;
    qsizetype _bajtowWiersza = 0;
    bool _szary = true;
};
