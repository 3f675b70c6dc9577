#pragma once
// The thin layer between drawing coordinates and a QPainter: it maps picture
// points to the screen through the current preview state and offers the few
// primitives elements draw themselves with. The same renderer paints the
// window and offscreen images; whoever draws hands it the painter first.
// Colours are 32-bit ARGB (alpha in the top byte), blended normally.
#include "geometry/TListaPunktow.h"
#include "geometry/TPoint2.h"
#include "render/TPamiecObrazu.h"
#include "render/TPamiecRastrow.h"
#include "render/TRasteryzator.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class QPainter;
class TStanPodgladu;

class TRysownikElementow
{
public:
    static constexpr int LiczbaCzcionek = 5;
    using TCzcionki = std::array<QFont, LiczbaCzcionek>;

    // DejaVu Sans at 10, 12, 14, 16 and 18 pixels, loaded from the program's
    // own resources (not the system's fonts) so labels look the same everywhere.
    TRysownikElementow();
    explicit TRysownikElementow(const TCzcionki &ACzcionki);

    // The painter drawn on from now on (not owned); antialiasing is switched on.
    void UstawPlotno(QPainter *APlotno);
    QPainter *Plotno() const { return _plotno; }
    // The preview state used for mapping (not owned); without one picture
    // points are screen points.
    void UstawPodglad(const TStanPodgladu *APodglad) { _podglad = APodglad; }
    const TStanPodgladu *Podglad() const { return _podglad; }
    // The fonts as given (a screen pixel a pixel).
    const TCzcionki &Czcionki() const { return _zestawy[0].Czcionki; }
    void UstawCzcionki(const TCzcionki &ACzcionki);
    // Device pixels to one screen pixel of the preview state: a high-density
    // window is painted in its own pixels, as a window at scale 1 is, with
    // every length on screen (fonts, lines, handles, bands) that many times
    // longer. Mapuj answers device pixels; Skala stays the preview's. 1 by
    // default; the fonts of the last other scale are kept beside the given
    // ones, so going back and forth costs nothing.
    void UstawSkaleUrzadzenia(double ASkala);
    double SkalaUrzadzenia() const { return _zestawy[_zestaw].Skala; }
    // The device starts at this point of the preview's device pixels: a part
    // of a larger frame (repainted only where something changed), or a frame
    // whose window lies between device pixels (at scale 1,25 a window may
    // start half a pixel in). Everything lands where it lands in the whole
    // frame, moved by that much. (0, 0) by default.
    void UstawPoczatekUrzadzenia(QPointF APoczatek) { _poczatek = APoczatek; }
    QPointF PoczatekUrzadzenia() const { return _poczatek; }
    // A screen point of the preview state in device pixels.
    TPoint2 NaUrzadzenie(TPoint2 AEkran) const;
    // Fails with "Nie udało się załadować pliku fontu." when the embedded
    // font cannot be loaded.
    static TCzcionki DomyslneCzcionki();
    // The family name of the embedded label font, loaded at first use.
    static QString RodzinaCzcionki();

    // Picture point to device pixels, rotation off.
    TPoint2 Mapuj(TPoint2 APunkt) const;
    double Skala() const;

    // One antialiased 1-pixel line between two mapped points.
    void RysujLinie(TPoint2 A, TPoint2 B, std::uint32_t AKolor);
    // Closed outline; points are mapped when AMapuj is set, screen points otherwise.
    void RysujObrys(const TListaPunktow &APunkty, std::uint32_t AKolor, bool AMapuj);
    // A square handle of ±10 screen pixels at every point, outlined or filled.
    void RysujUchwyty(const TListaPunktow &APunkty, std::uint32_t AKolor, bool AWypelnione);
    // The polygon filled through its (cached) triangulation.
    void WypelnijWielokat(const TListaPunktow &APunkty, std::uint32_t AKolor);
    // Filled circular sector of 20 segments in translucent green between two
    // angles, counter-clockwise with Y up; the radius is in picture units.
    void RysujWycinek(TPoint2 ASrodek, TPoint2 APromien, double AKat1, double AKat2,
                      std::uint32_t AKolor = 0x5500FF00u);
    // The picture stretched onto four screen corners: top-left, top-right,
    // bottom-right, bottom-left.
    void RysujObraz(const QImage &AObraz, const std::array<TPoint2, 4> &ARogi);
    // Bands of width ABand every 2·ABand pixels both ways over the clip area;
    // none inside AZakryte, pixels that an opaque picture drawn next covers.
    void RysujTlo(int ABand, const QRect &AZakryte = QRect());
    // Text centred on the mapped point in font 0..4; any other index draws
    // nothing. On a painter that maps straight onto device pixels the text's
    // box starts on the nearest whole pixel.
    void RysujTekst(TPoint2 APunkt, const QString &ATekst, int ACzcionka, std::uint32_t AKolor);
    // For a printed drawing: while on, a label that would cover one drawn
    // since it was switched on moves a line or two up or down, or is left out
    // when there is no room (the report's table carries every value). Off for
    // the window, where labels follow the user's zoom.
    // Whether plans draw their grid ("Wyświetlaj siatkę"); on by default.
    void UstawSiatke(bool ASiatka) { _siatka = ASiatka; }
    bool Siatka() const { return _siatka; }
    void UstawRozsuwanieTekstow(bool ARozsuwaj)
    {
        _rozsuwaj = ARozsuwaj;
        _zajete.clear();
    }
    // The image the painter paints pixel for pixel: a 32-bit image (RGB32,
    // ARGB32 or premultiplied ARGB32) at its own resolution under a painter
    // that is not transformed; null for any other device (a scaled window, a
    // printer). What is painted so far can be read from it.
    static QImage *ObrazWprost(const QPainter &APlotno);
    // Width and height in pixels of the text in font 0..4; (0, 0) for any other index.
    QSize RozmiarTekstu(const QString &ATekst, int ACzcionka) const;

