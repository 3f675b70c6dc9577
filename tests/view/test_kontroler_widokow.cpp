// The controller's view commands: opening and closing straightened views,
// recomputing a plan from its rulers with its children kept in place, the
// real size of a plan, squaring, rectangles turned into polygons, levelling,
// and the refusal of changes that leave a plan without a transform.
#include "common/Fixtury.h"
#include "common/TestKontrolera.h"
#include "common/WierszTabeli.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/Prostowanie.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TRysowanieHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <typeinfo>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

using fixtury::Dodaj;
using fixtury::Linijka;
using fixtury::NaObrazie;
using fixtury::OczekujPunkty;
using fixtury::UstawPunkty;

// A picture whose every pixel tells where it is.
QImage Obraz(int AW, int AH)
{
    QImage o(AW, AH, QImage::Format_RGB32);
    for (int y = 0; y < AH; ++y)
        for (int x = 0; x < AW; ++x)
            o.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return o;
}

// A plan with a view state of its own, over the given corners in its parent.
TElementPlaszczyzna *DodajPlan(TElementPlaszczyzna &ARodzic, const std::vector<TPoint2> &ANaroza)
{
    return Dodaj<TElementPlaszczyzna>(ARodzic, ANaroza, std::make_unique<TStanWidoku>());
}

std::vector<TPoint2> Prostokat(float AW, float AH)
{
    return {{0, AH}, {0, 0}, {AW, 0}, {AW, AH}};
}

// A 2000 x 1000 picture in an 800 x 778 drawing area, with one plan over
// (100..1300) x (100..700): its default rectangle is 1200 x 600, so plan units
// are picture pixels shifted by 100.
class KontrolerWidokow : public TestKontrolera
{
protected:
    void SetUp() override
    {
        TestKontrolera::SetUp();
        k.UtworzRysunek(Obraz(2000, 1000));
        k.UstawObszarRysowania(0, 800, 778);
        root = k.PlanGlowny();
        plan = DodajPlan(*root, {{100, 700}, {100, 100}, {1300, 100}, {1300, 700}});
        ASSERT_TRUE(k.PrzeliczPrzeksztalcenie(plan));
        ASSERT_EQ(*plan->Przeksztalcenie().Punkty(), TListaPunktow(Prostokat(1200, 600)));
    }

    TElementPlaszczyzna *root = nullptr;
    TElementPlaszczyzna *plan = nullptr;
};

TEST_F(KontrolerWidokow, NowyRysunekWidokGlownyDopasowany)
{
    ASSERT_EQ(k.Stany().size(), 1u);
    EXPECT_TRUE(k.CzyStanGlowny());
    EXPECT_EQ(k.AktualnyStan(), &root->StanWidoku());
    EXPECT_EQ(k.AktualnyStan()->Bitmapa.size(), QSize(2000, 1000));
    // Root plan: the picture's corners, mapped onto themselves.
    EXPECT_EQ(*root->Punkty(), TListaPunktow(Prostokat(2000, 1000)));
    const TPoint2 p = root->Przeksztalcenie().ZAnaB(TPoint2(123.5f, 456.25f));
    EXPECT_NEAR(p.X, 123.5, 1e-3);
    EXPECT_NEAR(p.Y, 456.25, 1e-3);
    // The first drawing area fits the view: 800 / 2020, centred at 400.
    const TStanPodgladu &podglad = *k.AktualnyStan()->StanPodgladu;
    EXPECT_DOUBLE_EQ(podglad.Skala, 800.0 / 2020.0);
    EXPECT_NEAR(podglad.ObrazDoEkranu(TPoint2(1000, 500), true).X, 400.0, 1e-3);
    EXPECT_FALSE(podglad.DoDopasowania);
    // Later resizes keep the zoom; the command fits again.
    k.UstawObszarRysowania(0, 1600, 778);
    EXPECT_DOUBLE_EQ(podglad.Skala, 800.0 / 2020.0);
    k.Wysrodkuj();
    // Now the height limits: the whole 778 pixels of the area are the drawing's.
    EXPECT_DOUBLE_EQ(podglad.Skala, 778.0 / 1020.0);

    EXPECT_THROW(k.UtworzRysunek(QImage()), EBlad);
    EXPECT_EQ(k.PlanGlowny(), root);
}

