#pragma once
// Finding a plan in a photo: the user clicks once inside something that is a
// rectangle in reality (a sheet of paper, a building's outline, a floor) and
// gets the four corners of the best quadrilateral around the click, each
// where two straight edges of the picture, fitted to a fraction of a pixel,
// cross. And snapping: the corners of a plan already drawn moved onto the
// edges of the picture that run within a few pixels of its sides.
//
// Which quadrilaterals, when several enclose the click (a room in a house drawn
// on a sheet lying on a desk): only outlines really there, each side along a
// drawn line or a contrast edge for almost its whole length (gaps for doors
// and windows and things lying over the edge are tolerated, the mouth of a
// gap between two outlines is not: the envelope of rooms drawn apart is no
// outline). They are offered one inside the next, the innermost first, and
// the answer is the innermost one that stands on its own: not a piece of a
// bigger one around it seen at least as cleanly, sharing a line with it (so a
// click in a room against the outer wall answers the house, the room one Tab
// away) or lying along a band's width inside it (the inner face of a thick
// wall gives way to its outer face, a border drawn just inside the sheet's
// edge to the sheet). Where another quadrilateral, not nested with the one
// found, is about as well supported, the answer carries a warning or is
// refused as ambiguous.
//
// Edges are fitted where the picture puts them: a step (paper against the
// desk) where the grey value changes fastest, a drawn line (a dark stroke a
// pen up to a dozen pixels wide, two opposite changes close together) along
// its middle, the same way on every side.
//
// Plain functions of the picture and the points: nothing is kept between
// calls, so they may run on any thread, several at once. A 24 Mpx photo takes
// a fraction of a second; the optional flag stops a search that is no longer
// wanted (checked between the steps and inside the long loops).
//
// Points are picture pixels (pixel (i, j) covers (i, j) to (i + 1, j + 1));
// for a QImage its own pixel grid, whatever its dots per metre.
#include "analysis/TObrazAnalizy.h"
#include "geometry/TPoint2.h"

#include <QString>

#include <array>
#include <atomic>
#include <vector>

enum class TStatusPlanu {
    Znaleziony,    // four corners the search vouches for
    ZOstrzezeniem, // four corners worth proposing, but Opis says what to check
    NieZnaleziony, // no whole quadrilateral around the point; Opis says why
    Przerwany,     // the flag was set before the answer was ready
};

// Why a search was refused or warned about; Opis carries the text for the user.
enum class TPowodPlanu {
    Brak,
    PustyObraz,           // the picture has no pixels, or is too small to search
    PunktPozaObrazem,     // the click is not on the picture
    BrakKrawedzi,         // no four straight edges enclose the click
    PozaZdjeciem,         // the quadrilateral runs off the photo's edge
    SlabeKrawedzie,       // the edges are faint, broken or not straight
    Niejednoznaczny,      // another quadrilateral around the click is nearly as good
    NietypowyKsztalt,     // angles no photographed rectangle would show
    NiezgodneDopasowanie, // the full-resolution edges disagree with the ones found
    NiepewnyNaroznik // another edge nearly as good runs across a side at a slant: its far corner is in doubt
};

// A convex quadrilateral's corners in the order the program keeps a plan's
// corners (TRysowanieHelpers::UporzadkujNaroza): bottom-left, top-left,
// top-right, bottom-right, i.e. clockwise on the screen from the bottom-left.
using TNarozaPlanu = std::array<TPoint2, 4>;

// One quadrilateral offered to the user, at full resolution.
struct TPropozycjaPlanu
{
    TStatusPlanu Status = TStatusPlanu::Znaleziony; // Znaleziony or ZOstrzezeniem
    TPowodPlanu Powod = TPowodPlanu::Brak;
    // What to check, for a proposal with a warning: it names the corners in
    // doubt where the search can tell them.
    QString Opis;
    TNarozaPlanu Naroza{};
    // In the order of Naroza: the corners a warning is about (none marked: all of them).
    std::array<bool, 4> Watpliwe{};
    double Pewnosc = 0.0;
    double PokrycieKrawedzi = 0.0;
    double BladKrawedzi = 0.0;
    // Side i runs from corner i to corner i + 1 (mod 4) of Naroza, for how
    // sure its corners are (docs/niepewnosc.md): the RMS distance of its edge
    // points from the fitted line (pixels), how many edge points the fit rests
    // on, and the width of the drawn line it was fitted along (0 for a step
    // edge). A side not fitted: negative residual and width, no points.
    std::array<double, 4> BladBoku{-1.0, -1.0, -1.0, -1.0};
    std::array<int, 4> PunktyBoku{};
    std::array<double, 4> SzerokoscLinii{-1.0, -1.0, -1.0, -1.0};
};

