#include "analysis/SzukaczPlanu.h"

#include <QCoreApplication>
#include <QStringList>

#include "analysis/DopasowanieKrawedzi.h"
#include "analysis/WykrywanieLinii.h"
#include "geometry/TListaPunktow.h"
#include "geometry/TRysowanieHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
// Lines the search considers: enough for a cluttered desk, few enough that
// every quadrilateral of four of them can be tried.
constexpr int LiczbaLinii = 56;
// And beside them the strongest steps not among those: on wood grain or woven
// cloth the sheet's sides have fewer edge pixels than dozens of faint lines.
constexpr int LiczbaLiniiKontrastowych = 28;
// Neighbouring sides of a photographed rectangle turn by 25..155 degrees
// (tilts up to about 60 degrees and a normal lens).
constexpr double NajmniejszyZwrot = 25.0 * Pi / 180;
constexpr double NajwiekszyZwrot = 155.0 * Pi / 180;
// A side seen over less than this share of its length is no side.
constexpr double NajmniejszePokrycie = 0.5;
// Unseen stretches of a side cost twice what seen ones earn: a quadrilateral
// reaching past the real corners loses to the one on them.
constexpr double KaraZaBrak = 2.0;
// A quadrilateral seen over this share of each side stands on its own (see
// Wybierz), and is offered at all: the rest is edges that happen to line up.
constexpr double DobrzeWidoczny = 0.85;
// Seen over less than this, a side hidden in part (a hand, a pen over the
// sheet's edge) is proposed only with a warning; over less than the other,
// not at all.
constexpr double WidocznyZOstrzezeniem = 0.65;
constexpr double NajmniejszyUdzialWyniku = 0.2;
// Two nested quadrilaterals with all corners within this share of the outer
// one's shortest side are one outline drawn as a band.
constexpr double Obwodka = 0.06;
// Shares of a side seen that count as the same.
constexpr double TylezSamo = 0.02;

struct TKandydat
{
    std::array<int, 4> Linie{};
    std::array<QPointF, 4> Naroza{}; // working pixels, corner i between side i-1 and side i
    double Wynik = 0.0;
    double NajslabszyBok = 0.0; // smallest share of a side seen
    // Every side seen over less than WidocznyZOstrzezeniem is seen at both
    // its ends: something lies over its middle, its corners are there.
    bool KonceWidoczne = true;
    bool Uciety = false; // runs off the picture
};

bool Przetnij(const TLiniaRobocza &A, const TLiniaRobocza &B, QPointF &OPunkt)
{
    return Przeciecie(TProsta{A.Nx, A.Ny, A.Rho}, TProsta{B.Nx, B.Ny, B.Rho}, OPunkt);
}

double Odleglosc(QPointF A, QPointF B)
{
    return std::hypot(A.x() - B.x(), A.y() - B.y());
}

// The largest distance between corners, trying the four ways the second list may start.
double RoznicaNarozy(const std::array<QPointF, 4> &A, const std::array<QPointF, 4> &B)
{
    double najlepsza = 1e300;
    for (int przesuniecie = 0; przesuniecie < 4; ++przesuniecie) {
        double m = 0;
        for (int i = 0; i < 4; ++i)
            m = std::max(
                m, Odleglosc(A[static_cast<size_t>(i)], B[static_cast<size_t>((i + przesuniecie) % 4)]));
        najlepsza = std::min(najlepsza, m);
    }
    return najlepsza;
}

int WspolneLinie(const TKandydat &A, const TKandydat &B)
{
    int ile = 0;
    for (int a : A.Linie)
        ile += std::count(B.Linie.begin(), B.Linie.end(), a) > 0 ? 1 : 0;
    return ile;
}

// Every quadrilateral of four lines around the click: the lines in turn round
// the click, each next one turned by a plausible angle, every corner on the
// inner side of the two other lines.
void Wylicz(const std::vector<TLiniaRobocza> &ALinie, QPointF AKlik, double W, double H,
            std::vector<TKandydat> &OCale, std::vector<TKandydat> &OUciete, const std::atomic_bool *APrzerwij)
{
    struct TKierunek
    {
        int Linia;
        double Kat;    // direction from the click towards the line
        double Strona; // sign of N . click - Rho
    };
    std::vector<TKierunek> kierunki;
    for (size_t i = 0; i < ALinie.size(); ++i) {
        const TLiniaRobocza &l = ALinie[i];
        const double s = l.Nx * AKlik.x() + l.Ny * AKlik.y() - l.Rho;
        if (std::fabs(s) < 1.0)
            continue;
        const double ux = s > 0 ? -l.Nx : l.Nx, uy = s > 0 ? -l.Ny : l.Ny;
        double kat = std::atan2(uy, ux);
        if (kat < 0)
            kat += 2 * Pi;
        kierunki.push_back({static_cast<int>(i), kat, s > 0 ? 1.0 : -1.0});
    }
    std::sort(kierunki.begin(), kierunki.end(),
              [](const TKierunek &A, const TKierunek &B) { return A.Kat < B.Kat; });
    const int n = static_cast<int>(kierunki.size());
    auto zwrot = [](double A, double B) { return B - A; };
    auto wDozwolonym = [](double Z) { return Z >= NajmniejszyZwrot && Z <= NajwiekszyZwrot; };

    for (int a = 0; a < n; ++a) {
        if (APrzerwij && APrzerwij->load(std::memory_order_relaxed))
            return;
        for (int b = a + 1; b < n; ++b) {
            const double zab = zwrot(kierunki[a].Kat, kierunki[b].Kat);
            if (zab > NajwiekszyZwrot)
                break;
            if (zab < NajmniejszyZwrot)
                continue;
            for (int c = b + 1; c < n; ++c) {
                const double zbc = zwrot(kierunki[b].Kat, kierunki[c].Kat);
                if (zbc > NajwiekszyZwrot)
                    break;
                if (zbc < NajmniejszyZwrot)
                    continue;
                for (int d = c + 1; d < n; ++d) {
                    const double zcd = zwrot(kierunki[c].Kat, kierunki[d].Kat);
                    if (zcd > NajwiekszyZwrot)
                        break;
                    if (zcd < NajmniejszyZwrot || !wDozwolonym(kierunki[a].Kat + 2 * Pi - kierunki[d].Kat))
                        continue;
                    const std::array<const TKierunek *, 4> k = {&kierunki[a], &kierunki[b], &kierunki[c],
                                                                &kierunki[d]};
                    TKandydat kand;
                    int brzegow = 0;
                    bool dobry = true;
                    for (int i = 0; i < 4 && dobry; ++i) {
                        kand.Linie[static_cast<size_t>(i)] = k[static_cast<size_t>(i)]->Linia;
                        brzegow +=
                            ALinie[static_cast<size_t>(k[static_cast<size_t>(i)]->Linia)].Brzeg ? 1 : 0;
                        // Corner i closes side i-1 and opens side i.
                        dobry =
                            Przetnij(ALinie[static_cast<size_t>(k[static_cast<size_t>((i + 3) % 4)]->Linia)],
                                     ALinie[static_cast<size_t>(k[static_cast<size_t>(i)]->Linia)],
                                     kand.Naroza[static_cast<size_t>(i)]);
                    }
                    if (!dobry || brzegow > 2)
                        continue;
                    // Each corner inside the two lines it is not on.
                    for (int i = 0; i < 4 && dobry; ++i) {
                        const QPointF p = kand.Naroza[static_cast<size_t>(i)];
                        for (int j : {(i + 1) % 4, (i + 2) % 4}) {
                            const TKierunek &kj = *k[static_cast<size_t>(j)];
                            const TLiniaRobocza &l = ALinie[static_cast<size_t>(kj.Linia)];
                            if ((l.Nx * p.x() + l.Ny * p.y() - l.Rho) * kj.Strona < -0.5) {
                                dobry = false;
                                break;
                            }
                        }
                    }
                    if (!dobry)
                        continue;
                    bool poza = brzegow > 0;
                    for (const QPointF &p : kand.Naroza)
                        poza = poza || p.x() < -0.5 || p.y() < -0.5 || p.x() > W + 0.5 || p.y() > H + 0.5;
                    double wynik = 0, najslabszy = 1.0;
                    bool konceWidoczne = true;
                    int widocznych = 0;
                    for (int i = 0; i < 4 && dobry; ++i) {
                        const TLiniaRobocza &l =
                            ALinie[static_cast<size_t>(kand.Linie[static_cast<size_t>(i)])];
                        if (l.Brzeg)
                            continue;
                        const QPointF p = kand.Naroza[static_cast<size_t>(i)];
                        const QPointF q = kand.Naroza[static_cast<size_t>((i + 1) % 4)];
                        const double t1 = -l.Ny * p.x() + l.Nx * p.y(), t2 = -l.Ny * q.x() + l.Nx * q.y();
                        const double dlugosc = std::fabs(t2 - t1);
                        const double widoczna = l.WObrazie(t1, t2);
                        if (dlugosc < 6.0 || (!poza && widoczna < 0.9 * dlugosc)) {
                            dobry = false;
                            break;
                        }
                        if (widoczna < 6.0)
                            continue;
                        ++widocznych;
                        const double pokryte = l.Pokryte(t1, t2);
                        const double udzial = pokryte / widoczna;
                        if (udzial < NajmniejszePokrycie)
                            dobry = false;
                        if (udzial < WidocznyZOstrzezeniem) {
                            const double koniec = std::max(4.0, 0.15 * dlugosc);
                            const double z = t2 >= t1 ? 1.0 : -1.0;
                            if (l.Pokryte(t1, t1 + z * koniec) < 0.6 * koniec ||
                                l.Pokryte(t2 - z * koniec, t2) < 0.6 * koniec)
                                konceWidoczne = false;
                        }
                        najslabszy = std::min(najslabszy, udzial);
                        wynik += pokryte - KaraZaBrak * (widoczna - pokryte);
                    }
                    if (!dobry || widocznych < 2 || wynik <= 0)
                        continue;
                    kand.Wynik = wynik;
                    kand.NajslabszyBok = najslabszy;
                    kand.KonceWidoczne = konceWidoczne;
                    kand.Uciety = poza;
                    (poza ? OUciete : OCale).push_back(kand);
                }
            }
        }
    }
}