TEST_F(KontrolerWidokow, KolkoDzialaNaBiezacymWidoku)
{
    TStanPodgladu &podglad = *k.AktualnyStan()->StanPodgladu;
    const double s = podglad.Skala;
    podglad.PozycjaKursora = TPoint2(300, 400);
    for (int i = 0; i < 10; ++i)
        k.OnMouseWheelUp();
    for (int i = 0; i < 10; ++i)
        k.OnMouseWheelDown();
    EXPECT_NEAR(podglad.Skala / s, 0.904, 0.0005);
}

TEST_F(KontrolerWidokow, OtwieranieIZamykanieWidokuPlanu)
{
    // Closing in the root view changes nothing.
    TStanPodgladu &glowny = *root->StanWidoku().StanPodgladu;
    const TPoint2 przesuniecie = glowny.Przesuniecie;
    k.CofnijProstowanie();
    ASSERT_EQ(k.Stany().size(), 1u);
    EXPECT_EQ(glowny.Przesuniecie, przesuniecie);

    k.ProstujPlan(plan);
    ASSERT_EQ(k.Stany().size(), 2u);
    EXPECT_EQ(k.AktualnyStan(), &plan->StanWidoku());
    EXPECT_FALSE(k.CzyStanGlowny());
    // The straightened picture: plan pixel (x, y) is picture pixel (x + 100, y + 100).
    const QImage &b = plan->StanWidoku().Bitmapa;
    ASSERT_EQ(b.size(), QSize(1200, 600));
    for (const auto &[x, y] : {std::pair{0, 0}, {599, 300}, {1199, 599}, {37, 410}})
        EXPECT_EQ(b.pixel(x, y), root->StanWidoku().Bitmapa.pixel(x + 100, y + 100)) << x << "," << y;
    // Fitted when first shown: 800 / 1220.
    TStanPodgladu &podglad = *plan->StanWidoku().StanPodgladu;
    EXPECT_DOUBLE_EQ(podglad.Skala, 800.0 / 1220.0);

    // Back, and in again: the plan's view keeps the zoom it was left with.
    podglad.Skala = 2.5;
    k.CofnijProstowanie();
    EXPECT_EQ(k.AktualnyStan(), &root->StanWidoku());
    k.ProstujPlan(plan);
    EXPECT_EQ(podglad.Skala, 2.5);

    // A plan inside it is straightened from this view's picture.
    TElementPlaszczyzna *wewnetrzny = DodajPlan(*plan, {{200, 500}, {250, 100}, {900, 150}, {800, 450}});
    k.ProstujPlan(wewnetrzny);
    ASSERT_EQ(k.Stany().size(), 3u);
    const auto &r = *wewnetrzny->Przeksztalcenie().Punkty();
    EXPECT_EQ(wewnetrzny->StanWidoku().Bitmapa,
              WyprostujBitmape(b, 0.0L, wewnetrzny->Przeksztalcenie(), static_cast<int>(r[2].X),
                               static_cast<int>(r[0].Y)));
    k.CofnijProstowanie();
    k.CofnijProstowanie();
    k.CofnijProstowanie();
    EXPECT_EQ(k.Stany().size(), 1u);

    // Only plans drawn in the current view open.
    k.ProstujPlan(wewnetrzny);
    k.ProstujPlan(root);
    EXPECT_EQ(k.Stany().size(), 1u);
}

