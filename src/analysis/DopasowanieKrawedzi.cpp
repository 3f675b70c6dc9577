#include "analysis/DopasowanieKrawedzi.h"

#include <algorithm>
#include <cmath>
#include <vector>

bool Przeciecie(const TProsta &A, const TProsta &B, QPointF &OPunkt)
{
    const double wyznacznik = A.Nx * B.Ny - A.Ny * B.Nx;
    // Below about half a degree between the lines the point runs off too far to mean anything.
    if (std::fabs(wyznacznik) < 1e-2)
        return false;
    OPunkt = QPointF((A.Rho * B.Ny - A.Ny * B.Rho) / wyznacznik, (A.Nx * B.Rho - A.Rho * B.Nx) / wyznacznik);
    return std::isfinite(OPunkt.x()) && std::isfinite(OPunkt.y());
}

namespace {

// How far past an edge the other edge of a drawn line is looked for (pixels):
// a pen up to a dozen pixels wide, softened by the lens or the scanner; and how
// much of the first edge's change it must have.
constexpr int ZapasKreski = 16;
constexpr float UdzialDrugiejKrawedzi = 0.15f;

struct TPunktKrawedzi
{
    QPointF P;
    double Sila = 0.0;
    double Szerokosc = 0.0; // between the two edges of a drawn line; 0 for a step
};

// Total least squares over the points with nonzero weight: the line through
// their centroid along their main direction.
bool DopasujProsta(const std::vector<TPunktKrawedzi> &APunkty, const std::vector<char> &AUzyte,
                   TProsta &OProsta)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (size_t i = 0; i < APunkty.size(); ++i)
        if (AUzyte[i]) {
            sx += APunkty[i].P.x();
            sy += APunkty[i].P.y();
            ++n;
        }
    if (n < 2)
        return false;
    const double cx = sx / n, cy = sy / n;
    double xx = 0, xy = 0, yy = 0;
    for (size_t i = 0; i < APunkty.size(); ++i)
        if (AUzyte[i]) {
            const double dx = APunkty[i].P.x() - cx, dy = APunkty[i].P.y() - cy;
            xx += dx * dx;
            xy += dx * dy;
            yy += dy * dy;
        }
    // The direction of largest spread; the normal is perpendicular to it.
    const double kat = 0.5 * std::atan2(2 * xy, xx - yy);
    const double nx = -std::sin(kat), ny = std::cos(kat);
    OProsta = {nx, ny, nx * cx + ny * cy};
    return std::isfinite(OProsta.Rho);
}

