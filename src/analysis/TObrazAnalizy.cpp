/*
 * Reduces a QImage or a caller's grey buffer to a base pointer, a size, a row stride and a flag
 * for one byte or four bytes a pixel, and both ways of reading work from these alone. Probka
 * blends neighbouring pixels through Piksel for reads between pixel centres, while Zmniejsz walks
 * the raw rows itself to build the block averages in parallel. Reading changes no member, so the
 * two can be used in any order once the object is built.
 */
#include "analysis/TObrazAnalizy.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>

TObrazAnalizy::TObrazAnalizy(const QImage &AObraz)
{
    // The members keep their defaults, so a null picture has zero size and CzyPusty() is true.
    if (AObraz.isNull())
        return;
    // The three 32-bit formats hold red, green and blue in the same bits of each pixel, so one
    // read path serves them; alpha is ignored.
    switch (AObraz.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        _obraz = AObraz;
        break;
    default:
        _obraz = AObraz.convertToFormat(QImage::Format_RGB32);
        break;
    }
    // Asked of _obraz, not AObraz, because the conversion above may have changed the format.
    _szary = _obraz.format() == QImage::Format_Grayscale8;
    // constBits() of a const image never detaches: the caller's pixels are read in place.
    const QImage &staly = _obraz;
    _dane = staly.constBits();
    _szerokosc = staly.width();
    _wysokosc = staly.height();
    _bajtowWiersza = staly.bytesPerLine();
}

TObrazAnalizy::TObrazAnalizy(const TBuforSzary &ABufor)
{
    // A stride below the width would make rows overlap; this test also turns away negative
    // strides.
    if (!ABufor.Dane || ABufor.Szerokosc <= 0 || ABufor.Wysokosc <= 0 ||
        ABufor.BajtowWiersza < ABufor.Szerokosc)
        return;
    _dane = ABufor.Dane;
    _szerokosc = ABufor.Szerokosc;
    _wysokosc = ABufor.Wysokosc;
    _bajtowWiersza = ABufor.BajtowWiersza;
    _szary = true;
}

float TObrazAnalizy::Probka(double x, double y) const
{
    // Pixel centres move to whole numbers: x = 3.25 becomes 2.75, a quarter of pixel 2 and three
    // quarters of pixel 3. The picture must not be empty, since clamp needs an upper bound no
    // lower than 0.
    const double fx = std::clamp(x - 0.5, 0.0, static_cast<double>(_szerokosc - 1));
    const double fy = std::clamp(y - 0.5, 0.0, static_cast<double>(_wysokosc - 1));
    const int x0 = std::min(static_cast<int>(fx), _szerokosc - 1);
    const int y0 = std::min(static_cast<int>(fy), _wysokosc - 1);
    // On the last column x1 equals x0, which keeps the read inside the row.
    const int x1 = std::min(x0 + 1, _szerokosc - 1);
    const int y1 = std::min(y0 + 1, _wysokosc - 1);
    const auto ax = static_cast<float>(fx - x0);
    const auto ay = static_cast<float>(fy - y0);
    const float gora = Piksel(x0, y0) + (Piksel(x1, y0) - Piksel(x0, y0)) * ax;
    const float dol = Piksel(x0, y1) + (Piksel(x1, y1) - Piksel(x0, y1)) * ax;
    return gora + (dol - gora) * ay;
}

TObrazRoboczy TObrazAnalizy::Zmniejsz(int AKrok) const
{
    TObrazRoboczy wynik;
    const int k = std::max(1, AKrok);
    wynik.Krok = k;
    wynik.Szerokosc = _szerokosc / k;
    wynik.Wysokosc = _wysokosc / k;
    // A picture smaller than one block in either axis gives zero for both sizes and no data,
    // though Krok is still set.
    if (wynik.Szerokosc <= 0 || wynik.Wysokosc <= 0) {
        wynik.Szerokosc = wynik.Wysokosc = 0;
        return wynik;
    }
    wynik.Dane.resize(static_cast<size_t>(wynik.Szerokosc) * wynik.Wysokosc);
    if (!_szary)
        wynik.Barwa.resize(wynik.Dane.size());
    const int w = wynik.Szerokosc;
    const std::uint32_t pole = static_cast<std::uint32_t>(k) * k;
    // Each input pixel is read once: a row of blocks sums k input rows into one
    // accumulator row. Grey is weighted 77/150/29 of 256, like Piksel.
    cv::parallel_for_(cv::Range(0, wynik.Wysokosc), [&](const cv::Range &AZakres) {
        // Each range has its own sums and writes only its own output rows, so the workers need no
        // lock.
        std::vector<std::uint32_t> suma(static_cast<size_t>(w)), barwa(_szary ? 0 : static_cast<size_t>(w));
        for (int by = AZakres.start; by < AZakres.end; ++by) {
            std::fill(suma.begin(), suma.end(), 0u);
            std::fill(barwa.begin(), barwa.end(), 0u);
            for (int dy = 0; dy < k; ++dy) {
                const std::uint8_t *wiersz = _dane + static_cast<qsizetype>(by * k + dy) * _bajtowWiersza;
                if (_szary) {
                    for (int bx = 0; bx < w; ++bx) {
                        std::uint32_t s = 0;
                        const std::uint8_t *p = wiersz + bx * k;
                        for (int dx = 0; dx < k; ++dx)
                            s += p[dx];
                        suma[static_cast<size_t>(bx)] += s;
                    }
                } else {
                    const auto *piksele = reinterpret_cast<const std::uint32_t *>(wiersz);
                    for (int bx = 0; bx < w; ++bx) {
                        std::uint32_t s = 0, b = 0;
                        const std::uint32_t *p = piksele + bx * k;
                        for (int dx = 0; dx < k; ++dx) {
                            const std::uint32_t c = p[dx];
                            const std::uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, n = c & 0xFF;
                            // The weights add up to 256, so white stays 255. Shifting per pixel,
                            // before summing, matches Piksel: (200, 100, 50) gives 31850 >> 8 =
                            // 124.
                            s += (r * 77 + g * 150 + n * 29) >> 8;
                            b += std::max({r, g, n}) - std::min({r, g, n});
                        }
                        suma[static_cast<size_t>(bx)] += s;
                        barwa[static_cast<size_t>(bx)] += b;
                    }
                }
            }
            std::uint8_t *cel = wynik.Dane.data() + static_cast<size_t>(by) * w;
            // Adding half the block's area rounds to nearest: with k = 2 a sum of 10 gives (10 +
            // 2) / 4 = 3, where plain division would give 2.
            for (int bx = 0; bx < w; ++bx)
                cel[bx] = static_cast<std::uint8_t>((suma[static_cast<size_t>(bx)] + pole / 2) / pole);
            if (!_szary) {
                std::uint8_t *celBarwy = wynik.Barwa.data() + static_cast<size_t>(by) * w;
                for (int bx = 0; bx < w; ++bx)
                    celBarwy[bx] =
                        static_cast<std::uint8_t>((barwa[static_cast<size_t>(bx)] + pole / 2) / pole);
            }
        }
    });
    return wynik;
}
