#include "render/TRysownikElementow.h"

#include "drawing/TStanPodgladu.h"
#include "errors/Wyjatki.h"
#include "geometry/TCacheTriangularyzacji.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

QColor Kolor(std::uint32_t AKolor) { return QColor::fromRgba(AKolor); }

QPointF DoQt(TPoint2 P) { return {P.X, P.Y}; }

} // namespace

// The resource lives in a static library: it has to be pulled in by name.
static QString WczytajCzcionkeOpisow()
{
    Q_INIT_RESOURCE(Czcionki);
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSans.ttf"));
    const QStringList rodziny = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (rodziny.isEmpty())
        throw EBlad(QStringLiteral("Nie udało się załadować pliku fontu."));
    return rodziny.first();
}

QString TRysownikElementow::RodzinaCzcionki()
{
    static const QString rodzina = WczytajCzcionkeOpisow();
    return rodzina;
}

TRysownikElementow::TCzcionki TRysownikElementow::DomyslneCzcionki()
{
    const QString rodzina = RodzinaCzcionki();
    TCzcionki czcionki;
    for (int i = 0; i < LiczbaCzcionek; ++i) {
        QFont f(rodzina);
        f.setPixelSize(10 + 2 * i);
        // One pixel between glyphs keeps small labels readable over busy pictures.
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
        f.setStyleStrategy(QFont::PreferAntialias);
        czcionki[static_cast<size_t>(i)] = f;
    }
    return czcionki;
}

TRysownikElementow::TRysownikElementow() { UstawCzcionki(DomyslneCzcionki()); }

TRysownikElementow::TRysownikElementow(const TCzcionki &ACzcionki) { UstawCzcionki(ACzcionki); }

void TRysownikElementow::UstawCzcionki(const TCzcionki &ACzcionki)
{
    _czcionki = ACzcionki;
    for (int i = 0; i < LiczbaCzcionek; ++i) {
        _teksty[static_cast<size_t>(i)].clear();
        _wysokosci[static_cast<size_t>(i)] = QFontMetrics(_czcionki[static_cast<size_t>(i)]).height();
    }
}

const QStaticText &TRysownikElementow::Tekst(const QString &ATekst, int ACzcionka) const
{
    auto &teksty = _teksty[static_cast<size_t>(ACzcionka)];
    if (const auto it = teksty.constFind(ATekst); it != teksty.cend())
        return *it;
    // Values change while figures are dragged: old texts are let go in bulk.
    if (teksty.size() >= 8192)
        teksty.clear();
    QStaticText t(ATekst);
    // Names are the user's own text, never markup.
    t.setTextFormat(Qt::PlainText);
    t.setPerformanceHint(QStaticText::AggressiveCaching);
    t.prepare(QTransform(), _czcionki[static_cast<size_t>(ACzcionka)]);
    return *teksty.insert(ATekst, t);
}

void TRysownikElementow::UstawPlotno(QPainter *APlotno)
{
    _plotno = APlotno;
    if (_plotno)
        _plotno->setRenderHint(QPainter::Antialiasing, true);
}

TPoint2 TRysownikElementow::Mapuj(TPoint2 APunkt) const
{
    return _podglad ? _podglad->ObrazDoEkranu(APunkt, false) : APunkt;
}

double TRysownikElementow::Skala() const
{
    const double s = _podglad ? _podglad->Skala : 1.0;
    return std::fabs(s) <= 0.000001 ? 0.000001 : s;
}

void TRysownikElementow::RysujLinie(TPoint2 A, TPoint2 B, std::uint32_t AKolor)
{
    if (!_plotno)
        return;
    QPen pioro(Kolor(AKolor), 1.0);
    pioro.setCosmetic(true);
    _plotno->setPen(pioro);
    _plotno->drawLine(DoQt(Mapuj(A)), DoQt(Mapuj(B)));
}

void TRysownikElementow::RysujObrys(const TListaPunktow &APunkty, std::uint32_t AKolor, bool AMapuj)
{
    const int n = APunkty.Count();
    if (!_plotno || n == 0)
        return;
    QPolygonF wielokat;
    wielokat.reserve(n);
    for (const TPoint2 &p : APunkty)
        wielokat << DoQt(AMapuj ? Mapuj(p) : p);
    QPen pioro(Kolor(AKolor), 1.0);
    pioro.setCosmetic(true);
    _plotno->setPen(pioro);
    _plotno->setBrush(Qt::NoBrush);
    _plotno->drawPolygon(wielokat);
}

