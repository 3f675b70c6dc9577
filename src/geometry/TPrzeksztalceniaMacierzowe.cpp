#include "geometry/TPrzeksztalceniaMacierzowe.h"

#include <QCoreApplication>

#include "errors/Wyjatki.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

TPrzeksztalceniaMacierzowe::TPrzeksztalceniaMacierzowe() : _punkty(TListaPunktow::Utworz()) {}

TPrzeksztalceniaMacierzowe::TPrzeksztalceniaMacierzowe(const TPrzeksztalceniaMacierzowe &AInne)
{
    *this = AInne;
}

TPrzeksztalceniaMacierzowe &TPrzeksztalceniaMacierzowe::operator=(const TPrzeksztalceniaMacierzowe &AInne)
{
    if (this == &AInne)
        return *this;
    const PListaPunktow punkty = AInne._punkty->Kopia();
    _wspolczynniki = AInne._wspolczynniki;
    _odwrotne = AInne._odwrotne;
    _punkty = punkty;
    return *this;
}

void TPrzeksztalceniaMacierzowe::UstawPunkty(PListaPunktow APunkty)
{
    _punkty = APunkty ? std::move(APunkty) : TListaPunktow::Utworz();
}

PListaPunktow TPrzeksztalceniaMacierzowe::DomyslnyProstokat(const TListaPunktow &AListaPunktowA)
{
    // Whole sides in double: corners a float apart can be anything up to 7e38,
    // which no int holds, and a side of two million times 1200 already leaves
    // the int range. Sides are still kept to what an int can count, so a
    // plan's extent is something a drawing could have.
    constexpr double NajwiekszyBok = 2147483647.0;
    const int n = AListaPunktowA.Count();
    double w = 0;
    double h = 0;
    for (int i = 0; i < n; ++i) {
        const TPoint2 p = AListaPunktowA[i];
        const TPoint2 q = AListaPunktowA[(i + 1) % n];
        w = std::max(w, std::nearbyint(std::fabs(static_cast<double>(q.X) - p.X)));
        h = std::max(h, std::nearbyint(std::fabs(static_cast<double>(q.Y) - p.Y)));
    }
    if (!(w <= NajwiekszyBok && h <= NajwiekszyBok))
        throw EBlad(QCoreApplication::translate(
                        "TPrzeksztalceniaMacierzowe",
                        "Nie można wyznaczyć prostokąta planu: narożniki leżą zbyt daleko od siebie "
                        "(%1 x %2 jednostek)")
                        .arg(w, 0, 'g', 3)
                        .arg(h, 0, 'g', 3));
    if (w == 0 && h == 0)
        throw EBlad(QCoreApplication::translate(
            "TPrzeksztalceniaMacierzowe",
            "Nie można wyznaczyć prostokąta planu: wszystkie narożniki leżą w jednym punkcie"));
    if (h < w) {
        h = std::nearbyint(h * 1200.0 / w);
        w = 1200;
    } else {
        w = std::nearbyint(w * 1200.0 / h);
        h = 1200;
    }
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    return TListaPunktow::Utworz({{0.0f, fh}, {0.0f, 0.0f}, {fw, 0.0f}, {fw, fh}});
}

void TPrzeksztalceniaMacierzowe::Prostuj(const TListaPunktow &AListaPunktowA,
                                         const TListaPunktow &AListaPunktowB, bool ADomyslnyRozmiar)
{
    // Everything is worked out on the side and committed only at the end, so
    // a refused corner set leaves the plan exactly as it was.
    const std::vector<TPoint2> a = AListaPunktowA.Punkty();
    PListaPunktow nowyProstokat;
    if (ADomyslnyRozmiar || _punkty->CzyPusta())
        nowyProstokat = DomyslnyProstokat(AListaPunktowA);
    const std::vector<TPoint2> b = (nowyProstokat && &AListaPunktowB == _punkty.get())
                                       ? nowyProstokat->Punkty()
                                       : AListaPunktowB.Punkty();

    if (a.size() != b.size())
        throw EBlad(QCoreApplication::translate(
                        "TPrzeksztalceniaMacierzowe",
                        "Nie można wyznaczyć przekształcenia: listy punktów mają różne długości (%1 i %2)")
                        .arg(a.size())
                        .arg(b.size()));

    const Eigen::Index n = static_cast<Eigen::Index>(a.size());
    Eigen::MatrixXd m = Eigen::MatrixXd::Zero(2 * n, 8);
    Eigen::VectorXd r(2 * n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const double x = a[i].X, y = a[i].Y;
        const double bx = b[i].X, by = b[i].Y;
        m.row(2 * i) << x, y, 1, 0, 0, 0, -x * bx, -y * bx;
        m.row(2 * i + 1) << 0, 0, 0, x, y, 1, -x * by, -y * by;
        r(2 * i) = bx;
        r(2 * i + 1) = by;
    }
    // Minimum-norm least-squares solution, i.e. the pseudo-inverse times r:
    // exact for four corners in general position, still an answer for
    // degenerate ones (which the inverse check below may then refuse).
    TWektor8 w = TWektor8::Zero();
    if (n > 0)
        w = m.completeOrthogonalDecomposition().solve(r);

    TWspolczynniki odwrotne{};
    Odwroc(w, odwrotne);
    Zatwierdz(w, odwrotne);
    // Refilled in place: callers share this list.
    if (nowyProstokat)
        *_punkty = *nowyProstokat;
}