double NajkrotszyBok(const std::array<QPointF, 4> &ANaroza)
{
    double m = 1e300;
    for (size_t i = 0; i < 4; ++i)
        m = std::min(m, Odleglosc(ANaroza[i], ANaroza[(i + 1) % 4]));
    return m;
}

// Whether a side's gaps are mouths: where the side's line breaks off, lines
// leave it into the quadrilateral at both ends of the gap and do not go on
// past it, as where a strip of paper between two rooms drawn apart meets the
// line that their sides make together. Such a side is no drawn line but
// pieces of other outlines. A door in a wall is no mouth (its jambs are short
// beside its width); a pen lying over the sheet's edge is none (its sides
// run on past the edge).
bool CzyUjscie(const std::vector<TLiniaRobocza> &ALinie, const TKandydat &AKandydat)
{
    const double najkrotszy = NajkrotszyBok(AKandydat.Naroza);
    QPointF srodek;
    for (const QPointF &p : AKandydat.Naroza)
        srodek += p / 4.0;
    for (int i = 0; i < 4; ++i) {
        const TLiniaRobocza &l = ALinie[static_cast<size_t>(AKandydat.Linie[static_cast<size_t>(i)])];
        if (l.Brzeg || l.Pokrycie.empty())
            continue;
        const QPointF p = AKandydat.Naroza[static_cast<size_t>(i)];
        const QPointF q = AKandydat.Naroza[static_cast<size_t>((i + 1) % 4)];
        double t1 = -l.Ny * p.x() + l.Nx * p.y(), t2 = -l.Ny * q.x() + l.Nx * q.y();
        if (t2 < t1)
            std::swap(t1, t2);
        const int n = static_cast<int>(l.Pokrycie.size()) - 1;
        const int b1 = std::clamp(static_cast<int>(std::floor(t1 - l.TMin)) + 6, 0, n);
        const int b2 = std::clamp(static_cast<int>(std::floor(t2 - l.TMin)) - 6, 0, n);
        auto pokryty = [&](int b) {
            return l.Pokrycie[static_cast<size_t>(b) + 1] > l.Pokrycie[static_cast<size_t>(b)];
        };
        // A line leaving the side at AT into the quadrilateral: seen along
        // ADlugosc inside, hardly at all outside.
        auto wchodzi = [&](double AT, double ADlugosc) {
            const QPointF x(l.Nx * l.Rho - l.Ny * AT, l.Ny * l.Rho + l.Nx * AT);
            for (size_t j = 0; j < ALinie.size(); ++j) {
                const TLiniaRobocza &m = ALinie[j];
                // The neighbouring sides leave at the corners, which are no gap's ends.
                if (std::find(AKandydat.Linie.begin(), AKandydat.Linie.end(), static_cast<int>(j)) !=
                        AKandydat.Linie.end() ||
                    m.Brzeg || std::fabs(m.Nx * l.Nx + m.Ny * l.Ny) > 0.866)
                    continue;
                QPointF y;
                if (!Przetnij(l, m, y) || Odleglosc(x, y) > 2.5)
                    continue;
                const double tm = -m.Ny * y.x() + m.Nx * y.y();
                // Along m, which way is into the quadrilateral.
                const double ku = -m.Ny * (srodek.x() - y.x()) + m.Nx * (srodek.y() - y.y());
                const double z = ku >= 0 ? 1.0 : -1.0;
                const double wew = m.Pokryte(tm + z * 2.0, tm + z * (2.0 + ADlugosc));
                const double zew = m.Pokryte(tm - z * 2.0, tm - z * (2.0 + ADlugosc));
                // Going on past the side means right past it: a line that
                // comes back only after a strip of paper is the side of the
                // next outline along (where the strips between rows and
                // columns of rooms cross).
                const double tuzZa = m.Pokryte(tm - z * 2.0, tm - z * 6.0);
                if (wew >= 0.8 * ADlugosc && (zew <= 0.3 * ADlugosc || tuzZa < 2.0))
                    return true;
            }
            return false;
        };
        for (int b = b1; b < b2;) {
            if (pokryty(b)) {
                ++b;
                continue;
            }
            int e = b;
            while (e < b2 && !pokryty(e))
                ++e;
            // The sides of rooms, not the jambs of a door or a window in a thick wall.
            const double dlugosc = std::max({8.0, 2.5 * (e - b), 0.12 * najkrotszy});
            if (e - b >= 2 && b > b1 && e < b2 && wchodzi(l.TMin + b, dlugosc) &&
                wchodzi(l.TMin + e, dlugosc))
                return true;
            // A gap reaching the corner (a strip of paper between rooms taken
            // into a room, the next room's side closing it) is a mouth by its
            // other end alone, where the side of another outline leaves for
            // most of this one's width: a folded corner's edge is far shorter.
            const double dlugaSciana = std::max(dlugosc, 0.6 * najkrotszy);
            if (e - b >= 2 && (b == b1) != (e == b2) && wchodzi(l.TMin + (b == b1 ? e : b), dlugaSciana))
                return true;
            b = e;
        }
    }
    return false;
}

