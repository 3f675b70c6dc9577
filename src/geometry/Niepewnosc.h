#pragma once
// First-order propagation of point uncertainty into measured values
// (docs/niepewnosc.md). A value (length, area, perimeter) is a function of
// points in metres; each point is uncertain on its own (a 2x2 covariance in
// metres squared) and all of them together through the plan's calibration,
// which is uncertain as a small homography of the metric plane (eight
// parameters with an 8x8 covariance). A value's uncertainty is gathered in one
// pass over its points: the variance its own points give, and the gradient of
// the value by the eight calibration parameters, which a net area sums over
// the room and its openings before it meets the calibration covariance.
#include <Eigen/Core>
#include <array>
#include <vector>

namespace niepewnosc {

// A point in double precision.
struct TPunkt
{
    double X = 0.0;
    double Y = 0.0;
};

// The covariance of a point: [XX XY; XY YY].
struct TKowariancja
{
    double XX = 0.0;
    double XY = 0.0;
    double YY = 0.0;
};

using TMacierz3 = Eigen::Matrix3d;
using TMacierz8 = Eigen::Matrix<double, 8, 8>;
using TWektor8 = Eigen::Matrix<double, 8, 1>;

// A point with its covariance, both in metres.
struct TPunktNiepewny
{
    TPunkt P;
    TKowariancja K;
};

// The uncertainty of a value being gathered.
struct TRozrzut
{
    // From the value's own points, which no other value of the sum shares.
    double WariancjaPunktow = 0.0;
    // The value's derivative by the calibration's eight parameters.
    TWektor8 Gradient = TWektor8::Zero();
    // From rounding the shown value (and the terms it is made of).
    double WariancjaZaokraglen = 0.0;

    // Adds another value's uncertainty with a sign (a subtracted opening: -1).
    void Dodaj(const TRozrzut &AInny, double AZnak);
    // One sigma with the calibration's covariance.
    double Sigma(const TMacierz8 &AKalibracja) const;
    // Two values' sigmas with the same covariance at once.
    static void Sigmy(const TMacierz8 &AKalibracja, const TRozrzut &A, const TRozrzut &B, double &OA,
                      double &OB);
};

// The variance of a value rounded to the centimetre (or the square
// centimetre-hundredth of a square metre): the rounding error is uniform
// over one step.
constexpr double WariancjaZaokraglenia = 0.01 * 0.01 / 12.0;

// Gradients of the values by the points: each adds what the points give to
// ORozrzut, with AZnak. APunkty are in metres.
// Length of the segment A-B.
void Odcinek(const TPunktNiepewny &A, const TPunktNiepewny &B, double AZnak, TRozrzut &ORozrzut);
// Length of a chain of segments, open or closed (the closing edge too).
void Lamana(const std::vector<TPunktNiepewny> &APunkty, bool AZamknieta, double AZnak, TRozrzut &ORozrzut);
// Area of a polygon by the shoelace formula, any orientation.
void PoleWielokata(const std::vector<TPunktNiepewny> &APunkty, double AZnak, TRozrzut &ORozrzut);
// Area as a product of two sides from one corner: |P0 P1| * |P0 P3|.
void PoleProstokata(const std::vector<TPunktNiepewny> &APunkty, double AZnak, TRozrzut &ORozrzut);
// Area of the parallelogram on P0 P1 and the height of P2 over that line.
void PoleRownolegloboku(const std::vector<TPunktNiepewny> &APunkty, double AZnak, TRozrzut &ORozrzut);

// The 2x2 Jacobian of a homography (coefficients a..h, x' = (ax+by+c)/(gx+hy+1),
// y' = (dx+ey+f)/(gx+hy+1)) at a point.
Eigen::Matrix2d JakobianHomografii(const std::array<double, 8> &AWspolczynniki, TPunkt APunkt);
// J K J^T.
TKowariancja Przenies(const Eigen::Matrix2d &AJ, const TKowariancja &AK);

// The homography carrying four points onto four points, or false when they
// have none (three in a line, coincident corners).
bool Homografia(const std::array<TPunkt, 4> &AZ, const std::array<TPunkt, 4> &ANa, TMacierz3 &OH);
TPunkt Mapuj(const TMacierz3 &AH, TPunkt APunkt);

// What a plan's calibration is made of, in the plan's parent space (A): the
// four corners and the ends of the two calibration rulers with the lengths
// they stand for along X and Y. The rectangle of the plan space (B) only fixes
// the frame in which the rulers are read. Corners of a picture's root plan are
// the picture's own frame and carry no uncertainty.
struct TKalibracja
{
    std::array<TPunkt, 4> Naroza;
    std::array<TKowariancja, 4> KowNarozy;
    std::array<TPunkt, 4> Prostokat;
    // Horizontal ruler ends, vertical ruler ends.
    std::array<TPunkt, 4> Linijki;
    std::array<TKowariancja, 4> KowLinijek;
    double MetryX = 0.0;
    double MetryY = 0.0;
};

// The parent space -> metres map of a plan: the plan's homography followed by
// the division by its two scales; false when the corners or rulers give none.
bool MapaMetryczna(const TKalibracja &AKalibracja, TMacierz3 &OMapa);

// The covariance of the calibration's error as a homography of the metric
// plane near the identity, by central differences over every corner and ruler
// end along the axes of its covariance; false when there is no metric map.
// Constant work (sixteen small solves) per plan.
bool KowariancjaKalibracji(const TKalibracja &AKalibracja, TMacierz8 &OKowariancja);

// How the metric plane moves for a small change of the eight parameters at a
// point (the derivative of the homography at the identity): the gradient of
// the value by the point, dotted with this, is the value's share of the
// calibration gradient.
void DodajDoGradientu(TPunkt AMetry, double AGradX, double AGradY, TWektor8 &OGradient);

// A measured length checked against the length the user states for it (the
// stated one exact but for its rounding): the calibration's covariance
// conditioned on the check, in place. ASprawdzenie is the measured length's
// uncertainty (its own points, its gradient by the calibration, the stated
// length's rounding), AReszta the measured length less the stated one.
// The values are not corrected by the check, so the covariance kept is the
// posterior one plus the square of the shift the check implies: a check that
// agrees within its one sigma (calibration and points together) narrows it,
// an exact agreement as far as a second measurement of the scale can; one
// further off widens it, for it says the calibration is off by about that
// much. False (nothing changed) for a check that cannot be weighed.
bool UwzglednijSprawdzenie(TMacierz8 &AKowariancja, const TRozrzut &ASprawdzenie, double AReszta);

} // namespace niepewnosc