void TPrzeksztalceniaMacierzowe::Odwroc(const TWektor8 &AW, TWspolczynniki &OOdwrotne)
{
    const double ca = AW(0), cb = AW(1), cc = AW(2), cd = AW(3), ce = AW(4), cf = AW(5), cg = AW(6),
                 ch = AW(7);
    // Adjugate of [[a, b, c], [d, e, f], [g, h, 1]], row by row; the inverse
    // coefficients are normalised by its last entry.
    Eigen::Matrix<double, 9, 1> adjunkta;
    adjunkta << ce - cf * ch, cc * ch - cb, cb * cf - cc * ce, cf * cg - cd, ca - cc * cg, cc * cd - ca * cf,
        cd * ch - ce * cg, cb * cg - ca * ch, ca * ce - cb * cd;
    const double m8 = adjunkta(8);
    bool poprawne = AW.allFinite() && std::isfinite(m8) && m8 != 0.0;
    for (int i = 0; poprawne && i < 8; ++i) {
        OOdwrotne[static_cast<size_t>(i)] = adjunkta(i) / m8;
        poprawne = std::isfinite(OOdwrotne[static_cast<size_t>(i)]);
    }
    // Corners collapsing onto one point leave a matrix that is singular up to
    // rounding noise; m8 is then a tiny non-zero number and the inverse is
    // noise too. A singular-value ratio this small never occurs for a real plan.
    if (poprawne) {
        Eigen::Matrix3d macierz;
        macierz << ca, cb, cc, cd, ce, cf, cg, ch, 1.0;
        const Eigen::Vector3d s = macierz.jacobiSvd().singularValues();
        poprawne = s(2) > 1e-12 * s(0);
    }
    if (!poprawne)
        throw EBlad(QCoreApplication::translate(
            "TPrzeksztalceniaMacierzowe",
            "Nie można wyznaczyć przekształcenia: narożniki planu nie wyznaczają "
            "odwracalnego przekształcenia (leżą na jednej prostej lub się pokrywają)"));
}

void TPrzeksztalceniaMacierzowe::Zatwierdz(const TWektor8 &AW, const TWspolczynniki &AOdwrotne)
{
    for (int i = 0; i < 8; ++i)
        _wspolczynniki[static_cast<size_t>(i)] = AW(i);
    _odwrotne = AOdwrotne;
}

void TPrzeksztalceniaMacierzowe::UstawWspolczynniki(const std::array<double, 8> &AWspolczynniki)
{
    const TWektor8 w = Eigen::Map<const TWektor8>(AWspolczynniki.data());
    TWspolczynniki odwrotne{};
    Odwroc(w, odwrotne);
    Zatwierdz(w, odwrotne);
}

TPoint2 TPrzeksztalceniaMacierzowe::Mapuj(const TWspolczynniki &AW, TPoint2 APunkt, bool &OPoprawny)
{
    const double x = APunkt.X;
    const double y = APunkt.Y;
    const double mianownik = AW[6] * x + AW[7] * y + 1.0;
    const double nx = (AW[0] * x + AW[1] * y + AW[2]) / mianownik;
    const double ny = (AW[3] * x + AW[4] * y + AW[5]) / mianownik;
    const auto px = static_cast<float>(nx);
    const auto py = static_cast<float>(ny);
    OPoprawny = mianownik != 0.0 && std::isfinite(px) && std::isfinite(py);
    return {px, py};
}

TPoint2 TPrzeksztalceniaMacierzowe::MapujLubBlad(const TWspolczynniki &AW, TPoint2 APunkt)
{
    bool poprawny = false;
    const TPoint2 wynik = Mapuj(AW, APunkt, poprawny);
    if (!poprawny)
        throw EBlad(QCoreApplication::translate(
                        "TPrzeksztalceniaMacierzowe",
                        "Punkt (%1; %2) leży na linii zbiegu przekształcenia planu i nie ma obrazu")
                        .arg(static_cast<double>(APunkt.X))
                        .arg(static_cast<double>(APunkt.Y)));
    return wynik;
}

void TPrzeksztalceniaMacierzowe::MapujWmiejscu(const TWspolczynniki &AW, TListaPunktow &ALista)
{
    const int n = ALista.Count();
    TPoint2 *dane = ALista.Dane();
    for (int i = 0; i < n; ++i)
        MapujLubBlad(AW, dane[i]);
    for (int i = 0; i < n; ++i) {
        bool poprawny = false;
        dane[i] = Mapuj(AW, dane[i], poprawny);
    }
}

TPoint2 TPrzeksztalceniaMacierzowe::ZAnaB(TPoint2 APunkt) const
{
    return MapujLubBlad(Wspolczynniki(), APunkt);
}
TPoint2 TPrzeksztalceniaMacierzowe::ZBnaA(TPoint2 APunkt) const
{
    return MapujLubBlad(WspolczynnikiOdwrotne(), APunkt);
}

PListaPunktow TPrzeksztalceniaMacierzowe::ZAnaB(const TListaPunktow &ALista) const
{
    auto wynik = ALista.Kopia();
    MapujWmiejscu(Wspolczynniki(), *wynik);
    return wynik;
}

PListaPunktow TPrzeksztalceniaMacierzowe::ZBnaA(const TListaPunktow &ALista) const
{
    auto wynik = ALista.Kopia();
    MapujWmiejscu(WspolczynnikiOdwrotne(), *wynik);
    return wynik;
}

void TPrzeksztalceniaMacierzowe::ZAnaBWmiejscu(TListaPunktow &ALista) const
{
    MapujWmiejscu(Wspolczynniki(), ALista);
}
void TPrzeksztalceniaMacierzowe::ZBnaAWmiejscu(TListaPunktow &ALista) const
{
    MapujWmiejscu(WspolczynnikiOdwrotne(), ALista);
}
