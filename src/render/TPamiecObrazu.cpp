#include "render/TPamiecObrazu.h"

#include <QPainter>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace {

bool Bliskie(double A, double B)
{
    return std::fabs(A - B) <= 1e-9 * std::max({1.0, std::fabs(A), std::fabs(B)});
}

} // namespace

bool TPamiecObrazu::CzyPrzesuniecie(const QTransform &A, const QTransform &B, QPoint &OPrzesuniecie)
{
    if (!Bliskie(A.m11(), B.m11()) || !Bliskie(A.m12(), B.m12()) || !Bliskie(A.m13(), B.m13()) ||
        !Bliskie(A.m21(), B.m21()) || !Bliskie(A.m22(), B.m22()) || !Bliskie(A.m23(), B.m23()) ||
        !Bliskie(A.m33(), B.m33()))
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
    const QRect urzadzenie = APlotno.hasClipping() ? APlotno.clipBoundingRect().toAlignedRect()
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

    // Resample the visible area with a margin from the reduced copy nearest
    // above the screen's scale.
    const QRect obszar =
        potrzebny.adjusted(-Margines, -Margines, Margines, Margines).intersected(obrazNaEkranie);
    const double skala = std::min(std::hypot(ATransform.m11(), ATransform.m12()),
                                  std::hypot(ATransform.m21(), ATransform.m22()));
    int poziom = 0;
    while (skala > 0 && skala * std::ldexp(1.0, poziom + 1) <= 1.0 && (AObraz.width() >> (poziom + 1)) >= 2 &&
           (AObraz.height() >> (poziom + 1)) >= 2)
        ++poziom;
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
    wpis->Obraz.fill(Qt::transparent);
    {
        QPainter p(&wpis->Obraz);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setTransform(doZrodla * ATransform * QTransform::fromTranslate(-obszar.left(), -obszar.top()));
        p.drawImage(QPointF(0, 0), zrodlo);
    }
    wpis->Klucz = AObraz.cacheKey();
    wpis->Transform = ATransform;
    wpis->Obszar = obszar;
    wpis->Uzycie = _zegar;
    ++_przeliczenia;
    APlotno.drawImage(potrzebny.topLeft(), wpis->Obraz, potrzebny.translated(-obszar.topLeft()));
}
