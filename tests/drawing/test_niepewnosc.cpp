// How sure each value is: the stated one-sigma must be calibrated, not merely
// conservative. Rooms of known size lie in plans seen in perspective; every
// point the user would click (plan corners, both calibration rulers, the
// room, its opening, a measuring ruler) is placed with Gaussian noise of the
// sigma the model states for a click at a random zoom, exactly as the program
// stores it; the values and sigmas come from the program's own code, the
// truth from the noise-free world.
#include "../common/Fixtury.h"
#include "drawing/elements/NiepewnoscElementu.h"
#include "geometry/Niepewnosc.h"
#include "geometry/TStanPodgladu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

using namespace fixtury;

namespace {

using niepewnosc::TPunkt;

// Polygon area and perimeter in metres.
double PoleSwiata(const std::vector<TPunkt> &P)
{
    double s = 0;
    for (size_t i = 0; i < P.size(); ++i) {
        const TPunkt &a = P[i];
        const TPunkt &b = P[(i + 1) % P.size()];
        s += a.X * b.Y - b.X * a.Y;
    }
    return std::fabs(s) / 2;
}

double ObwodSwiata(const std::vector<TPunkt> &P)
{
    double s = 0;
    for (size_t i = 0; i < P.size(); ++i)
        s += std::hypot(P[(i + 1) % P.size()].X - P[i].X, P[(i + 1) % P.size()].Y - P[i].Y);
    return s;
}

struct TTrafienia
{
    int Proby = 0;
    int Jedna = 0;
    int Dwie = 0;
    double SumaSigmaWzgl = 0;

    void Dodaj(double AWartosc, double APrawdziwa, double ASigma)
    {
        ++Proby;
        const double blad = std::fabs(AWartosc - APrawdziwa);
        Jedna += blad <= ASigma;
        Dwie += blad <= 2 * ASigma;
        SumaSigmaWzgl += ASigma / APrawdziwa;
    }
    double P1() const { return 100.0 * Jedna / Proby; }
    double P2() const { return 100.0 * Dwie / Proby; }
};

// One user at one drawing: clicks land with the noise the model states for
// the zoom they are made at.
class TUzytkownik
{
public:
    explicit TUzytkownik(std::uint64_t AZiarno) : _los(AZiarno) {}

    // A point of the world (metres) clicked on the picture: where it lands
    // and the sigma stored for it.
    TPoint2 Kliknij(const niepewnosc::TMacierz3 &G, TPunkt AWSwiecie, float &OSigma)
    {
        // Zooms from a fifth (fit to window on a big photo) to four times.
        const double zoom =
            std::exp(std::uniform_real_distribution<double>(std::log(0.2), std::log(4.0))(_los));
        TStanPodgladu stan;
        stan.Skala = zoom;
        OSigma = NiepewnoscKlikniecia(stan, nullptr, {});
        std::normal_distribution<double> szum(0.0, OSigma);
        const TPunkt p = niepewnosc::Mapuj(G, AWSwiecie);
        return {static_cast<float>(p.X + szum(_los)), static_cast<float>(p.Y + szum(_los))};
    }

    double Rownomierny(double A, double B) { return std::uniform_real_distribution<double>(A, B)(_los); }

private:
    std::mt19937_64 _los;
};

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
        p.UstawNiepewnosc(p.Count() - 1, sigma);
    }
}

} // namespace