// A levelled root view: the plan's picture is read through the rotation.
TEST_F(KontrolerWidokow, ProstowaniePoObrocieWidoku)
{
    root->StanWidoku().StanPodgladu->Rotacja = 0.3L;
    k.WyprostujObraz(plan);
    EXPECT_EQ(plan->StanWidoku().Bitmapa,
              WyprostujBitmape(root->StanWidoku().Bitmapa, 0.3L, plan->Przeksztalcenie(), 1200, 600));
}

// Rulers of 2 m over 400 units and 1 m over 100 units on a 1200 x 600
// rectangle: h' = 600 * (400 / 2) * 1 / 100 = 1200.
TEST_F(KontrolerWidokow, ProporcjeZLinijek)
{
    auto *h = Linijka(*plan, 0, {{100, 50}, {500, 50}}, 2);
    auto *v = Linijka(*plan, 1, {{50, 100}, {50, 200}}, 1);
    const auto hPrzed = NaObrazie(*h), vPrzed = NaObrazie(*v);

    ASSERT_TRUE(k.PrzeliczPlan(plan, true));
    EXPECT_EQ(*plan->Przeksztalcenie().Punkty(), TListaPunktow(Prostokat(1200, 1200)));
    EXPECT_NEAR(plan->SkalaX(), plan->SkalaY(), 1e-3);
    EXPECT_NEAR(plan->SkalaX(), 200.0, 1e-3);
    // Same place on the picture, new plan coordinates.
    OczekujPunkty(NaObrazie(*h), hPrzed, 1e-3, "linijka pozioma");
    OczekujPunkty(NaObrazie(*v), vPrzed, 1e-3, "linijka pionowa");
    EXPECT_NEAR(v->Punkty()->Items(1).Y, 400.0, 1e-3);
    EXPECT_TRUE(prezenter.Ostrzezenia.empty());

    // Without rulers the default rectangle comes back.
    plan->UstawLinijkeH(nullptr);
    ASSERT_TRUE(k.PrzeliczPlan(plan, true));
    EXPECT_EQ(*plan->Przeksztalcenie().Punkty(), TListaPunktow(Prostokat(1200, 600)));
    OczekujPunkty(NaObrazie(*v), vPrzed, 1e-3, "linijka pionowa bez poziomej");
}

// An edge dragged outwards: the children, and what is drawn in a plan inside,
// stay where they are on the picture while their plan coordinates change.
TEST_F(KontrolerWidokow, KrawedzPlanuNieRuszaDzieci)
{
    auto *prostokat = Dodaj<TElementProstokat>(*plan, {{100, 500}, {100, 100}, {400, 100}, {400, 500}});
    auto *wielokat = Dodaj<TElementWIelokat>(*plan, {{600, 50}, {1100, 80}, {900, 550}});
    TElementPlaszczyzna *wewnetrzny = DodajPlan(*plan, {{700, 400}, {700, 200}, {1000, 200}, {1000, 400}});
    ASSERT_TRUE(k.PrzeliczPrzeksztalcenie(wewnetrzny));
    auto *wewnatrz = Dodaj<TElementWIelokat>(*wewnetrzny, {{100, 100}, {500, 150}, {300, 700}});
    const auto przed = std::vector{NaObrazie(*prostokat), NaObrazie(*wielokat), NaObrazie(*wewnatrz)};
    const TListaPunktow prostokatWPlanie = *prostokat->Punkty();

    // The right edge moves 300 pixels to the right on the picture.
    plan->Punkty()->UstawItem(2, TPoint2(1600, 100));
    plan->Punkty()->UstawItem(3, TPoint2(1600, 700));
    ASSERT_TRUE(k.PrzeliczPlan(plan, true));
    EXPECT_EQ(*plan->Przeksztalcenie().Punkty(), TListaPunktow(Prostokat(1200, 480)));

    OczekujPunkty(NaObrazie(*prostokat), przed[0], 1e-3, "prostokąt");
    OczekujPunkty(NaObrazie(*wielokat), przed[1], 1e-3, "wielokąt");
    OczekujPunkty(NaObrazie(*wewnatrz), przed[2], 1e-3, "figura w planie wewnętrznym");
    EXPECT_NE(*prostokat->Punkty(), prostokatWPlanie);
    // (400, 100) was picture (500, 200): now 400 * 1200 / 1500 across.
    EXPECT_NEAR(prostokat->Punkty()->Items(2).X, 320.0, 1e-3);
}

