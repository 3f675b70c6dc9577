#pragma once
// Test photographs of a sheet of paper lying on a cluttered desk, with the
// sheet's corners known exactly: the plan finder's tests and bench measure
// against them. Each photo follows from its seed alone (our own random
// generator, no library distributions), so a number names the same photo on
// every run.
//
// The sheet (random proportions and print: text lines, strokes, circles, never
// a closed rectangle) is drawn flat, tilted in 3D up to 50 degrees about a
// random axis, turned, seen through a pinhole camera, laid over a desk with
// objects (a pen across an edge of the sheet now and then), lit by a
// gradient, crossed by a soft shadow now and then, then
// blurred, given sensor noise and saved as a JPEG and read back. Some sheets
// run off the photo's edge: no whole quadrilateral is there to find.
//
// Coordinates are photo pixels with pixel (i, j) covering (i, j) to
// (i + 1, j + 1); the sheet's edge is antialiased by its exact coverage of
// each pixel, so the truth is where the picture puts the edge.
//
// The hard cases add one thing real phone photos show on top of that photo,
// from draws of their own (the ordinary photo of a seed stays what it was);
// the truth stays the flat sheet's corners, whatever hides or bends them.
#include <QByteArray>
#include <QImage>
#include <QPointF>

#include <array>
#include <cstdint>

// What makes a photo hard, one thing at a time.
enum class TPrzypadekZdjecia {
    Zwykly,              // the ordinary set: a desk, now and then a pen over an edge or a shadow
    PapierNaDrewnie,     // coloured or grey paper on wood: grain, knots, the seams of planks
    PapierNaTkaninie,    // coloured, grey or white paper on woven cloth with folds, or a checked one
    WDloni,              // held in a hand: a thumb or fingers over one edge, the palm beside it
    ZagietyRog,          // a corner folded over or curled up: two sides end short of it
    PrzedmiotNaKrawedzi, // a pen, a phone or a printer's lid lying over a side
    SilnaPerspektywa,    // tilted 50 to 65 degrees towards the camera
    Cien,                // a strong soft shadow over part of the sheet
    RozmycieISzum,       // shaken and dim: strong blur, sensor noise, a coarse JPEG
};
constexpr int LiczbaPrzypadkowZdjec = 9;
// A short name, for reports and file names.
const char *NazwaPrzypadku(TPrzypadekZdjecia APrzypadek);

struct TUstawieniaZdjecia
{
    int Szerokosc = 1600;
    int Wysokosc = 1200;
    // Share of photos whose sheet runs off the photo's edge.
    double UdzialUcietych = 0.15;
    TPrzypadekZdjecia Przypadek = TPrzypadekZdjecia::Zwykly;
};

struct TZdjecieArkusza
{
    QImage Obraz; // RGB32, as read back from the JPEG
    QByteArray Jpeg;
    // The sheet's corners in the photo, in the sheet's own order: its top-left,
    // top-right, bottom-right and bottom-left (which is not the photo's: the
    // sheet may be turned any way).
    std::array<QPointF, 4> Naroza{};
    // A point on the sheet, inside the photo: where a user would click.
    QPointF Klikniecie;
    // The sheet runs off the photo.
    bool Uciety = false;
    // What was drawn, for reports: tilt and turn in degrees, blur sigma in
    // pixels, JPEG quality, a shadow across the photo, something lying over an
    // edge of the sheet.
    double Pochylenie = 0.0;
    double Obrot = 0.0;
    double Rozmycie = 0.0;
    int JakoscJpeg = 0;
    bool Cien = false;
    bool Przesloniety = false;
    TPrzypadekZdjecia Przypadek = TPrzypadekZdjecia::Zwykly;
    // Which variant of the case: "telefon", "wieko drukarki", "zawiniety"...
    const char *Odmiana = "";
};

TZdjecieArkusza GenerujZdjecieArkusza(std::uint64_t AZiarno, const TUstawieniaZdjecia &AUstawienia = {});

// Photo ANumer (0, 1, 2...) of the standard set the tests and the bench share;
// each case (AUstawienia.Przypadek) is a set of its own, with seeds of its own.
TZdjecieArkusza ZdjecieZestawu(int ANumer, const TUstawieniaZdjecia &AUstawienia = {});
