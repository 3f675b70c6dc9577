#include "render/TPamiecObrazu.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
#define WYMIARNIA_AVX2 1
#include <immintrin.h>
#else
#define WYMIARNIA_AVX2 0
#endif

namespace {

bool Bliskie(double A, double B)
{
    return std::fabs(A - B) <= 1e-9 * std::max({1.0, std::fabs(A), std::fabs(B)});
}

// A pixel's four 8-bit channels spread into 16-bit lanes, so that one
// multiplication weighs all four.
inline std::uint64_t Rozloz(QRgb P)
{
    return (P & 0x00FF00FFu) | (static_cast<std::uint64_t>(P & 0xFF00FF00u) << 24);
}

inline QRgb Zloz(std::uint64_t P)
{
    return static_cast<QRgb>((P & 0x00FF00FFu) | ((P >> 24) & 0xFF00FF00u));
}

// A * (256 - W) / 256 + B * W / 256 per channel, with W in 0..256.
inline std::uint64_t Mieszaj(std::uint64_t A, std::uint64_t B, std::uint32_t W)
{
    return ((A * (256 - W) + B * W) >> 8) & 0x00FF00FF00FF00FFull;
}

// Where one device pixel's centre falls between two neighbouring source
// pixels along an axis: the first of them and the weight of the second in
// 1/256, as the painter's bilinear filter places it (16.16 fixed point,
// clamped at the picture's edges). The pair always lies inside the picture:
// at the far edge it is the last two pixels with all weight on the last.
struct TProbka
{
    int P0 = 0;
    std::uint32_t W = 0;
};

TProbka Probka(double AU, int ARozmiar)
{
    TProbka p;
    const double u = AU - 0.5;
    if (!(u > 0)) // also NaN
        return p;
    if (u >= ARozmiar - 1) {
        p.P0 = ARozmiar - 2;
        p.W = 256;
        return p;
    }
    const auto staly = static_cast<std::int64_t>(std::floor(u * 65536.0));
    p.P0 = static_cast<int>(staly >> 16);
    p.W = static_cast<std::uint32_t>((staly & 0xFFFF) >> 8);
    return p;
}

#if WYMIARNIA_AVX2
// Whether the processor has AVX2: rows are then scaled two pixels at a step,
// with the same arithmetic as one at a time, so the pixels are the same.
const bool g_maAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
bool g_avx2 = g_maAvx2;

// APary pairs of device pixels of one row: AK the left source column of each,
// AWagi its column weights (left four lanes, right four), AW the lower row's
// weight in 1/256.
__attribute__((target("avx2"))) void WierszAvx2(const QRgb *AGora, const QRgb *ADol, const int *AK,
                                                const std::array<std::int16_t, 8> *AWagi, int APary,
                                                std::uint32_t AW, QRgb *ACel)
{
    const __m256i wd = _mm256_set1_epi16(static_cast<short>(AW));
    const __m256i wg = _mm256_set1_epi16(static_cast<short>(256 - AW));
    for (int i = 0; i < APary; ++i, AK += 2, AWagi += 2, ACel += 2) {
        const __m128i g =
            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(AGora + AK[0])),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i *>(AGora + AK[1])));
        const __m128i d =
            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(ADol + AK[0])),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i *>(ADol + AK[1])));
        const __m256i pion =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(g), wg),
                                               _mm256_mullo_epi16(_mm256_cvtepu8_epi16(d), wd)),
                              8);
        __m256i poziom =
            _mm256_mullo_epi16(pion, _mm256_loadu_si256(reinterpret_cast<const __m256i *>(AWagi->data())));
        poziom = _mm256_srli_epi16(_mm256_add_epi16(poziom, _mm256_srli_si256(poziom, 8)), 8);
        const __m256i bajty = _mm256_packus_epi16(poziom, poziom);
        ACel[0] = static_cast<QRgb>(_mm_cvtsi128_si32(_mm256_castsi256_si128(bajty)));
        ACel[1] = static_cast<QRgb>(_mm_cvtsi128_si32(_mm256_extracti128_si256(bajty, 1)));
    }
}
#endif