// Whether a quadrilateral that runs off the picture is a sheet the photo
// cuts: each side that reaches the picture's edge is seen right up to it. A
// side that stops short of the edge ends at a corner of the picture (a side
// of the sheet the search did not keep), and the border only closes it by
// chance.
bool CzyDochodziDoBrzegu(const std::vector<TLiniaRobocza> &ALinie, const TKandydat &AKandydat, double W,
                         double H)
{
    auto naBrzegu = [&](QPointF P) {
        return P.x() < 1.5 || P.y() < 1.5 || P.x() > W - 1.5 || P.y() > H - 1.5;
    };
    for (int i = 0; i < 4; ++i) {
        const TLiniaRobocza &l = ALinie[static_cast<size_t>(AKandydat.Linie[static_cast<size_t>(i)])];
        if (l.Brzeg)
            continue;
        const QPointF p = AKandydat.Naroza[static_cast<size_t>(i)];
        const QPointF q = AKandydat.Naroza[static_cast<size_t>((i + 1) % 4)];
        const double t1 = -l.Ny * p.x() + l.Nx * p.y(), t2 = -l.Ny * q.x() + l.Nx * q.y();
        const double a = std::clamp(std::min(t1, t2), l.TMin, l.TMax);
        const double b = std::clamp(std::max(t1, t2), l.TMin, l.TMax);
        const double kawalek = std::max(6.0, 0.15 * (b - a));
        const bool pNaBrzegu = naBrzegu(p), qNaBrzegu = naBrzegu(q);
        // The end of the side at a corner on or past the edge, inside the picture.
        for (const bool przyA : {true, false}) {
            const bool naKoncu = (t1 <= t2) == przyA ? pNaBrzegu : qNaBrzegu;
            if (!naKoncu)
                continue;
            const double pokryte = przyA ? l.Pokryte(a, a + kawalek) : l.Pokryte(b - kawalek, b);
            if (pokryte < 0.5 * kawalek)
                return false;
        }
    }
    return true;
}

double Pole(const std::array<QPointF, 4> &ANaroza)
{
    double s = 0;
    for (size_t i = 0; i < 4; ++i) {
        const QPointF a = ANaroza[i], b = ANaroza[(i + 1) % 4];
        s += a.x() * b.y() - a.y() * b.x();
    }
    return 0.5 * std::fabs(s);
}

// Whether every corner of B lies inside the convex quadrilateral A (or within
// ATolerancja pixels outside it).
bool Zawiera(const std::array<QPointF, 4> &A, const std::array<QPointF, 4> &B, double ATolerancja)
{
    // The side of A's corners the inside is on: the sign of the area walked round them.
    double obrot = 0;
    for (size_t i = 0; i < 4; ++i) {
        const QPointF a = A[i], b = A[(i + 1) % 4];
        obrot += a.x() * b.y() - a.y() * b.x();
    }
    const double znak = obrot < 0 ? -1.0 : 1.0;
    for (const QPointF &p : B)
        for (size_t i = 0; i < 4; ++i) {
            const QPointF a = A[i], b = A[(i + 1) % 4];
            const double d = Odleglosc(a, b);
            if (d <= 0)
                return false;
            const double strona = ((b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x())) / d;
            if (znak * strona < -ATolerancja)
                return false;
        }
    return true;
}

double Obwod(const std::array<QPointF, 4> &ANaroza)
{
    double s = 0;
    for (size_t i = 0; i < 4; ++i)
        s += Odleglosc(ANaroza[i], ANaroza[(i + 1) % 4]);
    return s;
}

// Which of the whole quadrilaterals around the click (best scored first) the
// user means. Around a click there are often several, one inside another: a
// room in a house drawn on a sheet lying on a desk. The answer is the
// innermost one that stands on its own:
// - well seen: every side seen over most of its length (a door's or a
//   window's gap, or walls meeting it, leave enough);
// - not a piece of a bigger one around it that is seen at least as cleanly:
//   sharing a line with it (a room against the house's outer wall, the
//   sheet's edge closed by a line of print: a click in a room means the
//   house), or lying along its inside a band's width away (the inner face of
//   a thick outer wall, a border drawn just inside the sheet's edge: the
//   outline is the outer one). A bigger one seen worse is a chance mix of
//   lines (the house's two sides closed by the sheet's two edges) and takes
//   nothing from the one inside;
// - not a scrap: scored at least a fifth of the best one.
// With none well seen the best scored one is taken, and its weak sides lower
// the confidence as they would anyway.
// Whether A, around B and sharing lines with it, goes on along each shared
// line past B's side as a seen edge: the house's outer wall runs on past the
// room's corner, the sheet's edge does not run on across the desk to a seam
// of the planks that closes a bigger quadrilateral.
bool CzyPrzedluzeniaWidoczne(const std::vector<TLiniaRobocza> &ALinie, const TKandydat &A, const TKandydat &B)
{
    auto zakres = [&](const TKandydat &K, int ABok, const TLiniaRobocza &l) {
        const QPointF p = K.Naroza[static_cast<size_t>(ABok)];
        const QPointF q = K.Naroza[static_cast<size_t>((ABok + 1) % 4)];
        const double t1 = -l.Ny * p.x() + l.Nx * p.y(), t2 = -l.Ny * q.x() + l.Nx * q.y();
        return std::pair<double, double>(std::min(t1, t2), std::max(t1, t2));
    };
    for (int i = 0; i < 4; ++i) {
        const int linia = A.Linie[static_cast<size_t>(i)];
        const auto j = std::find(B.Linie.begin(), B.Linie.end(), linia) - B.Linie.begin();
        if (j == 4)
            continue;
        const TLiniaRobocza &l = ALinie[static_cast<size_t>(linia)];
        if (l.Brzeg)
            continue;
        const auto [a1, a2] = zakres(A, i, l);
        const auto [b1, b2] = zakres(B, static_cast<int>(j), l);
        for (const auto &[od, doT] : {std::pair<double, double>(a1, b1), std::pair<double, double>(b2, a2)}) {
            const double widoczna = l.WObrazie(od, doT);
            if (doT - od >= 3.0 && widoczna >= 3.0 && l.Pokryte(od, doT) < 0.75 * widoczna)
                return false;
        }
    }
    return true;
}

const TKandydat *Wybierz(const std::vector<TLiniaRobocza> &ALinie,
                         const std::vector<const TKandydat *> &AObrysy)
{
    std::vector<const TKandydat *> widoczne;
    for (const TKandydat *k : AObrysy)
        if (k->NajslabszyBok >= DobrzeWidoczny)
            widoczne.push_back(k);
    const TKandydat *wybrany = AObrysy.front();
    double najmniejsze = 1e300;
    for (const TKandydat *b : widoczne) {
        const double pole = Pole(b->Naroza);
        bool czesc = false;
        for (const TKandydat *a : widoczne) {
            if (a == b || Pole(a->Naroza) <= pole || a->NajslabszyBok < b->NajslabszyBok - TylezSamo ||
                !Zawiera(a->Naroza, b->Naroza, 1.0))
                continue;
            if ((WspolneLinie(*a, *b) > 0 && CzyPrzedluzeniaWidoczne(ALinie, *a, *b)) ||
                RoznicaNarozy(a->Naroza, b->Naroza) <= Obwodka * NajkrotszyBok(a->Naroza)) {
                czesc = true;
                break;
            }
        }
        if (!czesc && pole < najmniejsze) {
            najmniejsze = pole;
            wybrany = b;
        }
    }
    return wybrany;
}

TPoint2 DoPunktu(QPointF P)
{
    return {static_cast<float>(P.x()), static_cast<float>(P.y())};
}

// The program's order of a plan's corners.
TNarozaPlanu Uporzadkuj(const std::array<QPointF, 4> &ANaroza)
{
    TListaPunktow lista;
    for (const QPointF &p : ANaroza)
        lista.Add(DoPunktu(p));
    TRysowanieHelpers::UporzadkujNaroza(lista);
    TNarozaPlanu wynik{};
    for (int i = 0; i < 4; ++i)
        wynik[static_cast<size_t>(i)] = lista[i];
    return wynik;
}

