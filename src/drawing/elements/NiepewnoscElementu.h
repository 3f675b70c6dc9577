#pragma once
// How sure each measured value is (docs/niepewnosc.md): one sigma of a
// length, an area (gross or net of openings) or a perimeter, from the
// uncertainty of every point that went into it, the plan's corners and its
// calibration rulers included. Worked out in one pass over the value's points;
// what the plan contributes is kept per plan under the corners and rulers it
// comes from.
#include "geometry/Niepewnosc.h"
#include "geometry/TPoint2.h"

#include <array>
#include <cstdint>

class TElement;
class TElementPlaszczyzna;
class TStanPodgladu;

// The plan's share, kept by the plan (TElementPlaszczyzna::NiepewnoscPlanu).
class TNiepewnoscPlanu
{
public:
    // The covariance of the calibration's error as a homography of the metric
    // plane; null while the plan has no metric map (not dimensioned, corners
    // without a transform). Conditioned on every measuring ruler of the plan
    // whose scale check passes (niepewnosc::UwzglednijSprawdzenie): narrower
    // for a check that agrees within its sigma. Good until the next call.
    const niepewnosc::TMacierz8 *Kalibracja(const TElementPlaszczyzna &APlan);
    // The same for a value measured in the plan: null unless the plan is
    // dimensioned too; its scales (SkalaX, SkalaY) kept with it.
    const niepewnosc::TMacierz8 *KalibracjaPomiaru(const TElementPlaszczyzna &APlan, double &OSx,
                                                   double &OSy);

    // One sigma of the plan's own area and perimeter (its corners are the
    // calibration too); false without both rulers.
    bool WlasneWartosci(const TElementPlaszczyzna &APlan, double &OPole, double &OObwod);

private:
    // What tells cheaply that nothing the full key names has changed.
    using TKluczSzybki = std::array<std::uint64_t, 13>;
    static TKluczSzybki KluczSzybki(const TElementPlaszczyzna &APlan);
    // Everything the calibration is worked out from, the plans above included.
    using TKlucz = std::array<std::uint64_t, 16>;
    static std::uint64_t KluczPrzeksztalcen(const TElementPlaszczyzna &APlan);
    static TKlucz Klucz(const TElementPlaszczyzna &APlan);
    bool Przelicz(const TElementPlaszczyzna &APlan);
    // The checked rulers' share: the covariance conditioned on each passing
    // check in turn.
    void UwzglednijSprawdzenia(const TElementPlaszczyzna &APlan);

    TKlucz _klucz{};
    TKluczSzybki _kluczSzybki{};
    bool _policzona = false;
    // The plan is dimensioned, and its scales, as of the key.
    bool _zwymiarowana = false;
    double _sx = 0.0;
    double _sy = 0.0;
    bool _wlasnePoliczone = false;
    bool _wlasnePoprawne = false;
    double _pole = 0.0;
    double _obwod = 0.0;
    bool _poprawna = false;
    niepewnosc::TMacierz8 _kowariancja = niepewnosc::TMacierz8::Zero();
};

// Which value of an element.
enum class TWielkosc : std::uint8_t {
    // What the element measures first: the length of a ruler or polyline,
    // the gross area of an area element.
    Wartosc,
    // Area less the pieces its openings cut out.
    PoleNetto,
    // Perimeter of an area element (a ruler or polyline: its length).
    Obwod,
};

// One sigma of the value, in its own unit; false when the element has no
// such value (no plan, plan not dimensioned, too few points).
bool NiepewnoscWartosci(const TElement &AElement, TWielkosc AWielkosc, double &OSigma);

// All of an element's sigmas at once, as the tree and the reports show them.
struct TNiepewnosciElementu
{
    // Of the value the tree shows: the net area of an area element, the
    // length of anything else.
    double Wartosc = 0.0;
    // Of the gross area: only with APoleBrutto (else 0), or for a plan.
    double PoleBrutto = 0.0;
    // Of the perimeter: an area element's only with AObwod (else 0; the tree
    // and the reports show the sigma of the area alone), the length of
    // anything else.
    double Obwod = 0.0;
};
bool NiepewnosciElementu(const TElement &AElement, TNiepewnosciElementu &O, bool APoleBrutto = false,
                         bool AObwod = false);

// The covariance of a point of APlan's space (APunkt in that space) that was
// placed with ASigma picture pixels, through every plan between the picture
// and APlan.
niepewnosc::TKowariancja KowariancjaWPlanie(const TElementPlaszczyzna *APlan, TPoint2 APunkt, double ASigma);

// The sigma, in picture pixels, of a point placed or dragged in a view
// through AStan: half a screen pixel, never less than half a picture pixel.
// APlanWidoku is the plan whose straightened space the view shows, or null
// for the picture itself; APunkt is the point in that space.
float NiepewnoscKlikniecia(const TStanPodgladu &AStan, const TElementPlaszczyzna *APlanWidoku,
                           TPoint2 APunkt);