    // Average colour of the bitmap's pixels between two screen points, both
    // corners included (coordinates rounded): red, green and blue bytes with
    // alpha 0, or 0 when no pixel of the rectangle lies in the bitmap.
    // Remembered by the rounded rectangle until WyczyscPamiecKolorow.
    std::uint32_t SredniKolor(TPoint2 ALewyGorny, TPoint2 APrawyDolny, const QImage &ABitmapa);
    // The same average, not remembered, over every AKrok-th pixel each way
    // from the rectangle's corner (a 32-bit image: RGB32, ARGB32 or
    // premultiplied ARGB32, read as they are stored; any other is converted).
    static std::uint32_t SredniKolorCo(TPoint2 ALewyGorny, TPoint2 APrawyDolny, const QImage &ABitmapa,
                                       int AKrok);
    void WyczyscPamiecKolorow() { _pamiecKolorow.clear(); }
    // The picture as last shown on screen (RysujObraz goes through it).
    TPamiecObrazu &PamiecObrazu() { return _pamiecObrazu; }
    int RozmiarPamieciKolorow() const { return static_cast<int>(_pamiecKolorow.size()); }
    // Fills and label texts rasterised once and copied on later frames.
    TPamiecRastrow &PamiecRastrow() { return _pamiecRastrow; }

private:
    struct TKluczKoloru
    {
        int X1, Y1, X2, Y2;
        bool operator==(const TKluczKoloru &) const = default;
    };
    struct THashKoloru
    {
        size_t operator()(const TKluczKoloru &K) const noexcept;
    };

    // Labels repeat from frame to frame: their laid-out text is kept per
    // font instead of being shaped again for every frame.
    const QStaticText &Tekst(const QString &ATekst, int ACzcionka) const;

    // Whether shapes may go through the raster memory: the painter maps
    // straight onto device pixels and blends normally, so copying a shape's
    // picture gives the pixels that painting it would.
    bool CzyKopiowac() const;
    // The device's pixels.
    QRect Urzadzenie() const;
    // ObrazWprost when its pixels may also be written directly: RGB32 or
    // premultiplied, the painter not clipped and blending normally.
    static QImage *ObrazUrzadzenia(const QPainter &APlotno);
    // _wierzcholki, moved by APrzesuniecie, filled on the painter.
    void WypelnijTrojkaty(QPainter &APlotno, QPointF APrzesuniecie, std::uint32_t AKolor);
    // _wierzcholki from the (cached) triangulation of the points and their
    // places on screen in _naEkranie, each triangle turned the same way.
    void Trianguluj(const TListaPunktow &APunkty);

    // A laid-out label text, with the last frame that drew it.
    struct TTekst
    {
        QStaticText Tekst;
        std::int64_t Klatka = 0;
    };
    // The fonts at one device scale, with the texts laid out in them.
    struct TZestawCzcionek
    {
        double Skala = 1.0;
        TCzcionki Czcionki;
        mutable std::array<QHash<QString, TTekst>, LiczbaCzcionek> Teksty;
        // The frame each font's texts were last looked through for unused ones.
        mutable std::array<std::int64_t, LiczbaCzcionek> Przejrzane{};
        std::array<int, LiczbaCzcionek> Wysokosci{};
    };
    void UstawZestaw(TZestawCzcionek &AZestaw, double ASkala);
    // [0] the fonts as given, [1] those of the last other device scale.
    std::array<TZestawCzcionek, 2> _zestawy;
    int _zestaw = 0;
    QPointF _poczatek;
    std::int64_t _klatka = 0;
    QPainter *_plotno = nullptr;
    const TStanPodgladu *_podglad = nullptr;
    std::unordered_map<TKluczKoloru, std::uint32_t, THashKoloru> _pamiecKolorow;
    TPamiecObrazu _pamiecObrazu;
    TPamiecRastrow _pamiecRastrow;
    // The polygon being filled: its corners on screen, and its mapped
    // triangles, three points each.
    std::vector<QPointF> _naEkranie;
    std::vector<QPointF> _wierzcholki;
    // The triangles cover exactly the outline: it may be filled instead,
    // with fewer edges.
    bool _obrysWystarczy = false;
    TRasteryzator _rasteryzator;
    // UstawRozsuwanieTekstow: on, and the boxes of the labels drawn since.
    bool _rozsuwaj = false;
    std::vector<QRectF> _zajete;
    bool _siatka = true;
};
