#include "geometry/Niepewnosc.h"

#include <Eigen/Dense>
#include <cmath>

namespace niepewnosc {

namespace {

// g^T K g.
double Forma(const TKowariancja &AK, double AGx, double AGy)
{
    return AGx * AGx * AK.XX + 2.0 * AGx * AGy * AK.XY + AGy * AGy * AK.YY;
}

// One point's gradient (the sum over every term the point is in) turned
// into its variance and its share of the calibration gradient.
inline void Zbierz(const TPunktNiepewny &APunkt, double AGx, double AGy, TRozrzut &ORozrzut)
{
    ORozrzut.WariancjaPunktow += Forma(APunkt.K, AGx, AGy);
    DodajDoGradientu(APunkt.P, AGx, AGy, ORozrzut.Gradient);
}

// The unit vector from A to B and the distance; a zero distance has no
// direction and so no gradient.
double Kierunek(TPunkt A, TPunkt B, TPunkt &OU)
{
    const double dx = B.X - A.X;
    const double dy = B.Y - A.Y;
    // Metres on a drawing: nothing near overflow, and hypot is slow.
    const double d = std::sqrt(dx * dx + dy * dy);
    OU = d > 0 ? TPunkt{dx / d, dy / d} : TPunkt{};
    return d;
}

// The eight parameters of the homography AH normalised so that its last
// element is 1, less the identity's.
TWektor8 Parametry(const TMacierz3 &AH)
{
    const TMacierz3 h = AH / AH(2, 2);
    TWektor8 w;
    w << h(0, 0) - 1.0, h(0, 1), h(0, 2), h(1, 0), h(1, 1) - 1.0, h(1, 2), h(2, 0), h(2, 1);
    return w;
}

// The columns of L with L L^T = K (none for a point without uncertainty).
int Rozklad(const TKowariancja &AK, std::array<TPunkt, 2> &OKolumny)
{
    if (!(AK.XX > 0) && !(AK.YY > 0))
        return 0;
    if (!(AK.XX > 0)) {
        OKolumny[0] = {0.0, std::sqrt(AK.YY)};
        return 1;
    }
    const double l11 = std::sqrt(AK.XX);
    const double l21 = AK.XY / l11;
    const double reszta = AK.YY - l21 * l21;
    OKolumny[0] = {l11, l21};
    if (!(reszta > 0))
        return 1;
    OKolumny[1] = {0.0, std::sqrt(reszta)};
    return 2;
}

} // namespace

void TRozrzut::Dodaj(const TRozrzut &AInny, double AZnak)
{
    WariancjaPunktow += AInny.WariancjaPunktow;
    Gradient += AZnak * AInny.Gradient;
    WariancjaZaokraglen += AInny.WariancjaZaokraglen;
}

void TRozrzut::Sigmy(const TMacierz8 &AKalibracja, const TRozrzut &A, const TRozrzut &B, double &OA,
                     double &OB)
{
    // One walk over the matrix for both: the loads of C are the cost.
    const double *c = AKalibracja.data();
    const double *a = A.Gradient.data();
    const double *b = B.Gradient.data();
    double ka = 0, kb = 0;
    for (int j = 0; j < 8; ++j) {
        double kolumnaA = 0.5 * c[9 * j] * a[j];
        double kolumnaB = 0.5 * c[9 * j] * b[j];
        for (int i = 0; i < j; ++i) {
            kolumnaA += c[8 * j + i] * a[i];
            kolumnaB += c[8 * j + i] * b[i];
        }
        ka += 2.0 * a[j] * kolumnaA;
        kb += 2.0 * b[j] * kolumnaB;
    }
    const auto sigma = [](const TRozrzut &R, double AKalibracja) {
        const double w = R.WariancjaPunktow + (AKalibracja > 0 ? AKalibracja : 0.0) + R.WariancjaZaokraglen;
        return std::isfinite(w) && w > 0 ? std::sqrt(w) : 0.0;
    };
    OA = sigma(A, ka);
    OB = sigma(B, kb);
}

double TRozrzut::Sigma(const TMacierz8 &AKalibracja) const
{
    // The matrix is symmetric: the upper triangle twice and the diagonal.
    const double *c = AKalibracja.data();
    const double *g = Gradient.data();
    double kalibracja = 0;
    for (int j = 0; j < 8; ++j) {
        // Column j (the storage is by columns) above the diagonal, and the diagonal once.
        double kolumna = 0.5 * c[9 * j] * g[j];
        for (int i = 0; i < j; ++i)
            kolumna += c[8 * j + i] * g[i];
        kalibracja += 2.0 * g[j] * kolumna;
    }
    const double w = WariancjaPunktow + (kalibracja > 0 ? kalibracja : 0.0) + WariancjaZaokraglen;
    return std::isfinite(w) && w > 0 ? std::sqrt(w) : 0.0;
}

void DodajDoGradientu(TPunkt AMetry, double AGradX, double AGradY, TWektor8 &OGradient)
{
    const double x = AMetry.X;
    const double y = AMetry.Y;
    OGradient(0) += AGradX * x;
    OGradient(1) += AGradX * y;
    OGradient(2) += AGradX;
    OGradient(3) += AGradY * x;
    OGradient(4) += AGradY * y;
    OGradient(5) += AGradY;
    OGradient(6) -= (AGradX * x + AGradY * y) * x;
    OGradient(7) -= (AGradX * x + AGradY * y) * y;
}

void Odcinek(const TPunktNiepewny &A, const TPunktNiepewny &B, double AZnak, TRozrzut &ORozrzut)
{
    TPunkt u;
    Kierunek(A.P, B.P, u);
    Zbierz(A, -AZnak * u.X, -AZnak * u.Y, ORozrzut);
    Zbierz(B, AZnak * u.X, AZnak * u.Y, ORozrzut);
}

void Lamana(const std::vector<TPunktNiepewny> &APunkty, bool AZamknieta, double AZnak, TRozrzut &ORozrzut)
{
    const size_t n = APunkty.size();
    if (n < 2)
        return;
    // A point's gradient is the direction of the edge coming in less that of
    // the edge going out; the ends of an open chain have one edge.
    // (No modulo: a division per point costs more than the rest of its step.)
    const auto kierunek = [&](size_t AOd) {
        TPunkt u;
        Kierunek(APunkty[AOd].P, APunkty[AOd + 1 < n ? AOd + 1 : 0].P, u);
        return u;
    };
    TPunkt wchodzacy = AZamknieta ? kierunek(n - 1) : TPunkt{};
    for (size_t i = 0; i < n; ++i) {
        const TPunkt wychodzacy = AZamknieta || i + 1 < n ? kierunek(i) : TPunkt{};
        Zbierz(APunkty[i], AZnak * (wchodzacy.X - wychodzacy.X), AZnak * (wchodzacy.Y - wychodzacy.Y),
               ORozrzut);
        wchodzacy = wychodzacy;
    }
}

void PoleWielokata(const std::vector<TPunktNiepewny> &APunkty, double AZnak, TRozrzut &ORozrzut)
{
    const size_t n = APunkty.size();
    if (n < 3)
        return;
    double s = 0;
    for (size_t i = 0; i < n; ++i) {
        const TPunkt &p = APunkty[i].P;
        const TPunkt &q = APunkty[i + 1 < n ? i + 1 : 0].P;
        s += p.X * q.Y - q.X * p.Y;
    }
    // The value is the absolute area: the orientation gives the sign.
    const double polowa = 0.5 * (s < 0 ? -1.0 : 1.0) * AZnak;
    for (size_t i = 0; i < n; ++i) {
        const TPunkt &poprzedni = APunkty[i > 0 ? i - 1 : n - 1].P;
        const TPunkt &nastepny = APunkty[i + 1 < n ? i + 1 : 0].P;
        Zbierz(APunkty[i], polowa * (nastepny.Y - poprzedni.Y), polowa * (poprzedni.X - nastepny.X),
               ORozrzut);
    }
}

void PoleProstokata(const std::vector<TPunktNiepewny> &APunkty, double AZnak, TRozrzut &ORozrzut)
{
    if (APunkty.size() != 4)
        return;
    TPunkt ua, ub;
    const double a = Kierunek(APunkty[0].P, APunkty[1].P, ua);
    const double b = Kierunek(APunkty[0].P, APunkty[3].P, ub);
    // The fourth corner (P2) takes no part in the rule.
    Zbierz(APunkty[0], AZnak * (-b * ua.X - a * ub.X), AZnak * (-b * ua.Y - a * ub.Y), ORozrzut);
    Zbierz(APunkty[1], AZnak * b * ua.X, AZnak * b * ua.Y, ORozrzut);
    Zbierz(APunkty[3], AZnak * a * ub.X, AZnak * a * ub.Y, ORozrzut);
}

void PoleRownolegloboku(const std::vector<TPunktNiepewny> &APunkty, double AZnak, TRozrzut &ORozrzut)
{
    if (APunkty.size() < 3)
        return;
    // Twice the triangle P0 P1 P2.
    const std::vector<TPunktNiepewny> trojkat{APunkty[0], APunkty[1], APunkty[2]};
    PoleWielokata(trojkat, 2.0 * AZnak, ORozrzut);
}

Eigen::Matrix2d JakobianHomografii(const std::array<double, 8> &W, TPunkt APunkt)
{
    const double x = APunkt.X;
    const double y = APunkt.Y;
    const double w = W[6] * x + W[7] * y + 1.0;
    const double nx = (W[0] * x + W[1] * y + W[2]) / w;
    const double ny = (W[3] * x + W[4] * y + W[5]) / w;
    Eigen::Matrix2d j;
    j << (W[0] - W[6] * nx) / w, (W[1] - W[7] * nx) / w, (W[3] - W[6] * ny) / w, (W[4] - W[7] * ny) / w;
    return j;
}

TKowariancja Przenies(const Eigen::Matrix2d &J, const TKowariancja &AK)
{
    Eigen::Matrix2d k;
    k << AK.XX, AK.XY, AK.XY, AK.YY;
    const Eigen::Matrix2d w = J * k * J.transpose();
    return {w(0, 0), 0.5 * (w(0, 1) + w(1, 0)), w(1, 1)};
}

bool Homografia(const std::array<TPunkt, 4> &AZ, const std::array<TPunkt, 4> &ANa, TMacierz3 &OH)
{
    Eigen::Matrix<double, 8, 8> a;
    TWektor8 b;
    for (int i = 0; i < 4; ++i) {
        const double x = AZ[i].X, y = AZ[i].Y, u = ANa[i].X, v = ANa[i].Y;
        a.row(2 * i) << x, y, 1, 0, 0, 0, -u * x, -u * y;
        a.row(2 * i + 1) << 0, 0, 0, x, y, 1, -v * x, -v * y;
        b(2 * i) = u;
        b(2 * i + 1) = v;
    }
    const Eigen::FullPivLU<Eigen::Matrix<double, 8, 8>> lu(a);
    if (!lu.isInvertible())
        return false;
    const TWektor8 h = lu.solve(b);
    if (!h.allFinite())
        return false;
    OH << h(0), h(1), h(2), h(3), h(4), h(5), h(6), h(7), 1.0;
    return true;
}

TPunkt Mapuj(const TMacierz3 &AH, TPunkt APunkt)
{
    const Eigen::Vector3d p = AH * Eigen::Vector3d(APunkt.X, APunkt.Y, 1.0);
    return {p(0) / p(2), p(1) / p(2)};
}

bool MapaMetryczna(const TKalibracja &K, TMacierz3 &OMapa)
{
    TMacierz3 h;
    if (!Homografia(K.Naroza, K.Prostokat, h))
        return false;
    const TPunkt h0 = Mapuj(h, K.Linijki[0]);
    const TPunkt h1 = Mapuj(h, K.Linijki[1]);
    const TPunkt v0 = Mapuj(h, K.Linijki[2]);
    const TPunkt v1 = Mapuj(h, K.Linijki[3]);
    const double sx = std::fabs(h1.X - h0.X) / K.MetryX;
    const double sy = std::fabs(v1.Y - v0.Y) / K.MetryY;
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy))
        return false;
    OMapa = Eigen::Vector3d(1.0 / sx, 1.0 / sy, 1.0).asDiagonal() * h;
    return OMapa.allFinite();
}