// Corners on one line give no transform: the change is refused, the plan and
// its children stay exactly as they were and the user is told.
TEST_F(KontrolerWidokow, ZdegenerowanyPlanOdrzucony)
{
    auto *wielokat = Dodaj<TElementWIelokat>(*plan, {{600, 50}, {1100, 80}, {900, 550}});
    const TListaPunktow dzieci = *wielokat->Punkty();
    const auto wspolczynniki = plan->Przeksztalcenie().Wspolczynniki();
    const TListaPunktow prostokat = *plan->Przeksztalcenie().Punkty();
    const PListaPunktow lista = plan->Przeksztalcenie().Punkty();

    struct TPrzypadek
    {
        const char *nazwa;
        std::vector<TPoint2> naroza;
    };
    const TPrzypadek przypadki[] = {
        {"na jednej prostej", {{100, 700}, {100, 100}, {100, 400}, {100, 50}}},
        {"trzy na prostej", {{100, 700}, {100, 100}, {100, 400}, {1300, 700}}},
        {"dwa równe", {{100, 700}, {100, 700}, {1300, 100}, {1300, 100}}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        prezenter.Ostrzezenia.clear();
        UstawPunkty(*plan, p.naroza);
        for (const bool zachowaj : {true, false}) {
            EXPECT_FALSE(k.PrzeliczPlan(plan, zachowaj)) << p.nazwa;
            EXPECT_EQ(plan->Przeksztalcenie().Wspolczynniki(), wspolczynniki) << p.nazwa;
            EXPECT_EQ(*plan->Przeksztalcenie().Punkty(), prostokat) << p.nazwa;
            EXPECT_EQ(plan->Przeksztalcenie().Punkty(), lista) << p.nazwa;
            EXPECT_EQ(*wielokat->Punkty(), dzieci) << p.nazwa;
        }
        EXPECT_FALSE(k.PrzeliczPrzeksztalcenie(plan)) << p.nazwa;
        EXPECT_EQ(plan->Przeksztalcenie().Wspolczynniki(), wspolczynniki) << p.nazwa;
        k.ProstujPlan(plan);
        EXPECT_EQ(k.Stany().size(), 1u) << p.nazwa;
        ASSERT_EQ(prezenter.Ostrzezenia.size(), 4u) << p.nazwa;
        EXPECT_EQ(prezenter.Ostrzezenia[0].Tytul, TytulZlegoPlanu());
    }
}

// A real size whose rectangle would round to a zero-height strip is refused
// as a whole: the ruler keeps its old value.
TEST_F(KontrolerWidokow, WymiarDajacyPustyProstokatOdrzucony)
{
    auto *h = Linijka(*plan, 0, {{100, 50}, {500, 50}}, 2);
    auto *v = Linijka(*plan, 1, {{50, 100}, {50, 200}}, 1);
    Dodaj<TElementProstokat>(*plan, {{100, 500}, {100, 100}, {400, 100}, {400, 500}});
    k.ProstujPlan(plan);
    ASSERT_EQ(k.AktualnyStan(), &plan->StanWidoku());
    const TListaPunktow prostokat = *plan->Przeksztalcenie().Punkty();
    const TListaPunktow punktyV = *v->Punkty();
    const TListaPunktow punktyH = *h->Punkty();
    k.AktualnyStan()->Zaznaczony = v;
    prezenter.Ostrzezenia.clear();

    k.UstawWysokoscPlanu(0.000001);
    EXPECT_EQ(v->Wartosc(), TPoint2(0, 1));
    EXPECT_EQ(*plan->Przeksztalcenie().Punkty(), prostokat);
    EXPECT_EQ(*v->Punkty(), punktyV);
    EXPECT_EQ(*h->Punkty(), punktyH);
    ASSERT_EQ(prezenter.Ostrzezenia.size(), 1u);
    EXPECT_EQ(prezenter.Ostrzezenia[0].Tytul, TytulZlegoPlanu());
    EXPECT_TRUE(dynamic_cast<TElementProstokat *>(plan->Elementy()[0]));
}

TEST_F(KontrolerWidokow, SzerokoscIWysokoscPlanu)
{
    auto *h = Linijka(*plan, 0, {{100, 50}, {500, 50}}, 2);
    Linijka(*plan, 1, {{50, 100}, {50, 200}}, 1);

    // Root view: only the value changes (the root plan is the picture).
    TElementLinijkaKalibracyjna *hGlowna = Linijka(*root, 0, {{0, 0}, {500, 0}}, 1);
    const auto wspolczynnikiGlowne = root->Przeksztalcenie().Wspolczynniki();
    k.AktualnyStan()->Zaznaczony = hGlowna;
    k.UstawSzerokoscPlanu(5);
    EXPECT_EQ(hGlowna->Wartosc(), TPoint2(5, 0));
    EXPECT_EQ(root->Przeksztalcenie().Wspolczynniki(), wspolczynnikiGlowne);
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
    // No vertical ruler in the root plan: nothing.
    k.Obrazek()->UstawZmodyfikowany(false);
    k.UstawWysokoscPlanu(3);
    EXPECT_FALSE(k.Obrazek()->CzyZmodyfikowany());
    // Nothing selected: nothing.
    k.AktualnyStan()->Zaznaczony = nullptr;
    k.UstawSzerokoscPlanu(7);
    EXPECT_EQ(hGlowna->Wartosc(), TPoint2(5, 0));

    // In the plan's view, with a rectangle drawn: the plan is recomputed and
    // straightened again, rectangles become polygons and the user is told.
    k.ProstujPlan(plan);
    auto *prostokat = Dodaj<TElementProstokat>(*plan, {{100, 500}, {100, 100}, {400, 100}, {400, 500}});
    const auto prostokatPrzed = NaObrazie(*prostokat);
    k.AktualnyStan()->Zaznaczony = h;
    const int odswiezen = prezenter.Odswiezen;
    k.UstawSzerokoscPlanu(4);
    EXPECT_EQ(h->Wartosc(), TPoint2(4, 0));
    // 4 m over 400 units and 1 m over 200: the plan becomes twice as wide as high.
    EXPECT_EQ(*plan->Przeksztalcenie().Punkty(), TListaPunktow(Prostokat(1200, 600)));
    EXPECT_EQ(plan->StanWidoku().Bitmapa.size(), QSize(1200, 600));
    ASSERT_EQ(prezenter.Ostrzezenia.size(), 1u);
    EXPECT_EQ(prezenter.Ostrzezenia[0].Tytul, QStringLiteral("Zmiana wymiarów"));
    EXPECT_EQ(prezenter.Ostrzezenia[0].Tekst,
              QStringLiteral("Proporcje planu zostały zmienione, więc zmieniły się też kształty narysowanych "
                             "figur. W szczególności prostokąty stały się zwykłymi czworokątami."));
    ASSERT_EQ(plan->Elementy().Count(), 1);
    EXPECT_EQ(typeid(*plan->Elementy()[0]), typeid(TElementWIelokat));
    OczekujPunkty(NaObrazie(*plan->Elementy()[0]), prostokatPrzed, 1e-3, "czworokąt z prostokąta");
    EXPECT_GT(prezenter.Odswiezen, odswiezen);
}

TEST_F(KontrolerWidokow, ProstokatyNaWielokaty)
{
    auto *pierwszy = Dodaj<TElementWIelokat>(*plan, {{0, 0}, {10, 0}, {5, 5}});
    auto *prostokat = Dodaj<TElementProstokat>(*plan, {{100, 500}, {100, 100}, {400, 100}, {400, 500}});
    prostokat->UstawNazwe(QStringLiteral("Pokój"));
    prostokat->UstawKolor(0xFF123456u);
    prostokat->UstawOdejmujMnie(true);
    auto *drugi = Dodaj<TElementProstokat>(*plan, {{0, 50}, {0, 0}, {50, 0}, {50, 50}});
    const QString nazwaDrugiego = drugi->ZwrocNazwe();
    auto *h = Linijka(*plan, 0, {{100, 50}, {500, 50}}, 2);
    plan->StanWidoku().Zaznaczony = prostokat;
    plan->StanWidoku().ElementPunktu = prostokat;
    plan->StanWidoku().IndeksPunktu = 2;

    k.ProstokatyNaWielokaty(plan);
    ASSERT_EQ(plan->Elementy().Count(), 3);
    EXPECT_EQ(plan->Elementy()[0], pierwszy);
    TElement *nowy = plan->Elementy()[1];
    ASSERT_EQ(typeid(*nowy), typeid(TElementWIelokat));
    EXPECT_EQ(*nowy->Punkty(), TListaPunktow({{100, 500}, {100, 100}, {400, 100}, {400, 500}}));
    EXPECT_EQ(nowy->ZwrocNazwe(), QStringLiteral("Pokój"));
    EXPECT_EQ(nowy->Kolor(), 0xFF123456u);
    EXPECT_TRUE(static_cast<TElementWIelokat *>(nowy)->OdejmujMnie());
    EXPECT_EQ(nowy->Rodzic(), plan);
    EXPECT_EQ(typeid(*plan->Elementy()[2]), typeid(TElementWIelokat));
    EXPECT_EQ(plan->Elementy()[2]->ZwrocNazwe(), nazwaDrugiego);
    // The child list follows; the selection moves to the polygon, the drag ends.
    EXPECT_EQ(plan->Podelementy().Count(), 4);
    EXPECT_EQ(plan->Podelementy()[3], h);
    EXPECT_EQ(plan->StanWidoku().Zaznaczony, nowy);
    EXPECT_EQ(plan->StanWidoku().ElementPunktu, nullptr);
    EXPECT_EQ(plan->StanWidoku().IndeksPunktu, -1);
}

// Calibrating a plan after its openings were drawn turns its rectangles into
// quadrilaterals; the openings still subtract, so no net area changes.
TEST_F(KontrolerWidokow, KalibracjaPoRysowaniuZachowujeOtwory)
{
    auto *h = Linijka(*plan, 0, {{0, 600}, {1200, 600}}, 12);
    Linijka(*plan, 1, {{0, 0}, {0, 600}}, 6);
    ASSERT_TRUE(k.PrzeliczPlan(plan, true));
    k.ProstujPlan(plan);
    ASSERT_EQ(k.AktualnyStan(), &plan->StanWidoku());
    // A 5 x 4 m room with two 1 x 1 m windows: 18 m2.
    using fixtury::Otwor;
    using fixtury::Prost;
    auto *pokoj = Dodaj<TElementProstokat>(*plan, Prost(100, 100, 600, 500));
    Otwor<TElementProstokat>(*plan, Prost(200, 200, 300, 300));
    Otwor<TElementProstokat>(*plan, Prost(400, 200, 500, 300));
    ASSERT_NEAR(TElementWIelokat::ZwrocPoleNetto(pokoj), 18.0, 1e-9);
    const int przed = plan->Elementy().Count();

    // The same width typed again, and a corrected height.
    for (const auto &[szerokosc, wysokosc] : {std::pair{12.0, 6.0}, std::pair{12.0, 6.0}}) {
        k.AktualnyStan()->Zaznaczony = h;
        k.UstawSzerokoscPlanu(szerokosc);
        k.AktualnyStan()->Zaznaczony = h;
        k.UstawWysokoscPlanu(wysokosc);
    }
    ASSERT_EQ(plan->Elementy().Count(), przed);
    TElement *nowyPokoj = plan->Elementy()[0];
    EXPECT_EQ(typeid(*nowyPokoj), typeid(TElementWIelokat));
    EXPECT_NEAR(TElementWIelokat::ZwrocPoleNetto(nowyPokoj), 18.0, 0.005);
    int otwory = 0;
    for (TElement *e : plan->Elementy())
        otwory += static_cast<TElementWIelokat *>(e)->OdejmujMnie();
    EXPECT_EQ(otwory, 2);
}

TEST_F(KontrolerWidokow, WyrownajElementy)
{
    auto *prostokat = Dodaj<TElementProstokat>(*plan, {{10, 50}, {12, 10}, {80, 8}, {79, 52}});
    auto *h = Linijka(*plan, 0, {{0, 0}, {100, 7}}, 1);
    auto *v = Linijka(*plan, 1, {{5, 0}, {9, 100}}, 1);
    auto *wielokat = Dodaj<TElementWIelokat>(*plan, {{1, 2}, {30, 4}, {9, 40}});
    k.WyrownajElementy(plan);
    EXPECT_EQ(*prostokat->Punkty(), TListaPunktow({{10, 50}, {10, 8}, {80, 8}, {80, 50}}));
    EXPECT_EQ(*h->Punkty(), TListaPunktow({{0, 0}, {100, 0}}));
    EXPECT_EQ(*v->Punkty(), TListaPunktow({{5, 0}, {5, 100}}));
    EXPECT_EQ(*wielokat->Punkty(), TListaPunktow({{1, 2}, {30, 4}, {9, 40}}));
}

struct TPrzypadekPoziomowania
{
    const char *nazwa;
    std::uint8_t cel;
    double katStopnie;
    double obrotStopnie;
    double katPoStopnie;
};

TEST_F(KontrolerWidokow, Poziomowanie)
{
    const TPrzypadekPoziomowania przypadki[] = {
        {"100° do pionu", 1, 100, -10, 90},
        {"100° do poziomu", 0, 100, -280, 180},
        {"30° do poziomu", 0, 30, -30, 0},
        {"300° do pionu", 1, 300, -30, 270},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        k.UtworzRysunek(Obraz(2000, 1000));
        root = k.PlanGlowny();
        TStanPodgladu &podglad = *root->StanWidoku().StanPodgladu;
        const TPoint2 p0(500, 400);
        const double b = p.katStopnie * Pi / 180;
        auto *linijka =
            Dodaj<TElementLinijkaObrotowa>(*root,
                                           {p0, TPoint2(static_cast<float>(500 + 200 * std::cos(b)),
                                                        static_cast<float>(400 + 200 * std::sin(b)))},
                                           p.cel);
        auto *kalibracyjna = Linijka(*root, 0, {{100, 100}, {400, 130}}, 3);
        auto *wielokat = Dodaj<TElementWIelokat>(*root, {{700, 100}, {900, 300}, {650, 350}});
        TElementPlaszczyzna *wewnetrzny =
            DodajPlan(*root, {{1100, 700}, {1100, 300}, {1600, 300}, {1600, 700}});
        ASSERT_TRUE(k.PrzeliczPrzeksztalcenie(wewnetrzny));
        auto *wewnatrz = Dodaj<TElementWIelokat>(*wewnetrzny, {{100, 100}, {500, 150}, {300, 700}});
        const auto wewnatrzPrzed = NaObrazie(*wewnatrz);
        const TPoint2 ekranP0 = podglad.ObrazDoEkranu(p0, false);
        const TListaPunktow wielokatPrzed = *wielokat->Punkty();
        prezenter.Ostrzezenia.clear();

        k.ObrocWgLinijki(linijka);
        const double e = -p.obrotStopnie * Pi / 180;
        // The ruler's ends are single precision: so is its angle.
        EXPECT_NEAR(static_cast<double>(podglad.Rotacja), -e, 1e-6) << p.nazwa;
        // Compared round the circle: just under 360° is 0°.
        const double katPo = static_cast<double>(linijka->Kat()) * 180 / Pi;
        EXPECT_NEAR(std::remainder(katPo - p.katPoStopnie, 360.0), 0.0, 1e-3) << p.nazwa;
        const TPoint2 ekranPo = podglad.ObrazDoEkranu(linijka->Punkty()->Items(0), false);
        EXPECT_NEAR(ekranPo.X, ekranP0.X, 1e-2) << p.nazwa;
        EXPECT_NEAR(ekranPo.Y, ekranP0.Y, 1e-2) << p.nazwa;
        // Any other element turns about the picture origin.
        for (int i = 0; i < 3; ++i) {
            const TPoint2 oczekiwany = TRysowanieHelpers::Obroc(wielokatPrzed[i], TPoint2(0, 0), -e);
            EXPECT_NEAR(wielokat->Punkty()->Items(i).X, oczekiwany.X, 1e-3) << p.nazwa;
            EXPECT_NEAR(wielokat->Punkty()->Items(i).Y, oczekiwany.Y, 1e-3) << p.nazwa;
        }
        // A calibration ruler keeps its direction and length.
        const TPoint2 w = kalibracyjna->Punkty()->Items(1) - kalibracyjna->Punkty()->Items(0);
        EXPECT_NEAR(w.X, 300, 1e-3) << p.nazwa;
        EXPECT_NEAR(w.Y, 30, 1e-3) << p.nazwa;
        // What is drawn in a plan inside turns with the plan.
        std::vector<TPoint2> obrocone;
        for (const TPoint2 &q : wewnatrzPrzed)
            obrocone.push_back(TRysowanieHelpers::Obroc(q, TPoint2(0, 0), -e));
        OczekujPunkty(NaObrazie(*wewnatrz), obrocone, 1e-2, p.nazwa);
        EXPECT_TRUE(prezenter.Ostrzezenia.empty()) << p.nazwa;
        EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany()) << p.nazwa;
    }
}

