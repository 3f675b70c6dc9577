// How sure each value is: the stated one-sigma must be calibrated, not merely
// conservative. Rooms of known size lie in plans seen in perspective; every
// point the user would click (plan corners, both calibration rulers, the
// room, its opening, a measuring ruler) is placed with the error a real click
// makes (a hand on a mouse, the screen's pixel grid, a soft photo) or, to
// check the propagation alone, with Gaussian noise of exactly the sigma the
// model states; the values and sigmas come from the program's own code, the
// truth from the noise-free world.
#include "../common/Fixtury.h"
#include "drawing/elements/NiepewnoscElementu.h"
#include "geometry/Niepewnosc.h"
#include "geometry/TStanPodgladu.h"

#include "SymulacjaNiepewnosci.h"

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
    const float d = TListaPunktow::NiepewnoscDomyslna;
    EXPECT_EQ(l.Niepewnosci(), (std::vector<float>{d, d, 3.0f, d, d}));
    l.Delete(2); // (1, 0) goes with its sigma
    EXPECT_EQ(l.Niepewnosci(), (std::vector<float>{d, d, d, d}));
    l.UstawNiepewnosc(2, 4.0f); // (2, 0)
    l.Reverse();
    EXPECT_EQ(l.Niepewnosc(1), 4.0f);
    EXPECT_EQ(l[1], TPoint2(2, 0));
    TListaPunktow bez{{7, 7}};
    l.AddRange(bez);
    EXPECT_EQ(l.Niepewnosc(l.Count() - 1), d);
    const TListaPunktow kopia = l;
    EXPECT_EQ(kopia, l);
    l.UstawNiepewnosc(1, 0.5f);
    EXPECT_NE(kopia, l);
    // Finer than the floor is the floor; not a number is the default.
    l.UstawNiepewnosc(1, 0.01f);
    EXPECT_EQ(l.Niepewnosc(1), TListaPunktow::NiepewnoscMinimalna);
    l.UstawNiepewnosc(1, std::nanf(""));
    EXPECT_EQ(l.Niepewnosc(1), d);
    l.UstawNiepewnosci({});
    EXPECT_EQ(l, TListaPunktow(l.Punkty()));
    EXPECT_THROW(l.UstawNiepewnosci({1.0f}), EBlad);
    EXPECT_THROW(l.Niepewnosc(l.Count()), EBlad);

    // A click's sigma: 0.65 screen pixel at the zoom, with the picture's blur
    // under it and never less than a picture pixel's own rounding.
    TStanPodgladu stan;
    struct TKlik
    {
        double Zoom, Rozmycie;
        float Sigma;
    };
    for (const TKlik &k : {TKlik{0.25, 0, 2.616f}, TKlik{1, 0, 0.712f}, TKlik{4, 0, 0.334f},
                           TKlik{8, 0, 0.301f}, TKlik{1, 1, 1.192f}, TKlik{4, 2, 2.007f}}) {
        stan.Skala = k.Zoom;
        EXPECT_NEAR(NiepewnoscKlikniecia(stan, nullptr, {}, k.Rozmycie), k.Sigma, 0.002f) << k.Zoom;
    }
}

// The picture's own sharpness where a point lies, as the program reads it
// off the picture: a rendered drawing's corner reads sharp wherever within its
// pixel it falls, a photo's reads the blur it was given (thin lines and thick),
// flat paper reads nothing, and a noisy photo never reads sharper than a
// pixel.
TEST(Niepewnosc, PictureBlurIsReadWhereThePointLies)
{
    struct TPrzypadek
    {
        const char *Opis;
        double Grubosc, Rozmycie, Od, Do;
    };
    const TPrzypadek przypadki[] = {
        {"sharp thin line", 1, 0, 0.0, 0.45},  {"sharp wall", 5, 0, 0.0, 0.6},
        {"photo, 1 px, thin", 2, 1, 0.9, 1.3}, {"photo, 1 px, wall", 5, 1, 0.9, 1.4},
        {"photo, 2 px, thin", 2, 2, 1.5, 2.3}, {"photo, 2 px, wall", 5, 2, 1.7, 2.6},
        {"photo, 3 px, wall", 5, 3, 2.5, 3.8},
    };
    for (const TPrzypadek &p : przypadki)
        for (int i = 0; i < 8; ++i) {
            // Anywhere within the pixel.
            const double cx = 13 + i / 8.0, cy = 13 + (i * 3 % 8) / 8.0;
            const QImage obraz = NarozeLinii(cx, cy, p.Grubosc, p.Rozmycie, 100 + i);
            const double r = RozmycieObrazu(obraz, {static_cast<float>(cx), static_cast<float>(cy)});
            EXPECT_GE(r, p.Od) << p.Opis << " " << i;
            EXPECT_LE(r, p.Do) << p.Opis << " " << i;
        }
    QImage papier(40, 40, QImage::Format_RGB32);
    papier.fill(qRgb(235, 235, 235));
    EXPECT_EQ(RozmycieObrazu(papier, {20, 20}), 0.0);
    EXPECT_EQ(RozmycieObrazu(papier, {-100, 20}), 0.0) << "off the picture";
    EXPECT_EQ(RozmycieObrazu(QImage(), {0, 0}), 0.0);
}

