#pragma once
// The projective mapping (plane homography) of a plan: from the space the plan
// is drawn in (A) onto the plan's own straightened rectangle (B), and back.
// Every length and area measured inside a plan goes through it, so it refuses
// to produce infinities: a corner set without an inverse mapping is rejected
// with an error and the previous mapping stays in force.
#include "geometry/TListaPunktow.h"
#include "geometry/TPoint2.h"

#include <Eigen/Core>
#include <array>

class TPrzeksztalceniaMacierzowe
{
public:
    // Empty rectangle, all coefficients zero: every point maps to (0, 0).
    TPrzeksztalceniaMacierzowe();
    // A copy gets its own rectangle list, not a share of the original's.
    TPrzeksztalceniaMacierzowe(const TPrzeksztalceniaMacierzowe &AInne);
    TPrzeksztalceniaMacierzowe &operator=(const TPrzeksztalceniaMacierzowe &AInne);

    // Solves the mapping carrying the i-th point of A onto the i-th point of B.
    // With ADomyslnyRozmiar, or while Punkty is empty, Punkty first receives
    // the default rectangle of A; passing Punkty itself as B then solves
    // against the new rectangle. On any error (lists of different lengths, all
    // A points equal, no inverse mapping) nothing changes: coefficients,
    // matrices and Punkty stay as they were.
    void Prostuj(const TListaPunktow &AListaPunktowA, const TListaPunktow &AListaPunktowB,
                 bool ADomyslnyRozmiar);

    // One point. A point on the vanishing line has no image: error.
    TPoint2 ZAnaB(TPoint2 APunkt) const;
    TPoint2 ZBnaA(TPoint2 APunkt) const;
    // A new list with every point mapped, in order.
    PListaPunktow ZAnaB(const TListaPunktow &ALista) const;
    PListaPunktow ZBnaA(const TListaPunktow &ALista) const;
    // Every point replaced by its image. All points are checked first, so a
    // failure leaves the list untouched.
    void ZAnaBWmiejscu(TListaPunktow &ALista) const;
    void ZBnaAWmiejscu(TListaPunktow &ALista) const;

    // The B rectangle: (0, h), (0, 0), (w, 0), (w, h). Shared with callers.
    const PListaPunktow &Punkty() const { return _punkty; }
    void UstawPunkty(PListaPunktow APunkty);

    // The default rectangle of an A corner set: longer side 1200, the other in
    // proportion to the largest horizontal and vertical edge extents.
    static PListaPunktow DomyslnyProstokat(const TListaPunktow &AListaPunktowA);

    // Sets the forward coefficients a..h directly and derives the inverse;
    // refused like Prostuj when the mapping has no inverse. Punkty is kept.
    void UstawWspolczynniki(const std::array<double, 8> &AWspolczynniki);

    // Coefficients a..h of A -> B and of B -> A (for saving and checks).
    const std::array<double, 8> &Wspolczynniki() const { return _wspolczynniki; }
    const std::array<double, 8> &WspolczynnikiOdwrotne() const { return _odwrotne; }

private:
    using TWektor8 = Eigen::Matrix<double, 8, 1>;

    using TWspolczynniki = std::array<double, 8>;
    // Inverse coefficients by the adjugate, or an error when there is no inverse.
    static void Odwroc(const TWektor8 &AW, TWspolczynniki &OOdwrotne);
    void Zatwierdz(const TWektor8 &AW, const TWspolczynniki &AOdwrotne);
    static TPoint2 Mapuj(const TWspolczynniki &AW, TPoint2 APunkt, bool &OPoprawny);
    static TPoint2 MapujLubBlad(const TWspolczynniki &AW, TPoint2 APunkt);
    static void MapujWmiejscu(const TWspolczynniki &AW, TListaPunktow &ALista);

    TWspolczynniki _wspolczynniki{};
    TWspolczynniki _odwrotne{};
    PListaPunktow _punkty;
};