// Edge points across the segment: APromien pixels to each side of the line
// through A along AKierunek, from AOd to ADo along it. AZnak picks the direction
// of change (+1 dark to light along the normal, -1 the other; 0 lets the
// profiles decide, and returns their choice). On each profile the edge taken
// is the nearest of its strong changes (at least half its strongest), not the
// strongest: a wall drawn as a dark band, or print beside the paper's edge,
// leaves the edge the segment lies on.
std::vector<TPunktKrawedzi> PunktyKrawedzi(const TObrazAnalizy &AObraz, QPointF A, QPointF AKierunek,
                                           double AOd, double ADo, double APromien, int &AZnak, int &OProfili,
                                           bool &OKreska, const std::atomic_bool *APrzerwij)
{
    const QPointF n(-AKierunek.y(), AKierunek.x());
    const int r = std::max(2, static_cast<int>(std::ceil(APromien)));
    // Past the band searched for the edge each profile reads a little further,
    // to see the other side of a drawn line (ZapasKreski below).
    const int srodekProfilu = r + ZapasKreski + 1;
    const int probek = 2 * srodekProfilu + 1; // one more each side for the central difference
    const double dlugosc = ADo - AOd;
    const int profili = std::clamp(static_cast<int>(dlugosc / 1.5), 4, 400);
    const double krok = dlugosc / profili;

    std::vector<float> wartosci(static_cast<size_t>(probek));
    // The grey change along every profile read, one row of probek a profile.
    std::vector<float> pochodne;
    pochodne.reserve(static_cast<size_t>(profili) * probek);
    std::vector<QPointF> srodki;
    srodki.reserve(static_cast<size_t>(profili));
    const double w = AObraz.Szerokosc(), h = AObraz.Wysokosc();
    const double zasieg = r + 2.0;
    OProfili = 0;
    OKreska = false;
    for (int i = 0; i < profili; ++i) {
        if (APrzerwij && APrzerwij->load(std::memory_order_relaxed))
            return {};
        const double t = AOd + (i + 0.5) * krok;
        const QPointF srodek = A + AKierunek * t;
        // A profile reaching off the picture would read the clamped edge pixels as an edge.
        const QPointF k1 = srodek + n * zasieg, k2 = srodek - n * zasieg;
        if (std::min(k1.x(), k2.x()) < 1.0 || std::min(k1.y(), k2.y()) < 1.0 ||
            std::max(k1.x(), k2.x()) > w - 1.0 || std::max(k1.y(), k2.y()) > h - 1.0)
            continue;
        ++OProfili;
        // Three parallel profiles a pixel apart, averaged: sensor and JPEG noise
        // along the edge falls, the edge itself does not move.
        for (int j = 0; j < probek; ++j) {
            const double o = j - srodekProfilu;
            float s = 0;
            for (int q = -1; q <= 1; ++q) {
                const QPointF p = srodek + AKierunek * static_cast<double>(q) + n * o;
                s += AObraz.Probka(p.x(), p.y());
            }
            wartosci[static_cast<size_t>(j)] = s / 3.0f;
        }
        srodki.push_back(srodek);
        pochodne.push_back(0.0f);
        for (int j = 1; j + 1 < probek; ++j)
            pochodne.push_back(0.5f *
                               (wartosci[static_cast<size_t>(j + 1)] - wartosci[static_cast<size_t>(j - 1)]));
        pochodne.push_back(0.0f);
    }
    if (srodki.empty())
        return {};

    constexpr float NajmniejszaZmiana = 1.5f; // grey levels a pixel: below it noise
    // The nearest strong change of sign AZnakZmiany on profile i, or -1.
    auto najblizsza = [&](size_t i, float AZnakZmiany) {
        const float *g = pochodne.data() + i * static_cast<size_t>(probek);
        float m = 0;
        for (int j = srodekProfilu - r; j <= srodekProfilu + r; ++j)
            m = std::max(m, AZnakZmiany * g[j]);
        const float granica = std::max(NajmniejszaZmiana, 0.5f * m);
        int wybrana = -1;
        for (int j = srodekProfilu - r; j <= srodekProfilu + r; ++j) {
            const float v = AZnakZmiany * g[j];
            if (v < granica || v < AZnakZmiany * g[j - 1] || v < AZnakZmiany * g[j + 1])
                continue;
            if (wybrana < 0 || std::abs(j - srodekProfilu) < std::abs(wybrana - srodekProfilu))
                wybrana = j;
        }
        return wybrana;
    };
    if (AZnak == 0) {
        // Each profile votes with its nearest strong change of either sign.
        double rosnace = 0, malejace = 0;
        for (size_t i = 0; i < srodki.size(); ++i) {
            const float *g = pochodne.data() + i * static_cast<size_t>(probek);
            const int jr = najblizsza(i, 1.0f), jm = najblizsza(i, -1.0f);
            if (jr >= 0 && (jm < 0 || std::abs(jr - srodekProfilu) <= std::abs(jm - srodekProfilu)))
                rosnace += g[jr];
            else if (jm >= 0)
                malejace -= g[jm];
        }
        AZnak = rosnace >= malejace ? 1 : -1;
    }
    const auto znak = static_cast<float>(AZnak);
    // The peak of a parabola through the chosen difference and its neighbours.
    auto podpiksel = [&](const float *g, int j, float AZnakZmiany) {
        if (j <= 1 || j >= probek - 2)
            return static_cast<double>(j);
        const double a = AZnakZmiany * g[j - 1], b = AZnakZmiany * g[j], c = AZnakZmiany * g[j + 1];
        const double mianownik = a - 2 * b + c;
        const double d = mianownik < 0 ? 0.5 * (a - c) / mianownik : 0.0;
        return j + std::clamp(d, -0.5, 0.5);
    };
    // A drawn line (a dark stroke on light paper) has two edges of opposite
    // change a few pixels apart: going into the dark and out of it. Its place
    // is its middle, not whichever edge lies nearer; a step (paper against the
    // desk) has no second edge and stays where it changes. The other edge is
    // looked for on the dark side of the one found, within ZapasKreski, and
    // must change by a fair share of it: a thin black line over a dark grey
    // fill (an outer wall drawn with its outline) still counts.
    auto drugaKrawedz = [&](const float *g, int j) {
        const int kierunek = znak > 0 ? -1 : 1; // towards the dark side
        const float granica = std::max(3.0f * NajmniejszaZmiana, UdzialDrugiejKrawedzi * znak * g[j]);
        for (int k = 1; k <= ZapasKreski; ++k) {
            const int q = j + kierunek * k;
            if (q <= 0 || q >= probek - 1)
                break;
            const float v = -znak * g[q];
            if (v >= granica && v >= -znak * g[q - 1] && v >= -znak * g[q + 1])
                return q;
        }
        return -1;
    };
    std::vector<TPunktKrawedzi> kandydaci, srodkiKresek;
    kandydaci.reserve(srodki.size());
    for (size_t i = 0; i < srodki.size(); ++i) {
        const float *g = pochodne.data() + i * static_cast<size_t>(probek);
        const int j = najblizsza(i, znak);
        if (j < 0)
            continue;
        const double pj = podpiksel(g, j, znak);
        kandydaci.push_back({srodki[i] + n * (pj - srodekProfilu), znak * g[j]});
        const int q = drugaKrawedz(g, j);
        if (q >= 0) {
            const double pq = podpiksel(g, q, -znak);
            srodkiKresek.push_back(
                {srodki[i] + n * (0.5 * (pj + pq) - srodekProfilu), znak * g[j], std::fabs(pq - pj)});
        }
    }
    // The profiles that see a line decide for the whole edge: mixing the two
    // places would put it between them.
    if (srodkiKresek.size() * 2 > kandydaci.size()) {
        kandydaci = std::move(srodkiKresek);
        OKreska = true;
    }
    if (kandydaci.empty())
        return {};
    std::vector<double> sily;
    sily.reserve(kandydaci.size());
    for (const TPunktKrawedzi &k : kandydaci)
        sily.push_back(k.Sila);
    std::nth_element(sily.begin(), sily.begin() + static_cast<long>(sily.size() / 2), sily.end());
    // Stretches where the edge is hidden give some faint change as their
    // nearest: only changes of a fair share of the typical one count.
    const double prog = 0.3 * sily[sily.size() / 2];
    std::vector<TPunktKrawedzi> wynik;
    wynik.reserve(kandydaci.size());
    for (const TPunktKrawedzi &k : kandydaci)
        if (k.Sila >= prog)
            wynik.push_back(k);
    return wynik;
}

