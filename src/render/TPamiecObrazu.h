#pragma once
// The picture as the screen shows it, kept between frames. A scanned A0 plan
// is some 14 000 x 10 000 pixels: resampling it onto the screen at every frame
// would cost more than a whole frame may take. So the picture is resampled
// once for the current zoom, pan fraction and rotation into an image of the
// visible area (with a margin for panning, unless the view is being zoomed
// or levelled), and every later frame with the same mapping - up to
// whole-pixel panning - only copies that image. The
// resampling itself starts from a halved (quartered, ...) copy of the picture
// close to the screen's scale, made once per picture, so zoomed-out views
// are both quick and free of aliasing.
#include <QImage>
#include <QRect>
#include <QTransform>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

class TPamiecObrazu
{
public:
    // Pixels kept around the visible area so that panning reuses the image.
    static constexpr int Margines = 192;

    // Draws the picture mapped by ATransform (picture pixels to device
    // pixels) onto the painter's device, within its clip rectangle or the
    // whole device.
    void Rysuj(QPainter &APlotno, const QImage &AObraz, const QTransform &ATransform);
    // Forget everything (the next frame resamples).
    void Wyczysc();
    // While set, the picture is resampled from the nearest reduced copy
    // already made (or from the picture itself), never from a new one: for a
    // picture only averaged afterwards, where a reduced copy of a huge scan
    // would cost more than everything else.
    void UstawBezNowychPoziomow(bool ABez) { _bezNowychPoziomow = ABez; }

    // Whether rows are resampled two pixels at a step with AVX2 where the
    // processor has it (the default; the pixels are the same either way);
    // answers the setting before. For tests and measurements.
    static bool UzywajAvx2(bool AUzywaj);

    // How many times the picture has been resampled, and from which copy the
    // last time (0 the picture itself, k the picture reduced 2^k times); for
    // tests and measurements.
    std::int64_t LiczbaPrzeliczen() const { return _przeliczenia; }
    int OstatniPoziom() const { return _ostatniPoziom; }

private:
    struct TWpis
    {
        qint64 Klucz = 0;
        QTransform Transform;
        QRect Obszar; // device pixels the image covers
        QImage Obraz;
        std::int64_t Uzycie = 0;
    };

    const QImage &Poziom(const QImage &AObraz, int APoziom);
    // The same mapping up to its translation.
    static bool TaSamaSkala(const QTransform &A, const QTransform &B);
    static bool CzyPrzesuniecie(const QTransform &A, const QTransform &B, QPoint &OPrzesuniecie);

    std::array<TWpis, 2> _wpisy;
    bool _bezNowychPoziomow = false;
    // Reduced copies of one picture, only those views have asked for (a huge
    // scan seen whole needs just a small one): index k - 1 holds the picture
    // scaled by 1 / 2^k, or a null image.
    qint64 _kluczPoziomow = 0;
    std::vector<QImage> _poziomy;
    int _ostatniPoziom = 0;
    std::int64_t _przeliczenia = 0;
    std::int64_t _zegar = 0;
};
