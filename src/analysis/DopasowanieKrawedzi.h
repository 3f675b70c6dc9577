#pragma once
// A straight edge of the picture fitted at full resolution near a segment the
// caller already has: profiles across the segment find where the grey value
// changes fastest (to a fraction of a pixel), and a line is fitted to those
// points with outliers (other edges, print, clutter) left out.
#include "analysis/TObrazAnalizy.h"

#include <QPointF>

#include <atomic>

// The line N . p = Rho, N of unit length.
struct TProsta
{
    double Nx = 0.0;
    double Ny = 1.0;
    double Rho = 0.0;

    double Odleglosc(QPointF P) const { return Nx * P.x() + Ny * P.y() - Rho; }
};

// The point both lines pass through; false when they are (nearly) parallel.
bool Przeciecie(const TProsta &A, const TProsta &B, QPointF &OPunkt);

struct TDopasowanaKrawedz
{
    bool Poprawna = false;
    TProsta Prosta;
    // Share of the segment's profiles whose edge point lies on the fitted line.
    double Pokrycie = 0.0;
    // Root mean square distance of those points from the line, in pixels.
    double BladRms = 0.0;
    // Median of the steepest grey change across the edge (grey levels a pixel).
    double Kontrast = 0.0;
    // A drawn line's width between its two faces (pixels), the line fitted
    // along its middle; 0 for a step (paper against the desk), fitted where it changes.
    double SzerokoscLinii = 0.0;
};

// Fits the edge lying within APromien pixels of segment AB (its ends spared by
// a margin, where the neighbouring edges cross the profiles). The edge must
// keep one direction of change (dark to light or light to dark) along most of
// its length. APrzerwij, when given and set, stops the work (an invalid edge).
TDopasowanaKrawedz DopasujKrawedz(const TObrazAnalizy &AObraz, QPointF A, QPointF B, double APromien,
                                  const std::atomic_bool *APrzerwij = nullptr);