struct TZnalezionyPlan
{
    TStatusPlanu Status = TStatusPlanu::NieZnaleziony;
    TPowodPlanu Powod = TPowodPlanu::Brak;
    // For the user: why nothing was found, or what to check in a proposal.
    QString Opis;
    // Meaningful for Znaleziony and ZOstrzezeniem.
    TNarozaPlanu Naroza{};
    // 0..1: how completely and how cleanly the four edges are seen, and how far
    // ahead of any other quadrilateral: found at 0.6 and above, proposed with
    // a warning from 0.15, refused below.
    double Pewnosc = 0.0;
    // The worst of the four edges: its share seen in the picture and the RMS
    // distance of its edge points from the fitted line (pixels).
    double PokrycieKrawedzi = 0.0;
    double BladKrawedzi = 0.0;
    // The whole quadrilaterals around the click, one inside the next, the
    // innermost first (a room, the house, the drawing's frame, the sheet),
    // each drawn along all four sides; Kandydaci[Wybrany] is the answer above.
    // Empty when nothing was found.
    std::vector<TPropozycjaPlanu> Kandydaci;
    int Wybrany = -1;
};

struct TUstawieniaSzukania
{
    // The working picture's longer side is brought to between this and twice
    // this by averaging square blocks.
    int BokRoboczy = 800;
    // How many nested quadrilaterals to offer at most.
    int IleKandydatow = 8;
};

// The best quadrilateral around AKlikniecie (picture pixels). APrzerwij may be null.
TZnalezionyPlan ZnajdzPlan(const TObrazAnalizy &AObraz, TPoint2 AKlikniecie,
                           const std::atomic_bool *APrzerwij = nullptr,
                           const TUstawieniaSzukania &AUstawienia = {});
TZnalezionyPlan ZnajdzPlan(const QImage &AObraz, TPoint2 AKlikniecie,
                           const std::atomic_bool *APrzerwij = nullptr,
                           const TUstawieniaSzukania &AUstawienia = {});

enum class TDopasowanieNaroza {
    Dopasowany,    // on the crossing of the two fitted edges
    NaJednejLinii, // only one of its edges was found: moved onto it, at right angles
    Niedopasowany  // neither edge found within the distance: left where it was
};

struct TDopasowaneNaroza
{
    // In the order given.
    TNarozaPlanu Naroza{};
    std::array<TDopasowanieNaroza, 4> Stan{
        TDopasowanieNaroza::Niedopasowany, TDopasowanieNaroza::Niedopasowany,
        TDopasowanieNaroza::Niedopasowany, TDopasowanieNaroza::Niedopasowany};
    // Side i runs from corner i to corner i + 1 (mod 4): whether an edge was fitted to it.
    std::array<bool, 4> KrawedzDopasowana{};
    bool Przerwany = false;
    // How each side was fitted, for how sure its corners are
    // (docs/niepewnosc.md); side i runs from corner i to corner i + 1. The RMS
    // distance of its edge points from the fitted line (negative: the search
    // did not report it, and the reader takes a default), how many edge
    // points the fit rests on (0: not reported), the width of the line fitted
    // (0: a step edge; negative: not reported).
    std::array<double, 4> BladBoku{-1.0, -1.0, -1.0, -1.0};
    std::array<int, 4> PunktyBoku{};
    std::array<double, 4> SzerokoscLinii{-1.0, -1.0, -1.0, -1.0};

    bool CzyWszystkie() const
    {
        for (TDopasowanieNaroza s : Stan)
            if (s != TDopasowanieNaroza::Dopasowany)
                return false;
        return true;
    }
};

// Snaps each corner of a quadrilateral (in any order that walks round it) to
// the crossing of the straight edges found within AOdleglosc pixels of its two
// sides. A corner that would move farther than 1.5 times AOdleglosc, or off
// the picture, stays where it was; so do the ends of sides shorter than 8 pixels.
TDopasowaneNaroza DopasujNaroza(const TObrazAnalizy &AObraz, const TNarozaPlanu &ANaroza,
                                double AOdleglosc = 5.0, const std::atomic_bool *APrzerwij = nullptr);
TDopasowaneNaroza DopasujNaroza(const QImage &AObraz, const TNarozaPlanu &ANaroza, double AOdleglosc = 5.0,
                                const std::atomic_bool *APrzerwij = nullptr);