// How each side of AKolejne (corners ordered) was fitted, from the edges
// fitted along the sides of ANaroza (side i from corner i to i + 1): the
// order may have turned or reversed the walk round. Whether an edge was a
// line, and how wide, the fit does not tell: left unreported.
template <typename TWynik>
void OpiszBoki(const std::array<QPointF, 4> &ANaroza, const std::array<TDopasowanaKrawedz, 4> &AKrawedzie,
               const TNarozaPlanu &AKolejne, TWynik &OWynik)
{
    const auto indeks = [&](TPoint2 P) {
        size_t najblizszy = 0;
        double d = HUGE_VAL;
        for (size_t j = 0; j < 4; ++j) {
            const double dj = std::hypot(ANaroza[j].x() - P.X, ANaroza[j].y() - P.Y);
            if (dj < d) {
                d = dj;
                najblizszy = j;
            }
        }
        return najblizszy;
    };
    for (size_t k = 0; k < 4; ++k) {
        const size_t a = indeks(AKolejne[k]), b = indeks(AKolejne[(k + 1) % 4]);
        const size_t bok = b == (a + 1) % 4 ? a : a == (b + 1) % 4 ? b : 4;
        if (bok == 4 || !AKrawedzie[bok].Poprawna)
            continue;
        const TDopasowanaKrawedz &e = AKrawedzie[bok];
        // A profile every pixel and a half of the side, up to 400 of them.
        const double dlugosc = std::hypot(ANaroza[(bok + 1) % 4].x() - ANaroza[bok].x(),
                                          ANaroza[(bok + 1) % 4].y() - ANaroza[bok].y());
        OWynik.BladBoku[k] = e.BladRms;
        OWynik.PunktyBoku[k] = static_cast<int>(e.Pokrycie * std::clamp(dlugosc / 1.5, 4.0, 400.0));
    }
}

double Liniowo(double x, double zero, double jeden)
{
    return std::clamp((x - zero) / (jeden - zero), 0.0, 1.0);
}

QString Opis(TPowodPlanu APowod);

// The corners in doubt by name, in the program's order of corners (bottom-left,
// top-left, top-right, bottom-right): "narożnik lewy górny", "narożniki lewy
// dolny i prawy dolny"; none or all of them: the corners.
QString NazwyNarozy(const std::array<bool, 4> &AWatpliwe)
{
    const QString nazwy[4] = {QCoreApplication::translate("SzukaczPlanu", "lewy dolny"),
                              QCoreApplication::translate("SzukaczPlanu", "lewy górny"),
                              QCoreApplication::translate("SzukaczPlanu", "prawy górny"),
                              QCoreApplication::translate("SzukaczPlanu", "prawy dolny")};
    QStringList wybrane;
    for (size_t i = 0; i < 4; ++i)
        if (AWatpliwe[i])
            wybrane << nazwy[i];
    if (wybrane.size() == 1)
        return QCoreApplication::translate("SzukaczPlanu", "narożnik %1").arg(wybrane[0]);
    if (wybrane.size() == 2)
        return QCoreApplication::translate("SzukaczPlanu", "narożniki %1 i %2").arg(wybrane[0], wybrane[1]);
    if (wybrane.size() == 3)
        return QCoreApplication::translate("SzukaczPlanu", "narożniki %1, %2 i %3")
            .arg(wybrane[0], wybrane[1], wybrane[2]);
    return QCoreApplication::translate("SzukaczPlanu", "narożniki");
}

// A warning naming what to check, first: a status line too narrow for the
// whole text still shows which corner.
QString Opis(TPowodPlanu APowod, const std::array<bool, 4> &AWatpliwe)
{
    const QString naroza = NazwyNarozy(AWatpliwe);
    switch (APowod) {
    case TPowodPlanu::SlabeKrawedzie:
        return QCoreApplication::translate(
                   "SzukaczPlanu",
                   "Sprawdź %1: krawędzie czworokąta są słabo widoczne, przerwane albo niezupełnie proste.")
            .arg(naroza);
    case TPowodPlanu::NietypowyKsztalt:
        return QCoreApplication::translate(
                   "SzukaczPlanu",
                   "Sprawdź %1: kąty czworokąta są nietypowe dla sfotografowanego prostokąta.")
            .arg(naroza);
    case TPowodPlanu::NiezgodneDopasowanie:
        return QCoreApplication::translate("SzukaczPlanu",
                                           "Sprawdź %1: krawędzie dopasowane w pełnej rozdzielczości nie "
                                           "zgadzają się ze znalezionymi.")
            .arg(naroza);
    case TPowodPlanu::NiepewnyNaroznik:
        return QCoreApplication::translate(
                   "SzukaczPlanu", "Sprawdź %1: wzdłuż boku biegnie druga, niemal równie wyraźna krawędź.")
            .arg(naroza);
    default:
        return Opis(APowod);
    }
}

QString Opis(TPowodPlanu APowod)
{
    switch (APowod) {
    case TPowodPlanu::Brak:
        return {};
    case TPowodPlanu::PustyObraz:
        return QCoreApplication::translate("SzukaczPlanu",
                                           "Obraz jest pusty albo za mały, by szukać na nim planu.");
    case TPowodPlanu::PunktPozaObrazem:
        return QCoreApplication::translate("SzukaczPlanu", "Kliknięty punkt leży poza obrazem.");
    case TPowodPlanu::BrakKrawedzi:
        return QCoreApplication::translate("SzukaczPlanu",
                                           "Wokół klikniętego punktu nie widać czterech prostych krawędzi.");
    case TPowodPlanu::PozaZdjeciem:
        return QCoreApplication::translate(
            "SzukaczPlanu", "Czworokąt wokół klikniętego punktu wychodzi poza zdjęcie: nie widać go całego.");
    case TPowodPlanu::Niejednoznaczny:
        return QCoreApplication::translate(
            "SzukaczPlanu", "Wokół klikniętego punktu jest kilka podobnych czworokątów: sprawdź, czy "
                            "zaproponowany jest tym właściwym.");
    case TPowodPlanu::SlabeKrawedzie:
    case TPowodPlanu::NietypowyKsztalt:
    case TPowodPlanu::NiezgodneDopasowanie:
    case TPowodPlanu::NiepewnyNaroznik:
        return Opis(APowod, {});
    }
    return {};
}

// A refusal proposes nothing, so it asks nothing to be checked either.
QString OpisOdmowy(TPowodPlanu APowod)
{
    switch (APowod) {
    case TPowodPlanu::SlabeKrawedzie:
    case TPowodPlanu::NietypowyKsztalt:
    case TPowodPlanu::NiezgodneDopasowanie:
    case TPowodPlanu::NiepewnyNaroznik:
        return QCoreApplication::translate(
            "SzukaczPlanu", "Krawędzie czworokąta wokół klikniętego punktu są słabo widoczne, przerwane "
                            "albo niezupełnie proste.");
    case TPowodPlanu::Niejednoznaczny:
        return QCoreApplication::translate(
            "SzukaczPlanu",
            "Wokół klikniętego punktu jest kilka podobnych czworokątów i żaden się nie wyróżnia.");
    default:
        return Opis(APowod);
    }
}

TZnalezionyPlan Odmowa(TPowodPlanu APowod)
{
    TZnalezionyPlan wynik;
    wynik.Status = TStatusPlanu::NieZnaleziony;
    wynik.Powod = APowod;
    wynik.Opis = OpisOdmowy(APowod);
    return wynik;
}

TZnalezionyPlan Przerwany()
{
    TZnalezionyPlan wynik;
    wynik.Status = TStatusPlanu::Przerwany;
    return wynik;
}

