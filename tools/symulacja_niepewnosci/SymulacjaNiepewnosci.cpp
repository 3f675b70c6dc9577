/*
 * Simulates measurements and counts how often the real error stays within one and two of the
 * sigmas stated for it. SymulujPomiary makes a random world for a trial, a TUzytkownik turns its
 * points into clicks with sigmas, and the values computed from those clicks go into TPokrycie
 * counters next to the true ones. SymulujNarozaSzukacza and PorownajRozmycia make similar
 * comparisons on generated photos, whose corners and blur are known. In SymulujPomiary one random
 * engine feeds the blur table, the worlds and the clicks, so adding or moving a draw changes the
 * results of a seed.
 */
#include "SymulacjaNiepewnosci.h"

#include "GeneratorZdjec.h"
#include "analysis/SzukaczPlanu.h"
#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "geometry/Niepewnosc.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TStanPodgladu.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>

using niepewnosc::TPunkt;

// Both limits are inclusive, and an error within one sigma counts in Dwie as well. For a value of
// 10.3 against a true 10 with sigma 0.2, the error 0.3 raises Dwie but not Jedna, and 0.02 is
// added to SumaSigmaWzgl.
void TPokrycie::Dodaj(double AWartosc, double APrawdziwa, double ASigma)
{
    ++Proby;
    const double blad = std::fabs(AWartosc - APrawdziwa);
    Jedna += blad <= ASigma;
    Dwie += blad <= 2 * ASigma;
    // A true value of 0 has no relative sigma, so it adds nothing here but still counts in Proby.
    // The clicked points are passed that way, as errors against 0.
    SumaSigmaWzgl += APrawdziwa != 0 ? ASigma / std::fabs(APrawdziwa) : 0.0;
}

namespace {

// ---------------------------------------------------------------- picture

double Fi(double U)
{
    // The normal distribution's cumulative function, Fi(0) = 0.5. Written with erfc, it keeps its
    // precision far in the left tail, where 1 + erf would cancel out.
    return 0.5 * std::erfc(-U / std::sqrt(2.0));
}

// The integral of Phi: u Phi(u) + phi(u).
double Psi(double U)
{
    // Having this integral in closed form lets Pokrycie1 average a blurred edge over a pixel
    // without sampling. It tends to 0 for very negative U and to U itself for large U.
    return U * Fi(U) + std::exp(-0.5 * U * U) / std::sqrt(2.0 * M_PI);
}

// How much of pixel [I, I + 1] the interval [A, B] covers once blurred by a
// Gaussian of ASigma and averaged over the pixel.
double Pokrycie1(double A, double B, int I, double ASigma)
{
    // Without blur the share is the plain overlap, and the division by ASigma below is avoided.
    // For A = 12.3, B = 15 and I = 12 it gives 0.7.
    if (ASigma <= 0)
        return std::max(0.0, std::min(B, I + 1.0) - std::max(A, static_cast<double>(I)));
    // The pixel's share lying left of a blurred edge at C: near 0 when C is far to the left of the
    // pixel, 0.5 when it is at the centre, near 1 far to the right. The difference for the two
    // ends is the interval's share.
    const auto pod = [&](double C) { return ASigma * (Psi((C - I) / ASigma) - Psi((C - I - 1) / ASigma)); };
    return pod(B) - pod(A);
}

struct TProstokat
{
    double X0, X1, Y0, Y1;
};

// A piece of a drawing around a corner where two dark lines of AGrubosc meet,
// the corner at (ACx, ACy), the arms going off towards ASx, ASy; blurred by
// ARozmycie, with a photo's sensor noise when blurred.
QImage KawalekObrazu(double ACx, double ACy, int ASx, int ASy, double AGrubosc, double ARozmycie,
                     std::mt19937_64 &ALos)
{
    constexpr int N = 28;
    const double g = AGrubosc / 2;
    const auto ramie = [&](double AOd, int AZnak) {
        // An arm starts half a line width behind the corner, so the outer corner comes out square,
        // and runs 60 pixels on, past the edge of a 28 pixel picture. With AOd = 13 and g = 1.5 a
        // positive arm spans 11.5 to 73.
        return AZnak > 0 ? std::pair{AOd - g, AOd + 60} : std::pair{AOd - 60, AOd + g};
    };
    const auto [hx0, hx1] = ramie(ACx, ASx);
    const auto [vy0, vy1] = ramie(ACy, ASy);
    // The third rectangle is the square the two arms share. It is subtracted below so that the
    // corner is not counted twice.
    const std::array<TProstokat, 3> p{TProstokat{hx0, hx1, ACy - g, ACy + g},
                                      TProstokat{ACx - g, ACx + g, vy0, vy1},
                                      TProstokat{ACx - g, ACx + g, ACy - g, ACy + g}};
    std::normal_distribution<double> szum(0.0, ARozmycie > 0 ? 2.0 : 0.0);
    QImage obraz(N, N, QImage::Format_RGB32);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const auto pole = [&](const TProstokat &R) {
                // A Gaussian blur separates into x and y, so a rectangle's coverage is the product
                // of its coverages along the two axes.
                return Pokrycie1(R.X0, R.X1, x, ARozmycie) * Pokrycie1(R.Y0, R.Y1, y, ARozmycie);
            };
            const double pokrycie = std::clamp(pole(p[0]) + pole(p[1]) - pole(p[2]), 0.0, 1.0);
            // Bare paper is 235 and full ink 45; a pixel half covered comes out as 140.
            double v = 235.0 - 190.0 * pokrycie;
            // A sharp drawing takes no noise from ALos, so sharp and blurred runs of one seed part
            // ways after the first pixel.
            if (ARozmycie > 0)
                v += szum(ALos);
            const int s = std::clamp(static_cast<int>(std::lround(v)), 0, 255);
            obraz.setPixel(x, y, qRgb(s, s, s));
        }
    return obraz;
}

