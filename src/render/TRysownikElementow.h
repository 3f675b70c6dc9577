#pragma once
// The thin layer between drawing coordinates and a QPainter: it maps picture
// points to the screen through the current preview state and offers the few
// primitives elements draw themselves with. The same renderer paints the
// window and offscreen images; whoever draws hands it the painter first.
// Colours are 32-bit ARGB (alpha in the top byte), blended normally.
#include "geometry/TListaPunktow.h"
#include "geometry/TPoint2.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

class QPainter;
class TStanPodgladu;

class TRysownikElementow
{
public:
    static constexpr int LiczbaCzcionek = 5;
    using TCzcionki = std::array<QFont, LiczbaCzcionek>;

    // DejaVu Sans at 10, 12, 14, 16 and 18 pixels.
    TRysownikElementow();
    explicit TRysownikElementow(const TCzcionki &ACzcionki);

    // The painter drawn on from now on (not owned); antialiasing is switched on.
    void UstawPlotno(QPainter *APlotno);
    QPainter *Plotno() const { return _plotno; }
    // The preview state used for mapping (not owned); without one picture
    // points are screen points.
    void UstawPodglad(const TStanPodgladu *APodglad) { _podglad = APodglad; }
    const TStanPodgladu *Podglad() const { return _podglad; }
    const TCzcionki &Czcionki() const { return _czcionki; }
    void UstawCzcionki(const TCzcionki &ACzcionki) { _czcionki = ACzcionki; }
    static TCzcionki DomyslneCzcionki();

    // Picture point to screen, rotation off.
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
    // Bands of width ABand every 2·ABand pixels both ways over the clip area.
    void RysujTlo(int ABand);
    // Text centred on the mapped point in font 0..4; any other index draws nothing.
    void RysujTekst(TPoint2 APunkt, const QString &ATekst, int ACzcionka, std::uint32_t AKolor);

private:
    TCzcionki _czcionki;
    QPainter *_plotno = nullptr;
    const TStanPodgladu *_podglad = nullptr;
};