// Interior angle at corner i, in degrees.
double KatWNarozu(const std::array<QPointF, 4> &ANaroza, int i)
{
    const QPointF p = ANaroza[static_cast<size_t>(i)];
    const QPointF a = ANaroza[static_cast<size_t>((i + 3) % 4)] - p;
    const QPointF b = ANaroza[static_cast<size_t>((i + 1) % 4)] - p;
    const double c = (a.x() * b.x() + a.y() * b.y()) / (std::hypot(a.x(), a.y()) * std::hypot(b.x(), b.y()));
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / Pi;
}

// The program's order of corners and, for each side of it, the side of the
// given order it is (UporzadkujNaroza may start elsewhere and walk back).
std::array<int, 4> BokiPoUporzadkowaniu(const std::array<QPointF, 4> &ANaroza,
                                        const TNarozaPlanu &AUporzadkowane)
{
    std::array<int, 4> gdzie{};
    for (size_t j = 0; j < 4; ++j) {
        double najblizej = 1e300;
        for (size_t i = 0; i < 4; ++i) {
            const double d = Odleglosc(QPointF(AUporzadkowane[j].X, AUporzadkowane[j].Y), ANaroza[i]);
            if (d < najblizej) {
                najblizej = d;
                gdzie[j] = static_cast<int>(i);
            }
        }
    }
    std::array<int, 4> boki{};
    for (size_t j = 0; j < 4; ++j) {
        const int i = gdzie[j], nastepny = gdzie[(j + 1) % 4];
        boki[j] = nastepny == (i + 1) % 4 ? i : (i + 3) % 4;
    }
    return boki;
}

// One quadrilateral of the working picture fitted at full resolution and
// judged: its corners, how sure the search is of them and why not more.
struct TOcena
{
    TPropozycjaPlanu Propozycja;
    bool PozaZdjeciem = false;
    bool Odrzucony = false;
    TPowodPlanu PowodOdmowy = TPowodPlanu::Brak;
};

// The corners at the ends of a quadrilateral's sides where they are not seen
// (a corner folded over, a hand over it): the last quarter of a side next to
// the corner seen over less than half, at the working scale; a side fitted
// badly at full resolution leaves both its ends in doubt. None marked when the
// weakness is spread along the sides.
std::array<bool, 4> SlabeKonce(const std::vector<TLiniaRobocza> &ALinie, const TKandydat &AKandydat,
                               const std::array<TDopasowanaKrawedz, 4> &AKrawedzie)
{
    std::array<bool, 4> wynik{};
    for (int i = 0; i < 4; ++i) {
        const TLiniaRobocza &l = ALinie[static_cast<size_t>(AKandydat.Linie[static_cast<size_t>(i)])];
        const QPointF p = AKandydat.Naroza[static_cast<size_t>(i)];
        const QPointF q = AKandydat.Naroza[static_cast<size_t>((i + 1) % 4)];
        const TDopasowanaKrawedz &k = AKrawedzie[static_cast<size_t>(i)];
        if (!k.Poprawna || k.Pokrycie < 0.5 || k.BladRms > 1.5) {
            wynik[static_cast<size_t>(i)] = wynik[static_cast<size_t>((i + 1) % 4)] = true;
            continue;
        }
        if (l.Brzeg)
            continue;
        const double t1 = -l.Ny * p.x() + l.Nx * p.y(), t2 = -l.Ny * q.x() + l.Nx * q.y();
        const double cwierc = 0.25 * (t2 - t1);
        if (std::fabs(cwierc) < 3.0)
            continue;
        if (l.Pokryte(t1, t1 + cwierc) < 0.5 * std::fabs(cwierc))
            wynik[static_cast<size_t>(i)] = true;
        if (l.Pokryte(t2 - cwierc, t2) < 0.5 * std::fabs(cwierc))
            wynik[static_cast<size_t>((i + 1) % 4)] = true;
    }
    return wynik;
}

