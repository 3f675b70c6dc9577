#include "render/TRysownikElementow.h"

#include "errors/Wyjatki.h"
#include "geometry/TCacheTriangularyzacji.h"
#include "geometry/TStanPodgladu.h"

#include <QColor>
#include <QCoreApplication>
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

QColor Kolor(std::uint32_t AKolor)
{
    return QColor::fromRgba(AKolor);
}

QPointF DoQt(TPoint2 P)
{
    return {P.X, P.Y};
}

// Fills larger than this many pixels (a figure seen close up) are painted
// directly: there are few of them on screen and their pictures would be large.
constexpr qint64 NajwiekszyRaster = 512 * 512;

// The pixels the points touch, with a pixel of margin, cut to the device:
// what lies outside it is never seen. False for points far outside any
// device, or not finite, which are left to the painter.
bool ObszarNaUrzadzeniu(const std::vector<QPointF> &APunkty, QPointF APrzesuniecie, const QRect &AUrzadzenie,
                        QRect &OObszar)
{
    if (APunkty.empty())
        return false;
    double x1 = APunkty[0].x(), y1 = APunkty[0].y(), x2 = x1, y2 = y1;
    for (const QPointF &p : APunkty) {
        // std::min and std::max pass over a NaN anywhere but in the first
        // point: it is looked for on its own.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
        x1 = std::min(x1, p.x());
        x2 = std::max(x2, p.x());
        y1 = std::min(y1, p.y());
        y2 = std::max(y2, p.y());
    }
    const QRectF ramka = QRectF(QPointF(x1, y1), QPointF(x2, y2)).translated(APrzesuniecie);
    constexpr double daleko = TRasteryzator::NajdalszaWspolrzedna;
    if (!(std::fabs(ramka.left()) < daleko && std::fabs(ramka.right()) < daleko &&
          std::fabs(ramka.top()) < daleko && std::fabs(ramka.bottom()) < daleko))
        return false;
    OObszar = AUrzadzenie.intersected(ramka.toAlignedRect().adjusted(-1, -1, 1, 1));
    return true;
}

} // namespace

// The resource lives in a static library: it has to be pulled in by name.
static QString WczytajCzcionkeOpisow()
{
    Q_INIT_RESOURCE(Czcionki);
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSans.ttf"));
    const QStringList rodziny = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (rodziny.isEmpty())
        throw EBlad(
            QCoreApplication::translate("TRysownikElementow", "Nie udało się załadować pliku fontu."));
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

// Room for the fills and labels of a drawing of ten thousand figures: when
// one frame's pictures do not fit, every frame rasterises them all again.
// Pictures no recent frame used are kept within the smaller default budget.
constexpr std::int64_t BudzetRastrow = std::int64_t{160} << 20;

TRysownikElementow::TRysownikElementow() : _pamiecRastrow(BudzetRastrow)
{
    UstawCzcionki(DomyslneCzcionki());
}

TRysownikElementow::TRysownikElementow(const TCzcionki &ACzcionki) : _pamiecRastrow(BudzetRastrow)
{
    UstawCzcionki(ACzcionki);
}

void TRysownikElementow::UstawCzcionki(const TCzcionki &ACzcionki)
{
    _zestawy[0].Czcionki = ACzcionki;
    UstawZestaw(_zestawy[0], 1.0);
    if (_zestawy[1].Skala != 1.0)
        UstawZestaw(_zestawy[1], _zestawy[1].Skala);
}

void TRysownikElementow::UstawZestaw(TZestawCzcionek &AZestaw, double ASkala)
{
    AZestaw.Skala = ASkala;
    for (int i = 0; i < LiczbaCzcionek; ++i) {
        const auto k = static_cast<size_t>(i);
        QFont f = _zestawy[0].Czcionki[k];
        if (ASkala != 1.0) {
            // The font of the same size on screen: its pixels and the space
            // between glyphs times the scale.
            if (f.pixelSize() > 0)
                f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * ASkala))));
            else
                f.setPointSizeF(f.pointSizeF() * ASkala);
            if (f.letterSpacingType() == QFont::AbsoluteSpacing)
                f.setLetterSpacing(QFont::AbsoluteSpacing, f.letterSpacing() * ASkala);
        }
        AZestaw.Czcionki[k] = f;
        AZestaw.Teksty[k].clear();
        AZestaw.Wysokosci[k] = QFontMetrics(f).height();
    }
}