TEST_F(KontrolerWidokow, PoziomowanieNieproporcjonalnegoPlanuOstrzega)
{
    // 100 and 150 plan units to the metre: the scales do not agree.
    Linijka(*root, 0, {{0, 0}, {600, 0}}, 6);
    Linijka(*root, 1, {{0, 0}, {0, 600}}, 4);
    ASSERT_TRUE(root->CzyZwymiarowana());
    ASSERT_FALSE(root->CzySkaleZgodne());
    auto *linijka = Dodaj<TElementLinijkaObrotowa>(*root, {{0, 0}, {100, 10}}, std::uint8_t{0});
    k.ObrocWgLinijki(linijka);
    ASSERT_EQ(prezenter.Ostrzezenia.size(), 1u);
    EXPECT_EQ(prezenter.Ostrzezenia[0].Tytul, QStringLiteral("Obrót"));
    EXPECT_EQ(prezenter.Ostrzezenia[0].Tekst,
              QStringLiteral("Analizowany plan nie jest proporcjonalny, dlatego jego obrót spowoduje "
                             "zafałszowanie wyników. Patrz w instrukcji pod hasłem \"Pionuj i poziomuj\"."));
    // It still levels.
    EXPECT_NEAR(static_cast<double>(root->StanWidoku().StanPodgladu->Rotacja), -std::atan2(10.0, 100.0),
                1e-6);
}

TEST_F(KontrolerWidokow, PoziomowanieBezKierunkuNicNieRobi)
{
    auto *linijka = Dodaj<TElementLinijkaObrotowa>(*root, {{300, 300}, {300, 300}}, std::uint8_t{1});
    k.ObrocWgLinijki(linijka);
    EXPECT_EQ(root->StanWidoku().StanPodgladu->Rotacja, 0.0L);
    EXPECT_FALSE(k.Obrazek()->CzyZmodyfikowany());
    k.ObrocWgLinijki(nullptr);
}

} // namespace
