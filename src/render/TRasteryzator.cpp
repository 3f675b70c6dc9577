#include "render/TRasteryzator.h"

#include <QRgba64>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// x * a / 255 for each of the four 8-bit channels, rounded as the raster
// engine rounds it (so a fully covered pixel matches its fill bit for bit).
inline std::uint32_t RazyBajt(std::uint32_t AX, std::uint32_t AA)
{
    std::uint64_t t =
        ((static_cast<std::uint64_t>(AX) | (static_cast<std::uint64_t>(AX) << 24)) & 0x00FF00FF00FF00FFull) *
        AA;
    t = (t + ((t >> 8) & 0x00FF00FF00FF00FFull) + 0x0080008000800080ull) >> 8;
    t &= 0x00FF00FF00FF00FFull;
    return static_cast<std::uint32_t>(t) | static_cast<std::uint32_t>(t >> 24);
}

// Floor and ceiling of coordinates that are never negative here, without a
// call into the maths library (the baseline x86-64 has no rounding
// instruction, and these run for every row of every edge).
inline int Podloga(double AV)
{
    return static_cast<int>(AV);
}

inline int Sufit(double AV)
{
    const int i = static_cast<int>(AV);
    return i < AV ? i + 1 : i;
}

// AIle pixels from ACel, each d = AZrodlo + d * AOdwrotnosc / 255 (the
// source-over blend of one premultiplied colour).
void MieszajOdcinek(std::uint32_t *ACel, int AIle, std::uint32_t AZrodlo, std::uint32_t AOdwrotnosc)
{
    if (AOdwrotnosc == 0) {
        std::fill(ACel, ACel + AIle, AZrodlo);
        return;
    }
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i polowa = _mm_set1_epi16(0x80);
    const __m128i odwrotnosc = _mm_set1_epi16(static_cast<short>(AOdwrotnosc));
    const __m128i zrodlo = _mm_set1_epi32(static_cast<int>(AZrodlo));
    const auto razy = [&](__m128i AD) {
        const __m128i t = _mm_mullo_epi16(AD, odwrotnosc);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), polowa), 8);
    };
    for (; i + 4 <= AIle; i += 4) {
        auto *d = reinterpret_cast<__m128i *>(ACel + i);
        const __m128i cztery = _mm_loadu_si128(d);
        const __m128i wynik =
            _mm_packus_epi16(razy(_mm_unpacklo_epi8(cztery, zero)), razy(_mm_unpackhi_epi8(cztery, zero)));
        _mm_storeu_si128(d, _mm_add_epi8(zrodlo, wynik));
    }
#endif
    for (; i < AIle; ++i)
        ACel[i] = AZrodlo + RazyBajt(ACel[i], AOdwrotnosc);
}

} // namespace

bool TRasteryzator::CzyObsluguje(const QImage &AObraz)
{
    return !AObraz.isNull() && (AObraz.format() == QImage::Format_ARGB32_Premultiplied ||
                                AObraz.format() == QImage::Format_RGB32);
}

void TRasteryzator::KrawedzWPoziomie(double AX0, double AY0, double AX1, double AY1)
{
    // Cut where the edge crosses the box's left or right side; each piece
    // then lies inside or wholly beyond one side, and a piece beyond is moved
    // onto that side: left of the box it still covers every pixel to its
    // right, right of it no pixel of the box.
    const double w = _w;
    std::array<double, 4> t{0.0, 0.0, 0.0, 1.0};
    int n = 1;
    if (AX0 != AX1)
        for (const double x : {0.0, w}) {
            const double tt = (x - AX0) / (AX1 - AX0);
            if (tt > 0.0 && tt < 1.0)
                t[static_cast<size_t>(n++)] = tt;
        }
    t[static_cast<size_t>(n)] = 1.0;
    if (n == 3 && t[1] > t[2])
        std::swap(t[1], t[2]);
    double xa = std::clamp(AX0, 0.0, w), ya = AY0;
    for (int i = 1; i <= n; ++i) {
        const double tt = t[static_cast<size_t>(i)];
        const double xb = std::clamp(i == n ? AX1 : AX0 + (AX1 - AX0) * tt, 0.0, w);
        const double yb = i == n ? AY1 : AY0 + (AY1 - AY0) * tt;
        Krawedz(xa, ya, xb, yb);
        xa = xb;
        ya = yb;
    }
}