// The picture scaled along both axes and moved (no turn), bilinear, into the
// whole of ACel: device pixel (x, y) of ACel shows source point
// ((x + 0.5 - ADx) / ASx, (y + 0.5 - ADy) / ASy); pixels whose centres fall
// outside the scaled picture are transparent. This is the painter's own
// filter for such a mapping, done here on one thread with the sampling
// positions worked out once per column and per row, and the four
// neighbours of a pixel weighed in one go: the zoom and levelling frames pay
// for it at every change of the view. AZrodlo is RGB32 or premultiplied
// ARGB32 of at least 2 x 2 pixels, ACel premultiplied ARGB32.
void SkalujDwuliniowo(const QImage &AZrodlo, double ASx, double ASy, double ADx, double ADy, QImage &ACel)
{
    const int sw = AZrodlo.width(), sh = AZrodlo.height();
    const int w = ACel.width(), h = ACel.height();
    // Device pixels whose centres lie inside the scaled picture; a centre
    // exactly on an edge counts as the painter counts it (after the edge).
    const auto wnetrze = [](double AOd, double ADo, int AMax, int &OPierwszy, int &OZa) {
        OPierwszy = std::clamp(static_cast<int>(std::floor(AOd + 0.5)), 0, AMax);
        OZa = std::clamp(static_cast<int>(std::floor(ADo + 0.5)), OPierwszy, AMax);
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    wnetrze(ADx, ADx + ASx * sw, w, x0, x1);
    wnetrze(ADy, ADy + ASy * sh, h, y0, y1);

    std::vector<int> kolumny(static_cast<size_t>(x1 - x0));
#ifdef __SSE2__
    // Per column: the weights of the left and the right pixel, four lanes each.
    std::vector<std::array<std::int16_t, 8>> wagi(static_cast<size_t>(x1 - x0));
#else
    std::vector<std::uint32_t> wagi(static_cast<size_t>(x1 - x0));
#endif
    for (int x = x0; x < x1; ++x) {
        const TProbka k = Probka((x + 0.5 - ADx) / ASx, sw);
        kolumny[static_cast<size_t>(x - x0)] = k.P0;
#ifdef __SSE2__
        const auto l = static_cast<std::int16_t>(256 - k.W), p = static_cast<std::int16_t>(k.W);
        wagi[static_cast<size_t>(x - x0)] = {l, l, l, l, p, p, p, p};
#else
        wagi[static_cast<size_t>(x - x0)] = k.W;
#endif
    }

    for (int y = 0; y < h; ++y) {
        auto *cel = reinterpret_cast<QRgb *>(ACel.scanLine(y));
        if (y < y0 || y >= y1 || x0 >= x1) {
            std::fill(cel, cel + w, 0u);
            continue;
        }
        std::fill(cel, cel + x0, 0u);
        std::fill(cel + x1, cel + w, 0u);
        const TProbka r = Probka((y + 0.5 - ADy) / ASy, sh);
        const auto *g = reinterpret_cast<const QRgb *>(AZrodlo.constScanLine(r.P0));
        const auto *d = reinterpret_cast<const QRgb *>(AZrodlo.constScanLine(r.P0 + 1));
        const int *k = kolumny.data();
        const auto *wk = wagi.data();
#ifdef __SSE2__
        int x = x0;
#if WYMIARNIA_AVX2
        if (g_avx2) {
            const int pary = (x1 - x0) / 2;
            WierszAvx2(g, d, k, wk, pary, r.W, cel + x0);
            x += 2 * pary;
            k += 2 * pary;
            wk += 2 * pary;
        }
#endif
        const __m128i zero = _mm_setzero_si128();
        const __m128i wd = _mm_set1_epi16(static_cast<short>(r.W));
        const __m128i wg = _mm_set1_epi16(static_cast<short>(256 - r.W));
        for (; x < x1; ++x, ++k, ++wk) {
            // Left and right pixel of the upper and the lower row, channels
            // in 16-bit lanes; the rows mixed, then the two columns.
            const __m128i gora =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(g + *k)), zero);
            const __m128i dol =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(d + *k)), zero);
            const __m128i pion =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(gora, wg), _mm_mullo_epi16(dol, wd)), 8);
            __m128i poziom =
                _mm_mullo_epi16(pion, _mm_loadu_si128(reinterpret_cast<const __m128i *>(wk->data())));
            poziom = _mm_srli_epi16(_mm_add_epi16(poziom, _mm_srli_si128(poziom, 8)), 8);
            cel[x] = static_cast<QRgb>(_mm_cvtsi128_si32(_mm_packus_epi16(poziom, poziom)));
        }