// What the program measures of the picture's blur at clicked corners: a
// table drawn from, each entry a rendered corner at a random place within its
// pixel, a random turn and a line 2 to 5 pixels wide.
std::vector<double> TabelaRozmyc(double ARozmycie, std::mt19937_64 &ALos)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> t;
    // The table is filled once, while TUzytkownik is constructed, so a click picks a ready value
    // instead of rendering a picture. These draws come before those of the first trial.
    for (int i = 0; i < 64; ++i) {
        // The corner falls somewhere in pixel 13 of 28, which leaves the measurement about the
        // same room on all sides.
        const double cx = 13 + u(ALos), cy = 13 + u(ALos);
        const QImage obraz = KawalekObrazu(cx, cy, u(ALos) < 0.5 ? 1 : -1, u(ALos) < 0.5 ? 1 : -1,
                                           2 + 3 * u(ALos), ARozmycie, ALos);
        t.push_back(RozmycieObrazu(obraz, {static_cast<float>(cx), static_cast<float>(cy)}));
    }
    return t;
}

// ---------------------------------------------------------------- world

double PoleSwiata(const std::vector<TPunkt> &P)
{
    // Shoelace formula, with the last corner joined to the first. The absolute value at the end
    // makes the winding irrelevant: a 3 by 2 rectangle sums to 12 or -12 and gives 6.
    double s = 0;
    for (size_t i = 0; i < P.size(); ++i) {
        const TPunkt &a = P[i];
        const TPunkt &b = P[(i + 1) % P.size()];
        s += a.X * b.Y - b.X * a.Y;
    }
    return std::fabs(s) / 2;
}

// The modulo closes the outline, so the caller does not repeat the first corner.
double ObwodSwiata(const std::vector<TPunkt> &P)
{
    double s = 0;
    for (size_t i = 0; i < P.size(); ++i)
        s += std::hypot(P[(i + 1) % P.size()].X - P[i].X, P[(i + 1) % P.size()].Y - P[i].Y);
    return s;
}

