#pragma once
// How one view is looked at: where the picture origin sits on the screen, the
// pan, the zoom and the rotation left by levelling. It converts picture points
// to screen pixels and back; the hit tests and the renderer go through it.
#include "geometry/TPoint2.h"
#include "geometry/TWizytator.h"

class TStanPodgladu : public TWizytowalny
{
public:
    void Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik) override
    {
        AWizytator.OdwiedzStanPodgladu(*this, AWynik);
    }

    // Screen position of the picture origin before panning. Screen points are
    // the drawing surface's own pixels, so the origin is its top-left corner.
    TPoint2 Poczatek{0.0f, 0.0f};
    // Pan in screen pixels.
    TPoint2 Przesuniecie{0.0f, 0.0f};
    // Zoom: screen pixels for one picture pixel.
    double Skala = 1.0;
    // Picture rotation in radians, changed only by levelling.
    long double Rotacja = 0.0L;
    // Last pointer position in screen pixels.
    TPoint2 PozycjaKursora{0.0f, 0.0f};
    // The view has not been fitted into the drawing area yet.
    bool DoDopasowania = true;

    // Picture point to screen. With ARotacja the point is first turned about
    // the origin by Rotacja (used for the picture's own corners); figures and
    // hit tests pass false, their points already live in the rotated frame.
    TPoint2 ObrazDoEkranu(TPoint2 APunkt, bool ARotacja) const;
    // Screen point to picture. Rotation is not undone. A zoom of (almost) zero
    // is taken as 0.000001 so the division always has a result.
    TPoint2 EkranDoObrazu(TPoint2 APunkt) const;
};
