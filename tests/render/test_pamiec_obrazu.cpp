// The picture resampled once for a view and copied on later frames.
#include "render/TPamiecObrazu.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A smooth picture: colours change slowly, so any decent resampling agrees.
QImage Gradient(int W, int H)
{
    QImage obraz(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            obraz.setPixel(x, y, qRgb(x * 255 / W, y * 255 / H, 128));
    return obraz;
}

QImage Plotno(int W = 400, int H = 300)
{
    QImage obraz(W, H, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    return obraz;
}

QImage Wprost(const QImage &AObraz, const QTransform &T, QSize ARozmiar = {400, 300})
{
    QImage cel = Plotno(ARozmiar.width(), ARozmiar.height());
    QPainter p(&cel);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setTransform(T);
    p.drawImage(QPointF(0, 0), AObraz);
    return cel;
}

QImage PrzezPamiec(TPamiecObrazu &APamiec, const QImage &AObraz, const QTransform &T,
                   QSize ARozmiar = {400, 300})
{
    QImage cel = Plotno(ARozmiar.width(), ARozmiar.height());
    QPainter p(&cel);
    APamiec.Rysuj(p, AObraz, T);
    return cel;
}

int Roznica(QRgb A, QRgb B)
{
    return std::max(
        {std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)), std::abs(qBlue(A) - qBlue(B))});
}

// Largest difference over points well inside the mapped picture.
int NajwiekszaRoznica(const QImage &A, const QImage &B, const QImage &AObraz, const QTransform &T)
{
    const QTransform odwrotna = T.inverted();
    int najwieksza = 0;
    for (int y = 0; y < A.height(); y += 3)
        for (int x = 0; x < A.width(); x += 3) {
            const QPointF z = odwrotna.map(QPointF(x + 0.5, y + 0.5));
            if (z.x() < 4 || z.y() < 4 || z.x() > AObraz.width() - 4 || z.y() > AObraz.height() - 4)
                continue;
            najwieksza = std::max(najwieksza, Roznica(A.pixel(x, y), B.pixel(x, y)));
        }
    return najwieksza;
}

TEST(PamiecObrazu, LooksLikeThePictureDrawnDirectly)
{
    const QImage obraz = Gradient(600, 400);
    QTransform perspektywa;
    ASSERT_TRUE(QTransform::quadToQuad(QPolygonF({{0, 0}, {600, 0}, {600, 400}, {0, 400}}),
                                       QPolygonF({{20, 10}, {380, 30}, {350, 290}, {40, 260}}), perspektywa));
    struct Przypadek
    {
        const char *Nazwa;
        QTransform T;
    };
    const Przypadek przypadki[] = {
        {"moved", QTransform::fromTranslate(-37, 12)},
        {"zoomed out", QTransform::fromScale(0.45, 0.45) * QTransform::fromTranslate(10.3, 20.7)},
        {"zoomed in", QTransform::fromScale(3.2, 3.2) * QTransform::fromTranslate(-500, -300)},
        {"turned",
         QTransform().rotate(30) * QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(150, 10)},
        {"perspective", perspektywa},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.Nazwa);
        TPamiecObrazu pamiec;
        EXPECT_LE(NajwiekszaRoznica(PrzezPamiec(pamiec, obraz, p.T), Wprost(obraz, p.T), obraz, p.T), 6);
        // The picture's surroundings stay as they were.
        if (std::string(p.Nazwa) == "zoomed out") {
            EXPECT_EQ(PrzezPamiec(pamiec, obraz, p.T).pixel(395, 295), qRgb(255, 255, 255));
        }
    }
}

TEST(PamiecObrazu, ResamplesOnlyWhenTheMappingChangesBeyondWholePixelPanning)
{
    const QImage obraz = Gradient(2000, 1500);
    const QImage inny = Gradient(2000, 1500);
    const QTransform t = QTransform::fromScale(0.7, 0.7) * QTransform::fromTranslate(-100.25, -50.5);
    TPamiecObrazu pamiec;
    PrzezPamiec(pamiec, obraz, t);
    ASSERT_EQ(pamiec.LiczbaPrzeliczen(), 1);

    struct Przypadek
    {
        const char *Nazwa;
        const QImage *Obraz;
        QTransform T;
        QSize Plotno;
        bool Przelicza;
    };
    const Przypadek przypadki[] = {
        {"the same frame again", &obraz, t, {400, 300}, false},
        {"panned by whole pixels", &obraz, t * QTransform::fromTranslate(60, -40), {400, 300}, false},
        {"a smaller offscreen image", &obraz, t, {200, 200}, false},
        {"panned beyond the margin", &obraz, t * QTransform::fromTranslate(-400, 0), {400, 300}, true},
        {"panned by half a pixel", &obraz, t * QTransform::fromTranslate(0.5, 0), {400, 300}, true},
        {"zoomed", &obraz, t * QTransform::fromScale(1.1, 1.1), {400, 300}, true},
        {"another picture", &inny, t, {400, 300}, true},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.Nazwa);
        const std::int64_t przed = pamiec.LiczbaPrzeliczen();
        const QImage wynik = PrzezPamiec(pamiec, *p.Obraz, p.T, p.Plotno);
        EXPECT_EQ(pamiec.LiczbaPrzeliczen() - przed, p.Przelicza ? 1 : 0);
        EXPECT_LE(NajwiekszaRoznica(wynik, Wprost(*p.Obraz, p.T, p.Plotno), *p.Obraz, p.T), 6);
        // Back to the first view: one of the two kept images still serves... or
        // is made again; either way the picture is right.
        PrzezPamiec(pamiec, obraz, t);
    }
}

