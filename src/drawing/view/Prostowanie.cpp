#include "drawing/view/Prostowanie.h"

#include "geometry/TPrzeksztalceniaMacierzowe.h"

#include <QThread>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

// The work is split in two passes per row: first every pixel's source offset
// is worked out (cheap arithmetic), then the pixels are copied while the
// reads further along the row are already requested from memory. The reads
// are scattered over a picture far larger than the caches, and waiting for
// them one at a time costs several times more than all the arithmetic.

namespace {

constexpr QRgb CZARNY = 0xFF000000u;

// Rows handed to one task: small enough for the cores to share the work
// evenly, large enough for the hand-over to cost nothing.
constexpr int WIERSZY_W_PASIE = 16;

// How far ahead of the copy the source pixels are requested.
constexpr int WYPRZEDZENIE = 32;

struct TZadanie
{
    // B -> A coefficients, exactly as the transform maps a single point.
    std::array<double, 8> w{};
    // cos and sin of -rotation, as the point rotation computes them.
    double cosR = 1.0;
    double sinR = 0.0;
    const uchar *zrodlo = nullptr;
    qsizetype bajtowNaWierszZrodla = 0;
    int szerokoscZrodla = 0;
    int wysokoscZrodla = 0;
    uchar *cel = nullptr;
    qsizetype bajtowNaWierszCelu = 0;
    int szerokosc = 0;
};

// Nearest integer, halves to even (the default rounding mode, as
// std::nearbyint). NaN, infinities and values beyond the int range give
// INT_MIN, which the bounds check rejects.
inline int Zaokraglij(float AWartosc)
{
#if defined(__SSE2__)
    return _mm_cvtss_si32(_mm_set_ss(AWartosc));
#else
    const float r = std::nearbyint(AWartosc);
    if (!(r >= -2147483648.0f && r < 2147483648.0f))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
#endif
}

// Byte offset of source pixel (x, y), or -1 (black) outside the source.
inline qsizetype Przesuniecie(const TZadanie &AZ, int AX, int AY)
{
    const auto sx = static_cast<unsigned>(AX);
    const auto sy = static_cast<unsigned>(AY);
    if (sx < static_cast<unsigned>(AZ.szerokoscZrodla) && sy < static_cast<unsigned>(AZ.wysokoscZrodla))
        return static_cast<qsizetype>(sy) * AZ.bajtowNaWierszZrodla + static_cast<qsizetype>(sx) * 4;
    return -1;
}

// The source point of pixel x of a row. The arithmetic is the single-point
// mapping's, term for term: coordinates widened from float,
// ((c0 * x + c1 * y) + c2) / ((c6 * x + c7 * y) + 1), each quotient rounded
// to float (the y terms, c1 * y, c4 * y and c7 * y, are the same for the whole
// row); then the rotation about the origin in double, stored as float, as the
// point rotation does it. A point without an image (zero denominator,
// overflow) is not finite, stays so through the rotation and ends up black.
template <bool Obrot>
inline void Punkt(const TZadanie &AZ, double AX, double ABy, double AEy, double AHy, float &OPx, float &OPy)
{
    const auto &w = AZ.w;
    const double mianownik = w[6] * AX + AHy + 1.0;
    OPx = static_cast<float>((w[0] * AX + ABy + w[2]) / mianownik);
    OPy = static_cast<float>((w[3] * AX + AEy + w[5]) / mianownik);
    if constexpr (Obrot) {
        const double rx = OPx;
        const double ry = OPy;
        OPx = static_cast<float>(0.0 + (rx * AZ.cosR - ry * AZ.sinR));
        OPy = static_cast<float>(0.0 + (ry * AZ.cosR + rx * AZ.sinR));
    }
}

template <bool Obrot> void PrzesunieciaWiersza(const TZadanie &AZ, int AY, qsizetype *OPrzesuniecia)
{
    const auto &w = AZ.w;
    const double y = static_cast<double>(static_cast<float>(AY));
    const double by = w[1] * y;
    const double ey = w[4] * y;
    const double hy = w[7] * y;
    int ix = 0;
#if defined(__SSE2__)
    // Two pixels at a time; each lane does exactly the operations of Punkt.
    const __m128d c0 = _mm_set1_pd(w[0]), c2 = _mm_set1_pd(w[2]), c3 = _mm_set1_pd(w[3]);
    const __m128d c5 = _mm_set1_pd(w[5]), c6 = _mm_set1_pd(w[6]);
    const __m128d wBy = _mm_set1_pd(by), wEy = _mm_set1_pd(ey), wHy = _mm_set1_pd(hy);
    const __m128d jeden = _mm_set1_pd(1.0), zero = _mm_setzero_pd();
    const __m128d cosR = _mm_set1_pd(AZ.cosR), sinR = _mm_set1_pd(AZ.sinR);
    alignas(16) int calkowite[4];
    for (; ix + 1 < AZ.szerokosc; ix += 2) {
        const __m128d x = _mm_set_pd(static_cast<float>(ix + 1), static_cast<float>(ix));
        const __m128d mianownik = _mm_add_pd(_mm_add_pd(_mm_mul_pd(c6, x), wHy), jeden);
        const __m128d nx = _mm_add_pd(_mm_add_pd(_mm_mul_pd(c0, x), wBy), c2);
        const __m128d ny = _mm_add_pd(_mm_add_pd(_mm_mul_pd(c3, x), wEy), c5);
        __m128 px = _mm_cvtpd_ps(_mm_div_pd(nx, mianownik));
        __m128 py = _mm_cvtpd_ps(_mm_div_pd(ny, mianownik));
        if constexpr (Obrot) {
            const __m128d rx = _mm_cvtps_pd(px);
            const __m128d ry = _mm_cvtps_pd(py);
            px = _mm_cvtpd_ps(_mm_add_pd(zero, _mm_sub_pd(_mm_mul_pd(rx, cosR), _mm_mul_pd(ry, sinR))));
            py = _mm_cvtpd_ps(_mm_add_pd(zero, _mm_add_pd(_mm_mul_pd(ry, cosR), _mm_mul_pd(rx, sinR))));
        }
        // x0, x1, y0, y1 rounded together, halves to even.
        _mm_store_si128(reinterpret_cast<__m128i *>(calkowite), _mm_cvtps_epi32(_mm_movelh_ps(px, py)));
        OPrzesuniecia[ix] = Przesuniecie(AZ, calkowite[0], calkowite[2]);
        OPrzesuniecia[ix + 1] = Przesuniecie(AZ, calkowite[1], calkowite[3]);
    }
#endif
    for (; ix < AZ.szerokosc; ++ix) {
        float px = 0.0f, py = 0.0f;
        Punkt<Obrot>(AZ, static_cast<double>(static_cast<float>(ix)), by, ey, hy, px, py);
        OPrzesuniecia[ix] = Przesuniecie(AZ, Zaokraglij(px), Zaokraglij(py));
    }
}

template <bool Obrot> void ProstujWiersz(const TZadanie &AZ, int AY, qsizetype *APrzesuniecia)
{
    PrzesunieciaWiersza<Obrot>(AZ, AY, APrzesuniecia);
    auto *wiersz = reinterpret_cast<QRgb *>(AZ.cel + AY * AZ.bajtowNaWierszCelu);
    const int n = AZ.szerokosc;
    for (int ix = 0; ix < n; ++ix) {
#if defined(__SSE2__)
        if (ix + WYPRZEDZENIE < n && APrzesuniecia[ix + WYPRZEDZENIE] >= 0)
            _mm_prefetch(reinterpret_cast<const char *>(AZ.zrodlo + APrzesuniecia[ix + WYPRZEDZENIE]),
                         _MM_HINT_T0);
#endif
        const qsizetype p = APrzesuniecia[ix];
        wiersz[ix] = p >= 0 ? *reinterpret_cast<const QRgb *>(AZ.zrodlo + p) : CZARNY;
    }
}

} // namespace

