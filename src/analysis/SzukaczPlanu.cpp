#include "analysis/SzukaczPlanu.h"

#include <QCoreApplication>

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
// Neighbouring sides of a photographed rectangle turn by 25..155 degrees
// (tilts up to about 60 degrees and a normal lens).
constexpr double NajmniejszyZwrot = 25.0 * Pi / 180;
constexpr double NajwiekszyZwrot = 155.0 * Pi / 180;
// A side seen over less than this share of its length is no side.
constexpr double NajmniejszePokrycie = 0.5;
// Unseen stretches of a side cost twice what seen ones earn: a quadrilateral
// reaching past the real corners loses to the one on them.
constexpr double KaraZaBrak = 2.0;
// A quadrilateral seen over this share of each side stands on its own (see Wybierz).
constexpr double DobrzeWidoczny = 0.75;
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
    bool Uciety = false;        // runs off the picture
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
                        najslabszy = std::min(najslabszy, udzial);
                        wynik += pokryte - KaraZaBrak * (widoczna - pokryte);
                    }
                    if (!dobry || widocznych < 2 || wynik <= 0)
                        continue;
                    kand.Wynik = wynik;
                    kand.NajslabszyBok = najslabszy;
                    kand.Uciety = poza;
                    (poza ? OUciete : OCale).push_back(kand);
                }
            }
        }
    }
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