// The error model against a simulated user (the bench's table in small): a
// hand within a screen pixel, the pointer on the screen's grid, the feature
// seen within its pixel on a sharp drawing or about the blur's width on a soft
// photo, every click at one zoom. Lengths, areas less an opening, perimeters
// and the rooms after a scale check fall within one and two sigma as often
// as a Gaussian says, at fit, 1:1 and 4:1, sharp and blurred (loosely: a
// small sample on a fixed seed).
TEST(Niepewnosc, StatedSigmaCoversARealClickAtEveryZoomAndSharpness)
{
    for (const double zoom : {0.3, 1.0, 4.0})
        for (const double rozmycie : {0.0, 2.0}) {
            TUstawieniaSymulacji u;
            u.Zoom = zoom;
            u.Rozmycie = rozmycie;
            u.Proby = 400;
            u.Ziarno = 7 + static_cast<std::uint64_t>(10 * zoom + rozmycie);
            const TWynikSymulacji w = SymulujPomiary(u);
            const std::pair<const char *, const TPokrycie *> wielkosci[] = {
                {"length", &w.Dlugosc},
                {"net area", &w.PoleNetto},
                {"perimeter", &w.Obwod},
                {"checked area", &w.PoleSprawdzone}};
            for (const auto &[nazwa, p] : wielkosci) {
                SCOPED_TRACE(testing::Message() << nazwa << " at zoom " << zoom << ", blur " << rozmycie);
                EXPECT_GE(p->Proby, 390);
                EXPECT_NEAR(p->W1(), 68.3, 7.0);
                EXPECT_NEAR(p->W2(), 95.4, 3.5);
            }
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
    // Its ends clicked close up.
    sprawdzana->Punkty()->UstawNiepewnosci({0.4f, 0.4f});
    double pokojPrzed = 0, linijkaPrzed = 0, planPrzed = 0, obwodPlanuPrzed = 0;
    ASSERT_TRUE(NiepewnoscWartosci(*pokoj, TWielkosc::PoleNetto, pokojPrzed));
    ASSERT_TRUE(NiepewnoscWartosci(*plan, TWielkosc::Wartosc, planPrzed));
    ASSERT_TRUE(NiepewnoscWartosci(*plan, TWielkosc::Obwod, obwodPlanuPrzed));
    ASSERT_TRUE(NiepewnoscWartosci(*sprawdzana, TWielkosc::Wartosc, linijkaPrzed));
    const double zmierzona = sprawdzana->ZwrocObwod();
    // Within the check's tolerance of one percent, so that only the sigma decides.
    ASSERT_LT(3 * linijkaPrzed, 0.01 * zmierzona);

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
        {"off by three sigma", zmierzona + 3 * linijkaPrzed, 10.0, 1.3},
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
        // The plan's own area and perimeter, whose corners are its
        // calibration, follow the check the same way.
        double planPo = 0, obwodPlanuPo = 0;
        ASSERT_TRUE(NiepewnoscWartosci(*plan, TWielkosc::Wartosc, planPo));
        ASSERT_TRUE(NiepewnoscWartosci(*plan, TWielkosc::Obwod, obwodPlanuPo));
        for (const auto &[przed, teraz] :
             {std::pair{planPrzed, planPo}, std::pair{obwodPlanuPrzed, obwodPlanuPo}}) {
            if (p.Najwyzej < 1.0)
                EXPECT_LT(teraz, przed);
            else if (p.Najmniej > 1.0)
                EXPECT_GT(teraz, przed);
            else
                EXPECT_DOUBLE_EQ(teraz, przed);
        }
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
