#pragma once
// The quantities derived from a measured figure and a size the user types:
// the area of the walls along a length (length × height, less the openings
// that lie on those walls) and the volume of an area (net area × depth).
// Each comes with its formula, written from the very numbers it is worked
// out from, so the text always multiplies out to the value.
#include <QString>

#include <vector>

class TElement;

struct TWartoscPochodna
{
    double Wartosc = 0;
    QString Wzor;
    // One sigma (the typed size taken as exact); negative without one.
    double Niepewnosc = -1;
};

// Who takes what: a height any measuring ruler, polyline, polygon or
// rectangle (not a plan: it is the sheet, not a quantity); a depth the
// polygons and rectangles; the opening mark the rulers and polylines.
bool CzyMozeMiecWysokosc(const TElement &AElement);
bool CzyMozeMiecGrubosc(const TElement &AElement);
bool CzyMozeBycOtworemSciany(const TElement &AElement);
// An opening in a wall: a ruler or polyline marked and given its height.
bool CzyOtworSciany(const TElement &AElement);

// A typed size as the formulas write it: two decimals, three when it has
// millimetres ("2,70", "0,125"), in the user's locale.
QString FormatWymiaru(double AMetry);

// How far, in metres, every point of an opening may lie from the wall line
// and still be an opening in that wall.
inline constexpr double TolerancjaScian = 0.15;

// The openings lying on the walls of AElement: the openings of its plan,
// in list order, whose every point is within TolerancjaScian of its outline
// (its closed outline for an area, its chain for a ruler or polyline).
std::vector<const TElement *> OtworyWScianach(const TElement &AElement);

// The wall area of an element with a height: its length (perimeter) to the
// centimetre × the height, less each opening's width × its height; an
// opening answers its own width × height. False without a height or while
// the plan has no usable calibration.
bool PoleScian(const TElement &AElement, TWartoscPochodna &O, bool ANiepewnosc = true);
// The volume of an area element with a depth: its net area (APoleNetto, as
// the tree shows it) to the hundredth × the depth. False without a depth or
// calibration. ASigmaPola: one sigma of the net area (negative: none).
bool Objetosc(const TElement &AElement, double APoleNetto, double ASigmaPola, TWartoscPochodna &O);