double NajkrotszyBok(const std::array<QPointF, 4> &ANaroza)
{
    double m = 1e300;
    for (size_t i = 0; i < 4; ++i)
        m = std::min(m, Odleglosc(ANaroza[i], ANaroza[(i + 1) % 4]));
    return m;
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
const TKandydat *Wybierz(const std::vector<TKandydat> &ACale)
{
    std::vector<const TKandydat *> widoczne;
    for (const TKandydat &k : ACale)
        if (k.NajslabszyBok >= DobrzeWidoczny && k.Wynik >= NajmniejszyUdzialWyniku * ACale.front().Wynik)
            widoczne.push_back(&k);
    const TKandydat *wybrany = &ACale.front();
    double najmniejsze = 1e300;
    for (const TKandydat *b : widoczne) {
        const double pole = Pole(b->Naroza);
        bool czesc = false;
        for (const TKandydat *a : widoczne) {
            if (a == b || Pole(a->Naroza) <= pole || a->NajslabszyBok < b->NajslabszyBok - TylezSamo ||
                !Zawiera(a->Naroza, b->Naroza, 1.0))
                continue;
            if (WspolneLinie(*a, *b) > 0 ||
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
    case TPowodPlanu::SlabeKrawedzie:
        return QCoreApplication::translate(
            "SzukaczPlanu", "Krawędzie czworokąta są słabo widoczne, przerwane albo niezupełnie proste: "
                            "sprawdź narożniki.");
    case TPowodPlanu::Niejednoznaczny:
        return QCoreApplication::translate(
            "SzukaczPlanu", "Wokół klikniętego punktu jest kilka podobnych czworokątów: sprawdź, czy "
                            "zaproponowany jest tym właściwym.");
    case TPowodPlanu::NietypowyKsztalt:
        return QCoreApplication::translate(
            "SzukaczPlanu",
            "Kąty czworokąta są nietypowe dla sfotografowanego prostokąta: sprawdź narożniki.");
    case TPowodPlanu::NiezgodneDopasowanie:
        return QCoreApplication::translate(
            "SzukaczPlanu", "Krawędzie dopasowane w pełnej rozdzielczości nie zgadzają się ze znalezionymi: "
                            "sprawdź narożniki.");
    }
    return {};
}

TZnalezionyPlan Odmowa(TPowodPlanu APowod)
{
    TZnalezionyPlan wynik;
    wynik.Status = TStatusPlanu::NieZnaleziony;
    wynik.Powod = APowod;
    wynik.Opis = Opis(APowod);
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
    const std::vector<TLiniaRobocza> linie = WykryjLinie(roboczy, LiczbaLinii, APrzerwij);
    if (przerwano())
        return Przerwany();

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
        if (k.NajslabszyBok >= 0.75) {
            ucietyWidoczny = &k;
            break;
        }
    if (cale.empty())
        return Odmowa(ucietyWidoczny ? TPowodPlanu::PozaZdjeciem : TPowodPlanu::BrakKrawedzi);

    const TKandydat &najlepszy = *Wybierz(cale);
    const double przekatna = Odleglosc(najlepszy.Naroza[0], najlepszy.Naroza[2]);
    const double inny = std::max(4.0, 0.03 * przekatna);
    // The nearest rival: another quadrilateral, not the same one a line apart
    // and not one nested with it (those are the answers a level in or out, no
    // doubt about this one), scored nearly as high and seen nearly as cleanly
    // (its score over its length, which a bigger one does not win by size alone).
    double rywal = 0.0;
    const double jakosc = najlepszy.Wynik / Obwod(najlepszy.Naroza);
    for (const TKandydat &k : cale) {
        if (&k == &najlepszy || RoznicaNarozy(k.Naroza, najlepszy.Naroza) <= inny ||
            Zawiera(k.Naroza, najlepszy.Naroza, 1.0) || Zawiera(najlepszy.Naroza, k.Naroza, 1.0))
            continue;
        const double r = std::min(k.Wynik / najlepszy.Wynik, k.Wynik / Obwod(k.Naroza) / jakosc);
        rywal = std::max(rywal, r);
    }
    // Other well-seen quadrilaterals around the click, best first.
    TZnalezionyPlan wynik;
    std::vector<const TKandydat *> wybrane = {&najlepszy};
    for (const TKandydat &k : cale) {
        if (static_cast<int>(wybrane.size()) > AUstawienia.IleInnych)
            break;
        // Offered only when well seen, not the same one a line apart and not a
        // variant of one already chosen (three of its sides and some stray
        // line): no choice to put before the user.
        bool nowy = k.NajslabszyBok >= 0.8;
        for (const TKandydat *w : wybrane)
            nowy = nowy && RoznicaNarozy(k.Naroza, w->Naroza) > inny && WspolneLinie(k, *w) < 3;
        if (!nowy)
            continue;
        wybrane.push_back(&k);
        std::array<QPointF, 4> pelne;
        for (int j = 0; j < 4; ++j)
            pelne[static_cast<size_t>(j)] = k.Naroza[static_cast<size_t>(j)] * krok;
        wynik.Inne.push_back(Uporzadkuj(pelne));
    }

    // Each side again at full resolution, from the working line.
    std::array<TDopasowanaKrawedz, 4> krawedzie;
    std::array<QPointF, 4> zgrubne;
    for (int i = 0; i < 4; ++i)
        zgrubne[static_cast<size_t>(i)] = najlepszy.Naroza[static_cast<size_t>(i)] * krok;
    // The working line is good to about a working pixel; the profiles look a little further.
    const double promien = 2.0 * krok + 2.0;
    bool wszystkie = true;
    for (int i = 0; i < 4; ++i) {
        krawedzie[static_cast<size_t>(i)] =
            DopasujKrawedz(AObraz, zgrubne[static_cast<size_t>(i)], zgrubne[static_cast<size_t>((i + 1) % 4)],
                           promien, APrzerwij);
        if (przerwano())
            return Przerwany();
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
        if (p.x() < 0 || p.y() < 0 || p.x() > W || p.y() > H)
            return Odmowa(TPowodPlanu::PozaZdjeciem);

    double pokrycie = 1.0, blad = 0.0;
    for (const TDopasowanaKrawedz &k : krawedzie) {
        pokrycie = std::min(pokrycie, k.Poprawna ? k.Pokrycie : 0.0);
        blad = std::max(blad, k.Poprawna ? k.BladRms : 99.0);
    }
    double najostrzejszy = 180.0, najrozwartszy = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double k = KatWNarozu(naroza, i);
        najostrzejszy = std::min(najostrzejszy, k);
        najrozwartszy = std::max(najrozwartszy, k);
    }

    // Each measure gives 0..1; the weakest decides, and names the reason.
    struct TMiara
    {
        double Wartosc;
        TPowodPlanu Powod;
    };
    const TMiara miary[] = {
        {Liniowo(najlepszy.NajslabszyBok, 0.5, 0.9), TPowodPlanu::SlabeKrawedzie},
        {Liniowo(pokrycie, 0.35, 0.8), TPowodPlanu::SlabeKrawedzie},
        {Liniowo(blad, 1.5, 0.6), TPowodPlanu::SlabeKrawedzie},
        {Liniowo(rywal, 0.97, 0.85), TPowodPlanu::Niejednoznaczny},
        {std::min(Liniowo(najostrzejszy, 25.0, 35.0), Liniowo(najrozwartszy, 155.0, 145.0)),
         TPowodPlanu::NietypowyKsztalt},
        // Full resolution moved a corner further than the working line can be off.
        {wszystkie ? Liniowo(przesuniecie, 3.0 * krok + 3.0, 1.5 * krok + 2.0) : 0.0,
         TPowodPlanu::NiezgodneDopasowanie},
    };
    double pewnosc = 1.0;
    TPowodPlanu powod = TPowodPlanu::Brak;
    for (const TMiara &m : miary)
        if (m.Wartosc < pewnosc) {
            pewnosc = m.Wartosc;
            powod = m.Powod;
        }
    // A cut-off quadrilateral around the click that is better seen than the
    // whole one found: the whole one is likely something smaller inside it.
    if (ucietyWidoczny && ucietyWidoczny->Wynik > cale.front().Wynik && pewnosc < 0.6)
        return Odmowa(TPowodPlanu::PozaZdjeciem);
    if (!wszystkie)
        pewnosc = std::min(pewnosc, 0.3);

    wynik.Naroza = Uporzadkuj(naroza);
    if (wszystkie)
        OpiszBoki(naroza, krawedzie, wynik.Naroza, wynik);
    wynik.Pewnosc = pewnosc;
    wynik.PokrycieKrawedzi = pokrycie;
    wynik.BladKrawedzi = blad;
    if (pewnosc >= 0.6) {
        wynik.Status = TStatusPlanu::Znaleziony;
    } else if (pewnosc >= 0.15) {
        wynik.Status = TStatusPlanu::ZOstrzezeniem;
        wynik.Powod = powod;
        wynik.Opis = Opis(powod);
    } else {
        TZnalezionyPlan odmowa =
            Odmowa(powod == TPowodPlanu::Niejednoznaczny ? powod : TPowodPlanu::SlabeKrawedzie);
        odmowa.Inne = std::move(wynik.Inne);
        return odmowa;
    }
    return wynik;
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