bool KowariancjaKalibracji(const TKalibracja &AKalibracja, TMacierz8 &OKowariancja)
{
    TMacierz3 mapa;
    if (!MapaMetryczna(AKalibracja, mapa))
        return false;
    const TMacierz3 odwrotna = mapa.inverse();
    OKowariancja.setZero();
    // A small fraction of each sigma: far below anything a point can be
    // trusted to, far above the rounding of doubles at a picture's extent.
    constexpr double Krok = 1e-3;
    // One input point (a corner, or a ruler end with ALinijka) moved both
    // ways along AKierunek.
    const auto przesun = [&](bool ALinijka, int AIndeks, TPunkt AKierunek) -> bool {
        TKalibracja k = AKalibracja;
        TPunkt &p = ALinijka ? k.Linijki[AIndeks] : k.Naroza[AIndeks];
        const TPunkt srodek = p;
        TMacierz3 plus, minus;
        p = {srodek.X + Krok * AKierunek.X, srodek.Y + Krok * AKierunek.Y};
        if (!MapaMetryczna(k, plus))
            return false;
        p = {srodek.X - Krok * AKierunek.X, srodek.Y - Krok * AKierunek.Y};
        if (!MapaMetryczna(k, minus))
            return false;
        // The error as a map of the metric plane onto itself: where the
        // changed calibration sends what the present one puts at m.
        const TWektor8 e = (Parametry(plus * odwrotna) - Parametry(minus * odwrotna)) / (2.0 * Krok);
        OKowariancja += e * e.transpose();
        return true;
    };
    std::array<TPunkt, 2> kolumny;
    for (int linijka = 0; linijka < 2; ++linijka)
        for (int i = 0; i < 4; ++i) {
            const int n = Rozklad(linijka ? AKalibracja.KowLinijek[i] : AKalibracja.KowNarozy[i], kolumny);
            for (int c = 0; c < n; ++c)
                if (!przesun(linijka != 0, i, kolumny[c]))
                    return false;
        }
    return OKowariancja.allFinite();
}

bool UwzglednijSprawdzenie(TMacierz8 &AKowariancja, const TRozrzut &ASprawdzenie, double AReszta)
{
    const TWektor8 cg = AKowariancja * ASprawdzenie.Gradient;
    const double s =
        ASprawdzenie.Gradient.dot(cg) + ASprawdzenie.WariancjaPunktow + ASprawdzenie.WariancjaZaokraglen;
    if (!(s > 0) || !std::isfinite(s) || !std::isfinite(AReszta))
        return false;
    // The values stay as measured, so what remains uncertain after the
    // check is the posterior covariance plus the square of the shift the
    // check points to: C - (1 - r^2/S) C g g^T C / S. Agreeing within its
    // sigma the check narrows it, the more the closer; beyond, it widens it.
    const double waga = (1.0 - AReszta * AReszta / s) / s;
    TMacierz8 nowa = AKowariancja;
    nowa.noalias() -= waga * cg * cg.transpose();
    if (!nowa.allFinite())
        return false;
    AKowariancja = nowa;
    return true;
}

} // namespace niepewnosc