void TRasteryzator::Krawedz(double AX0, double AY0, double AX1, double AY1)
{
    if (AY0 == AY1)
        return;
    // Downward edges add coverage to the pixels on their right, upward ones
    // take it away.
    float kierunek = 1.0f;
    if (AY0 > AY1) {
        std::swap(AX0, AX1);
        std::swap(AY0, AY1);
        kierunek = -1.0f;
    }
    if (AY1 <= 0 || AY0 >= _h)
        return;
    // An edge this close to level covers nothing a float could hold, and its
    // slope may not even be a number: 1e-310 high and 50 wide is infinite.
    if (!(AY1 - AY0 > 1e-12))
        return;
    const double dxdy = (AX1 - AX0) / (AY1 - AY0);
    const int r0 = AY0 <= 0 ? 0 : Podloga(AY0);
    const int r1 = std::min(_h, Sufit(AY1));
    const size_t szer = static_cast<size_t>(_w) + 2;
    for (int r = r0; r < r1; ++r) {
        const double yg = std::max(AY0, static_cast<double>(r));
        const double yd = std::min(AY1, static_cast<double>(r + 1));
        const double dy = yd - yg;
        if (!(dy > 0))
            continue;
        const double xg = AX0 + (yg - AY0) * dxdy;
        const double xd = AX0 + (yd - AY0) * dxdy;
        const double x0 = std::min(xg, xd), x1 = std::max(xg, xd);
        float *wiersz = _pola.data() + static_cast<size_t>(r) * szer;
        const int c0 = Podloga(x0);
        const double d = dy * kierunek;
        const double l = x1 - x0;
        if (l < 1e-9 || x1 <= c0 + 1.0) {
            // Within one column: the part of that pixel right of the edge's
            // middle, and everything after it.
            const double czesc = 0.5 * (x0 + x1) - c0;
            wiersz[c0] += static_cast<float>(d * (1.0 - czesc));
            wiersz[c0 + 1] += static_cast<float>(d * czesc);
            continue;
        }
        // Across several columns: the covered share of column c is the
        // integral over it of how much of the edge lies left of x.
        const auto F = [&](double x) {
            if (x <= x0)
                return 0.0;
            if (x >= x1)
                return 0.5 * l + (x - x1);
            return (x - x0) * (x - x0) / (2.0 * l);
        };
        const int c1 = Sufit(x1) - 1;
        double poprzednie = 0.0;
        double fLewo = F(c0);
        for (int c = c0; c <= c1; ++c) {
            const double fPrawo = F(c + 1.0);
            const double pokrycie = fPrawo - fLewo;
            wiersz[c] += static_cast<float>(d * (pokrycie - poprzednie));
            poprzednie = pokrycie;
            fLewo = fPrawo;
        }
        wiersz[c1 + 1] += static_cast<float>(d * (1.0 - poprzednie));
    }
}

bool TRasteryzator::Zacznij(const QImage &AObraz, const QPointF *APunkty, std::size_t AIle,
                            QPointF APrzesuniecie, std::uint32_t AKolor, const QRect &AObszar)
{
    _obszar = AObszar.intersected(AObraz.rect());
    if (!CzyObsluguje(AObraz) || _obszar.isEmpty() || AIle < 3 || (AKolor >> 24) == 0)
        return false;
    // Rows and columns are found by converting coordinates to int: a NaN or
    // a coordinate past int's range would name a row or column far outside
    // the buffer. Such a shape is refused whole; nothing on screen lies
    // that far off.
    const double ox = _obszar.left() - APrzesuniecie.x(), oy = _obszar.top() - APrzesuniecie.y();
    for (std::size_t i = 0; i < AIle; ++i)
        if (!(std::fabs(APunkty[i].x() - ox) <= NajdalszaWspolrzedna &&
              std::fabs(APunkty[i].y() - oy) <= NajdalszaWspolrzedna))
            return false;
    _w = _obszar.width();
    _h = _obszar.height();
    const size_t szer = static_cast<size_t>(_w) + 2;
    if (_pola.size() < szer * static_cast<size_t>(_h))
        _pola.resize(szer * static_cast<size_t>(_h), 0.0f);
    return true;
}