// The user: a hand on a mouse in front of a screen.
class TUzytkownik
{
public:
    TUzytkownik(const TUstawieniaSymulacji &AU, std::mt19937_64 &ALos)
        : _u(AU), _los(ALos), _rozmycia(TabelaRozmyc(AU.Rozmycie, ALos))
    {
        // With Zoom = 0 this is only a placeholder, as Kliknij sets the scale anew before it is
        // used.
        _stan.Skala = AU.Zoom;
    }

    // A new view of the drawing: where the picture's pixels fall on the screen's.
    void Przesun()
    {
        // The fraction of a screen pixel by which the picture is shifted. It stays the same for
        // the clicks of one trial, so they are rounded on a common grid, as in one unmoved view.
        _przesuniecieX = Rownomierny(0, 1);
        _przesuniecieY = Rownomierny(0, 1);
    }

    // A point of the world clicked on the picture: where it lands and the
    // sigma the program stores for it.
    TPoint2 Kliknij(const niepewnosc::TMacierz3 &G, TPunkt AWSwiecie, float &OSigma)
    {
        const TPunkt p = niepewnosc::Mapuj(G, AWSwiecie);
        // Where the feature is seen: within its pixel on a sharp drawing,
        // about the blur's width on a soft photo.
        const auto obraz = [&] {
            if (_u.Rozmycie > 0)
                return std::normal_distribution<double>(0.0, _u.Rozmycie)(_los);
            return Rownomierny(-0.5, 0.5);
        };
        // Drawn evenly in the logarithm, so halving and doubling the zoom are equally likely; half
        // of the clicks fall below about 0.89.
        const double zoom = _u.Zoom > 0 ? _u.Zoom : std::exp(Rownomierny(std::log(0.2), std::log(4.0)));
        _stan.Skala = zoom;
        // The hand within a screen pixel of it, the pointer on the screen's grid.
        const auto ekran = [&](double AObraz, double APrzesuniecie) {
            const double s = AObraz * zoom + APrzesuniecie + Rownomierny(-1.0, 1.0);
            // Rounds on the screen's grid and goes back to picture pixels. For AObraz = 100.3, a
            // zoom of 2, a shift of 0.4 and a hand error of 0.8, s is 201.8, rounded to 202, which
            // returns 100.8. At a zoom of 0.2 one screen pixel is worth five of the picture's.
            return (std::nearbyint(s) - APrzesuniecie) / zoom;
        };
        const double x = ekran(p.X + obraz(), _przesuniecieX);
        const double y = ekran(p.Y + obraz(), _przesuniecieY);
        // The modulo keeps the index inside the table even if the product should round up to its
        // size.
        const double rozmycie =
            _rozmycia[static_cast<size_t>(Rownomierny(0, 1) * _rozmycia.size()) % _rozmycia.size()];
        // Has to come after _stan.Skala is set, since the stated sigma is asked for at this
        // click's zoom.
        OSigma = NiepewnoscKlikniecia(_stan, nullptr, {}, rozmycie);
        // The error is taken from the exact mapped point, so it holds the feature's offset, the
        // hand and the rounding together. The sigma is raised to the point list's minimum, so that
        // the tally uses the value a point would keep.
        _punkty.push_back({x - p.X, y - p.Y, std::max(OSigma, TListaPunktow::NiepewnoscMinimalna)});
        return {static_cast<float>(x), static_cast<float>(y)};
    }

    // Public because SymulujPomiary draws its worlds through it, from the same engine as the
    // clicks.
    double Rownomierny(double A, double B) { return std::uniform_real_distribution<double>(A, B)(_los); }

    // One click's errors along the axes and its sigma, all in picture pixels.
    struct TBlad
    {
        double X, Y, Sigma;
    };
    const std::vector<TBlad> &Punkty() const { return _punkty; }

private:
    TUstawieniaSymulacji _u;
    // Shared with the caller, so the engine must outlive this object.
    std::mt19937_64 &_los;
    std::vector<double> _rozmycia;
    TStanPodgladu _stan;
    double _przesuniecieX = 0, _przesuniecieY = 0;
    std::vector<TBlad> _punkty;
};