void TRysownikElementow::UstawSkaleUrzadzenia(double ASkala)
{
    if (!(ASkala > 0) || !std::isfinite(ASkala))
        ASkala = 1.0;
    if (ASkala == 1.0) {
        _zestaw = 0;
        return;
    }
    if (_zestawy[1].Skala != ASkala)
        UstawZestaw(_zestawy[1], ASkala);
    _zestaw = 1;
}

const QStaticText &TRysownikElementow::Tekst(const QString &ATekst, int ACzcionka) const
{
    const TZestawCzcionek &zestaw = _zestawy[_zestaw];
    auto &teksty = zestaw.Teksty[static_cast<size_t>(ACzcionka)];
    if (const auto it = teksty.find(ATekst); it != teksty.end()) {
        it->Klatka = _klatka;
        return it->Tekst;
    }
    // Values change while figures are dragged, so a working day lays out
    // texts by the hundred thousand that no later frame shows. Past a few
    // thousand, the texts no frame of the last eight drew go (looked for at
    // most once a frame); those of the recent frames stay, a large drawing
    // shows tens of thousands.
    std::int64_t &przejrzane = zestaw.Przejrzane[static_cast<size_t>(ACzcionka)];
    if (teksty.size() >= 4096 && przejrzane != _klatka) {
        przejrzane = _klatka;
        for (auto it = teksty.begin(); it != teksty.end();)
            it = it->Klatka + TPamiecRastrow::KlatekBezUzycia < _klatka ? teksty.erase(it) : std::next(it);
    }
    // Old texts are let go in bulk only well beyond what one frame of a
    // large drawing shows (a name and a value or two for each of thousands
    // of figures): a smaller bound was crossed on every frame and every
    // label was laid out again each time.
    if (teksty.size() >= 65536)
        teksty.clear();
    QStaticText t(ATekst);
    // Names are the user's own text, never markup.
    t.setTextFormat(Qt::PlainText);
    t.setPerformanceHint(QStaticText::AggressiveCaching);
    t.prepare(QTransform(), zestaw.Czcionki[static_cast<size_t>(ACzcionka)]);
    return teksty.insert(ATekst, TTekst{t, _klatka})->Tekst;
}

void TRysownikElementow::UstawPlotno(QPainter *APlotno)
{
    _plotno = APlotno;
    if (_plotno) {
        _plotno->setRenderHint(QPainter::Antialiasing, true);
        // A scene starts: kept texts and pictures are aged in scenes.
        ++_klatka;
        _pamiecRastrow.NowaKlatka();
    }
}

TPoint2 TRysownikElementow::Mapuj(TPoint2 APunkt) const
{
    return NaUrzadzenie(_podglad ? _podglad->ObrazDoEkranu(APunkt, false) : APunkt);
}