// Fits a line to the points, leaving out those far from it; OUzyte marks the kept ones.
bool DopasujOdporna(const std::vector<TPunktKrawedzi> &APunkty, TProsta &OProsta, std::vector<char> &OUzyte,
                    double AGranica)
{
    OUzyte.assign(APunkty.size(), 1);
    if (!DopasujProsta(APunkty, OUzyte, OProsta))
        return false;
    std::vector<double> odchylenia(APunkty.size());
    for (int iteracja = 0; iteracja < 5; ++iteracja) {
        for (size_t i = 0; i < APunkty.size(); ++i)
            odchylenia[i] = std::fabs(OProsta.Odleglosc(APunkty[i].P));
        std::vector<double> uzyte;
        for (size_t i = 0; i < APunkty.size(); ++i)
            if (OUzyte[i])
                uzyte.push_back(odchylenia[i]);
        if (uzyte.size() < 2)
            return false;
        std::nth_element(uzyte.begin(), uzyte.begin() + static_cast<long>(uzyte.size() / 2), uzyte.end());
        // A robust spread (the median absolute deviation), never below the
        // scatter a good edge has anyway.
        const double sigma = std::max(0.25, 1.4826 * uzyte[uzyte.size() / 2]);
        const double granica = std::min(AGranica, 2.5 * sigma);
        bool zmiana = false;
        for (size_t i = 0; i < APunkty.size(); ++i) {
            const char nowy = odchylenia[i] <= granica ? 1 : 0;
            zmiana = zmiana || nowy != OUzyte[i];
            OUzyte[i] = nowy;
        }
        if (!DopasujProsta(APunkty, OUzyte, OProsta))
            return false;
        if (!zmiana)
            break;
    }
    return true;
}

} // namespace

