#pragma once
// Straight edges of the small working picture: edge pixels (Canny) of the
// grey picture or, where the colour steps more than the grey (a grey sheet on
// a wooden desk), of the colour, a Hough vote in which each edge pixel votes
// only near its own gradient direction,
// the strongest lines fitted again to their pixels, and for each line where
// along it the picture really has an edge. The quadrilateral search then asks
// in constant time how much of any stretch of a line is seen.
#include "analysis/TObrazAnalizy.h"

#include <atomic>
#include <vector>

struct TLiniaRobocza
{
    // N . p = Rho in working pixels, N of unit length; along the line t = D . p
    // with D = (-Ny, Nx).
    double Nx = 0.0;
    double Ny = 1.0;
    double Rho = 0.0;
    // The stretch of the line inside the working picture.
    double TMin = 0.0;
    double TMax = 0.0;
    // One of the picture's own borders: no edge is seen on it, it only closes
    // quadrilaterals that run off the picture.
    bool Brzeg = false;
    // Prefix sums of the one-pixel bins from TMin that have an edge pixel on
    // the line (within about a pixel and a half, gradient across the line).
    std::vector<int> Pokrycie;

    // Pixels with an edge between t1 and t2 (in either order).
    double Pokryte(double t1, double t2) const;
    // Length of [t1, t2] inside the picture.
    double WObrazie(double t1, double t2) const;
};

// At most AIle lines with the most edge pixels, strongest first, then at most
// AIleKontrastowych more with the strongest step across them (summed along
// the line), followed by the four borders. The first are edges of the grey
// picture, or with ABarwaWszedzie of grey and colour together; the others
// always of both. Empty if APrzerwij was set.
std::vector<TLiniaRobocza> WykryjLinie(const TObrazRoboczy &AObraz, int AIle, int AIleKontrastowych,
                                       bool ABarwaWszedzie, const std::atomic_bool *APrzerwij);