TPoint2 TRysownikElementow::NaUrzadzenie(TPoint2 AEkran) const
{
    const double s = SkalaUrzadzenia();
    const TPoint2 p = s == 1.0 ? AEkran : AEkran * s;
    if (_poczatek.isNull())
        return p;
    return {p.X - static_cast<float>(_poczatek.x()), p.Y - static_cast<float>(_poczatek.y())};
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
    QPen pioro(Kolor(AKolor), SkalaUrzadzenia());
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
        wielokat << DoQt(AMapuj ? Mapuj(p) : NaUrzadzenie(p));
    QPen pioro(Kolor(AKolor), SkalaUrzadzenia());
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

bool TRysownikElementow::CzyKopiowac() const
{
    return _plotno && _plotno->device() && _plotno->deviceTransform().isIdentity() &&
           _plotno->compositionMode() == QPainter::CompositionMode_SourceOver && _plotno->opacity() == 1.0;
}

QImage *TRysownikElementow::ObrazWprost(const QPainter &APlotno)
{
    QPaintDevice *d = APlotno.device();
    if (!d || d->devType() != QInternal::Image || !APlotno.deviceTransform().isIdentity())
        return nullptr;
    auto *obraz = static_cast<QImage *>(d);
    const QImage::Format f = obraz->format();
    return obraz->devicePixelRatio() == 1.0 && (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
                                                f == QImage::Format_ARGB32_Premultiplied)
               ? obraz
               : nullptr;
}

QImage *TRysownikElementow::ObrazUrzadzenia(const QPainter &APlotno)
{
    QImage *obraz = ObrazWprost(APlotno);
    return obraz && TRasteryzator::CzyObsluguje(*obraz) && !APlotno.hasClipping() &&
                   APlotno.compositionMode() == QPainter::CompositionMode_SourceOver &&
                   APlotno.opacity() == 1.0
               ? obraz
               : nullptr;
}

QRect TRysownikElementow::Urzadzenie() const
{
    const QPaintDevice *d = _plotno ? _plotno->device() : nullptr;
    return d ? QRect(0, 0, d->width(), d->height()) : QRect();
}

void TRysownikElementow::WypelnijTrojkaty(QPainter &APlotno, QPointF APrzesuniecie, std::uint32_t AKolor)
{
    // A small shape on an image is filled straight into its pixels, without
    // the raster engine's hand-over of its spans to other threads.
    if (QImage *obraz = ObrazUrzadzenia(APlotno);
        obraz && !_wierzcholki.empty() && APlotno.testRenderHint(QPainter::Antialiasing)) {
        QRect obszar;
        if (ObszarNaUrzadzeniu(_wierzcholki, APrzesuniecie, obraz->rect(), obszar) &&
            static_cast<qint64>(obszar.width()) * obszar.height() <= NajwiekszyRaster) {
            if (_obrysWystarczy)
                _rasteryzator.WypelnijWielokat(*obraz, _naEkranie.data(), _naEkranie.size(), APrzesuniecie,
                                               AKolor, obszar);
            else
                _rasteryzator.Wypelnij(*obraz, _wierzcholki.data(), _wierzcholki.size(), APrzesuniecie,
                                       AKolor, obszar);
            return;
        }
    }
    // All triangles go into one path filled once, so that antialiasing leaves
    // no seams along their shared edges; each is turned the same way so the
    // winding rule unites them.
    QPainterPath sciezka;
    sciezka.setFillRule(Qt::WindingFill);
    for (size_t k = 0; k + 2 < _wierzcholki.size(); k += 3) {
        const QPointF a = _wierzcholki[k] + APrzesuniecie;
        sciezka.addPolygon(
            QPolygonF{a, _wierzcholki[k + 1] + APrzesuniecie, _wierzcholki[k + 2] + APrzesuniecie, a});
    }
    APlotno.fillPath(sciezka, Kolor(AKolor));
}

void TRysownikElementow::Trianguluj(const TListaPunktow &APunkty)
{
    const PListaIndeksow trojkaty = TCacheTriangularyzacji::Instancja().ZwrocTriangulacje(APunkty);
    const int n = static_cast<int>(_naEkranie.size());
    _wierzcholki.clear();
    double sumaTrojkatow = 0;
    for (size_t k = 0; k + 2 < trojkaty->size(); k += 3) {
        const int i0 = (*trojkaty)[k], i1 = (*trojkaty)[k + 1], i2 = (*trojkaty)[k + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n)
            continue;
        const QPointF a = _naEkranie[static_cast<size_t>(i0)];
        QPointF b = _naEkranie[static_cast<size_t>(i1)];
        QPointF c = _naEkranie[static_cast<size_t>(i2)];
        const double iloczyn = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
        if (iloczyn < 0)
            std::swap(b, c);
        sumaTrojkatow += std::fabs(iloczyn);
        _wierzcholki.insert(_wierzcholki.end(), {a, b, c});
    }
    // A whole triangulation (n - 2 triangles) whose area is the outline's
    // own: the polygon does not cross itself and its outline covers what its
    // triangles cover.
    double obrys = 0;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const QPointF &p = _naEkranie[static_cast<size_t>(j)], &q = _naEkranie[static_cast<size_t>(i)];
        obrys += p.x() * q.y() - q.x() * p.y();
    }
    obrys = std::fabs(obrys);
    _obrysWystarczy = n >= 3 && static_cast<int>(_wierzcholki.size()) == 3 * (n - 2) &&
                      std::fabs(sumaTrojkatow - obrys) <= 1e-9 * std::max(1.0, obrys);
}