TDopasowanaKrawedz DopasujKrawedz(const TObrazAnalizy &AObraz, QPointF A, QPointF B, double APromien,
                                  const std::atomic_bool *APrzerwij)
{
    TDopasowanaKrawedz wynik;
    const QPointF ab = B - A;
    const double dlugosc = std::hypot(ab.x(), ab.y());
    if (AObraz.CzyPusty() || !(dlugosc >= 8.0) || !(APromien > 0))
        return wynik;
    const QPointF kierunek = ab / dlugosc;
    // Near a corner the neighbouring edge runs through the profiles.
    const double margines = std::min(std::max(0.03 * dlugosc, 1.5 * APromien), 0.3 * dlugosc);

    // Wide first, to find the edge within the given distance; then narrow
    // around the line found, where nothing beside the edge is left to pull at it.
    int znak = 0;
    int profili = 0;
    bool kreska = false;
    std::vector<TPunktKrawedzi> punkty = PunktyKrawedzi(AObraz, A, kierunek, margines, dlugosc - margines,
                                                        APromien, znak, profili, kreska, APrzerwij);
    std::vector<char> uzyte;
    TProsta prosta;
    if (punkty.size() < 4 || !DopasujOdporna(punkty, prosta, uzyte, APromien))
        return wynik;

    // The fitted line's own direction, through the foot of A on it.
    QPointF kierunekProstej(-prosta.Ny, prosta.Nx);
    if (kierunekProstej.x() * kierunek.x() + kierunekProstej.y() * kierunek.y() < 0)
        kierunekProstej = -kierunekProstej;
    const double da = prosta.Odleglosc(A);
    const QPointF poczatek = A - QPointF(prosta.Nx, prosta.Ny) * da;
    // The normal of the second pass is the fitted line's, which may point the
    // other way than the first pass's: the direction of change goes with it.
    const QPointF n1(-kierunek.y(), kierunek.x());
    const QPointF n2(-kierunekProstej.y(), kierunekProstej.x());
    if (n1.x() * n2.x() + n1.y() * n2.y() < 0)
        znak = -znak;
    // Around a drawn line's middle its faces lie half its width away: the
    // narrow pass reaches them, and keeps clear of the crossing lines at the
    // corners by a width more.
    double szerokosc = 0.0;
    if (kreska) {
        std::vector<double> s;
        for (size_t i = 0; i < punkty.size(); ++i)
            if (uzyte[i])
                s.push_back(punkty[i].Szerokosc);
        std::nth_element(s.begin(), s.begin() + static_cast<long>(s.size() / 2), s.end());
        szerokosc = s.empty() ? 0.0 : s[s.size() / 2];
    }
    const double promienWaski = 3.0 + 0.5 * szerokosc;
    const double marginesWaski = std::min(margines + szerokosc, 0.3 * dlugosc);
    punkty = PunktyKrawedzi(AObraz, poczatek, kierunekProstej, marginesWaski, dlugosc - marginesWaski,
                            promienWaski, znak, profili, kreska, APrzerwij);
    if (punkty.size() < 4 || profili == 0 || !DopasujOdporna(punkty, prosta, uzyte, 1.5))
        return wynik;

    int ile = 0;
    double suma2 = 0;
    std::vector<double> sily, szerokosci;
    for (size_t i = 0; i < punkty.size(); ++i)
        if (uzyte[i]) {
            ++ile;
            const double d = prosta.Odleglosc(punkty[i].P);
            suma2 += d * d;
            sily.push_back(punkty[i].Sila);
            szerokosci.push_back(punkty[i].Szerokosc);
        }
    if (ile < 4)
        return wynik;
    std::nth_element(sily.begin(), sily.begin() + static_cast<long>(sily.size() / 2), sily.end());
    wynik.Poprawna = true;
    wynik.Prosta = prosta;
    wynik.Pokrycie = static_cast<double>(ile) / profili;
    wynik.BladRms = std::sqrt(suma2 / ile);
    wynik.Kontrast = sily[sily.size() / 2];
    if (kreska) {
        std::nth_element(szerokosci.begin(), szerokosci.begin() + static_cast<long>(szerokosci.size() / 2),
                         szerokosci.end());
        wynik.SzerokoscLinii = szerokosci[szerokosci.size() / 2];
    }
    return wynik;
}
