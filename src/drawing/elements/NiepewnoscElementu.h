#pragma once
// How sure each measured value is (docs/niepewnosc.md): one sigma of a
// length, an area (gross or net of openings) or a perimeter, from the
// uncertainty of every point that went into it, the plan's corners and its
// calibration rulers included. Worked out in one pass over the value's points;
// what the plan contributes is kept per plan under the corners and rulers it
// comes from.
#include "geometry/Niepewnosc.h"
#include "geometry/TPoint2.h"

#include <QImage>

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

// What a click errs by (docs/niepewnosc.md). The pointer lands on the screen's
// pixel grid and a hand aims within about a screen pixel of the feature: in
// screen pixels, SigmaEkranu on each axis, in picture pixels that over the
// zoom. The feature itself lies on the picture no better than its sharpness
// allows: the blur of the edges under the point (RozmycieObrazu), never less
// than a picture pixel's own rounding (SigmaPiksela). The two add in squares.
inline constexpr double SigmaEkranu = 0.65;
inline constexpr double SigmaPiksela = 0.29;

// How soft the edges around APunkt (picture pixels) are on AObraz: the sigma,
// in picture pixels, of a Gaussian blur that would make a sharp edge look like
// the strongest edge within a few pixels of the point; 0 for a sharp edge or
// where nothing stands out (flat paper, off the picture). Constant work: a
// small window of the picture is read.
double RozmycieObrazu(const QImage &AObraz, TPoint2 APunkt);

// The point's sigma from the click's share (picture pixels) and the blur
// under it: sqrt(click^2 + max(blur, SigmaPiksela)^2).
float NiepewnoscPunktu(double AKlikniecie, double ARozmycie);

// The sigma, in picture pixels, of a point placed or dragged in a view
// through AStan: SigmaEkranu screen pixels turned into picture pixels,
// with the picture's blur at the point (ARozmycie, picture pixels).
// APlanWidoku is the plan whose straightened space the view shows, or null
// for the picture itself; APunkt is the point in that space.
float NiepewnoscKlikniecia(const TStanPodgladu &AStan, const TElementPlaszczyzna *APlanWidoku, TPoint2 APunkt,
                           double ARozmycie = 0.0);

// The blur of the loaded picture where a point of APlan's space lies: the
// point carried back to the picture through every plan on the way, measured
// on the root plan's picture. 0 when the picture is not at hand.
double RozmycieWPlanie(const TElementPlaszczyzna *APlan, TPoint2 APunkt);

// One sigma, in picture pixels, of a plan corner where the finder or the
// snapping put it: the crossing of two fitted sides, each known across its
// line by the scatter of its edge points about the fit over the root of how
// many independent points it rests on, and by the width of the line it was
// fitted to (where a wide line's middle is, is known only so well); over the
// sine of the angle between the sides. The picture's blur is in the scatter
// already: a fit over hundreds of profiles is not held to it as a click is.
// Not floored: the point list keeps no less than NiepewnoscMinimalna. What
// the search did not report is taken as a thin line fitted with a
// half-pixel scatter over a short side (the Domyslny... values).
struct TBokDopasowany
{
    double Blad = -1.0;      // RMS distance of its edge points from the fit, picture px; < 0 not reported
    int Punkty = 0;          // edge points the fit rests on; 0 not reported
    double Szerokosc = -1.0; // width of the line fitted (0: a step edge), picture px; < 0 not reported
};
inline constexpr double DomyslnyBladBoku = 0.5;
inline constexpr int DomyslnePunktyBoku = 16;
inline constexpr double DomyslnaSzerokoscLinii = 3.0;
double NiepewnoscNarozaDopasowanego(const TBokDopasowany &A, const TBokDopasowany &B, double ASinusKata);

// The click model the points' sigmas were worked out by, as files record it
// next to them: 2 the present one; files without the number kept half a
// screen pixel alone.
inline constexpr int ModelNiepewnosci = 2;
// A sigma of the older model in the present one: its zoom (half a screen
// pixel, never under half a picture pixel, so 1:1 wherever it was finer)
// with the present click share and a photo's one-pixel blur, as nothing of
// the picture was kept.
float SigmaZeStaregoModelu(float ASigma);