TEST(Niepewnosc, StatedSigmaIsCalibratedOverRandomRoomsInPerspective)
{
    constexpr int Proby = 3000;
    TTrafienia dlugosc, pole, poleNetto, obwod;
    // The same rooms once the measuring ruler is checked against its true
    // length as a drawing states it (to the centimetre): all of them, and
    // those whose sigma the check narrowed.
    TTrafienia poleSprawdzone, poleZawezone;
    TUzytkownik uzytkownik(20261215);
    for (int proba = 0; proba < Proby; ++proba) {
        // The world: a rectangle of Wm x Hm metres seen in perspective on a
        // 4000 x 3000 photo, 60 to 250 pixels a metre.
        const double wm = uzytkownik.Rownomierny(6, 20);
        const double hm = uzytkownik.Rownomierny(5, 15);
        const double pikseli = uzytkownik.Rownomierny(60, 250);
        const double szer = std::min(wm * pikseli, 3600.0);
        const double wys = std::min(hm * pikseli, 2600.0);
        const auto drgnij = [&](double A) {
            return A + uzytkownik.Rownomierny(-0.12, 0.12) * std::min(szer, wys);
        };
        const std::array<TPunkt, 4> swiatNaroza{TPunkt{0, hm}, TPunkt{0, 0}, TPunkt{wm, 0}, TPunkt{wm, hm}};
        const double x0 = 200, y0 = 200;
        const std::array<TPunkt, 4> obrazNaroza{
            TPunkt{drgnij(x0), drgnij(y0 + wys)}, TPunkt{drgnij(x0), drgnij(y0)},
            TPunkt{drgnij(x0 + szer), drgnij(y0)}, TPunkt{drgnij(x0 + szer), drgnij(y0 + wys)}};
        niepewnosc::TMacierz3 G;
        ASSERT_TRUE(niepewnosc::Homografia(swiatNaroza, obrazNaroza, G));

        auto korzen = PlanTozsamosciowy(4000, 3000);
        auto *plan = Dodaj<TElementPlaszczyzna>(*korzen, {});
        Wstaw(*plan, *korzen, uzytkownik, G, {swiatNaroza.begin(), swiatNaroza.end()});
        plan->PrzeliczProporcje(false);

        // Calibration rulers along two walls, over a part of each.
        const double ax = uzytkownik.Rownomierny(0, 0.3) * wm, bx = uzytkownik.Rownomierny(0.6, 1) * wm;
        const double ay = uzytkownik.Rownomierny(0, 0.3) * hm, by = uzytkownik.Rownomierny(0.6, 1) * hm;
        const double yh = uzytkownik.Rownomierny(0, 0.2) * hm, xv = uzytkownik.Rownomierny(0, 0.2) * wm;
        auto *lh = Linijka(*plan, 0, {}, static_cast<float>(bx - ax));
        Wstaw(*lh, *plan, uzytkownik, G, {{ax, yh}, {bx, yh}});
        auto *lv = Linijka(*plan, 1, {}, static_cast<float>(by - ay));
        Wstaw(*lv, *plan, uzytkownik, G, {{xv, ay}, {xv, by}});
        // The metre values must be exactly what the world says: the user
        // types them from the drawing's dimension lines.
        ASSERT_EQ(lh->Wartosc().X, static_cast<float>(bx - ax));
        plan->PrzeliczProporcje(true);
        ASSERT_TRUE(plan->CzyZwymiarowana());

        // An L-shaped room, an opening inside it and a measuring ruler.
        const auto u = [&](double A, double B) { return uzytkownik.Rownomierny(A, B); };
        const double rx0 = u(0.05, 0.2) * wm, ry0 = u(0.05, 0.2) * hm;
        const double rx1 = u(0.7, 0.95) * wm, ry1 = u(0.7, 0.95) * hm;
        const double lx = u(0.5, 0.8), ly = u(0.4, 0.7);
        const std::vector<TPunkt> pokojSwiat{{rx0, ry1},
                                             {rx0, ry0},
                                             {rx0 + lx * (rx1 - rx0), ry0},
                                             {rx0 + lx * (rx1 - rx0), ry0 + ly * (ry1 - ry0)},
                                             {rx1, ry0 + ly * (ry1 - ry0)},
                                             {rx1, ry1}};
        const double ox0 = rx0 + u(0.1, 0.3) * (rx1 - rx0) * lx, oy0 = ry0 + u(0.1, 0.3) * (ry1 - ry0) * ly;
        const std::vector<TPunkt> otworSwiat{{ox0, oy0 + 0.6 * ly * (ry1 - ry0) * u(0.3, 1)},
                                             {ox0, oy0},
                                             {ox0 + 0.6 * lx * (rx1 - rx0) * u(0.3, 1), oy0 + u(-0.05, 0.05)},
                                             {ox0 + 0.5 * lx * (rx1 - rx0), oy0 + 0.4 * ly * (ry1 - ry0)}};
        const std::vector<TPunkt> linijkaSwiat{{u(0, 0.5) * wm, u(0, 1) * hm},
                                               {u(0.5, 1) * wm, u(0, 1) * hm}};

        auto *pokoj = Dodaj<TElementWIelokat>(*plan, {});
        Wstaw(*pokoj, *plan, uzytkownik, G, pokojSwiat);
        auto *otwor = Dodaj<TElementWIelokat>(*plan, {});
        Wstaw(*otwor, *plan, uzytkownik, G, otworSwiat);
        otwor->UstawOdejmujMnie(true);
        auto *linijka = Dodaj<TElementLinijka>(*plan, {});
        Wstaw(*linijka, *plan, uzytkownik, G, linijkaSwiat);

        double s = 0;
        ASSERT_TRUE(NiepewnoscWartosci(*linijka, TWielkosc::Wartosc, s));
        dlugosc.Dodaj(
            linijka->ZwrocObwod(),
            std::hypot(linijkaSwiat[1].X - linijkaSwiat[0].X, linijkaSwiat[1].Y - linijkaSwiat[0].Y), s);
        ASSERT_TRUE(NiepewnoscWartosci(*pokoj, TWielkosc::Wartosc, s));
        pole.Dodaj(pokoj->ZwrocPole(), PoleSwiata(pokojSwiat), s);
        ASSERT_TRUE(NiepewnoscWartosci(*pokoj, TWielkosc::PoleNetto, s));
        poleNetto.Dodaj(TElementWIelokat::ZwrocPoleNetto(pokoj),
                        PoleSwiata(pokojSwiat) - PoleSwiata(otworSwiat), s);
        ASSERT_TRUE(NiepewnoscWartosci(*pokoj, TWielkosc::Obwod, s));
        obwod.Dodaj(pokoj->ZwrocObwod(), ObwodSwiata(pokojSwiat), s);

        double przed = 0;
        ASSERT_TRUE(NiepewnoscWartosci(*pokoj, TWielkosc::Wartosc, przed));
        const double prawdziwa =
            std::hypot(linijkaSwiat[1].X - linijkaSwiat[0].X, linijkaSwiat[1].Y - linijkaSwiat[0].Y);
        linijka->UstawWymiarPodany(std::nearbyint(prawdziwa * 100.0) / 100.0);
        ASSERT_TRUE(NiepewnoscWartosci(*pokoj, TWielkosc::Wartosc, s));
        poleSprawdzone.Dodaj(pokoj->ZwrocPole(), PoleSwiata(pokojSwiat), s);
        if (s < przed)
            poleZawezone.Dodaj(pokoj->ZwrocPole(), PoleSwiata(pokojSwiat), s);
    }

    std::printf("%-18s %7s %9s %9s %12s\n", "wielkosc", "prob", "w 1 sigma", "w 2 sigma", "sigma/wart.");
    const std::pair<const char *, const TTrafienia *> tabela[] = {{"dlugosc", &dlugosc},
                                                                  {"pole", &pole},
                                                                  {"pole z otworem", &poleNetto},
                                                                  {"obwod", &obwod},
                                                                  {"pole, sprawdzone", &poleSprawdzone},
                                                                  {"pole, zawezone", &poleZawezone}};
    for (const auto &[nazwa, t] : tabela) {
        std::printf("%-18s %7d %8.1f%% %8.1f%% %11.3f%%\n", nazwa, t->Proby, t->P1(), t->P2(),
                    100.0 * t->SumaSigmaWzgl / t->Proby);
        EXPECT_NEAR(t->P1(), 68.27, 3.0) << nazwa;
        EXPECT_NEAR(t->P2(), 95.45, 2.0) << nazwa;
    }
}

