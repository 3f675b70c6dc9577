// Fitting a picture into the drawing area and the wheel zoom about the pointer.
#include "common/WierszTabeli.h"
#include "drawing/view/Dopasowanie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// One row of the fitting table: a picture w by h, turned by rotacja, goes into an area that starts
// lewy pixels from the left, and skala and the landing point of the centre are what the fit must
// produce.
struct TPrzypadekDopasowania
{
    const char *nazwa;
    int w, h;
    long double rotacja;
    int lewy, szerokosc, wysokosc;
    // The expected zoom divides by the picture's side plus 20, so a margin remains around it: a
    // width of 2000 in 800 gives 800 / 2020, not 800 / 2000.
    double skala;
    // The picture's centre lands here on the screen.
    TPoint2 srodekNaEkranie;
};

TEST(Dopasowanie, SkalaISrodek)
{
    // The left edge moves only the centre, not the zoom: 250 + 800 / 2 = 650 across.
    const TPrzypadekDopasowania przypadki[] = {
        // 800/2000 = 0.4 < 600/1000 = 0.6: the width decides.
        {"szeroki", 2000, 1000, 0.0L, 0, 800, 600, 800.0 / 2020.0, {400.0f, 300.0f}},
        {"szeroki, obszar przesunięty", 2000, 1000, 0.0L, 250, 800, 600, 800.0 / 2020.0, {650.0f, 300.0f}},
        // 800/1000 = 0.8 >= 600/2000 = 0.3: the height decides.
        {"wysoki", 1000, 2000, 0.0L, 0, 800, 600, 600.0 / 2020.0, {400.0f, 300.0f}},
        // Turned a quarter, the wide picture stands up.
        {"obrócony",
         2000,
         1000,
         std::numbers::pi_v<long double> / 2,
         100,
         800,
         600,
         600.0 / 2020.0,
         {500.0f, 300.0f}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        TStanPodgladu stan;
        stan.Rotacja = p.rotacja;
        // The rotation has to be in the state before this call, because the corners are worked out
        // from it; the quarter turn is what makes the height decide.
        ASSERT_TRUE(Dopasuj(stan, NarozaObrazu(stan, p.w, p.h), p.lewy, p.szerokosc, p.wysokosc)) << p.nazwa;
        EXPECT_DOUBLE_EQ(stan.Skala, p.skala) << p.nazwa;
        EXPECT_FALSE(stan.DoDopasowania) << p.nazwa;
        const TPoint2 srodek = stan.ObrazDoEkranu(TPoint2(p.w / 2.0f, p.h / 2.0f), true);
        EXPECT_NEAR(srodek.X, p.srodekNaEkranie.X, 1e-3) << p.nazwa;
        EXPECT_NEAR(srodek.Y, p.srodekNaEkranie.Y, 1e-3) << p.nazwa;
    }
}

TEST(Dopasowanie, ObszarBezMiejscaNicNieZmienia)
{
    // Each pair spoils one dimension and keeps the other usable, so both are tested alone, at zero
    // and below it. The first entry names std::pair because the element type is deduced from it.
    for (const auto &[szerokosc, wysokosc] : {std::pair{800, 0}, {800, -3}, {0, 600}, {-5, 600}}) {
        TStanPodgladu stan;
        // Values a fit would not produce by chance, so a partial write before the refusal would
        // show.
        stan.Skala = 2.5;
        stan.Przesuniecie = TPoint2(7, 9);
        EXPECT_FALSE(Dopasuj(stan, NarozaObrazu(stan, 2000, 1000), 0, szerokosc, wysokosc));
        EXPECT_EQ(stan.Skala, 2.5);
        EXPECT_EQ(stan.Przesuniecie, TPoint2(7, 9));
        // The request to fit stays pending after a refusal.
        EXPECT_TRUE(stan.DoDopasowania);
    }
}

// An empty picture (no bitmap yet) still gets a usable zoom.
TEST(Dopasowanie, PustyObraz)
{
    TStanPodgladu stan;
    ASSERT_TRUE(Dopasuj(stan, NarozaObrazu(stan, 0, 0), 0, 800, 600));
    // With no picture size only the margin is left to divide by: 800 / 20 = 40 across, 600 / 20 =
    // 30 down, and the smaller one is expected.
    EXPECT_DOUBLE_EQ(stan.Skala, 600.0 / 20.0);
    EXPECT_EQ(stan.Przesuniecie, TPoint2(400, 300));
}

// A step up multiplies by 1.1 and a step down by 0.9, so each pair leaves 0.99 of the zoom and ten
// pairs leave 0.99^10, about 0.904.
TEST(Kolko, DziesiecWGoreIDziesiecWDolNieWracaDoSkali)
{
    TStanPodgladu stan;
    stan.Skala = 0.5;
    stan.PozycjaKursora = TPoint2(300, 400);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(PrzyblizKolkiem(stan));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(OddalKolkiem(stan));
    EXPECT_NEAR(stan.Skala / 0.5, 0.904, 0.0005);
    EXPECT_NEAR(stan.Skala / 0.5, std::pow(1.1, 10) * std::pow(0.9, 10), 1e-12);
}

// Zooming in keeps the picture point under the pointer; zooming out keeps the
// one 17 pixels below it.
TEST(Kolko, PunktyStale)
{
    struct TKrok
    {
        const char *nazwa;
        // Holding the step as a function pointer lets one loop body check both directions.
        bool (*krok)(TStanPodgladu &);
        double mnoznik;
        float dy;
    };
    const TKrok kroki[] = {{"w górę", PrzyblizKolkiem, 1.1, 0.0f}, {"w dół", OddalKolkiem, 0.9, 17.0f}};
    for (const auto &k : kroki)
        for (const TPoint2 kursor : {TPoint2(300, 400), TPoint2(0, 155), TPoint2(1250.5f, 80)}) {
            TStanPodgladu stan;
            stan.Skala = 0.75;
            stan.Przesuniecie = TPoint2(-40, 25);
            stan.PozycjaKursora = kursor;
            const TPoint2 staly = kursor + TPoint2(0, k.dy);
            // Read before the step, which changes the mapping. The 17 pixels are added on the
            // screen side, so they do not depend on the zoom.
            const TPoint2 punktObrazu = stan.EkranDoObrazu(staly);
            ASSERT_TRUE(k.krok(stan)) << k.nazwa;
            EXPECT_DOUBLE_EQ(stan.Skala, 0.75 * k.mnoznik) << k.nazwa;
            const TPoint2 poKroku = stan.ObrazDoEkranu(punktObrazu, false);
            EXPECT_NEAR(poKroku.X, staly.X, 1e-3) << k.nazwa;
            EXPECT_NEAR(poKroku.Y, staly.Y, 1e-3) << k.nazwa;
        }
}

TEST(Kolko, SkalaZerowaLubUjemnaStoi)
{
    struct TPrzypadek
    {
        double skala;
        bool wGore, wDol;
    };
    // Zooming out depends on the result: 0.9 * 0.0000012 = 0.00000108 stays above 0.000001 and
    // passes, while 0.9 * 0.00000105 = 0.000000945 falls below and is refused.
    const TPrzypadek przypadki[] = {
        {0.0, false, false},
        {0.0000005, false, false},
        // 0.9 * 0.000001 is within the zero band, zooming in still works.
        {0.000001, false, false},
        {0.0000012, true, true},
        {0.00000105, true, false},
        {-1.0, true, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        // Two separate states, so that zooming out starts from the row's scale and not from the
        // result of zooming in.
        TStanPodgladu gora, dol;
        gora.Skala = dol.Skala = p.skala;
        gora.PozycjaKursora = dol.PozycjaKursora = TPoint2(100, 300);
        EXPECT_EQ(PrzyblizKolkiem(gora), p.wGore) << p.skala;
        EXPECT_EQ(OddalKolkiem(dol), p.wDol) << p.skala;
        // A refused step out must leave both the scale and the shift, still at its initial (0, 0),
        // exactly as they were.
        if (!p.wDol) {
            EXPECT_EQ(dol.Skala, p.skala);
            EXPECT_EQ(dol.Przesuniecie, TPoint2(0, 0));
        }
    }
}

} // namespace