void TRasteryzator::Wypelnij(QImage &AObraz, const QPointF *APunkty, std::size_t AIle, QPointF APrzesuniecie,
                             std::uint32_t AKolor, const QRect &AObszar)
{
    if (!Zacznij(AObraz, APunkty, AIle, APrzesuniecie, AKolor, AObszar))
        return;
    const double ox = _obszar.left() - APrzesuniecie.x(), oy = _obszar.top() - APrzesuniecie.y();
    for (size_t k = 0; k + 2 < AIle; k += 3)
        for (size_t i = 0; i < 3; ++i) {
            const QPointF a = APunkty[k + i], b = APunkty[k + (i + 1) % 3];
            KrawedzWPoziomie(a.x() - ox, a.y() - oy, b.x() - ox, b.y() - oy);
        }
    Nanies(AObraz, AKolor);
}

void TRasteryzator::WypelnijWielokat(QImage &AObraz, const QPointF *APunkty, std::size_t AIle,
                                     QPointF APrzesuniecie, std::uint32_t AKolor, const QRect &AObszar)
{
    if (!Zacznij(AObraz, APunkty, AIle, APrzesuniecie, AKolor, AObszar))
        return;
    const double ox = _obszar.left() - APrzesuniecie.x(), oy = _obszar.top() - APrzesuniecie.y();
    for (size_t i = 0; i < AIle; ++i) {
        const QPointF a = APunkty[i], b = APunkty[i + 1 < AIle ? i + 1 : 0];
        KrawedzWPoziomie(a.x() - ox, a.y() - oy, b.x() - ox, b.y() - oy);
    }
    Nanies(AObraz, AKolor);
}

void TRasteryzator::Nanies(QImage &AObraz, std::uint32_t AKolor)
{
    const QRect obszar = _obszar;
    const size_t szer = static_cast<size_t>(_w) + 2;
    // The colour as the raster engine premultiplies a solid brush.
    const std::uint32_t kolor = QRgba64::fromArgb32(AKolor).premultiplied().toArgb32();
    // The pixels are written where the painter writes them: into the image's
    // own buffer, not a detached copy of it.
    auto *piksele = const_cast<uchar *>(AObraz.constBits());
    const auto linia = static_cast<size_t>(AObraz.bytesPerLine());
    for (int r = 0; r < _h; ++r) {
        float *wiersz = _pola.data() + static_cast<size_t>(r) * szer;
        auto *cel =
            reinterpret_cast<std::uint32_t *>(piksele + static_cast<size_t>(r + obszar.top()) * linia) +
            obszar.left();
        float suma = 0.0f;
        std::uint32_t zrodlo = 0, odwrotnosc = 255;
        for (int x = 0; x < _w; ++x) {
            if (wiersz[x] != 0.0f) {
                suma += wiersz[x];
                wiersz[x] = 0.0f;
                const float pokrycie = std::min(1.0f, std::fabs(suma));
                const auto a = static_cast<std::uint32_t>(pokrycie * 255.0f + 0.5f);
                zrodlo = a == 255 ? kolor : RazyBajt(kolor, a);
                odwrotnosc = 255 - (zrodlo >> 24);
            }
            if (zrodlo == 0)
                continue;
            // The run of pixels after this one whose coverage is the same:
            // inside a shape that is most of its pixels.
            int koniec = x + 1;
            while (koniec < _w && wiersz[koniec] == 0.0f)
                ++koniec;
            MieszajOdcinek(cel + x, koniec - x, zrodlo, odwrotnosc);
            x = koniec - 1;
        }
        wiersz[_w] = 0.0f;
        wiersz[_w + 1] = 0.0f;
    }
}