void TRysownikElementow::WypelnijWielokat(const TListaPunktow &APunkty, std::uint32_t AKolor)
{
    if (!_plotno || APunkty.Count() < 3)
        return;
    _naEkranie.clear();
    for (const TPoint2 &p : APunkty) {
        _naEkranie.push_back(DoQt(Mapuj(p)));
        // A corner with no place on screen leaves no outline to fill: the
        // painter would drop it and join its neighbours through the origin.
        if (!std::isfinite(_naEkranie.back().x()) || !std::isfinite(_naEkranie.back().y()))
            return;
    }

    if (CzyKopiowac()) {
        QRect obszar;
        const bool zwykle = ObszarNaUrzadzeniu(_naEkranie, QPointF(0, 0), Urzadzenie(), obszar);
        if (zwykle && obszar.isEmpty())
            return;
        if (zwykle && static_cast<qint64>(obszar.width()) * obszar.height() <= NajwiekszyRaster) {
            // The key holds the corners on screen and as given: the first
            // say where the triangles lie, the second which triangles there
            // are, so a kept picture is found without triangulating again.
            const QPointF przesuniecie(-obszar.left(), -obszar.top());
            const bool gladko = _plotno->testRenderHint(QPainter::Antialiasing);
            _pamiecRastrow.Klucz();
            _pamiecRastrow.Dodaj('W');
            _pamiecRastrow.Dodaj(AKolor);
            _pamiecRastrow.Dodaj(gladko);
            _pamiecRastrow.Dodaj(obszar.width());
            _pamiecRastrow.Dodaj(obszar.height());
            _pamiecRastrow.Dodaj(APunkty.Count());
            for (const QPointF &p : _naEkranie)
                _pamiecRastrow.Dodaj(p + przesuniecie);
            for (const TPoint2 &p : APunkty)
                _pamiecRastrow.Dodaj(p);
            const auto *obraz = _pamiecRastrow.Pobierz(obszar.size(), [&](QPainter &APlotno) {
                APlotno.setRenderHint(QPainter::Antialiasing, gladko);
                Trianguluj(APunkty);
                WypelnijTrojkaty(APlotno, przesuniecie, AKolor);
            });
            if (obraz) {
                if (!obraz->Obraz.isNull())
                    _plotno->drawImage(obszar.topLeft() + obraz->Przesuniecie, obraz->Obraz);
                return;
            }
        }
    }
    Trianguluj(APunkty);
    if (!_wierzcholki.empty())
        WypelnijTrojkaty(*_plotno, QPointF(0, 0), AKolor);
}

void TRysownikElementow::RysujWycinek(TPoint2 ASrodek, TPoint2 APromien, double AKat1, double AKat2,
                                      std::uint32_t AKolor)
{
    if (!_plotno)
        return;
    constexpr int Segmenty = 20;
    const TPoint2 s = Mapuj(ASrodek);
    const double rx = APromien.X * Skala() * SkalaUrzadzenia();
    const double ry = APromien.Y * Skala() * SkalaUrzadzenia();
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
    const QPolygonF zrodlo{QPointF(0, 0), QPointF(AObraz.width(), 0),
                           QPointF(AObraz.width(), AObraz.height()), QPointF(0, AObraz.height())};
    const QPolygonF cel{DoQt(ARogi[0]), DoQt(ARogi[1]), DoQt(ARogi[2]), DoQt(ARogi[3])};
    QTransform t;
    if (!QTransform::quadToQuad(zrodlo, cel, t))
        return;
    // Resampled once per zoom and copied on every later frame.
    _pamiecObrazu.Rysuj(*_plotno, AObraz, t);
}