// Each point's sigma stays with its point through every edit of the list;
// points that never had one have the floor, and a list back at the floor
// everywhere equals one that never kept numbers.
TEST(Niepewnosc, SigmaStaysWithItsPointThroughListEdits)
{
    TListaPunktow l{{0, 0}, {1, 0}, {2, 0}};
    l.UstawNiepewnosc(1, 3.0f);
    l.Insert(0, {-1, 0});
    l.Add({3, 0});
    EXPECT_EQ(l.Niepewnosci(), (std::vector<float>{0.5f, 0.5f, 3.0f, 0.5f, 0.5f}));
    l.Delete(2); // (1, 0) goes with its sigma
    EXPECT_EQ(l.Niepewnosci(), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
    l.UstawNiepewnosc(2, 4.0f); // (2, 0)
    l.Reverse();
    EXPECT_EQ(l.Niepewnosc(1), 4.0f);
    EXPECT_EQ(l[1], TPoint2(2, 0));
    TListaPunktow bez{{7, 7}};
    l.AddRange(bez);
    EXPECT_EQ(l.Niepewnosc(l.Count() - 1), TListaPunktow::NiepewnoscMinimalna);
    const TListaPunktow kopia = l;
    EXPECT_EQ(kopia, l);
    l.UstawNiepewnosc(1, 0.5f);
    EXPECT_NE(kopia, l);
    l.UstawNiepewnosci({});
    EXPECT_EQ(l, TListaPunktow(l.Punkty()));
    EXPECT_THROW(l.UstawNiepewnosci({1.0f}), EBlad);
    EXPECT_THROW(l.Niepewnosc(l.Count()), EBlad);

    // A click's sigma: half a screen pixel, never under half a picture pixel.
    TStanPodgladu stan;
    for (const auto &[zoom, sigma] :
         std::vector<std::pair<double, float>>{{0.25, 2.0f}, {1, 0.5f}, {8, 0.5f}}) {
        stan.Skala = zoom;
        EXPECT_FLOAT_EQ(NiepewnoscKlikniecia(stan, nullptr, {}), sigma) << zoom;
    }
}

// The scale check: a measuring ruler whose stated length agrees with it is a
// second measurement of the scale, and every value of its plan gets the
// narrower sigma; a check off by more than its own sigma narrows nothing (it
// widens), one shown red or taken back changes nothing.
TEST(Niepewnosc, AgreeingScaleCheckNarrowsThePlansValues)
{
    auto korzen = PlanTozsamosciowy(2000, 1500);
    auto *plan = Dodaj<TElementPlaszczyzna>(*korzen, {{100, 1400}, {150, 100}, {1900, 200}, {1800, 1300}});
    for (int i = 0; i < 4; ++i)
        plan->Punkty()->UstawNiepewnosc(i, 1.0f);
    plan->PrzeliczProporcje(false);
    // A coarse calibration: rulers a sixth of the checked length, clicked
    // at fit-to-window zoom.
    auto *lh = Linijka(*plan, 0, {{0, 50}, {200, 50}}, 1.0f);
    auto *lv = Linijka(*plan, 1, {{50, 0}, {50, 200}}, 1.0f);
    lh->Punkty()->UstawNiepewnosci({0.6f, 0.6f});
    lv->Punkty()->UstawNiepewnosci({0.6f, 0.6f});
    plan->PrzeliczProporcje(true);
    auto *pokoj = Dodaj<TElementWIelokat>(*plan, {{100, 100}, {700, 100}, {700, 500}, {100, 500}});
    auto *sprawdzana = Dodaj<TElementLinijka>(*plan, {{100, 700}, {1300, 700}});
    double pokojPrzed = 0, linijkaPrzed = 0;
    ASSERT_TRUE(NiepewnoscWartosci(*pokoj, TWielkosc::PoleNetto, pokojPrzed));
    ASSERT_TRUE(NiepewnoscWartosci(*sprawdzana, TWielkosc::Wartosc, linijkaPrzed));
    const double zmierzona = sprawdzana->ZwrocObwod();
    // Within the check's tolerance of one percent, so that only the sigma decides.
    ASSERT_LT(1.5 * linijkaPrzed, 0.01 * zmierzona);

    struct TPrzypadek
    {
        const char *Opis;
        double Podana;
        // The room's sigma after the check against before: at most / at least.
        double Najwyzej, Najmniej;
    };
    const TPrzypadek przypadki[] = {
        // A horizontal check narrows the horizontal scale: the room's area
        // keeps the vertical scale's share.
        {"agrees exactly", zmierzona, 0.9, 0.0},
        {"agrees within half a sigma", zmierzona + 0.5 * linijkaPrzed, 0.95, 0.0},
        // Green still, but further off than the sigma said: the calibration
        // is off by about that much, and its values are less sure.
        {"off by one and a half sigma", zmierzona - 1.5 * linijkaPrzed, 2.0, 1.02},
        {"red", zmierzona * 1.5, 1.0, 1.0},
        {"taken back", 0.0, 1.0, 1.0},
    };
    double dokladnie = 0;
    for (const TPrzypadek &p : przypadki) {
        SCOPED_TRACE(p.Opis);
        sprawdzana->UstawWymiarPodany(p.Podana);
        double po = 0;
        ASSERT_TRUE(NiepewnoscWartosci(*pokoj, TWielkosc::PoleNetto, po));
        EXPECT_LE(po, p.Najwyzej * pokojPrzed + 1e-12);
        EXPECT_GE(po, p.Najmniej * pokojPrzed - 1e-12);
        if (p.Podana == zmierzona) {
            dokladnie = po;
            // The checked length itself is now known about as well as its
            // own two points allow.
            double linijkaPo = 0;
            ASSERT_TRUE(NiepewnoscWartosci(*sprawdzana, TWielkosc::Wartosc, linijkaPo));
            EXPECT_LT(linijkaPo, 0.5 * linijkaPrzed);
        } else if (po < pokojPrzed) {
            EXPECT_GT(po, dokladnie) << "a looser agreement narrows less";
        }
    }

    // A checked ruler moved, or a new calibration: worked out again.
    sprawdzana->UstawWymiarPodany(zmierzona);
    double po = 0;
    ASSERT_TRUE(NiepewnoscWartosci(*pokoj, TWielkosc::PoleNetto, po));
    EXPECT_DOUBLE_EQ(po, dokladnie);
    sprawdzana->Punkty()->UstawItem(1, {1230, 700});
    ASSERT_TRUE(NiepewnoscWartosci(*pokoj, TWielkosc::PoleNetto, po));
    EXPECT_DOUBLE_EQ(po, pokojPrzed) << "two and a half percent off: red";
}
