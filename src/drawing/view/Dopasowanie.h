#pragma once
// Fitting a view's picture into the drawing area and zooming it with the
// mouse wheel. They act on a view's preview state only; the controller
// decides when (opening a view, the "Wyśrodkuj" command, wheel events).
#include "geometry/TPoint2.h"
#include "geometry/TStanPodgladu.h"

#include <array>

// The part of the area's height the picture never gets. The drawing area is
// the drawing surface itself, with no ribbon or status bar inside it.
constexpr int PASKI_NAD_I_POD_RYSUNKIEM = 0;
// Margin around a fitted picture, in picture units.
constexpr double MARGINES_DOPASOWANIA = 20.0;
// Zooming out keeps fixed the point this many pixels below the pointer.
constexpr float PRZESUNIECIE_ODDALANIA = 17.0f;

// The corners (0, 0), (W, 0), (W, H), (0, H) of an AW x AH picture turned by
// the view's rotation about the origin, not scaled: what the fit frames.
std::array<TPoint2, 4> NarozaObrazu(const TStanPodgladu &AStan, int AW, int AH);

// Zoom and pan so that the box around ANaroza (ordered as NarozaObrazu gives
// them) is centred in the drawing area (ALewy, ASzerokosc, AWysokosc) with a
// margin; clears DoDopasowania. An area with no room left for the picture, or
// a box the zoom cannot be worked out for, changes nothing and answers false
// (the view stays waiting for its fit).
bool Dopasuj(TStanPodgladu &AStan, const std::array<TPoint2, 4> &ANaroza, int ALewy, int ASzerokosc,
             int AWysokosc);

// One wheel step in: zoom by 1.1 about the pointer (PozycjaKursora), whose
// picture point stays under it. Nothing at a zoom of (almost) zero. Answers
// whether the view changed.
bool PrzyblizKolkiem(TStanPodgladu &AStan);
// One wheel step out: zoom by 0.9; the point 17 pixels below the pointer stays
// where it is. Nothing when the new zoom would be (almost) zero or negative.
bool OddalKolkiem(TStanPodgladu &AStan);