// While the wheel zooms every frame has a new scale: the margin kept for
// panning would be resampled for nothing, so a zoomed view covers the window
// only, and the first pan after it brings the margin back.
TEST(PamiecObrazu, AZoomStepResamplesTheWindowOnlyAndAPanBringsTheMarginBack)
{
    const QImage obraz = Gradient(2000, 1500);
    const QTransform t = QTransform::fromScale(0.7, 0.7) * QTransform::fromTranslate(-100.25, -50.5);
    const QTransform zoom = QTransform::fromScale(0.77, 0.77) * QTransform::fromTranslate(-120.25, -60.5);
    TPamiecObrazu pamiec;
    struct Krok
    {
        const char *Nazwa;
        QTransform T;
        bool Przelicza;
    };
    const Krok kroki[] = {
        {"a new view", t, true},
        {"panned within the margin", t * QTransform::fromTranslate(60, -40), false},
        {"zoomed", zoom, true},
        {"zoomed view panned: no margin to pan into", zoom * QTransform::fromTranslate(60, -40), true},
        {"panned again within the margin", zoom * QTransform::fromTranslate(120, -80), false},
    };
    for (const Krok &k : kroki) {
        SCOPED_TRACE(k.Nazwa);
        const std::int64_t przed = pamiec.LiczbaPrzeliczen();
        const QImage wynik = PrzezPamiec(pamiec, obraz, k.T);
        EXPECT_EQ(pamiec.LiczbaPrzeliczen() - przed, k.Przelicza ? 1 : 0);
        EXPECT_LE(NajwiekszaRoznica(wynik, Wprost(obraz, k.T, {400, 300}), obraz, k.T), 6);
    }
}

TEST(PamiecObrazu, AFarZoomedOutPictureIsAveragedNotSampled)
{
    // Fine one-pixel stripes average to grey; sampling them would give noise.
    QImage paski(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < paski.height(); ++y) {
        auto *linia = reinterpret_cast<QRgb *>(paski.scanLine(y));
        for (int x = 0; x < paski.width(); ++x)
            linia[x] = (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    TPamiecObrazu pamiec;
    const QTransform t = QTransform::fromScale(0.093, 0.093);
    const QImage wynik = PrzezPamiec(pamiec, paski, t);
    EXPECT_EQ(pamiec.OstatniPoziom(), 3);
    for (int y = 5; y < 270; y += 7)
        for (int x = 5; x < 360; x += 7)
            ASSERT_NEAR(qGreen(wynik.pixel(x, y)), 127, 25) << x << "," << y;
}

} // namespace

// A view that is only zoomed and moved is resampled by the memory's own
// bilinear scaler, not by the painter. It must give the painter's pixels up to
// rounding, also on a picture where neighbouring pixels differ wildly (where a
// misplaced sample shows at once), at the picture's edges, with transparency,
// and with the two axes scaled differently.
TEST(PamiecObrazu, ZoomedAndMovedViewsGiveThePaintersPixels)
{
    QImage szum(300, 200, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < szum.height(); ++y)
        for (int x = 0; x < szum.width(); ++x) {
            const QRgb k = 0xFF000000u |
                           ((static_cast<unsigned>(x) * 2654435761u) ^ (static_cast<unsigned>(y) * 40503u));
            // A translucent strip along the left: premultiplied half alpha.
            szum.setPixel(x, y, x < 40 ? qPremultiply(qRgba(qRed(k), qGreen(k), qBlue(k), 128)) : k);
        }
    const struct
    {
        const char *Nazwa;
        QTransform T;
    } przypadki[] = {
        {"whole pixels", QTransform::fromTranslate(17, 9)},
        {"a fraction of a pixel", QTransform::fromTranslate(17.37, 9.81)},
        {"zoomed out", QTransform::fromScale(0.61, 0.61) * QTransform::fromTranslate(5.3, 7.7)},
        {"zoomed in", QTransform::fromScale(3.3, 3.3) * QTransform::fromTranslate(-211.4, -97.2)},
        {"axes apart", QTransform::fromScale(1.7, 0.8) * QTransform::fromTranslate(-3.5, 20.25)},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.Nazwa);
        TPamiecObrazu pamiec;
        const QImage nasz = PrzezPamiec(pamiec, szum, p.T);
        EXPECT_EQ(pamiec.OstatniPoziom(), 0);
        const QImage wzor = Wprost(szum, p.T);
        int najwieksza = 0;
        double suma = 0;
        for (int y = 0; y < nasz.height(); ++y)
            for (int x = 0; x < nasz.width(); ++x) {
                const int r = Roznica(nasz.pixel(x, y), wzor.pixel(x, y));
                najwieksza = std::max(najwieksza, r);
                suma += r;
            }
        EXPECT_LE(najwieksza, 6);
        EXPECT_LT(suma / (nasz.width() * nasz.height()), 1.5);
        // Two pixels at a step (AVX2) or one: the very same pixels.
        const bool bylo = TPamiecObrazu::UzywajAvx2(false);
        TPamiecObrazu poJednym;
        EXPECT_EQ(PrzezPamiec(poJednym, szum, p.T), nasz);
        TPamiecObrazu::UzywajAvx2(bylo);
    }
}