void TRysownikElementow::RysujTlo(int ABand, const QRect &AZakryte)
{
    if (!_plotno || ABand <= 0)
        return;
    const double pas = ABand * SkalaUrzadzenia();
    QRectF obszar = _plotno->hasClipping() ? _plotno->clipBoundingRect() : QRectF();
    if (obszar.isEmpty() && _plotno->device())
        obszar = QRectF(0, 0, _plotno->device()->width(), _plotno->device()->height());
    const double w = obszar.right();
    const double h = obszar.bottom();
    const QColor kolor = Kolor(0x77777777u);

    // What is left to paint: the whole plane, or the four strips around the
    // covered pixels.
    constexpr double Daleko = 1e9;
    std::array<QRectF, 4> czesci{QRectF(-Daleko, -Daleko, 2 * Daleko, 2 * Daleko)};
    int liczbaCzesci = 1;
    if (!AZakryte.isEmpty()) {
        const QRectF z(AZakryte);
        czesci = {QRectF(QPointF(-Daleko, -Daleko), QPointF(Daleko, z.top())),
                  QRectF(QPointF(-Daleko, z.bottom()), QPointF(Daleko, Daleko)),
                  QRectF(QPointF(-Daleko, z.top()), QPointF(z.left(), z.bottom())),
                  QRectF(QPointF(z.right(), z.top()), QPointF(Daleko, z.bottom()))};
        liczbaCzesci = 4;
    }
    // Qt hands a fill of more than about a hundred scan lines to its thread
    // pool in parts; for a band of plain colour waking the threads costs more
    // than the filling, so every band goes in pieces of 64 lines, cut on
    // whole pixels so that the pieces meet without seams.
    constexpr double Kawalek = 64.0;
    const auto rysujPas = [&](const QRectF &APas) {
        for (int i = 0; i < liczbaCzesci; ++i) {
            const QRectF r = APas.intersected(czesci[static_cast<size_t>(i)]);
            if (r.isEmpty())
                continue;
            for (double y = r.top(); y < r.bottom(); y = std::floor(y + Kawalek))
                _plotno->fillRect(QRectF(QPointF(r.left(), y),
                                         QPointF(r.right(), std::min(std::floor(y + Kawalek), r.bottom()))),
                                  kolor);
        }
    };
    // Where the bands cross the colour is blended twice: darker squares. On
    // a part of a frame they lie where they lie in the whole frame.
    const double okres = 2.0 * pas;
    for (double k = std::floor(_poczatek.y() / okres), y = k * okres - _poczatek.y(); y < h;
         y = ++k * okres - _poczatek.y())
        rysujPas(QRectF(0, y, w, pas));
    for (double k = std::floor(_poczatek.x() / okres), x = k * okres - _poczatek.x(); x < w;
         x = ++k * okres - _poczatek.x())
        rysujPas(QRectF(x, 0, pas, h));
}

void TRysownikElementow::RysujTekst(TPoint2 APunkt, const QString &ATekst, int ACzcionka,
                                    std::uint32_t AKolor)
{
    if (!_plotno || ACzcionka < 0 || ACzcionka >= LiczbaCzcionek)
        return;
    const QStaticText &tekst = Tekst(ATekst, ACzcionka);
    const TPoint2 s = Mapuj(APunkt);
    const double w = tekst.size().width();
    const TZestawCzcionek &zestaw = _zestawy[_zestaw];
    const int h = zestaw.Wysokosci[static_cast<size_t>(ACzcionka)];
    QPointF poz(s.X - w / 2, s.Y - h / 2.0);
    const QFont &czcionka = zestaw.Czcionki[static_cast<size_t>(ACzcionka)];
    if (_rozsuwaj) {
        const auto wolne = [&](const QRectF &ARamka) {
            return std::none_of(_zajete.begin(), _zajete.end(),
                                [&](const QRectF &AZajeta) { return AZajeta.intersects(ARamka); });
        };
        bool jest = false;
        for (const double przesuniecie : {0.0, 1.0, -1.0, 2.0, -2.0}) {
            const QRectF ramka(poz + QPointF(0, przesuniecie * h), QSizeF(w, h));
            if (wolne(ramka)) {
                poz = ramka.topLeft();
                _zajete.push_back(ramka);
                jest = true;
                break;
            }
        }
        if (!jest)
            return;
    }

    if (CzyKopiowac() && std::isfinite(poz.x()) && std::isfinite(poz.y()) && std::fabs(poz.x()) < 1e8 &&
        std::fabs(poz.y()) < 1e8) {
        // A label starts on a whole device pixel. Glyphs are rendered for
        // the fraction of a pixel they start at, so a label at an arbitrary
        // place would have to be rasterised again after every zoom step or
        // levelling move; on whole pixels its one picture serves wherever it
        // goes. Half a pixel either way is not seen on a label centred on a
        // figure (the painter itself puts text lines on whole pixels).
        const QPoint calkowite(static_cast<int>(std::floor(poz.x() + 0.5)),
                               static_cast<int>(std::floor(poz.y() + 0.5)));
        poz = QPointF(calkowite);
        // The picture of the text keeps a margin of a line's height all
        // round: glyphs may reach out of the laid-out box, never that far.
        const int m = std::max(h, 4);
        const QRect obszar(calkowite - QPoint(m, m),
                           QSize(static_cast<int>(std::ceil(w)) + 2 * m + 1, h + 2 * m + 1));
        const QRect urzadzenie = Urzadzenie();
        if (!urzadzenie.intersects(obszar))
            return;
        if (urzadzenie.contains(obszar)) {
            _pamiecRastrow.Klucz();
            _pamiecRastrow.Dodaj('T');
            _pamiecRastrow.Dodaj(ACzcionka);
            _pamiecRastrow.Dodaj(zestaw.Skala);
            _pamiecRastrow.Dodaj(AKolor);
            _pamiecRastrow.Dodaj(obszar.size());
            _pamiecRastrow.DodajTekst(ATekst);
            const auto *obraz = _pamiecRastrow.Pobierz(obszar.size(), [&](QPainter &APlotno) {
                APlotno.setFont(czcionka);
                APlotno.setPen(Kolor(AKolor));
                APlotno.drawStaticText(QPointF(m, m), tekst);
            });
            if (obraz) {
                if (!obraz->Obraz.isNull())
                    _plotno->drawImage(obszar.topLeft() + obraz->Przesuniecie, obraz->Obraz);
                return;
            }
        }
    }
    _plotno->setFont(czcionka);
    _plotno->setPen(Kolor(AKolor));
    _plotno->drawStaticText(poz, tekst);
}