void UstawPunkty(TElement &AElement, const std::vector<TPoint2> &APunkty)
{
    AElement.Punkty()->Clear();
    for (const TPoint2 &p : APunkty)
        AElement.DodajPunkt(p);
}

// A root plan whose source and target corners are the same four points, so picture coordinates
// pass through its transform unchanged. The corners go bottom left, top left, top right, bottom
// right, as in SymulujPomiary.
std::unique_ptr<TElementPlaszczyzna> PlanTozsamosciowy(float W, float H)
{
    auto plan = std::make_unique<TElementPlaszczyzna>(nullptr);
    UstawPunkty(*plan, {{0, H}, {0, 0}, {W, 0}, {W, H}});
    plan->Przeksztalcenie().UstawPunkty(plan->Punkty()->Kopia());
    plan->Przeksztalcenie().Prostuj(*plan->Punkty(), *plan->Przeksztalcenie().Punkty(), false);
    return plan;
}

// Points clicked on the picture and put into the plan's space as the
// editors do, each with its sigma.
void Wstaw(TElement &AElement, TElementPlaszczyzna &APlan, TUzytkownik &AUzytkownik,
           const niepewnosc::TMacierz3 &G, const std::vector<TPunkt> &AWSwiecie)
{
    TListaPunktow &p = *AElement.Punkty();
    p.Clear();
    for (const TPunkt &w : AWSwiecie) {
        float sigma = 0;
        const TPoint2 naObrazie = AUzytkownik.Kliknij(G, w, sigma);
        p.Add(APlan.Przeksztalcenie().ZAnaB(naObrazie));
        // The sigma can be set only once the point is in the list. The point itself is now in the
        // plan's space, while the sigma is still the one given for the click on the picture.
        p.UstawNiepewnosc(p.Count() - 1, sigma);
    }
}

// The plan takes ownership; the returned pointer is for use while the plan lives.
template <class T> T *Dodaj(TElementPlaszczyzna &APlan)
{
    return APlan.Podelementy().Add(std::make_unique<T>(&APlan));
}

// ATyp 0 makes the horizontal ruler, any other value the vertical one. The length goes into the
// matching coordinate and the other stays 0: type 1 with 4.2 m gives (0, 4.2).
TElementLinijkaKalibracyjna *Linijka(TElementPlaszczyzna &APlan, std::uint8_t ATyp, float AMetry)
{
    auto l = std::make_unique<TElementLinijkaKalibracyjna>(&APlan);
    l->UstawWartosc(ATyp == 0 ? TPoint2(AMetry, 0) : TPoint2(0, AMetry));
    l->UstawTypLinijki(ATyp);
    return ATyp == 0 ? APlan.UstawLinijkeH(std::move(l)) : APlan.UstawLinijkeV(std::move(l));
}

} // namespace

QImage NarozeLinii(double ACx, double ACy, double AGrubosc, double ARozmycie, std::uint64_t AZiarno)
{
    std::mt19937_64 los(AZiarno);
    return KawalekObrazu(ACx, ACy, 1, 1, AGrubosc, ARozmycie, los);
}