#else
        for (int x = x0; x < x1; ++x, ++k, ++wk) {
            const std::uint64_t l = Mieszaj(Rozloz(g[*k]), Rozloz(d[*k]), r.W);
            const std::uint64_t p = Mieszaj(Rozloz(g[*k + 1]), Rozloz(d[*k + 1]), r.W);
            cel[x] = Zloz(Mieszaj(l, p, *wk));
        }
#endif
    }
}

} // namespace

bool TPamiecObrazu::UzywajAvx2(bool AUzywaj)
{
#if WYMIARNIA_AVX2
    const bool bylo = g_avx2;
    g_avx2 = AUzywaj && g_maAvx2;
    return bylo;
#else
    (void)AUzywaj;
    return false;
#endif
}

bool TPamiecObrazu::TaSamaSkala(const QTransform &A, const QTransform &B)
{
    return Bliskie(A.m11(), B.m11()) && Bliskie(A.m12(), B.m12()) && Bliskie(A.m13(), B.m13()) &&
           Bliskie(A.m21(), B.m21()) && Bliskie(A.m22(), B.m22()) && Bliskie(A.m23(), B.m23()) &&
           Bliskie(A.m33(), B.m33());
}

bool TPamiecObrazu::CzyPrzesuniecie(const QTransform &A, const QTransform &B, QPoint &OPrzesuniecie)
{
    if (!TaSamaSkala(A, B))
        return false;
    // A projective mapping moves rigidly only when its translation does.
    const double dx = B.dx() - A.dx(), dy = B.dy() - A.dy();
    if (!A.isAffine() && (dx != 0 || dy != 0))
        return false;
    const double rx = std::nearbyint(dx), ry = std::nearbyint(dy);
    if (std::fabs(dx - rx) > 1e-3 || std::fabs(dy - ry) > 1e-3 || std::fabs(rx) > 1e8 || std::fabs(ry) > 1e8)
        return false;
    OPrzesuniecie = QPoint(static_cast<int>(rx), static_cast<int>(ry));
    return true;
}