TOcena Ocen(const TObrazAnalizy &AObraz, const TKandydat &AKandydat, const std::vector<TKandydat> &ACale,
            const std::vector<TLiniaRobocza> &ALinie, int AKrok, const std::atomic_bool *APrzerwij,
            bool &OPrzerwano)
{
    TOcena ocena;
    const double W = AObraz.Szerokosc(), H = AObraz.Wysokosc();
    const double przekatna = Odleglosc(AKandydat.Naroza[0], AKandydat.Naroza[2]);
    const double inny = std::max(4.0, 0.03 * przekatna);
    // The nearest rival: another quadrilateral, not the same one a line apart
    // and not one nested with it (those are the answers a level in or out, no
    // doubt about this one), scored nearly as high and seen nearly as cleanly
    // (its score over its length, which a bigger one does not win by size alone).
    double rywal = 0.0;
    const double jakosc = AKandydat.Wynik / Obwod(AKandydat.Naroza);
    for (const TKandydat &k : ACale) {
        if (&k == &AKandydat || RoznicaNarozy(k.Naroza, AKandydat.Naroza) <= inny ||
            Zawiera(k.Naroza, AKandydat.Naroza, 1.0) || Zawiera(AKandydat.Naroza, k.Naroza, 1.0))
            continue;
        const double r = std::min(k.Wynik / AKandydat.Wynik, k.Wynik / Obwod(k.Naroza) / jakosc);
        // The envelope of this outline and others drawn apart from it (along
        // two of its lines, across the strip between them) is no outline, and
        // no rival either.
        if (r > rywal && (r <= 0.85 || WspolneLinie(k, AKandydat) < 2 || !CzyUjscie(ALinie, k)))
            rywal = r;
    }

    // Each side again at full resolution, from the working line.
    std::array<TDopasowanaKrawedz, 4> krawedzie;
    std::array<QPointF, 4> zgrubne;
    for (int i = 0; i < 4; ++i)
        zgrubne[static_cast<size_t>(i)] = AKandydat.Naroza[static_cast<size_t>(i)] * AKrok;
    // The working line is good to about a working pixel; the profiles look a little further.
    const double promien = 2.0 * AKrok + 2.0;
    bool wszystkie = true;
    for (int i = 0; i < 4; ++i) {
        krawedzie[static_cast<size_t>(i)] =
            DopasujKrawedz(AObraz, zgrubne[static_cast<size_t>(i)], zgrubne[static_cast<size_t>((i + 1) % 4)],
                           promien, APrzerwij);
        if (APrzerwij && APrzerwij->load(std::memory_order_relaxed)) {
            OPrzerwano = true;
            return ocena;
        }
        wszystkie = wszystkie && krawedzie[static_cast<size_t>(i)].Poprawna;
    }
    std::array<QPointF, 4> naroza = zgrubne;
    double przesuniecie = 0.0;
    if (wszystkie)
        for (int i = 0; i < 4; ++i) {
            QPointF p;
            if (!Przeciecie(krawedzie[static_cast<size_t>((i + 3) % 4)].Prosta,
                            krawedzie[static_cast<size_t>(i)].Prosta, p)) {
                wszystkie = false;
                break;
            }
            naroza[static_cast<size_t>(i)] = p;
            przesuniecie = std::max(przesuniecie, Odleglosc(p, zgrubne[static_cast<size_t>(i)]));
        }
    if (!wszystkie)
        naroza = zgrubne;
    for (const QPointF &p : naroza)
        if (p.x() < 0 || p.y() < 0 || p.x() > W || p.y() > H) {
            ocena.PozaZdjeciem = true;
            return ocena;
        }

    // Corners in doubt, in the order of naroza. A variant (the same
    // quadrilateral with one line another, slanted against it, scored nearly as
    // high: two edges of the paper one over the other, a seam of the desk along
    // the sheet's edge) leaves the corners it moves in doubt.
    std::array<bool, 4> watpliwe{};
    for (const TKandydat &k : ACale) {
        if (&k == &AKandydat || WspolneLinie(k, AKandydat) != 3 || k.Wynik < 0.8 * AKandydat.Wynik ||
            RoznicaNarozy(k.Naroza, AKandydat.Naroza) > inny || !wszystkie)
            continue;
        int nasz = -1, jego = -1;
        for (int i = 0; i < 4; ++i) {
            if (std::count(k.Linie.begin(), k.Linie.end(), AKandydat.Linie[static_cast<size_t>(i)]) == 0)
                nasz = i;
            if (std::count(AKandydat.Linie.begin(), AKandydat.Linie.end(), k.Linie[static_cast<size_t>(i)]) ==
                0)
                jego = i;
        }
        if (nasz < 0 || jego < 0)
            continue;
        const TLiniaRobocza &a = ALinie[static_cast<size_t>(AKandydat.Linie[static_cast<size_t>(nasz)])];
        const TLiniaRobocza &b = ALinie[static_cast<size_t>(k.Linie[static_cast<size_t>(jego)])];
        // Parallel: the two faces of a band, which the nesting sorts out.
        if (a.Brzeg || b.Brzeg || std::fabs(a.Nx * b.Nx + a.Ny * b.Ny) > std::cos(0.5 * Pi / 180))
            continue;
        // The same edge seen twice at the working scale comes together at full resolution.
        const TDopasowanaKrawedz inna =
            DopasujKrawedz(AObraz, k.Naroza[static_cast<size_t>(jego)] * AKrok,
                           k.Naroza[static_cast<size_t>((jego + 1) % 4)] * AKrok, promien, APrzerwij);
        if (!inna.Poprawna || inna.Pokrycie < 0.6)
            continue;
        for (const int r : {nasz, (nasz + 1) % 4})
            if (std::fabs(inna.Prosta.Odleglosc(naroza[static_cast<size_t>(r)])) > 1.5)
                watpliwe[static_cast<size_t>(r)] = true;
    }
    // A stronger edge beside a side, crossing it at a slant, or running along
    // a faint line the side was fitted to (the paper's edge beside a seam of
    // the desk): looked for a few pixels to each side. A band's other face
    // keeps its distance and is about as strong: no such edge.
    if (wszystkie)
        for (int i = 0; i < 4; ++i) {
            const TDopasowanaKrawedz &k = krawedzie[static_cast<size_t>(i)];
            const QPointF a = naroza[static_cast<size_t>(i)], b = naroza[static_cast<size_t>((i + 1) % 4)];
            const double obok = 2.0 * AKrok + 3.0 + k.SzerokoscLinii;
            for (const double strona : {-1.0, 1.0}) {
                const QPointF przesun = QPointF(k.Prosta.Nx, k.Prosta.Ny) * (strona * obok);
                const TDopasowanaKrawedz inna =
                    DopasujKrawedz(AObraz, a + przesun, b + przesun, obok + 1.0, APrzerwij);
                if (!inna.Poprawna || inna.Pokrycie < 0.6 || inna.Kontrast < 1.2 * k.Kontrast)
                    continue;
                const double da = std::fabs(inna.Prosta.Odleglosc(a)),
                             db = std::fabs(inna.Prosta.Odleglosc(b));
                if (std::min(da, db) < 3.0 && std::max(da, db) > 4.0 + k.SzerokoscLinii) {
                    watpliwe[static_cast<size_t>(da > db ? i : (i + 1) % 4)] = true;
                } else if (k.SzerokoscLinii > 0 && inna.Kontrast >= 2.0 * k.Kontrast &&
                           std::max(da, db) > 1.5) {
                    // A faint line along a much stronger edge: the desk's seam
                    // or a shadow beside the paper, not a line drawn on it.
                    watpliwe[static_cast<size_t>(i)] = watpliwe[static_cast<size_t>((i + 1) % 4)] = true;
                }
            }
        }
    if (APrzerwij && APrzerwij->load(std::memory_order_relaxed)) {
        OPrzerwano = true;
        return ocena;
    }
    const bool zWatpliwym = std::count(watpliwe.begin(), watpliwe.end(), true) > 0;

    double pokrycie = 1.0, blad = 0.0, szerokosc = 0.0;
    for (const TDopasowanaKrawedz &k : krawedzie) {
        szerokosc = std::max(szerokosc, k.Poprawna ? k.SzerokoscLinii : 0.0);
        pokrycie = std::min(pokrycie, k.Poprawna ? k.Pokrycie : 0.0);
        blad = std::max(blad, k.Poprawna ? k.BladRms : 99.0);
    }
    double najostrzejszy = 180.0, najrozwartszy = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double k = KatWNarozu(naroza, i);
        najostrzejszy = std::min(najostrzejszy, k);
        najrozwartszy = std::max(najrozwartszy, k);
    }

    // Each measure gives 0..1; the weakest decides, and names the reason. A
    // side hidden over part of its length is never more than a warning.
    struct TMiara
    {
        double Wartosc;
        TPowodPlanu Powod;
    };
    const TMiara miary[] = {
        {AKandydat.NajslabszyBok >= DobrzeWidoczny ? 1.0
         : AKandydat.NajslabszyBok >= WidocznyZOstrzezeniem
             ? 0.15 + 0.44 * Liniowo(AKandydat.NajslabszyBok, WidocznyZOstrzezeniem, DobrzeWidoczny)
             : 0.15 + 0.2 * Liniowo(AKandydat.NajslabszyBok, NajmniejszePokrycie, WidocznyZOstrzezeniem),
         TPowodPlanu::SlabeKrawedzie},
        {Liniowo(pokrycie, 0.35, 0.8), TPowodPlanu::SlabeKrawedzie},
        {Liniowo(blad, 1.1, 0.45), TPowodPlanu::SlabeKrawedzie},
        {Liniowo(rywal, 0.97, 0.85), TPowodPlanu::Niejednoznaczny},
        {std::min(Liniowo(najostrzejszy, 25.0, 35.0), Liniowo(najrozwartszy, 155.0, 145.0)),
         TPowodPlanu::NietypowyKsztalt},
        // Full resolution moved a corner further than the working line can be
        // off (a face of a drawn line, which the corner leaves for its middle).
        {wszystkie ? Liniowo(przesuniecie, 3.0 * AKrok + 3.0 + 0.75 * szerokosc,
                             1.5 * AKrok + 2.0 + 0.75 * szerokosc)
                   : 0.0,
         TPowodPlanu::NiezgodneDopasowanie},
        {zWatpliwym ? 0.45 : 1.0, TPowodPlanu::NiepewnyNaroznik},
    };
    double pewnosc = 1.0;
    TPowodPlanu powod = TPowodPlanu::Brak;
    for (const TMiara &m : miary)
        if (m.Wartosc < pewnosc) {
            pewnosc = m.Wartosc;
            powod = m.Powod;
        }
    if (!wszystkie)
        pewnosc = std::min(pewnosc, 0.3);

    TPropozycjaPlanu &p = ocena.Propozycja;
    p.Naroza = Uporzadkuj(naroza);
    p.Pewnosc = pewnosc;
    p.PokrycieKrawedzi = pokrycie;
    p.BladKrawedzi = blad;
    const std::array<int, 4> boki = BokiPoUporzadkowaniu(naroza, p.Naroza);
    for (size_t j = 0; j < 4; ++j) {
        const TDopasowanaKrawedz &k = krawedzie[static_cast<size_t>(boki[j])];
        if (!k.Poprawna)
            continue;
        p.BladBoku[j] = k.BladRms;
        p.SzerokoscLinii[j] = k.SzerokoscLinii;
        // A profile every pixel and a half of the side, up to 400 of them.
        const TPoint2 a = p.Naroza[j], b = p.Naroza[(j + 1) % 4];
        const double dlugosc = std::hypot(static_cast<double>(b.X) - a.X, static_cast<double>(b.Y) - a.Y);
        p.PunktyBoku[j] = static_cast<int>(k.Pokrycie * std::clamp(dlugosc / 1.5, 4.0, 400.0));
    }
    // The corners in doubt for the reason given: those a variant or a slanted
    // edge moves; for a side hidden in part or badly fitted, the ends of the
    // sides where it is not seen.
    std::array<bool, 4> wTejKolejnosci{};
    if (powod == TPowodPlanu::NiepewnyNaroznik)
        wTejKolejnosci = watpliwe;
    else if (powod == TPowodPlanu::SlabeKrawedzie)
        wTejKolejnosci = SlabeKonce(ALinie, AKandydat, krawedzie);
    for (size_t j = 0; j < 4; ++j) {
        double najblizej = 1e300;
        for (size_t i = 0; i < 4; ++i) {
            const double d = Odleglosc(QPointF(p.Naroza[j].X, p.Naroza[j].Y), naroza[i]);
            if (d < najblizej) {
                najblizej = d;
                p.Watpliwe[j] = wTejKolejnosci[i];
            }
        }
    }
    if (pewnosc >= 0.6) {
        p.Status = TStatusPlanu::Znaleziony;
    } else if (pewnosc >= 0.15) {
        p.Status = TStatusPlanu::ZOstrzezeniem;
        p.Powod = powod;
        p.Opis = Opis(powod, p.Watpliwe);
    } else {
        ocena.Odrzucony = true;
        ocena.PowodOdmowy = powod == TPowodPlanu::Niejednoznaczny ? powod : TPowodPlanu::SlabeKrawedzie;
    }
    return ocena;
}

