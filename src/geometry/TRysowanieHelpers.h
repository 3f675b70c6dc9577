#pragma once
// The plane geometry every measurement and every hit test rests on: lengths in
// metres, rounding to the hundredth, projections, rotations, hit tests against
// points, edges and triangles, orientation and corner order of outlines, and
// ear-clipping triangulation. Stateless: nothing here outlives the call except
// the lists it returns.
#include "errors/Wyjatki.h"
#include "geometry/TListaPunktow.h"
#include "geometry/TPoint2.h"

#include <array>
#include <cstdint>
#include <utility>

class TStanPodgladu;

// A triangle the caller asked for does not exist. Walks over a polygon's
// triangles catch exactly this one and skip the triangle.
WYMIARNIA_WYJATEK(EBrakTrojkata, EBlad);

using TTrojkat = std::array<TPoint2, 3>;
using TIndeksyTrojkata = std::array<int, 3>;

class TRysowanieHelpers
{
public:
    TRysowanieHelpers() = delete;

    static double Odleglosc(TPoint2 A, TPoint2 B);
    // Length of AB in metres; a zero scale drops that axis instead of dividing by it.
    static double DlugoscWMetrach(TPoint2 A, TPoint2 B, double ASkalaY, double ASkalaX);
    // To two decimals, halves to even (0.125 -> 0.12, 0.375 -> 0.38).
    static long double Zaokraglij(long double AWartosc);

    // Foot of the perpendicular from P onto line AB; (0, 0) when A = B.
    static TPoint2 Rzut(TPoint2 P, TPoint2 A, TPoint2 B);
    static double OdlegloscOdProstej(TPoint2 P, TPoint2 A, TPoint2 B);
    // P moved by D along the unit normal of AB (the sign picks the side); P itself when A = B.
    static TPoint2 PrzesunProstopadle(TPoint2 P, TPoint2 A, TPoint2 B, double D);
    // Unit vector; the zero vector stays (0, 0).
    static TPoint2 Wersor(TPoint2 V);
    // Height of C over the base AB, in metres.
    static double Wysokosc(TPoint2 A, TPoint2 B, double ASkalaY, double ASkalaX, TPoint2 C);

    // P turned about S by AKat radians.
    static TPoint2 Obroc(TPoint2 P, TPoint2 S, double AKat);
    static PListaPunktow ObrocListe(const TListaPunktow &ALista, TPoint2 S, double AKat);

    // Perpendicular in metric terms: |SkalaX² u.X v.X + SkalaY² u.Y v.Y| <= 0.0001.
    static bool CzyProstopadle(TPoint2 U, TPoint2 V, double ASkalaY, double ASkalaX);
    // Four points whose every corner is a right angle in metres (CzyProstopadle
    // of the two edges at each corner with the given scales).
    static bool CzyProstokat(const TListaPunktow &ALista, double ASkalaY, double ASkalaX);
    // Four corners that make a rectangle in metres (plan units divided by the
    // scales): every corner's angle within about a tenth of a degree of a
    // right one, so that width times height is the area to a few millionths.
    // A figure drawn as a rectangle stops being one when the plan's
    // perspective or calibration changes under it.
    static bool CzyProstokatWMetrach(const TListaPunktow &ALista, double ASkalaY, double ASkalaX);

    // Strictly inside: a point on an edge or a corner is outside, a degenerate
    // triangle holds nothing. The list must have exactly three points.
    static bool CzyWTrojkacie(const TListaPunktow &ATrojkat, TPoint2 P);
    static bool CzyWTrojkacie(const TTrojkat &ATrojkat, TPoint2 P);

    // Screen point P inside the band of half-width AW (pixels) around segment
    // AB, whose ends are in picture coordinates of the view. The border is not a hit.
    static bool CzyNaOdcinku(TPoint2 P, TPoint2 A, TPoint2 B, const TStanPodgladu &AStan, double AW);
    // Index of the first point within the square of half-side AR around screen point P, or -1.
    static int ZnajdzPunkt(const TListaPunktow &ALista, TPoint2 P, const TStanPodgladu &AStan, double AR);
    // First edge of the closed outline (the closing edge included) hit by P, as
    // (i, (i + 1) mod n); (-1, -1) when none is hit.
    static std::pair<int, int> ZnajdzKrawedz(const TListaPunktow &ALista, TPoint2 P,
                                             const TStanPodgladu &AStan, double AW);

    // True when the outline turns so that its convex corners have a positive
    // turn (prev - cur) x (next - cur): the sign of the enclosed area. An empty list gives false.
    static bool Orientacja(const TListaPunktow &ALista);
    // Index of the corner a normalised outline starts from (bottom-left).
    static int PunktStartowy(const TListaPunktow &ALista);
    // Orientation and start corner normalised in place: a plan's corners then
    // run like its rectangle (0, h), (0, 0), (w, 0), (w, h).
    static void UporzadkujNaroza(TListaPunktow &ALista);
    // Four points forming an axis-aligned rectangle in that fixed order.
    static bool CzyProstokatOsiowy(const TListaPunktow &ALista);

    // Ear-clipping triangulation of a simple polygon into OIndeksy (cleared
    // first). True when the clipping ended with exactly one last triangle.
    static bool Trianguluj(const TListaPunktow &ALista, TListaIndeksow &OIndeksy);
    static int LiczbaTrojkatow(const TListaPunktow &ALista);
    // Indices of triangle k from the program-wide triangulation cache.
    static TIndeksyTrojkata IndeksyTrojkata(const TListaPunktow &ALista, int K);
    static TTrojkat ZwrocTrojkat(const TListaPunktow &ALista, int K);

    // Relative luminance of an ARGB colour (alpha in the top byte).
    static double Luminancja(std::uint32_t AKolor);
};