const QImage &TPamiecObrazu::Poziom(const QImage &AObraz, int APoziom)
{
    if (APoziom <= 0)
        return AObraz;
    if (_kluczPoziomow != AObraz.cacheKey()) {
        _poziomy.clear();
        _kluczPoziomow = AObraz.cacheKey();
    }
    if (static_cast<int>(_poziomy.size()) < APoziom)
        _poziomy.resize(static_cast<size_t>(APoziom));
    QImage &poziom = _poziomy[static_cast<size_t>(APoziom - 1)];
    if (poziom.isNull()) {
        // From the nearest finer copy there is (or the picture itself), by
        // area averaging: every pixel is the mean of the pixels it covers.
        int k = APoziom - 1;
        while (k > 0 && _poziomy[static_cast<size_t>(k - 1)].isNull())
            --k;
        const QImage &z = k > 0 ? _poziomy[static_cast<size_t>(k - 1)] : AObraz;
        const int w = std::max(1, static_cast<int>(std::ceil(AObraz.width() / std::ldexp(1.0, APoziom))));
        const int h = std::max(1, static_cast<int>(std::ceil(AObraz.height() / std::ldexp(1.0, APoziom))));
        poziom = z.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return poziom;
}

void TPamiecObrazu::Wyczysc()
{
    _wpisy = {};
    _poziomy.clear();
    _kluczPoziomow = 0;
}

void TPamiecObrazu::Rysuj(QPainter &APlotno, const QImage &AObraz, const QTransform &ATransform)
{
    if (AObraz.isNull() || !APlotno.device())
        return;
    // Cached images are in device pixels; a painter that is itself
    // transformed gets the picture drawn directly.
    if (!APlotno.worldTransform().isIdentity()) {
        APlotno.save();
        APlotno.setRenderHint(QPainter::SmoothPixmapTransform, true);
        APlotno.setTransform(ATransform, true);
        APlotno.drawImage(QPointF(0, 0), AObraz);
        APlotno.restore();
        return;
    }
    const QRect urzadzenie = APlotno.hasClipping()
                                 ? APlotno.clipBoundingRect().toAlignedRect()
                                 : QRect(0, 0, APlotno.device()->width(), APlotno.device()->height());
    const QRect obrazNaEkranie = ATransform.mapRect(QRectF(AObraz.rect())).toAlignedRect();
    const QRect potrzebny = urzadzenie.intersected(obrazNaEkranie);
    if (potrzebny.isEmpty())
        return;
    ++_zegar;

    for (TWpis &w : _wpisy) {
        QPoint d;
        if (w.Obraz.isNull() || w.Klucz != AObraz.cacheKey() || !CzyPrzesuniecie(w.Transform, ATransform, d))
            continue;
        const QRect obszar = w.Obszar.translated(d);
        if (!obszar.contains(potrzebny))
            continue;
        w.Uzycie = _zegar;
        APlotno.drawImage(potrzebny.topLeft(), w.Obraz, potrzebny.translated(-obszar.topLeft()));
        return;
    }

    // Resample the visible area from the reduced copy nearest above the
    // screen's scale. A margin for panning is added when the view is new or
    // was only moved; a view whose zoom or turn changed is being zoomed or
    // levelled, the next frame changes it again, and the margin (over half
    // as many pixels again as the window) would be resampled for nothing.
    const TWpis *poprzedni = nullptr;
    for (const TWpis &w : _wpisy)
        if (!w.Obraz.isNull() && w.Klucz == AObraz.cacheKey() && (!poprzedni || w.Uzycie > poprzedni->Uzycie))
            poprzedni = &w;
    const int margines = !poprzedni || TaSamaSkala(poprzedni->Transform, ATransform) ? Margines : 0;
    const QRect obszar =
        potrzebny.adjusted(-margines, -margines, margines, margines).intersected(obrazNaEkranie);
    const double skala = std::min(std::hypot(ATransform.m11(), ATransform.m12()),
                                  std::hypot(ATransform.m21(), ATransform.m22()));
    int poziom = 0;
    while (skala > 0 && skala * std::ldexp(1.0, poziom + 1) <= 1.0 && (AObraz.width() >> (poziom + 1)) >= 2 &&
           (AObraz.height() >> (poziom + 1)) >= 2)
        ++poziom;
    if (_bezNowychPoziomow)
        while (poziom > 0 &&
               (_kluczPoziomow != AObraz.cacheKey() || static_cast<int>(_poziomy.size()) < poziom ||
                _poziomy[static_cast<size_t>(poziom - 1)].isNull()))
            --poziom;
    const QImage &zrodlo = Poziom(AObraz, poziom);
    _ostatniPoziom = poziom;
    const QTransform doZrodla = QTransform::fromScale(static_cast<double>(AObraz.width()) / zrodlo.width(),
                                                      static_cast<double>(AObraz.height()) / zrodlo.height());

    TWpis *wpis = &_wpisy[0];
    for (TWpis &w : _wpisy)
        if (w.Uzycie < wpis->Uzycie)
            wpis = &w;
    if (wpis->Obraz.size() != obszar.size())
        wpis->Obraz = QImage(obszar.size(), QImage::Format_ARGB32_Premultiplied);
    const QTransform naObraz =
        doZrodla * ATransform * QTransform::fromTranslate(-obszar.left(), -obszar.top());
    // A view that is not turned (zoom, pan, levelling) gets the fast
    // scaler; anything else, the painter.
    // (A mere move is the painter's: it copies whole pixels without filtering.)
    const bool prosto =
        naObraz.type() == QTransform::TxScale && naObraz.m11() > 0 && naObraz.m22() > 0 &&
        zrodlo.width() >= 2 && zrodlo.height() >= 2 &&
        (zrodlo.format() == QImage::Format_RGB32 || zrodlo.format() == QImage::Format_ARGB32_Premultiplied);
    if (prosto) {
        SkalujDwuliniowo(zrodlo, naObraz.m11(), naObraz.m22(), naObraz.dx(), naObraz.dy(), wpis->Obraz);
    } else {
        wpis->Obraz.fill(Qt::transparent);
        QPainter p(&wpis->Obraz);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setTransform(naObraz);
        p.drawImage(QPointF(0, 0), zrodlo);
    }
    wpis->Klucz = AObraz.cacheKey();
    wpis->Transform = ATransform;
    wpis->Obszar = obszar;
    wpis->Uzycie = _zegar;
    ++_przeliczenia;
    APlotno.drawImage(potrzebny.topLeft(), wpis->Obraz, potrzebny.translated(-obszar.topLeft()));
}