QSize TRysownikElementow::RozmiarTekstu(const QString &ATekst, int ACzcionka) const
{
    if (ACzcionka < 0 || ACzcionka >= LiczbaCzcionek)
        return {0, 0};
    return {static_cast<int>(std::ceil(Tekst(ATekst, ACzcionka).size().width())),
            _zestawy[_zestaw].Wysokosci[static_cast<size_t>(ACzcionka)]};
}

size_t TRysownikElementow::THashKoloru::operator()(const TKluczKoloru &K) const noexcept
{
    // Each coordinate mixed into the previous result, starting from 0.
    size_t h = 0;
    for (int v : {K.X1, K.Y1, K.X2, K.Y2})
        h = qHash(v, h);
    return h;
}

namespace {

int ZaokraglijWspolrzedna(float AV)
{
    const double z = std::nearbyint(static_cast<double>(AV));
    // Far-off points (a label way outside the window) stay comparable.
    return static_cast<int>(std::clamp(z, -1.0e9, 1.0e9));
}

} // namespace

std::uint32_t TRysownikElementow::SredniKolorCo(TPoint2 ALewyGorny, TPoint2 APrawyDolny,
                                                const QImage &ABitmapa, int AKrok)
{
    const int krok = std::max(1, AKrok);
    const int x1 = std::max(ZaokraglijWspolrzedna(ALewyGorny.X), 0);
    const int y1 = std::max(ZaokraglijWspolrzedna(ALewyGorny.Y), 0);
    const int x2 = std::min(ZaokraglijWspolrzedna(APrawyDolny.X), ABitmapa.width() - 1);
    const int y2 = std::min(ZaokraglijWspolrzedna(APrawyDolny.Y), ABitmapa.height() - 1);
    if (x1 > x2 || y1 > y2)
        return 0;
    // Not a copy of the image: one that is being painted on would be copied
    // whole.
    const bool wprost = ABitmapa.format() == QImage::Format_RGB32 ||
                        ABitmapa.format() == QImage::Format_ARGB32 ||
                        ABitmapa.format() == QImage::Format_ARGB32_Premultiplied;
    QImage przeksztalcony;
    if (!wprost)
        przeksztalcony = ABitmapa.convertToFormat(QImage::Format_ARGB32);
    const QImage &obraz = wprost ? ABitmapa : przeksztalcony;
    std::uint64_t b = 0, g = 0, c = 0, n = 0;
    for (int y = y1; y <= y2; y += krok) {
        const auto *linia = reinterpret_cast<const QRgb *>(obraz.constScanLine(y));
        for (int x = x1; x <= x2; x += krok) {
            b += qBlue(linia[x]);
            g += qGreen(linia[x]);
            c += qRed(linia[x]);
            ++n;
        }
    }
    return static_cast<std::uint32_t>((c / n) << 16 | (g / n) << 8 | (b / n));
}

std::uint32_t TRysownikElementow::SredniKolor(TPoint2 ALewyGorny, TPoint2 APrawyDolny, const QImage &ABitmapa)
{
    const TKluczKoloru klucz{ZaokraglijWspolrzedna(ALewyGorny.X), ZaokraglijWspolrzedna(ALewyGorny.Y),
                             ZaokraglijWspolrzedna(APrawyDolny.X), ZaokraglijWspolrzedna(APrawyDolny.Y)};
    if (const auto it = _pamiecKolorow.find(klucz); it != _pamiecKolorow.end())
        return it->second;
    const std::uint32_t wynik = SredniKolorCo(ALewyGorny, APrawyDolny, ABitmapa, 1);
    _pamiecKolorow.emplace(klucz, wynik);
    return wynik;
}