// A trial may be dropped halfway, and a quantity without a sigma is skipped on its own, so the
// counters can hold different numbers of samples, fewer than AU.Proby. Points clicked before a
// trial was dropped still count in Punkty.
TWynikSymulacji SymulujPomiary(const TUstawieniaSymulacji &AU)
{
    TWynikSymulacji w;
    std::mt19937_64 los(AU.Ziarno);
    TUzytkownik uzytkownik(AU, los);
    const auto u = [&](double A, double B) { return uzytkownik.Rownomierny(A, B); };
    for (int proba = 0; proba < AU.Proby; ++proba) {
        uzytkownik.Przesun();
        // The world: a rectangle of Wm x Hm metres seen in perspective on a
        // 4000 x 3000 picture, 60 to 250 pixels a metre.
        const double wm = u(6, 20);
        const double hm = u(5, 15);
        const double pikseli = u(60, 250);
        // The two sides are capped separately: 20 m at 250 pixels a metre would be 5000 and is cut
        // to 3600, after which the scales along x and y may differ.
        const double szer = std::min(wm * pikseli, 3600.0);
        const double wys = std::min(hm * pikseli, 2600.0);
        // Moving each corner on its own, by up to 12 % of the shorter side, is what creates the
        // perspective. For 1000 x 800 that is up to 96 pixels along an axis.
        const auto drgnij = [&](double A) { return A + u(-0.12, 0.12) * std::min(szer, wys); };
        // Must list the corners in the same order as obrazNaroza, since the homography pairs them
        // by index.
        const std::array<TPunkt, 4> swiatNaroza{TPunkt{0, hm}, TPunkt{0, 0}, TPunkt{wm, 0}, TPunkt{wm, hm}};
        const double x0 = 200, y0 = 200;
        const std::array<TPunkt, 4> obrazNaroza{
            TPunkt{drgnij(x0), drgnij(y0 + wys)}, TPunkt{drgnij(x0), drgnij(y0)},
            TPunkt{drgnij(x0 + szer), drgnij(y0)}, TPunkt{drgnij(x0 + szer), drgnij(y0 + wys)}};
        niepewnosc::TMacierz3 G;
        if (!niepewnosc::Homografia(swiatNaroza, obrazNaroza, G))
            continue;

        auto korzen = PlanTozsamosciowy(4000, 3000);
        auto *plan = Dodaj<TElementPlaszczyzna>(*korzen);
        // The plan's corners come first, because the rulers and rooms added later map their clicks
        // through this plan's transform.
        Wstaw(*plan, *korzen, uzytkownik, G, {swiatNaroza.begin(), swiatNaroza.end()});
        plan->PrzeliczProporcje(false);

        // Calibration rulers along two walls, over a part of each; the metres
        // typed from the drawing's dimension lines.
        const double ax = u(0, 0.3) * wm, bx = u(0.6, 1) * wm;
        const double ay = u(0, 0.3) * hm, by = u(0.6, 1) * hm;
        const double yh = u(0, 0.2) * hm, xv = u(0, 0.2) * wm;
        auto *lh = Linijka(*plan, 0, static_cast<float>(bx - ax));
        Wstaw(*lh, *plan, uzytkownik, G, {{ax, yh}, {bx, yh}});
        auto *lv = Linijka(*plan, 1, static_cast<float>(by - ay));
        Wstaw(*lv, *plan, uzytkownik, G, {{xv, ay}, {xv, by}});
        plan->PrzeliczProporcje(true);
        if (!plan->CzyZwymiarowana())
            continue;

        // An L-shaped room, an opening inside it and a measuring ruler.
        const double rx0 = u(0.05, 0.2) * wm, ry0 = u(0.05, 0.2) * hm;
        const double rx1 = u(0.7, 0.95) * wm, ry1 = u(0.7, 0.95) * hm;
        const double lx = u(0.5, 0.8), ly = u(0.4, 0.7);
        // The rectangle lacks its corner at (rx1, ry0). For a 10 x 6 m rectangle with lx = 0.6 and
        // ly = 0.5 the area is 36 + 12 = 48 m2.
        const std::vector<TPunkt> pokojSwiat{{rx0, ry1},
                                             {rx0, ry0},
                                             {rx0 + lx * (rx1 - rx0), ry0},
                                             {rx0 + lx * (rx1 - rx0), ry0 + ly * (ry1 - ry0)},
                                             {rx1, ry0 + ly * (ry1 - ry0)},
                                             {rx1, ry1}};
        // The opening starts at 10 to 30 % of the left arm and reaches at most 60 % further, so it
        // stays inside the room and the true net area is a plain difference.
        const double ox0 = rx0 + u(0.1, 0.3) * (rx1 - rx0) * lx, oy0 = ry0 + u(0.1, 0.3) * (ry1 - ry0) * ly;
        const std::vector<TPunkt> otworSwiat{{ox0, oy0 + 0.6 * ly * (ry1 - ry0) * u(0.3, 1)},
                                             {ox0, oy0},
                                             {ox0 + 0.6 * lx * (rx1 - rx0) * u(0.3, 1), oy0 + u(-0.05, 0.05)},
                                             {ox0 + 0.5 * lx * (rx1 - rx0), oy0 + 0.4 * ly * (ry1 - ry0)}};
        const std::vector<TPunkt> linijkaSwiat{{u(0, 0.5) * wm, u(0, 1) * hm},
                                               {u(0.5, 1) * wm, u(0, 1) * hm}};

        auto *pokoj = Dodaj<TElementWIelokat>(*plan);
        Wstaw(*pokoj, *plan, uzytkownik, G, pokojSwiat);
        auto *otwor = Dodaj<TElementWIelokat>(*plan);
        Wstaw(*otwor, *plan, uzytkownik, G, otworSwiat);
        otwor->UstawOdejmujMnie(true);
        auto *linijka = Dodaj<TElementLinijka>(*plan);
        Wstaw(*linijka, *plan, uzytkownik, G, linijkaSwiat);

        const double dlugosc =
            std::hypot(linijkaSwiat[1].X - linijkaSwiat[0].X, linijkaSwiat[1].Y - linijkaSwiat[0].Y);
        double s = 0;
        if (NiepewnoscWartosci(*linijka, TWielkosc::Wartosc, s))
            w.Dlugosc.Dodaj(linijka->ZwrocObwod(), dlugosc, s);
        if (NiepewnoscWartosci(*pokoj, TWielkosc::Wartosc, s))
            w.Pole.Dodaj(pokoj->ZwrocPole(), PoleSwiata(pokojSwiat), s);
        if (NiepewnoscWartosci(*pokoj, TWielkosc::PoleNetto, s))
            w.PoleNetto.Dodaj(TElementWIelokat::ZwrocPoleNetto(pokoj),
                              PoleSwiata(pokojSwiat) - PoleSwiata(otworSwiat), s);
        if (NiepewnoscWartosci(*pokoj, TWielkosc::Obwod, s))
            w.Obwod.Dodaj(pokoj->ZwrocObwod(), ObwodSwiata(pokojSwiat), s);
        // Comes after the other tallies on purpose: giving the ruler its checked length earlier
        // would change the values they record. A true 7.3162 m is entered as 7.32.
        linijka->UstawWymiarPodany(std::nearbyint(dlugosc * 100.0) / 100.0);
        if (NiepewnoscWartosci(*pokoj, TWielkosc::Wartosc, s))
            w.PoleSprawdzone.Dodaj(pokoj->ZwrocPole(), PoleSwiata(pokojSwiat), s);
    }
    for (const auto &b : uzytkownik.Punkty()) {
        w.Punkty.Dodaj(b.X, 0.0, b.Sigma);
        w.Punkty.Dodaj(b.Y, 0.0, b.Sigma);
    }
    w.Punkty.SumaSigmaWzgl = 0;
    return w;
}