void TRysownikElementow::RysujUchwyty(const TListaPunktow &APunkty, std::uint32_t AKolor, bool AWypelnione)
{
    // Built in picture units so that the handle keeps 20 screen pixels at any zoom.
    const double d = 10.0 / Skala();
    for (const TPoint2 &p : APunkty) {
        const TListaPunktow kwadrat{{static_cast<float>(p.X - d), static_cast<float>(p.Y - d)},
                                    {static_cast<float>(p.X - d), static_cast<float>(p.Y + d)},
                                    {static_cast<float>(p.X + d), static_cast<float>(p.Y + d)},
                                    {static_cast<float>(p.X + d), static_cast<float>(p.Y - d)}};
        if (AWypelnione)
            WypelnijWielokat(kwadrat, AKolor);
        else
            RysujObrys(kwadrat, AKolor, true);
    }
}

void TRysownikElementow::WypelnijWielokat(const TListaPunktow &APunkty, std::uint32_t AKolor)
{
    if (!_plotno || APunkty.Count() < 3)
        return;
    const PListaIndeksow trojkaty = TCacheTriangularyzacji::Instancja().ZwrocTriangulacje(APunkty);
    // All triangles go into one path filled once, so that antialiasing leaves
    // no seams along their shared edges; each is turned the same way so the
    // winding rule unites them.
    QPainterPath sciezka;
    sciezka.setFillRule(Qt::WindingFill);
    const int n = APunkty.Count();
    for (size_t k = 0; k + 2 < trojkaty->size(); k += 3) {
        const int i0 = (*trojkaty)[k], i1 = (*trojkaty)[k + 1], i2 = (*trojkaty)[k + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n)
            continue;
        const QPointF a = DoQt(Mapuj(APunkty[i0]));
        QPointF b = DoQt(Mapuj(APunkty[i1]));
        QPointF c = DoQt(Mapuj(APunkty[i2]));
        if ((b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x()) < 0)
            std::swap(b, c);
        sciezka.addPolygon(QPolygonF{a, b, c, a});
    }
    _plotno->fillPath(sciezka, Kolor(AKolor));
}

void TRysownikElementow::RysujWycinek(TPoint2 ASrodek, TPoint2 APromien, double AKat1, double AKat2,
                                      std::uint32_t AKolor)
{
    if (!_plotno)
        return;
    constexpr int Segmenty = 20;
    const TPoint2 s = Mapuj(ASrodek);
    const double rx = APromien.X * Skala();
    const double ry = APromien.Y * Skala();
    QPolygonF wachlarz;
    wachlarz << DoQt(s);
    for (int i = 0; i <= Segmenty; ++i) {
        const double a = AKat1 + (AKat2 - AKat1) * i / Segmenty;
        // Counter-clockwise with Y up: the screen's Y grows downwards.
        wachlarz << QPointF(s.X + rx * std::cos(a), s.Y - ry * std::sin(a));
    }
    _plotno->setPen(Qt::NoPen);
    _plotno->setBrush(Kolor(AKolor));
    _plotno->drawPolygon(wachlarz);
    _plotno->setBrush(Qt::NoBrush);
}

void TRysownikElementow::RysujObraz(const QImage &AObraz, const std::array<TPoint2, 4> &ARogi)
{
    if (!_plotno || AObraz.isNull())
        return;
    const QPolygonF zrodlo{QPointF(0, 0), QPointF(AObraz.width(), 0), QPointF(AObraz.width(), AObraz.height()),
                           QPointF(0, AObraz.height())};
    const QPolygonF cel{DoQt(ARogi[0]), DoQt(ARogi[1]), DoQt(ARogi[2]), DoQt(ARogi[3])};
    QTransform t;
    if (!QTransform::quadToQuad(zrodlo, cel, t))
        return;
    // Resampled once per zoom and copied on every later frame.
    _pamiecObrazu.Rysuj(*_plotno, AObraz, t);
}

