#pragma once
// Finding rooms in a floor plan: the user clicks once inside a room of a
// calibrated plan's straightened picture and gets the polygon along the inner
// faces of the walls around the click; or every room of the plan at once.
//
// Walls are the thick strokes of the drawing: anything thinner than the
// thinnest wall (door swings, furniture, text, dimension lines, hatching's own
// strokes, thin lines) is no wall, and small islands of ink (a room's number
// in its box, a filled symbol) stand in no room's way. Hatching inside a wall
// is filled before thin strokes are taken out, so a hatched wall is a wall. A
// gap in a wall up to the passage width (a door) is closed across the wall
// line, along the faces of the wall on both sides; a wider gap is closed only
// where a drawn line runs across all of it (a window's frame).
//
// The outline follows the wall faces, not the pixels: each side is fitted to
// where the grey value crosses halfway between paper and wall along the side,
// and corners are where neighbouring sides cross, so a room of four straight
// walls has four corners. A region reaching the picture's edge is outside the
// building and a strip narrower than a room (between the two lines of a wall)
// is none: neither is proposed.
//
// Plain functions of the picture: nothing is kept between calls, so they may
// run on any thread. Points are picture pixels (pixel (i, j) covers (i, j) to
// (i + 1, j + 1)).
#include "geometry/TPoint2.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <vector>

struct TUstawieniaPomieszczen
{
    // The picture's pixels to the metre; without it nothing is searched.
    double PikseliNaMetr = 0.0;
    // Gaps in a wall up to this wide are closed (metres).
    double SzerokoscPrzejscia = 1.2;
    // Gaps up to this wide are closed where a line runs across them (windows).
    double SzerokoscOkna = 3.0;
    // Strokes thinner than this are no walls (metres).
    double NajcienszaSciana = 0.05;
    // Walls are no thicker than this (metres): a gap is closed only across a wall this thick.
    double NajgrubszaSciana = 0.45;
    // Smaller regions are no rooms (m2), nor regions whose widest point is narrower than this (metres).
    double NajmniejszePole = 0.8;
    double NajwezszePomieszczenie = 0.5;
    // Each room found is named from the label inside it (analysis/OdczytNazw.h).
    bool CzytajNazwy = false;
};

enum class TStatusPomieszczenia { Znalezione, NieZnalezione, Przerwany };

enum class TPowodPomieszczenia {
    Brak,
    BrakSkali,        // the plan has no metres (no calibration)
    PustyObraz,       // the picture has no pixels
    PunktPozaObrazem, // the click is not on the picture
    NaScianie,        // the click is on a wall
    PozaBudynkiem,    // the region around the click reaches the picture's edge
    ZaMale,           // the region is too small or too narrow for a room
};

struct TZnalezionePomieszczenie
{
    TStatusPomieszczenia Status = TStatusPomieszczenia::NieZnalezione;
    TPowodPomieszczenia Powod = TPowodPomieszczenia::Brak;
    // For the user: why nothing was found.
    QString Opis;
    // The corners in order round the room (picture pixels).
    std::vector<TPoint2> Naroza;
    // Side i runs from corner i to corner i + 1 (mod n): the RMS distance of
    // its edge points from the fitted line (pixels) and how many it rests on;
    // a side not fitted to the picture has a negative residual and no points.
    std::vector<double> BladBoku;
    std::vector<int> PunktyBoku;
    // A point inside the room (where it was clicked, or the middle of its widest part).
    TPoint2 Wnetrze;
    // Area of the polygon, picture pixels squared.
    double Pole = 0.0;
    // The label read inside the room (with CzytajNazwy), empty when none was read.
    QString Nazwa;
};

// The room around AKlikniecie. APrzerwij may be null.
TZnalezionePomieszczenie ZnajdzPomieszczenie(const QImage &AObraz, TPoint2 AKlikniecie,
                                             const TUstawieniaPomieszczen &AUstawienia,
                                             const std::atomic_bool *APrzerwij = nullptr);

// Every room of the picture, each once, none overlapping another, largest
// first. Empty when stopped or when the picture has no scale.
std::vector<TZnalezionePomieszczenie> ZnajdzPomieszczenia(const QImage &AObraz,
                                                          const TUstawieniaPomieszczen &AUstawienia,
                                                          const std::atomic_bool *APrzerwij = nullptr);