// Measures how exact the good finds are, not how often the finder succeeds: sheets it misses or
// misplaces are left out, and Znalezione tells how many remained.
TNarozaSzukacza SymulujNarozaSzukacza(int AOd, int AIle)
{
    TNarozaSzukacza w;
    double suma = 0;
    int bledy = 0;
    for (int i = AOd; i < AOd + AIle; ++i) {
        const TZdjecieArkusza z = ZdjecieZestawu(i);
        if (z.Uciety)
            continue;
        const TZnalezionyPlan plan =
            ZnajdzPlan(z.Obraz, {static_cast<float>(z.Klikniecie.x()), static_cast<float>(z.Klikniecie.y())});
        if (plan.Status != TStatusPlanu::Znaleziony && plan.Status != TStatusPlanu::ZOstrzezeniem)
            continue;
        // Each corner found against the nearest true one.
        std::array<double, 4> dx{}, dy{};
        bool wszystkie = true;
        // The finder may start from another corner than the generator does, so corners are paired
        // by distance and not by index.
        for (size_t k = 0; k < 4; ++k) {
            double najblizsza = HUGE_VAL;
            for (const QPointF &q : z.Naroza) {
                const double ex = plan.Naroza[k].X - q.x(), ey = plan.Naroza[k].Y - q.y();
                if (std::hypot(ex, ey) < najblizsza) {
                    najblizsza = std::hypot(ex, ey);
                    dx[k] = ex;
                    dy[k] = ey;
                }
            }
            wszystkie = wszystkie && najblizsza < 10.0;
        }
        // One corner ten pixels or more off drops the whole sheet, so a wrong quadrilateral does
        // not add its large errors to the tally.
        if (!wszystkie)
            continue;
        ++w.Znalezione;
        for (size_t k = 0; k < 4; ++k) {
            const TPoint2 c = plan.Naroza[k];
            // Side k runs from corner k to the next one, so corner k lies between sides k - 1 and
            // k. Adding 3 instead of subtracting 1 keeps the index from going negative: for k = 0
            // it is 3.
            const TPoint2 a = plan.Naroza[(k + 3) % 4];
            const TPoint2 b = plan.Naroza[(k + 1) % 4];
            const double ax = a.X - c.X, ay = a.Y - c.Y, bx = b.X - c.X, by = b.Y - c.Y;
            const double dl = std::hypot(ax, ay) * std::hypot(bx, by);
            // The sides' fits are the chosen candidate's.
            const bool wybrany = plan.Wybrany >= 0 && plan.Wybrany < static_cast<int>(plan.Kandydaci.size());
            const TPropozycjaPlanu boki =
                wybrany ? plan.Kandydaci[static_cast<size_t>(plan.Wybrany)] : TPropozycjaPlanu{};
            const auto bok = [&](size_t AI) {
                // A negative width means that none was reported.
                const double szerokosc = boki.SzerokoscLinii[AI] >= 0 ? boki.SzerokoscLinii[AI] : 0.0;
                return TBokDopasowany{boki.BladBoku[AI], boki.PunktyBoku[AI], szerokosc};
            };
            // The last argument is the sine of the angle between the sides, their cross product
            // over their lengths, or 0 if a side has no length.
            const double sigma = NiepewnoscNarozaDopasowanego(bok((k + 3) % 4), bok(k),
                                                              dl > 0 ? (ax * by - ay * bx) / dl : 0.0);
            // The list serves only to pass the sigma through its storage, so that Zapisana is
            // tallied against what reads back.
            TListaPunktow l{c};
            l.UstawNiepewnosc(0, static_cast<float>(sigma));
            for (const double e : {dx[k], dy[k]}) {
                w.Dopasowanie.Dodaj(e, 0.0, sigma);
                w.Zapisana.Dodaj(e, 0.0, l.Niepewnosc(0));
                suma += e * e;
                ++bledy;
            }
        }
    }
    // The root mean square along a single axis, not of the distance: errors of 3 and 4 give 3.54,
    // not 5.
    w.BladRms = bledy ? std::sqrt(suma / bledy) : 0.0;
    return w;
}

TRozmyciaZdjec PorownajRozmycia(int AOd, int AIle)
{
    TRozmyciaZdjec w;
    for (int i = AOd; i < AOd + AIle; ++i) {
        const TZdjecieArkusza z = ZdjecieZestawu(i);
        // Written as a negation so that NaN is rejected along with zero; the blur is a divisor
        // below.
        if (z.Uciety || !(z.Rozmycie > 0))
            continue;
        for (const QPointF &q : z.Naroza) {
            const double r = RozmycieObrazu(z.Obraz, {static_cast<float>(q.x()), static_cast<float>(q.y())});
            ++w.Naroza;
            w.Odczytane += r;
            w.Zadane += z.Rozmycie;
            // Averages the ratios themselves, so a corner of a sharp photo weighs as much as one
            // of a blurred photo.
            w.Stosunek += r / z.Rozmycie;
        }
    }
    if (w.Naroza) {
        w.Odczytane /= w.Naroza;
        w.Zadane /= w.Naroza;
        w.Stosunek /= w.Naroza;
    }
    return w;
}