void TRysownikElementow::RysujTlo(int ABand)
{
    if (!_plotno || ABand <= 0)
        return;
    QRectF obszar = _plotno->hasClipping() ? _plotno->clipBoundingRect() : QRectF();
    if (obszar.isEmpty() && _plotno->device())
        obszar = QRectF(0, 0, _plotno->device()->width(), _plotno->device()->height());
    const double w = obszar.right();
    const double h = obszar.bottom();
    const QColor kolor = Kolor(0x77777777u);
    // Where the bands cross the colour is blended twice: darker squares.
    for (double y = 0; y < h; y += 2.0 * ABand)
        _plotno->fillRect(QRectF(0, y, w, ABand), kolor);
    for (double x = 0; x < w; x += 2.0 * ABand)
        _plotno->fillRect(QRectF(x, 0, ABand, h), kolor);
}

void TRysownikElementow::RysujTekst(TPoint2 APunkt, const QString &ATekst, int ACzcionka, std::uint32_t AKolor)
{
    if (!_plotno || ACzcionka < 0 || ACzcionka >= LiczbaCzcionek)
        return;
    const QStaticText &tekst = Tekst(ATekst, ACzcionka);
    const TPoint2 s = Mapuj(APunkt);
    const double w = tekst.size().width();
    const double h = _wysokosci[static_cast<size_t>(ACzcionka)];
    _plotno->setFont(_czcionki[static_cast<size_t>(ACzcionka)]);
    _plotno->setPen(Kolor(AKolor));
    _plotno->drawStaticText(QPointF(s.X - w / 2, s.Y - h / 2), tekst);
}

QSize TRysownikElementow::RozmiarTekstu(const QString &ATekst, int ACzcionka) const
{
    if (ACzcionka < 0 || ACzcionka >= LiczbaCzcionek)
        return {0, 0};
    return {static_cast<int>(std::ceil(Tekst(ATekst, ACzcionka).size().width())),
            _wysokosci[static_cast<size_t>(ACzcionka)]};
}

size_t TRysownikElementow::THashKoloru::operator()(const TKluczKoloru &K) const noexcept
{
    // Each coordinate mixed into the previous result, starting from 0.
    size_t h = 0;
    for (int v : {K.X1, K.Y1, K.X2, K.Y2})
        h = qHash(v, h);
    return h;
}

std::uint32_t TRysownikElementow::SredniKolor(TPoint2 ALewyGorny, TPoint2 APrawyDolny, const QImage &ABitmapa)
{
    const auto r = [](float v) {
        const double z = std::nearbyint(static_cast<double>(v));
        // Far-off points (a label way outside the window) stay comparable.
        return static_cast<int>(std::clamp(z, -1.0e9, 1.0e9));
    };
    const TKluczKoloru klucz{r(ALewyGorny.X), r(ALewyGorny.Y), r(APrawyDolny.X), r(APrawyDolny.Y)};
    if (const auto it = _pamiecKolorow.find(klucz); it != _pamiecKolorow.end())
        return it->second;

    std::uint32_t wynik = 0;
    const int x1 = std::max(klucz.X1, 0), y1 = std::max(klucz.Y1, 0);
    const int x2 = std::min(klucz.X2, ABitmapa.width() - 1), y2 = std::min(klucz.Y2, ABitmapa.height() - 1);
    if (x1 <= x2 && y1 <= y2) {
        const QImage obraz = ABitmapa.format() == QImage::Format_RGB32 || ABitmapa.format() == QImage::Format_ARGB32
                                 ? ABitmapa
                                 : ABitmapa.convertToFormat(QImage::Format_ARGB32);
        std::uint64_t b = 0, g = 0, c = 0;
        for (int y = y1; y <= y2; ++y) {
            const auto *linia = reinterpret_cast<const QRgb *>(obraz.constScanLine(y));
            for (int x = x1; x <= x2; ++x) {
                b += qBlue(linia[x]);
                g += qGreen(linia[x]);
                c += qRed(linia[x]);
            }
        }
        const std::uint64_t n = static_cast<std::uint64_t>(x2 - x1 + 1) * static_cast<std::uint64_t>(y2 - y1 + 1);
        wynik = static_cast<std::uint32_t>((c / n) << 16 | (g / n) << 8 | (b / n));
    }
    _pamiecKolorow.emplace(klucz, wynik);
    return wynik;
}