// The search among the lines of the working picture (ZnajdzPlan has checked the picture and the click).
TZnalezionyPlan SzukajWsrodLinii(const TObrazAnalizy &AObraz, const std::vector<TLiniaRobocza> &linie,
                                 TPoint2 AKlikniecie, int krok, const std::atomic_bool *APrzerwij,
                                 const TUstawieniaSzukania &AUstawienia)
{
    auto przerwano = [APrzerwij] { return APrzerwij && APrzerwij->load(std::memory_order_relaxed); };
    if (przerwano())
        return Przerwany();
    const double W = AObraz.Szerokosc(), H = AObraz.Wysokosc();
    const QPointF klik(AKlikniecie.X / krok, AKlikniecie.Y / krok);
    std::vector<TKandydat> cale, uciete;
    // Off the photo means off the whole photo: the working picture leaves out
    // the last few rows and columns that do not fill a block.
    Wylicz(linie, klik, W / krok, H / krok, cale, uciete, APrzerwij);
    if (przerwano())
        return Przerwany();
    auto lepszy = [](const TKandydat &A, const TKandydat &B) { return A.Wynik > B.Wynik; };
    std::sort(cale.begin(), cale.end(), lepszy);
    std::sort(uciete.begin(), uciete.end(), lepszy);
    // A quadrilateral running off the photo is the reason for a refusal only
    // when what is seen of it is well seen (a sheet cut by the photo's edge),
    // not when faint edges merely close on the border.
    const TKandydat *ucietyWidoczny = nullptr;
    for (const TKandydat &k : uciete)
        if (k.NajslabszyBok >= 0.75 && CzyDochodziDoBrzegu(linie, k, W / krok, H / krok)) {
            ucietyWidoczny = &k;
            break;
        }
    if (cale.empty())
        return Odmowa(ucietyWidoczny ? TPowodPlanu::PozaZdjeciem : TPowodPlanu::BrakKrawedzi);

    // The outlines worth offering: each side along a line over most of its
    // length, none of them the envelope of outlines drawn apart, and none the
    // same as a better one a line apart.
    std::vector<const TKandydat *> obrysy;
    for (const TKandydat &k : cale) {
        if (obrysy.size() >= 200)
            break;
        if ((k.NajslabszyBok < WidocznyZOstrzezeniem && !k.KonceWidoczne) || NajkrotszyBok(k.Naroza) < 10.0 ||
            CzyUjscie(linie, k))
            continue;
        bool nowy = true;
        for (const TKandydat *w : obrysy)
            if (RoznicaNarozy(k.Naroza, w->Naroza) <=
                std::max(4.0, 0.03 * Odleglosc(w->Naroza[0], w->Naroza[2]))) {
                nowy = false;
                break;
            }
        if (nowy)
            obrysy.push_back(&k);
    }
    if (przerwano())
        return Przerwany();
    if (obrysy.empty())
        return Odmowa(ucietyWidoczny ? TPowodPlanu::PozaZdjeciem : TPowodPlanu::SlabeKrawedzie);

    const TKandydat *wybrany = Wybierz(linie, obrysy);
    // The ones nested with it and with each other, the innermost first; the
    // inner face of a band gives way to its outer face as in Wybierz.
    std::vector<const TKandydat *> wedlugPola = obrysy;
    std::sort(wedlugPola.begin(), wedlugPola.end(),
              [](const TKandydat *A, const TKandydat *B) { return Pole(A->Naroza) < Pole(B->Naroza); });
    auto wPasie = [&](const TKandydat *B) {
        for (const TKandydat *a : obrysy)
            if (a != B && Pole(a->Naroza) > Pole(B->Naroza) &&
                a->NajslabszyBok >= B->NajslabszyBok - TylezSamo && Zawiera(a->Naroza, B->Naroza, 1.0) &&
                RoznicaNarozy(a->Naroza, B->Naroza) <= Obwodka * NajkrotszyBok(a->Naroza))
                return true;
        return false;
    };
    std::vector<const TKandydat *> zagniezdzone = {wybrany};
    for (const TKandydat *k : wedlugPola) {
        // Offered beside the answer only when seen all round.
        if (k == wybrany || k->NajslabszyBok < DobrzeWidoczny || wPasie(k))
            continue;
        bool wSzeregu = true;
        for (const TKandydat *z : zagniezdzone)
            wSzeregu = wSzeregu && (Zawiera(k->Naroza, z->Naroza, 1.0) || Zawiera(z->Naroza, k->Naroza, 1.0));
        if (wSzeregu)
            zagniezdzone.push_back(k);
    }
    std::sort(zagniezdzone.begin(), zagniezdzone.end(),
              [](const TKandydat *A, const TKandydat *B) { return Pole(A->Naroza) < Pole(B->Naroza); });
    // Too many levels: the ones nearest the answer are kept.
    const auto limit = static_cast<size_t>(std::max(1, AUstawienia.IleKandydatow));
    while (zagniezdzone.size() > limit) {
        const auto gdzie =
            std::find(zagniezdzone.begin(), zagniezdzone.end(), wybrany) - zagniezdzone.begin();
        if (static_cast<size_t>(gdzie) * 2 >= zagniezdzone.size())
            zagniezdzone.erase(zagniezdzone.begin());
        else
            zagniezdzone.pop_back();
    }

    TZnalezionyPlan wynik;
    TPowodPlanu odmowa = TPowodPlanu::Brak;
    int poWybranym = -1; // where the answer would stand among those kept
    for (const TKandydat *k : zagniezdzone) {
        bool przerwanoOceny = false;
        const TOcena ocena = Ocen(AObraz, *k, cale, linie, krok, APrzerwij, przerwanoOceny);
        if (przerwanoOceny)
            return Przerwany();
        if (k == wybrany) {
            // Its corners lie inside the photo at the working scale: one
            // that the full resolution puts off it is an edge fitted wrong,
            // not a sheet the photo cuts.
            if (ocena.PozaZdjeciem)
                return Odmowa(TPowodPlanu::NiezgodneDopasowanie);
            // A cut-off quadrilateral around the click that is better seen
            // than the whole one found: the whole one is likely something
            // smaller inside it.
            if (ucietyWidoczny && ucietyWidoczny->Wynik > cale.front().Wynik &&
                ocena.Propozycja.Pewnosc < 0.6)
                return Odmowa(TPowodPlanu::PozaZdjeciem);
            poWybranym = static_cast<int>(wynik.Kandydaci.size());
            if (ocena.Odrzucony) {
                // Not offered; the next one out (or in) is the answer.
                odmowa = ocena.PowodOdmowy;
                continue;
            }
            wynik.Wybrany = poWybranym;
        } else if (ocena.PozaZdjeciem || ocena.Odrzucony) {
            continue;
        }
        wynik.Kandydaci.push_back(ocena.Propozycja);
    }
    if (wynik.Kandydaci.empty())
        return Odmowa(odmowa);
    if (wynik.Wybrany < 0)
        wynik.Wybrany = std::min(poWybranym, static_cast<int>(wynik.Kandydaci.size()) - 1);
    const TPropozycjaPlanu &p = wynik.Kandydaci[static_cast<size_t>(wynik.Wybrany)];
    wynik.Status = p.Status;
    wynik.Powod = p.Powod;
    wynik.Opis = p.Opis;
    wynik.Naroza = p.Naroza;
    wynik.Pewnosc = p.Pewnosc;
    wynik.PokrycieKrawedzi = p.PokrycieKrawedzi;
    wynik.BladKrawedzi = p.BladKrawedzi;
    return wynik;
}

} // namespace