QImage WyprostujBitmape(const QImage &AZrodlo, long double ARotacja,
                        const TPrzeksztalceniaMacierzowe &APrzeksztalcenie, int AW, int AH, int AWatkow)
{
    if (AW <= 0 || AH <= 0)
        return {};

    QImage zrodlo = AZrodlo;
    const QImage::Format format = zrodlo.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied && !zrodlo.isNull())
        zrodlo = zrodlo.convertToFormat(QImage::Format_ARGB32);
    const QImage::Format formatWyniku = zrodlo.isNull() ? QImage::Format_ARGB32 : zrodlo.format();

    QImage wynik(AW, AH, formatWyniku);
    if (wynik.isNull())
        return {};

    TZadanie z;
    z.w = APrzeksztalcenie.WspolczynnikiOdwrotne();
    const bool obrot = ARotacja != 0.0L;
    if (obrot) {
        const auto kat = static_cast<double>(-ARotacja);
        z.cosR = std::cos(kat);
        z.sinR = std::sin(kat);
    }
    // constBits() keeps a shared source from being detached (copied).
    z.zrodlo = zrodlo.constBits();
    z.bajtowNaWierszZrodla = zrodlo.bytesPerLine();
    z.szerokoscZrodla = zrodlo.width();
    z.wysokoscZrodla = zrodlo.height();
    z.cel = wynik.bits();
    z.bajtowNaWierszCelu = wynik.bytesPerLine();
    z.szerokosc = AW;

    // Bands of rows are taken from a shared counter by the calling thread and
    // one helper thread per further core, so whoever is free takes the next.
    const int pasow = (AH + WIERSZY_W_PASIE - 1) / WIERSZY_W_PASIE;
    std::atomic<int> nastepny{0};
    auto pracuj = [&z, &nastepny, obrot, AH, pasow] {
        std::vector<qsizetype> przesuniecia(static_cast<size_t>(z.szerokosc));
        for (int p = nastepny.fetch_add(1); p < pasow; p = nastepny.fetch_add(1)) {
            const int koniec = std::min(AH, (p + 1) * WIERSZY_W_PASIE);
            for (int y = p * WIERSZY_W_PASIE; y < koniec; ++y) {
                if (obrot)
                    ProstujWiersz<true>(z, y, przesuniecia.data());
                else
                    ProstujWiersz<false>(z, y, przesuniecia.data());
            }
        }
    };
    const int rdzenie = std::max(1, AWatkow > 0 ? AWatkow : QThread::idealThreadCount());
    std::vector<std::jthread> pomocnicy;
    for (int i = 1; i < std::min(rdzenie, pasow); ++i)
        pomocnicy.emplace_back(pracuj);
    pracuj();
    pomocnicy.clear(); // joins
    return wynik;
}