TZnalezionyPlan ZnajdzPlan(const TObrazAnalizy &AObraz, TPoint2 AKlikniecie,
                           const std::atomic_bool *APrzerwij, const TUstawieniaSzukania &AUstawienia)
{
    auto przerwano = [APrzerwij] { return APrzerwij && APrzerwij->load(std::memory_order_relaxed); };
    if (AObraz.CzyPusty() || AObraz.Szerokosc() < 32 || AObraz.Wysokosc() < 32)
        return Odmowa(TPowodPlanu::PustyObraz);
    const double W = AObraz.Szerokosc(), H = AObraz.Wysokosc();
    if (!(AKlikniecie.X >= 0 && AKlikniecie.Y >= 0 && AKlikniecie.X < W && AKlikniecie.Y < H))
        return Odmowa(TPowodPlanu::PunktPozaObrazem);

    // The working picture: the longer side between BokRoboczy and twice that.
    const int bok = std::max(64, AUstawienia.BokRoboczy);
    const int krok = std::max(1, std::max(AObraz.Szerokosc(), AObraz.Wysokosc()) / bok);
    const TObrazRoboczy roboczy = AObraz.Zmniejsz(krok);
    if (przerwano())
        return Przerwany();
    const TZnalezionyPlan wynik = SzukajWsrodLinii(
        AObraz, WykryjLinie(roboczy, LiczbaLinii, LiczbaLiniiKontrastowych, false, APrzerwij), AKlikniecie,
        krok, APrzerwij, AUstawienia);
    if (wynik.Status != TStatusPlanu::NieZnaleziony || roboczy.Barwa.empty())
        return wynik;
    // Nothing among the edges of the grey picture: once more among those of
    // grey and colour together (paper on a coloured cloth or a wooden desk is
    // often a step in colour more than in grey). Not at first: the colour
    // moves the edges of a photo's clutter, and a plain desk's sheet is found
    // as well without it. A refusal keeps the first reason.
    const TZnalezionyPlan wBarwie =
        SzukajWsrodLinii(AObraz, WykryjLinie(roboczy, LiczbaLinii, LiczbaLiniiKontrastowych, true, APrzerwij),
                         AKlikniecie, krok, APrzerwij, AUstawienia);
    return wBarwie.Status == TStatusPlanu::NieZnaleziony ? wynik : wBarwie;
}

TZnalezionyPlan ZnajdzPlan(const QImage &AObraz, TPoint2 AKlikniecie, const std::atomic_bool *APrzerwij,
                           const TUstawieniaSzukania &AUstawienia)
{
    return ZnajdzPlan(TObrazAnalizy(AObraz), AKlikniecie, APrzerwij, AUstawienia);
}

TDopasowaneNaroza DopasujNaroza(const TObrazAnalizy &AObraz, const TNarozaPlanu &ANaroza, double AOdleglosc,
                                const std::atomic_bool *APrzerwij)
{
    TDopasowaneNaroza wynik;
    wynik.Naroza = ANaroza;
    const double W = AObraz.Szerokosc(), H = AObraz.Wysokosc();
    if (AObraz.CzyPusty() || !(AOdleglosc > 0))
        return wynik;
    std::array<QPointF, 4> p;
    for (int i = 0; i < 4; ++i) {
        const TPoint2 n = ANaroza[static_cast<size_t>(i)];
        if (!std::isfinite(n.X) || !std::isfinite(n.Y))
            return wynik;
        p[static_cast<size_t>(i)] = QPointF(n.X, n.Y);
    }
    std::array<TDopasowanaKrawedz, 4> krawedzie;
    for (int i = 0; i < 4; ++i) {
        const QPointF a = p[static_cast<size_t>(i)], b = p[static_cast<size_t>((i + 1) % 4)];
        TDopasowanaKrawedz k = DopasujKrawedz(AObraz, a, b, AOdleglosc, APrzerwij);
        if (APrzerwij && APrzerwij->load(std::memory_order_relaxed)) {
            wynik.Przerwany = true;
            return wynik;
        }
        // The edge must run along the side: both ends within the distance,
        // and seen over a fair share of it.
        k.Poprawna = k.Poprawna && k.Pokrycie >= 0.5 && k.BladRms <= 1.5 &&
                     std::fabs(k.Prosta.Odleglosc(a)) <= AOdleglosc &&
                     std::fabs(k.Prosta.Odleglosc(b)) <= AOdleglosc;
        krawedzie[static_cast<size_t>(i)] = k;
        wynik.KrawedzDopasowana[static_cast<size_t>(i)] = k.Poprawna;
        if (k.Poprawna) {
            wynik.BladBoku[static_cast<size_t>(i)] = k.BladRms;
            wynik.SzerokoscLinii[static_cast<size_t>(i)] = k.SzerokoscLinii;
        }
    }
    for (int i = 0; i < 4; ++i) {
        const QPointF stary = p[static_cast<size_t>(i)];
        const TDopasowanaKrawedz &przed = krawedzie[static_cast<size_t>((i + 3) % 4)];
        const TDopasowanaKrawedz &po = krawedzie[static_cast<size_t>(i)];
        QPointF nowy;
        TDopasowanieNaroza stan = TDopasowanieNaroza::Niedopasowany;
        if (przed.Poprawna && po.Poprawna && Przeciecie(przed.Prosta, po.Prosta, nowy)) {
            stan = TDopasowanieNaroza::Dopasowany;
        } else if (przed.Poprawna || po.Poprawna) {
            const TProsta &l = przed.Poprawna ? przed.Prosta : po.Prosta;
            nowy = stary - QPointF(l.Nx, l.Ny) * l.Odleglosc(stary);
            stan = TDopasowanieNaroza::NaJednejLinii;
        }
        if (stan == TDopasowanieNaroza::Niedopasowany || Odleglosc(nowy, stary) > 1.5 * AOdleglosc ||
            nowy.x() < 0 || nowy.y() < 0 || nowy.x() > W || nowy.y() > H)
            continue;
        wynik.Naroza[static_cast<size_t>(i)] = DoPunktu(nowy);
        wynik.Stan[static_cast<size_t>(i)] = stan;
    }
    OpiszBoki(p, krawedzie, ANaroza, wynik);
    return wynik;
}

TDopasowaneNaroza DopasujNaroza(const QImage &AObraz, const TNarozaPlanu &ANaroza, double AOdleglosc,
                                const std::atomic_bool *APrzerwij)
{
    return DopasujNaroza(TObrazAnalizy(AObraz), ANaroza, AOdleglosc, APrzerwij);
}
