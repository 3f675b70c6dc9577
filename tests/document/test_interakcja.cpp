// The drawing driven as a user drives it: pointer presses, moves and
// releases, double clicks and keys go to the controller, the presenter's
// prompts are answered like dialogs, and the measured values are read back.
#include "common/Fixtury.h"
#include "common/TestInterakcji.h"
#include "common/TestKontrolera.h"
#include "common/WierszTabeli.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "persistence/TOpcjeWymiarni.h"
#include "persistence/TPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

int IndeksWDrzewie(const TKontrolerStanu &AK, const TElement *AElement)
{
    for (int i = 1; AK.ElementWgIndeksu(i); ++i)
        if (AK.ElementWgIndeksu(i) == AElement)
            return i;
    return 0;
}

// Root view: one ruler of 1000 pixels said to be 20 m calibrates both axes at
// 50 pixels a metre (the other ruler appears by itself). Correcting the first
// ruler to 25 m by a double click keeps the picture's pixels square: the other
// ruler follows and a figure of 400 x 200 pixels reads 10 x 5 m. A ruler the
// user has set to a size of its own, out of agreement, is left alone.
TEST_F(Interakcja, PoprawionyWymiarWWidokuGlownymPociagaDrugaLinijke)
{
    struct TPrzypadek
    {
        const char *Nazwa;
        bool Pozioma;
        // The other ruler set by hand out of agreement before the correction.
        bool WlasnaDruga;
        double SkalaX, SkalaY;
    };
    const TPrzypadek przypadki[] = {
        {"szerokość", true, false, 40, 40},
        {"wysokość", false, false, 40, 40},
        {"szerokość przy własnej wysokości", true, true, 40, 80},
        {"wysokość przy własnej szerokości", false, true, 80, 40},
    };
    for (const TPrzypadek &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        SetUp();
        prezenter.NaSzerokosc = [&] { k.UstawSzerokoscPlanu(20.0); };
        prezenter.NaWysokosc = [&] { k.UstawWysokoscPlanu(20.0); };
        TElementPlaszczyzna *root = k.PlanGlowny();
        const TPoint2 a(100, 50), b = p.Pozioma ? TPoint2(1100, 50) : TPoint2(100, 850);
        if (p.Pozioma)
            k.DodajLinijkeH();
        else
            k.DodajLinijkeV();
        // The vertical ruler is 800 pixels: 16 m at 50 pixels a metre.
        prezenter.NaWysokosc = [&] { k.UstawWysokoscPlanu(16.0); };
        Klikaj({a, b});
        ASSERT_TRUE(root->CzyZwymiarowana()) << p.Nazwa;
        ASSERT_NEAR(root->SkalaX(), 50, 1e-4) << p.Nazwa;
        ASSERT_NEAR(root->SkalaY(), 50, 1e-4) << p.Nazwa;
        if (p.WlasnaDruga) {
            if (p.Pozioma)
                root->LinijkaV()->UstawWartosc({0, root->LinijkaV()->Wartosc().Y * 50 / 80});
            else
                root->LinijkaH()->UstawWartosc({root->LinijkaH()->Wartosc().X * 50 / 80, 0});
        }

        prezenter.NaSzerokosc = [&] { k.UstawSzerokoscPlanu(25.0); };
        prezenter.NaWysokosc = [&] { k.UstawWysokoscPlanu(20.0); };
        k.AnulujTworzenie();
        const int pytan = prezenter.PytanOSzerokosc + prezenter.PytanOWysokosc;
        Dwuklik(a + (b - a) * 0.5);
        EXPECT_EQ(prezenter.PytanOSzerokosc + prezenter.PytanOWysokosc, pytan + 1) << p.Nazwa;
        EXPECT_NEAR(root->SkalaX(), p.SkalaX, 1e-3) << p.Nazwa;
        EXPECT_NEAR(root->SkalaY(), p.SkalaY, 1e-3) << p.Nazwa;
        if (!p.WlasnaDruga) {
            auto *figura = fixtury::Dodaj<TElementWIelokat>(*root, fixtury::Prost(100, 100, 500, 300));
            EXPECT_DOUBLE_EQ(TElementWIelokat::ZwrocPoleNetto(figura), 50) << p.Nazwa;
        }
    }
}

// Everything a user reads or a file keeps of every element of the drawing:
// kind, points (compared bit for bit), name, value and descriptions.
struct TOdczyt
{
    std::string Rodzaj;
    std::vector<TPoint2> Punkty;
    QString Nazwa, Opis, OpisObwodu;
    double Netto = 0, Obwod = 0;
    bool operator==(const TOdczyt &) const = default;
};

std::vector<TOdczyt> Odczytaj(const TKontrolerStanu &AK)
{
    std::vector<TOdczyt> wynik;
    for (int i = 1; const TElement *e = AK.ElementWgIndeksu(i); ++i)
        wynik.push_back({typeid(*e).name(), e->Punkty()->Punkty(), e->ZwrocNazwe(), e->ZwrocOpis(),
                         e->ZwrocOpisObwodu(), TElementWIelokat::ZwrocPoleNetto(e), e->ZwrocObwod()});
    return wynik;
}

// Looking at a plan, or saving and reopening the project, changes nothing the
// user drew: the coordinates stay bit for bit, and so every value and
// description. (Each opening used to map every child out to the picture and
// back through the plan's transform, and the rounding noise of the trip
// broke a polygon's right angles.)
TEST_F(Interakcja, OgladaniePlanuIPonowneOtwarcieNieZmieniajaWspolrzednych)
{
    TElementPlaszczyzna *plan = NowyPlanSkalibrowany();
    ASSERT_NE(plan, nullptr);
    // A four-corner room drawn with Ctrl snapping, so its corners are right
    // angles exactly, a rectangle, an opening and a polyline.
    k.OnKeyDown(KlawiszCtrl, true);
    k.DodajWielokat();
    Klikaj({{233.3f, 512.7f}, {233.1f, 110.2f}, {367.9f, 110.4f}, {368.2f, 512.5f}});
    k.OnKeyPress(KlawiszEnter);
    k.OnKeyUp(KlawiszCtrl);
    k.DodajProstokat();
    Klikaj({{500.5f, 400.25f}, {777.7f, 400.25f}, {777.7f, 150.1f}});
    k.DodajWielokat();
    Klikaj({{300.3f, 300.3f}, {450.1f, 300.3f}, {450.1f, 200.7f}, {300.3f, 200.7f}});
    k.OnKeyPress(KlawiszEnter);
    k.PrzelaczOdejmowanie();
    k.DodajProstaLamana();
    Klikaj({{50.5f, 50.5f}, {650.25f, 90.75f}, {900.1f, 700.3f}});
    k.OnKeyPress(KlawiszEnter);
    k.AnulujTworzenie();
    ASSERT_EQ(plan->Elementy().Count(), 4);
    const std::vector<TOdczyt> przed = Odczytaj(k);
    ASSERT_EQ(przed.size(), 7u); // the plan, its four figures and its two rulers

    for (int i = 0; i < 10; ++i) {
        k.CofnijProstowanie();
        ASSERT_TRUE(k.CzyStanGlowny());
        Dwuklik({600, 500});
        ASSERT_EQ(Plan(), plan) << "otwarcie " << i;
        ASSERT_TRUE(Odczytaj(k) == przed) << "po otwarciu " << i;
    }
    const QString projekt = pliki.filePath(QStringLiteral("rzut.wmr"));
    for (int i = 0; i < 3; ++i) {
        k.ZapiszProjekt(projekt);
        k.WczytajProjekt(projekt);
        const std::vector<TOdczyt> po = Odczytaj(k);
        ASSERT_EQ(po.size(), przed.size());
        for (size_t j = 0; j < po.size(); ++j) {
            EXPECT_EQ(po[j].Punkty, przed[j].Punkty) << "element " << j << " po wczytaniu " << i;
            EXPECT_EQ(po[j].Opis, przed[j].Opis) << "element " << j << " po wczytaniu " << i;
            EXPECT_TRUE(po[j] == przed[j]) << "element " << j << " po wczytaniu " << i;
        }
    }
}

double PolePunktow(const TListaPunktow &P)
{
    double s = 0;
    for (int i = 0; i < P.Count(); ++i) {
        const TPoint2 a = P[i], b = P[(i + 1) % P.Count()];
        s += static_cast<double>(a.X) * b.Y - static_cast<double>(b.X) * a.Y;
    }
    return std::fabs(s) / 2;
}

double Kierunek(TPoint2 A, TPoint2 B)
{
    return std::atan2(static_cast<double>(B.Y) - A.Y, static_cast<double>(B.X) - A.X);
}

// Rectangles along slanted walls keep their own orientation when the plan's
// corners or edges are dragged in the root view: squaring after the drag
// keeps each one's first side's direction and gives it right angles in plan
// space, and its area changes no more than the drag itself changes it. An
// axis-aligned rectangle is squared onto the axes as before.
TEST_F(Interakcja, ProstokatySkosneZostajaSkosnePoPrzeciagnieciuPlanu)
{
    TElementPlaszczyzna *plan = NowyPlanSkalibrowany();
    ASSERT_NE(plan, nullptr);

    // 150 x 100 units, turned about (600, 350) by each angle; 0 is axis-aligned.
    const double katy[] = {0, 10, 30, 45, 60, 80, -20};
    std::vector<TElementProstokat *> prostokaty;
    for (const double stopnie : katy) {
        const double a = stopnie * std::numbers::pi / 180;
        const double c = std::cos(a), s = std::sin(a);
        std::vector<TPoint2> p;
        for (const auto &[x, y] : {std::pair{0.0, 100.0}, {0.0, 0.0}, {150.0, 0.0}, {150.0, 100.0}})
            p.push_back({static_cast<float>(600 + x * c - y * s), static_cast<float>(350 + x * s + y * c)});
        prostokaty.push_back(fixtury::Dodaj<TElementProstokat>(*plan, p));
    }
    k.CofnijProstowanie();
    ASSERT_TRUE(k.CzyStanGlowny());

    struct TRuch
    {
        const char *Nazwa;
        TPoint2 Od, Do;
    };
    // Plan corners at (200, 820), (260, 220), (980, 260), (1040, 780).
    const TRuch ruchy[] = {
        {"róg o 3 piksele", {980, 260}, {983, 258}},
        {"róg daleko", {1040, 780}, {1090, 840}},
        {"krawędź", {620, 240}, {620, 200}},
    };
    for (const TRuch &ruch : ruchy) {
        k.AktualnyStan()->Zaznaczony = plan;
        std::vector<std::vector<TPoint2>> naObrazie;
        std::vector<double> polaPrzed;
        for (TElementProstokat *p : prostokaty) {
            naObrazie.push_back(fixtury::NaObrazie(*p));
            polaPrzed.push_back(PolePunktow(*p->Punkty()));
        }
        Przeciagnij(Ekran(ruch.Od), Ekran(ruch.Do));
        ASSERT_EQ(k.AktualnyStan()->Tryb, TrybBezczynny) << ruch.Nazwa;
        const TPrzeksztalceniaMacierzowe &t = plan->Przeksztalcenie();
        for (size_t i = 0; i < prostokaty.size(); ++i) {
            const std::string opis = std::string(ruch.Nazwa) + ", " + std::to_string(katy[i]) + " stopni";
            // Where the drag alone put the corners: the old picture points in the new plan space.
            TListaPunktow znieksztalcony(naObrazie[i]);
            t.ZAnaBWmiejscu(znieksztalcony);
            const TListaPunktow &p = *prostokaty[i]->Punkty();
            const double zmianaRuchu = std::fabs(PolePunktow(znieksztalcony) - polaPrzed[i]);
            EXPECT_LE(std::fabs(PolePunktow(p) - polaPrzed[i]), 2 * zmianaRuchu + 1e-3 * polaPrzed[i])
                << opis << ": " << polaPrzed[i] << " -> " << PolePunktow(p);
            EXPECT_GT(prostokaty[i]->ZwrocPole(), 0.1) << opis;
            // Right angles, the first side's direction as the drag left it.
            const double u = Kierunek(p[0], p[1]), v = Kierunek(p[0], p[3]);
            EXPECT_NEAR(std::fabs(std::remainder(u - v, std::numbers::pi)), std::numbers::pi / 2, 1e-4)
                << opis;
            if (katy[i] == 0) {
                EXPECT_EQ(p[1].X, p[0].X) << opis;
                EXPECT_EQ(p[3].Y, p[0].Y) << opis;
            } else {
                EXPECT_NEAR(u, Kierunek(znieksztalcony[0], znieksztalcony[1]), 1e-4) << opis;
            }
        }
    }
}

TEST_F(Interakcja, PomiarOdKalibracjiDoPonownegoOtwarciaProjektu)
{
    // Root view: a horizontal ruler of 600 pixels said to be 6 m. The vertical
    // one appears by itself: the picture's pixels are square.
    prezenter.NaSzerokosc = [&] { k.UstawSzerokoscPlanu(6.0); };
    k.DodajLinijkeH();
    Klikaj({{100, 100}, {700, 100}});
    EXPECT_EQ(prezenter.PytanOSzerokosc, 1);
    TElementPlaszczyzna *root = k.PlanGlowny();
    ASSERT_NE(root->LinijkaH(), nullptr);
    ASSERT_NE(root->LinijkaV(), nullptr);
    EXPECT_FLOAT_EQ(root->LinijkaH()->Wartosc().X, 6.0f);
    const TPoint2 v0 = root->LinijkaV()->Punkty()->Items(0);
    const TPoint2 v1 = root->LinijkaV()->Punkty()->Items(1);
    EXPECT_EQ(v0, root->LinijkaH()->Punkty()->Items(0));
    EXPECT_NEAR(v0.X, 100, 1e-3);
    EXPECT_NEAR(v0.Y, 100, 1e-3);
    EXPECT_EQ(v1.X, v0.X);
    EXPECT_FLOAT_EQ(v1.Y - v0.Y, root->LinijkaH()->Punkty()->Items(1).X - v0.X);
    EXPECT_FLOAT_EQ(root->LinijkaV()->Wartosc().Y, 6.0f);
    EXPECT_EQ(prezenter.PytanOWysokosc, 0);
    EXPECT_EQ(k.AktualnyStan()->Tryb, TrybBezczynny);

    // A plan photographed in perspective, by four clicks.
    k.DodajPlaszczyzne();
    Klikaj({{200, 820}, {260, 220}, {980, 260}, {1040, 780}});
    ASSERT_EQ(k.Edytor(), nullptr);
    auto *plan = dynamic_cast<TElementPlaszczyzna *>(root->Elementy()[0]);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->LiczbaPunktow(), 4);
    // One notice for each element finished.
    EXPECT_EQ(prezenter.Zmiany.size(), 2u);

    // Its straightened view, calibrated 8 m by 5 m.
    Dwuklik({600, 500});
    ASSERT_FALSE(k.CzyStanGlowny());
    ASSERT_EQ(Plan(), plan);
    auto prostokat = [&] { return *plan->Przeksztalcenie().Punkty(); };
    prezenter.NaSzerokosc = [&] { k.UstawSzerokoscPlanu(8.0); };
    prezenter.NaWysokosc = [&] { k.UstawWysokoscPlanu(5.0); };
    {
        const TListaPunktow r = prostokat();
        k.DodajLinijkeH();
        Klikaj({r[1], r[2]});
    }
    {
        const TListaPunktow r = prostokat();
        k.DodajLinijkeV();
        Klikaj({r[1], r[0]});
    }
    EXPECT_EQ(prezenter.PytanOWysokosc, 1);
    ASSERT_TRUE(plan->CzyZwymiarowana());
    const double sx = plan->SkalaX();
    const double sy = plan->SkalaY();
    // Plan space is isotropic once both rulers are set.
    EXPECT_NEAR(sx, sy, 0.01 * sx);
    auto m = [&](double AX, double AY) {
        return TPoint2(static_cast<float>(AX * sx), static_cast<float>(AY * sy));
    };

    // A 4 m by 2 m room and a 0.8 m by 1 m opening in it.
    k.DodajProstokat();
    Klikaj({m(2, 3), m(6, 3), m(6, 1)});
    auto *pokoj = dynamic_cast<TElementProstokat *>(plan->Elementy()[0]);
    ASSERT_NE(pokoj, nullptr);
    k.DodajWielokat();
    Klikaj({m(2.4, 2.5), m(3.2, 2.5), m(3.2, 1.5), m(2.4, 1.5)});
    k.OnKeyPress(KlawiszEnter);
    auto *otwor = dynamic_cast<TElementWIelokat *>(plan->Elementy()[1]);
    ASSERT_NE(otwor, nullptr);
    EXPECT_EQ(otwor->LiczbaPunktow(), 4);

    // A finished element stays selected; a click on empty space drops it.
    ASSERT_EQ(k.Zaznaczony(), otwor);
    Klik(m(7.5, 4.5));
    EXPECT_EQ(k.Zaznaczony(), nullptr);
    // Clicking the opening hits the room too: the user picks it from the list.
    Klik(m(2.8, 2.0));
    ASSERT_EQ(prezenter.Zapytania.size(), 1u);
    EXPECT_EQ(prezenter.Zapytania[0], QStringList({pokoj->ZwrocNazwe(), otwor->ZwrocNazwe()}));
    EXPECT_EQ(k.Zaznaczony(), nullptr);
    k.ZaznaczZListy(1);
    ASSERT_EQ(k.Zaznaczony(), otwor);
    k.PrzelaczOdejmowanie();
    EXPECT_NEAR(TElementWIelokat::ZwrocPoleNetto(pokoj), 8.0 - 0.8, 0.01);

    // Select the room, then drag its top right corner 1 m to the right.
    Klik(m(5, 2));
    ASSERT_EQ(k.Zaznaczony(), pokoj);
    int rog = -1;
    for (int i = 0; i < 4; ++i)
        if (std::abs(pokoj->Punkty()->Items(i).X - m(6, 1).X) < 0.5f &&
            std::abs(pokoj->Punkty()->Items(i).Y - m(6, 1).Y) < 0.5f)
            rog = i;
    ASSERT_GE(rog, 0);
    const int poZmianie = prezenter.PoZmianie;
    Przeciagnij(Ekran(m(6, 1)), Ekran(m(7, 1)));
    EXPECT_EQ(k.AktualnyStan()->Tryb, TrybBezczynny);
    EXPECT_EQ(k.Edytor(), nullptr);
    EXPECT_EQ(prezenter.PoZmianie, poZmianie + 1);
    EXPECT_NEAR(TElementWIelokat::ZwrocPoleNetto(pokoj), 10.0 - 0.8, 0.01);

    // Ctrl-drag moves the room by 0.2 m; the tree follows on release.
    const TListaPunktow przed = *pokoj->Punkty();
    k.OnKeyDown(KlawiszCtrl, true);
    Przeciagnij(Ekran(m(5, 2)), Ekran(m(5.2, 2)));
    k.OnKeyUp(KlawiszCtrl);
    EXPECT_EQ(prezenter.PoZmianie, poZmianie + 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(pokoj->Punkty()->Items(i).X - przed[i].X, m(0.2, 0).X, 0.05);
        EXPECT_NEAR(pokoj->Punkty()->Items(i).Y, przed[i].Y, 0.05);
    }
    EXPECT_NEAR(TElementWIelokat::ZwrocPoleNetto(pokoj), 10.0 - 0.8, 0.01);

    // Ctrl+C, then Ctrl+V twice at the pointer.
    k.OnKeyDown(KlawiszC, true);
    k.OnMouseMove(Ekran(m(4, 4)));
    k.OnKeyDown(KlawiszV, true);
    k.OnKeyDown(KlawiszV, true);
    ASSERT_EQ(plan->Elementy().Count(), 4);
    EXPECT_EQ(plan->Elementy()[2]->ZwrocNazwe(), pokoj->ZwrocNazwe() + QStringLiteral(" (kopia 1)"));
    EXPECT_EQ(plan->Elementy()[3]->ZwrocNazwe(), pokoj->ZwrocNazwe() + QStringLiteral(" (kopia 2)"));
    const TPoint2 srodek = plan->Elementy()[2]->ZwrocSrodek();
    EXPECT_NEAR(srodek.X, m(4, 4).X, 0.5);
    EXPECT_NEAR(srodek.Y, m(4, 4).Y, 0.5);

    // A double click on empty space leaves the view; another on the plan
    // opens it again.
    Dwuklik(m(7.5, 4.8));
    ASSERT_TRUE(k.CzyStanGlowny());
    Dwuklik({600, 500});
    ASSERT_EQ(Plan(), plan);

    // A plan inside the plan, opened, then deleted from the tree while shown.
    k.DodajPlaszczyzne();
    Klikaj({m(0.2, 4.8), m(0.2, 3.6), m(1.6, 3.6), m(1.6, 4.8)});
    auto *wewnetrzny = dynamic_cast<TElementPlaszczyzna *>(plan->Elementy()[4]);
    ASSERT_NE(wewnetrzny, nullptr);
    Dwuklik(m(0.9, 4.2));
    ASSERT_EQ(Plan(), wewnetrzny);
    ASSERT_EQ(k.Stany().size(), 3u);
    k.UsunElement(IndeksWDrzewie(k, wewnetrzny));
    EXPECT_TRUE(k.CzyStanGlowny());
    EXPECT_EQ(plan->Elementy().Count(), 4);

    // Saved and opened again: the same values.
    const QString sciezka = pliki.filePath(QStringLiteral("rzut.wmr"));
    k.ZapiszProjekt(sciezka);
    const auto drugi = Otworz(sciezka);
    auto *plan2 = dynamic_cast<TElementPlaszczyzna *>(drugi->PlanGlowny()->Elementy()[0]);
    ASSERT_NE(plan2, nullptr);
    ASSERT_EQ(plan2->Elementy().Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const TElement *a = plan->Elementy()[i];
        const TElement *b = plan2->Elementy()[i];
        EXPECT_EQ(b->ZwrocNazwe(), a->ZwrocNazwe());
        EXPECT_NEAR(TElementWIelokat::ZwrocPoleNetto(b), TElementWIelokat::ZwrocPoleNetto(a), 0.005) << i;
    }
    EXPECT_NEAR(TElementWIelokat::ZwrocPoleNetto(plan2->Elementy()[0]), 9.2, 0.01);
    EXPECT_TRUE(dynamic_cast<TElementWIelokat *>(plan2->Elementy()[1])->OdejmujMnie());
}

TEST_F(Interakcja, PunktChwytanyTylkoWZaznaczonymElemencieIBlizejNiz10Pikseli)
{
    k.DodajProstokat();
    Klikaj({{100, 400}, {500, 400}, {500, 200}});
    TElement *pokoj = k.PlanGlowny()->Elementy()[0];
    Klik({900, 800});
    ASSERT_EQ(k.Zaznaczony(), nullptr);
    const TPoint2 rog = Ekran(pokoj->Punkty()->Items(2));

    // Unselected: a press by its corner only selects it.
    // Corner 2 is the top right one.
    ASSERT_NEAR(pokoj->Punkty()->Items(2).X, 500, 1e-3);
    ASSERT_NEAR(pokoj->Punkty()->Items(2).Y, 200, 1e-3);
    k.OnMouseDown(rog + TPoint2(-5, 5), PrzyciskLewy);
    EXPECT_EQ(k.AktualnyStan()->Tryb, TrybBezczynny);
    k.OnMouseUp(rog + TPoint2(-5, 5), PrzyciskLewy);
    ASSERT_EQ(k.Zaznaczony(), pokoj);
    EXPECT_EQ(pokoj->Przezroczystosc(), 0);

    struct Przypadek
    {
        float dx;
        std::uint8_t tryb;
    };
    for (const Przypadek &p : {Przypadek{10.0f, TrybBezczynny}, Przypadek{9.9f, TrybPunkt}}) {
        // Beside the corner, outside the room and off its outline.
        Klik({300, 300});
        ASSERT_EQ(k.Zaznaczony(), pokoj);
        const TPoint2 obok = rog + TPoint2(p.dx, 0.0f);
        k.OnMouseDown(obok, PrzyciskLewy);
        EXPECT_EQ(k.AktualnyStan()->Tryb, p.tryb) << p.dx;
        if (p.tryb == TrybPunkt) {
            EXPECT_EQ(k.AktualnyStan()->IndeksPunktu, 2);
            ASSERT_FALSE(prezenter.Kursory.empty());
            EXPECT_EQ(prezenter.Kursory.back(), rog);
        } else {
            // Not grabbed, so the press selected what lies there: nothing.
            EXPECT_EQ(k.Zaznaczony(), nullptr);
        }
        k.OnMouseUp(obok, PrzyciskLewy);
        EXPECT_EQ(k.AktualnyStan()->Tryb, TrybBezczynny);
        EXPECT_EQ(k.Edytor(), nullptr);
    }
    // The point was dropped where it was grabbed: the room is unchanged.
    EXPECT_NEAR(pokoj->Punkty()->Items(2).X, 500, 1e-3);
    // Far from the outline: a press outside selects nothing.
    Klik({900, 800});
    EXPECT_EQ(k.Zaznaczony(), nullptr);
}

TEST_F(Interakcja, NakladajaceSieElementyPytanieIPrawyKlik)
{
    k.DodajProstokat();
    Klikaj({{100, 400}, {500, 400}, {500, 200}});
    k.DodajWielokat();
    Klikaj({{300, 300}, {700, 300}, {700, 500}});
    k.OnKeyPress(KlawiszEnter);
    TElement *a = k.PlanGlowny()->Elementy()[0];
    TElement *b = k.PlanGlowny()->Elementy()[1];
    const TPoint2 wspolny = {450, 320};
    Klik({900, 800});
    ASSERT_EQ(k.Zaznaczony(), nullptr);

    // A right click never asks: nothing selected, the plan's menu shown.
    Klik(wspolny, PrzyciskPrawy);
    EXPECT_TRUE(prezenter.Zapytania.empty());
    EXPECT_EQ(prezenter.Menu, 1);
    EXPECT_EQ(k.Zaznaczony(), nullptr);
    EXPECT_EQ(k.ListaTrafien(), std::vector<TElement *>({a, b}));

    // A left click asks; the choice is selected.
    Klik(wspolny);
    ASSERT_EQ(prezenter.Zapytania.size(), 1u);
    EXPECT_EQ(prezenter.Zapytania[0], QStringList({a->ZwrocNazwe(), b->ZwrocNazwe()}));
    EXPECT_EQ(k.Zaznaczony(), nullptr);
    k.ZaznaczZListy(5);
    EXPECT_EQ(k.Zaznaczony(), nullptr);
    k.ZaznaczZListy(1);
    EXPECT_EQ(k.Zaznaczony(), b);

    // Clicking there again keeps it without asking.
    Klik(wspolny);
    EXPECT_EQ(prezenter.Zapytania.size(), 1u);
    EXPECT_EQ(k.Zaznaczony(), b);

    // The list is forgotten once an element on it is deleted.
    Klik({900, 800});
    Klik(wspolny);
    ASSERT_EQ(prezenter.Zapytania.size(), 2u);
    k.UsunElement(2);
    k.ZaznaczZListy(1);
    EXPECT_EQ(k.Zaznaczony(), nullptr);
    EXPECT_TRUE(k.ListaTrafien().empty());
    k.ZaznaczZListy(0);
    EXPECT_EQ(k.Zaznaczony(), nullptr);

    // A tool started with a selection leaves none.
    Klik(wspolny);
    ASSERT_EQ(k.Zaznaczony(), a);
    k.DodajLinijke();
    EXPECT_NE(k.Zaznaczony(), a);
    k.AnulujTworzenie();
    EXPECT_EQ(k.Zaznaczony(), nullptr);
}

TEST_F(Interakcja, PrzeciaganiePustegoRysunkuPrzesuwaWidokACtrlElement)
{
    k.DodajProstokat();
    Klikaj({{100, 400}, {500, 400}, {500, 200}});
    TElement *pokoj = k.PlanGlowny()->Elementy()[0];
    const TListaPunktow punkty = *pokoj->Punkty();
    TStanPodgladu &podglad = *k.AktualnyStan()->StanPodgladu;

    // Left drag on empty drawing, and a middle drag anywhere, pan.
    for (const std::uint8_t przycisk : {PrzyciskLewy, PrzyciskSrodkowy}) {
        const TPoint2 przesuniecie = podglad.Przesuniecie;
        Przeciagnij({900, 700}, {940, 680}, przycisk);
        EXPECT_EQ(podglad.Przesuniecie, przesuniecie + TPoint2(40, -20)) << int(przycisk);
    }
    EXPECT_EQ(*pokoj->Punkty(), punkty);

    // Ctrl-drag of the selected room moves the room, not the view, and the
    // change counts as one: the tree refreshes and the document is modified.
    Klik({300, 300});
    ASSERT_EQ(k.Zaznaczony(), pokoj);
    k.Obrazek()->UstawZmodyfikowany(false);
    const TPoint2 przesuniecie = podglad.Przesuniecie;
    const int poZmianie = prezenter.PoZmianie;
    k.OnKeyDown(KlawiszCtrl, true);
    Przeciagnij(Ekran({300, 300}), Ekran({300, 300}) + TPoint2(30, 10));
    EXPECT_EQ(prezenter.PoZmianie, poZmianie + 1);
    k.OnKeyUp(KlawiszCtrl);
    EXPECT_EQ(prezenter.PoZmianie, poZmianie + 1);
    ASSERT_FALSE(prezenter.Zmiany.empty());
    EXPECT_EQ(prezenter.Zmiany.back().Zmienione, std::vector<TElement *>{pokoj});
    EXPECT_EQ(podglad.Przesuniecie, przesuniecie);
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
    const double skala = podglad.Skala;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(pokoj->Punkty()->Items(i).X - punkty[i].X, 30 / skala, 1e-3);
        EXPECT_NEAR(pokoj->Punkty()->Items(i).Y - punkty[i].Y, 10 / skala, 1e-3);
    }
}

// In continuous drawing the next figure waits for its first point: undo then
// takes the last figure drawn and redo brings it back, the tool going on. A
// figure with points placed is dropped first; a tool started by hand is left.
TEST_F(Interakcja, CofanieWRysowaniuCiaglymZabieraOstatniaFigure)
{
    k.Opcje()->UstawRysujCiagle(true);
    const auto narysowane = [&] { return k.PlanGlowny()->Elementy().Count() - (k.NowyElement() ? 1 : 0); };
    const auto rysujeProstokat = [&] {
        return dynamic_cast<TElementProstokat *>(k.NowyElement()) != nullptr &&
               k.AktualnyStan()->Tryb == TrybTworzenie && k.Edytor() != nullptr;
    };

    k.DodajProstokat();
    Klikaj({{100, 400}, {500, 400}, {500, 200}});
    Klikaj({{600, 400}, {900, 400}, {900, 200}});
    ASSERT_EQ(narysowane(), 2);
    ASSERT_TRUE(rysujeProstokat());
    EXPECT_FALSE(k.CzyCofnieciePorzuciRysowany());

    k.Cofnij();
    EXPECT_EQ(narysowane(), 1);
    EXPECT_TRUE(rysujeProstokat());
    k.Ponow();
    EXPECT_EQ(narysowane(), 2);
    EXPECT_TRUE(rysujeProstokat());
    k.Cofnij();
    EXPECT_EQ(narysowane(), 1);

    // The tool goes on drawing where it left off.
    Klikaj({{600, 700}, {900, 700}, {900, 500}});
    EXPECT_EQ(narysowane(), 2);
    // A figure begun is what undo drops first, as without continuous drawing.
    Klik({100, 800});
    EXPECT_TRUE(k.CzyCofnieciePorzuciRysowany());
    k.Cofnij();
    EXPECT_EQ(k.NowyElement(), nullptr);
    EXPECT_EQ(narysowane(), 2);
    k.Cofnij();
    EXPECT_EQ(narysowane(), 1);

    // A tool the user has just started is what undo gives up.
    k.DodajProstokat();
    EXPECT_TRUE(k.CzyCofnieciePorzuciRysowany());
    k.Cofnij();
    EXPECT_EQ(k.NowyElement(), nullptr);
    EXPECT_EQ(narysowane(), 1);
}

TEST_F(Interakcja, RysowanieCiagle)
{
    k.Opcje()->UstawRysujCiagle(true);
    auto nowy = [&] { return k.NowyElement() ? &typeid(*k.NowyElement()) : nullptr; };

    k.DodajProstokat();
    Klikaj({{100, 400}, {500, 400}, {500, 200}});
    EXPECT_EQ(nowy(), &typeid(TElementProstokat));
    EXPECT_EQ(k.AktualnyStan()->Tryb, TrybTworzenie);
    EXPECT_EQ(k.Zaznaczony(), k.NowyElement());

    k.DodajPlaszczyzne();
    Klikaj({{600, 800}, {600, 500}, {1000, 500}, {1000, 800}});
    EXPECT_EQ(nowy(), &typeid(TElementWIelokat));

    k.DodajProstaLamana();
    Klikaj({{100, 100}, {200, 150}});
    k.OnKeyPress(KlawiszEnter);
    EXPECT_EQ(nowy(), &typeid(TElementProstaLamana));

    k.DodajLinijke();
    Klikaj({{100, 600}, {300, 600}});
    EXPECT_EQ(nowy(), &typeid(TElementLinijka));

    // A levelling ruler ends the tool, as a complete ruler pair does.
    k.DodajObrotPoziomy();
    Klikaj({{100, 700}, {300, 710}});
    EXPECT_EQ(nowy(), nullptr);
    EXPECT_EQ(k.Edytor(), nullptr);
    EXPECT_EQ(k.AktualnyStan()->Tryb, TrybBezczynny);

    k.DodajLinijkeH();
    Klikaj({{100, 50}, {400, 50}});
    EXPECT_NE(k.PlanGlowny()->LinijkaV(), nullptr);
    EXPECT_EQ(nowy(), nullptr);
    EXPECT_EQ(k.AktualnyStan()->Tryb, TrybBezczynny);
    // Four corners on one line make no plan: it is dropped with a warning.
    k.Opcje()->UstawRysujCiagle(false);
    const int elementow = k.PlanGlowny()->Elementy().Count();
    k.DodajPlaszczyzne();
    Klikaj({{100, 850}, {300, 850}, {500, 850}, {700, 850}});
    EXPECT_EQ(k.PlanGlowny()->Elementy().Count(), elementow);
    EXPECT_EQ(k.AktualnyStan()->Tryb, TrybBezczynny);
    EXPECT_EQ(k.Edytor(), nullptr);
    ASSERT_FALSE(prezenter.Ostrzezenia.empty());
    EXPECT_EQ(prezenter.Ostrzezenia.back().Tytul, TytulZlegoPlanu());
}

// The rectangle as the help teaches it: two presses fix the first side, the
// third anywhere on the opposite side gives the depth. The far corner, the
// middle of the far wall and a point past the far corner along that wall make
// one room, on either side of the first side, square or slanted, in a root
// view with square metres or with a metre across half as long as a metre down
// on the picture, and in a plan photographed in perspective. What the pointer
// shows just before the third press is what the press makes.
TEST_F(Interakcja, ProstokatTrzecimKliknieciemWyznaczaGlebokoscPokoju)
{
    enum TPlan { TP_Kwadratowy, TP_Wydluzony, TP_Perspektywa };
    struct TPrzypadek
    {
        const char *Nazwa;
        TPlan Plan;
        double Kat;    // direction of the first side, degrees, in metres
        double Wzdluz; // where the third press falls along the far wall: 1 far corner, 0.5 middle
        double Strona; // which side of the first side: 1 or -1
    };
    const TPrzypadek przypadki[] = {
        {"narożnik po przekątnej", TP_Kwadratowy, 0, 1.0, 1},
        {"środek dalszej ściany", TP_Kwadratowy, 0, 0.5, 1},
        {"za dalszym narożnikiem", TP_Kwadratowy, 0, 1.5, 1},
        {"po drugiej stronie boku", TP_Kwadratowy, 0, 0.5, -1},
        {"skośny, środek ściany", TP_Kwadratowy, 30, 0.5, 1},
        {"skośny, przed narożnikiem, druga strona", TP_Kwadratowy, 30, -0.25, -1},
        {"skośny w planie wydłużonym", TP_Wydluzony, 30, 0.5, 1},
        {"skośny w planie wydłużonym, druga strona", TP_Wydluzony, -20, 1.5, -1},
        {"perspektywa, narożnik", TP_Perspektywa, 0, 1.0, 1},
        {"perspektywa, środek ściany", TP_Perspektywa, 0, 0.5, 1},
        {"perspektywa, za narożnikiem, druga strona", TP_Perspektywa, 0, 1.5, -1},
    };
    // A room of 4 m along the first side and 2 m deep: 8 m2.
    constexpr double Szerokosc = 4.0, Glebokosc = 2.0, Pole = 8.0;
    TPlan ustawiony = TP_Kwadratowy;
    bool pierwszy = true;
    TElementPlaszczyzna *wPerspektywie = nullptr;
    for (const TPrzypadek &p : przypadki) {
        SCOPED_TRACE(std::string(p.Nazwa) + ", " + WierszTabeli(przypadki, p));
        if (pierwszy || p.Plan != ustawiony) {
            pierwszy = false;
            ustawiony = p.Plan;
            // 50 pixels a metre, or 50 across and 100 down.
            if (p.Plan == TP_Kwadratowy)
                fixtury::Kalibruj(*k.PlanGlowny(), 500, 10, 500, 10);
            else if (p.Plan == TP_Wydluzony)
                fixtury::Kalibruj(*k.PlanGlowny(), 500, 10, 1000, 10);
            else
                wPerspektywie = NowyPlanSkalibrowany();
        }
        TElementPlaszczyzna *plan = p.Plan == TP_Perspektywa ? wPerspektywie : k.PlanGlowny();
        ASSERT_NE(plan, nullptr);
        ASSERT_EQ(Plan(), plan);
        // Metres of the plan on its drawing.
        const TListaPunktow r = *plan->Przeksztalcenie().Punkty();
        const auto wRysunku = [&](double AX, double AY) {
            if (p.Plan == TP_Perspektywa)
                return r[1] + (r[2] - r[1]) * (AX / 8.0) + (r[0] - r[1]) * (AY / 5.0);
            return TPoint2(static_cast<float>(AX * 50),
                           static_cast<float>(AY * (p.Plan == TP_Wydluzony ? 100 : 50)));
        };
        const double ux = std::cos(p.Kat * std::numbers::pi / 180),
                     uy = std::sin(p.Kat * std::numbers::pi / 180);
        const double sx = 4.0, sy = 2.5;
        const TPoint2 trzeci = wRysunku(sx + ux * Szerokosc * p.Wzdluz - uy * Glebokosc * p.Strona,
                                        sy + uy * Szerokosc * p.Wzdluz + ux * Glebokosc * p.Strona);

        const int przed = plan->Elementy().Count();
        k.DodajProstokat();
        Klikaj({wRysunku(sx, sy), wRysunku(sx + ux * Szerokosc, sy + uy * Szerokosc)});
        k.OnMouseMove(Ekran(trzeci));
        ASSERT_NE(k.NowyElement(), nullptr);
        std::vector<TPoint2> podglad = k.NowyElement()->Punkty()->Punkty();
        k.OnMouseDown(Ekran(trzeci), PrzyciskLewy);
        k.OnMouseUp(Ekran(trzeci), PrzyciskLewy);
        ASSERT_EQ(plan->Elementy().Count(), przed + 1);
        TElement *pokoj = plan->Elementy()[przed];
        EXPECT_NEAR(pokoj->ZwrocPole(), Pole, Pole * 0.005);
        std::vector<TPoint2> koniec = pokoj->Punkty()->Punkty();
        const auto wgXY = [](TPoint2 A, TPoint2 B) { return A.X != B.X ? A.X < B.X : A.Y < B.Y; };
        std::sort(podglad.begin(), podglad.end(), wgXY);
        std::sort(koniec.begin(), koniec.end(), wgXY);
        EXPECT_EQ(koniec, podglad);
    }
}

TEST_F(Interakcja, ProstokatPlanuWJegoWidokuZachowujeRysunekNaObrazie)
{
    TElementPlaszczyzna *plan = NowyPlanOtwarty();
    ASSERT_NE(plan, nullptr);
    const TListaPunktow r = *plan->Przeksztalcenie().Punkty();
    const float w = r[2].X, h = r[0].Y;
    k.DodajWielokat();
    Klikaj({{w * 0.25f, h * 0.75f}, {w * 0.75f, h * 0.75f}, {w * 0.6f, h * 0.25f}});
    k.OnKeyPress(KlawiszEnter);
    TElement *pokoj = plan->Elementy()[0];
    Klik({w * 0.5f, h * 0.1f});
    ASSERT_EQ(k.Zaznaczony(), nullptr);
    const std::vector<TPoint2> naObrazie = fixtury::NaObrazie(*pokoj);
    const TListaPunktow narozaPrzed = *plan->Punkty();

    // Hovering a corner of the rectangle with nothing selected highlights it.
    k.OnMouseMove(Ekran(r[2]));
    EXPECT_EQ(k.NajechanyRog(), 2);
    k.OnMouseMove(Ekran((r[1] + r[2]) * 0.5));
    EXPECT_EQ(k.NajechanyRog(), -1);
    EXPECT_EQ(k.NajechanaKrawedzPoczatek(), 1);
    EXPECT_EQ(k.NajechanaKrawedzKoniec(), 2);

    // Dragging the corner reshapes the plan on the picture; the room stays
    // where it was drawn on the picture.
    k.OnMouseDown(Ekran(r[2]), PrzyciskLewy);
    EXPECT_TRUE(k.CzyEdytorPlanuWewnatrz());
    for (int i = 1; i <= 4; ++i)
        k.OnMouseMove(Ekran(r[2]) + TPoint2(10.0f * i, -5.0f * i));
    k.OnMouseUp(Ekran(r[2]) + TPoint2(40, -20), PrzyciskLewy);
    EXPECT_FALSE(k.CzyEdytorPlanuWewnatrz());
    EXPECT_EQ(k.AktualnyStan()->Tryb, TrybBezczynny);
    EXPECT_EQ(k.NajechanyRog(), -1);
    EXPECT_NE(*plan->Punkty(), narozaPrzed);
    fixtury::OczekujPunkty(fixtury::NaObrazie(*pokoj), naObrazie, 0.05);
    EXPECT_GE(prezenter.PoZmianie, 1);
}

TEST_F(Interakcja, DwuklikDzialaNaElemencie)
{
    k.DodajProstokat();
    Klikaj({{100, 400}, {500, 400}, {500, 200}});
    k.DodajObrotPoziomy();
    Klikaj({{600, 600}, {900, 640}});
    TElement *obrotowa = k.PlanGlowny()->Elementy()[1];

    Dwuklik({300, 300});
    EXPECT_EQ(prezenter.PytanONazwe, 1);

    // Double-clicking the levelling ruler turns the drawing level.
    const long double rotacja = k.AktualnyStan()->StanPodgladu->Rotacja;
    Dwuklik({750, 620});
    EXPECT_EQ(k.Zaznaczony(), obrotowa);
    EXPECT_NE(k.AktualnyStan()->StanPodgladu->Rotacja, rotacja);

    // Empty space in the root view: nothing visible happens.
    Dwuklik({1100, 100});
    EXPECT_TRUE(k.CzyStanGlowny());
    EXPECT_EQ(prezenter.PytanONazwe, 1);
}

// An element whose hit test fails, as one that cannot be measured might.
class TElementZlyTest : public TElementWIelokat
{
public:
    using TElementWIelokat::TElementWIelokat;
    bool CzyZawiera(TPoint2, const TStanPodgladu &) const override { throw EBlad(QStringLiteral("test")); }
};

TEST_F(Interakcja, ElementBezTestuTrafieniaKonczyWyszukiwanie)
{
    k.DodajProstokat();
    Klikaj({{100, 400}, {500, 400}, {500, 200}});
    TElement *pokoj = k.PlanGlowny()->Elementy()[0];
    // The failing element, and one behind it.
    fixtury::Dodaj<TElementZlyTest>(*k.PlanGlowny(), {{100, 400}, {500, 400}, {500, 200}});
    fixtury::Dodaj<TElementWIelokat>(*k.PlanGlowny(), {{100, 400}, {500, 400}, {500, 200}});

    // What was found before the failing element is kept; nothing after it.
    Klik({900, 800});
    Klik({450, 350});
    EXPECT_EQ(k.ListaTrafien(), std::vector<TElement *>({pokoj}));
    EXPECT_EQ(k.Zaznaczony(), pokoj);
    Klik({900, 800});
    Dwuklik({450, 350});
    EXPECT_EQ(k.Zaznaczony(), pokoj);
    EXPECT_EQ(prezenter.PytanONazwe, 1);
}

TEST_F(Interakcja, PlanPrzesuwanyZCtrlNiesieSwojeElementy)
{
    // A picture that differs everywhere along X.
    QImage obraz(1200, 900, QImage::Format_RGB32);
    for (int x = 0; x < obraz.width(); ++x)
        for (int y = 0; y < obraz.height(); ++y)
            obraz.setPixel(x, y, qRgb(x % 256, (x / 256) * 40, 100));
    const QString sciezka = pliki.filePath(QStringLiteral("pasy.png"));
    ASSERT_TRUE(obraz.save(sciezka));
    k.WczytajObraz(sciezka);
    TElementPlaszczyzna *plan = NowyPlanOtwarty();
    ASSERT_NE(plan, nullptr);
    const TListaPunktow r = *plan->Przeksztalcenie().Punkty();
    k.DodajWielokat();
    Klikaj({r[0] * 0.7 + r[2] * 0.3, r[0] * 0.3 + r[2] * 0.7, r[1] * 0.5 + r[2] * 0.5});
    k.OnKeyPress(KlawiszEnter);
    TElement *pokoj = plan->Elementy()[0];
    const std::vector<TPoint2> przed = fixtury::NaObrazie(*pokoj);
    const QImage obrazPrzed = plan->StanWidoku().Bitmapa;
    k.CofnijProstowanie();

    // The plan is selected in the root view and moved 50 picture pixels right.
    Klik({600, 500});
    ASSERT_EQ(k.Zaznaczony(), plan);
    const TPoint2 od = Ekran({600, 500});
    const TPoint2 cel = Ekran({650, 500});
    k.OnKeyDown(KlawiszCtrl, true);
    Przeciagnij(od, cel);
    k.OnKeyUp(KlawiszCtrl);
    const std::vector<TPoint2> po = fixtury::NaObrazie(*pokoj);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(po[i].X - przed[i].X, 50, 0.05) << i;
        EXPECT_NEAR(po[i].Y, przed[i].Y, 0.05) << i;
    }
    // Its straightened picture shows what now lies under it.
    EXPECT_NE(plan->StanWidoku().Bitmapa, obrazPrzed);
}

} // namespace

// A project (or a recovery copy) saved while a plan was being drawn holds that
// plan with fewer than four corners. It opens: the unfinished plan stays as
// an outline with no straightened view, everything else as it was, and no
// warning about a plan the user never finished.
TEST_F(Interakcja, ProjektZapisanyWTrakcieRysowaniaPlanuSieOtwiera)
{
    k.DodajPlaszczyzne();
    Klikaj({{200, 820}, {260, 220}, {980, 260}, {1040, 780}});
    auto *plan = dynamic_cast<TElementPlaszczyzna *>(k.PlanGlowny()->Elementy()[0]);
    ASSERT_NE(plan, nullptr);
    k.DodajLinijke();
    Klikaj({{100, 100}, {400, 100}});
    for (int rogi = 1; rogi <= 3; ++rogi) {
        k.DodajPlaszczyzne();
        const std::vector<TPoint2> klikniecia = {{300, 300}, {300, 500}, {600, 500}};
        for (int i = 0; i < rogi; ++i)
            Klik(klikniecia[size_t(i)]);
        ASSERT_NE(k.Edytor(), nullptr);
        const QString sciezka = pliki.filePath(QStringLiteral("w_trakcie_%1.wmr").arg(rogi));
        k.Migawka().Zapisz(sciezka);
        prezenter.Ostrzezenia.clear();
        TKontrolerStanu drugi;
        drugi.UstawPrezentera(&prezenter);
        drugi.UstawObszarRysowania(0, 1000, 800);
        drugi.WczytajProjekt(sciezka);
        // The outline being drawn ends at the pointer: after three clicks it
        // has four points, two of them on one place, which make no rectangle.
        // That one plan is named in a warning; the file opens all the same.
        if (rogi < 3) {
            EXPECT_TRUE(prezenter.Ostrzezenia.empty()) << rogi;
        } else {
            ASSERT_EQ(prezenter.Ostrzezenia.size(), 1u);
            EXPECT_EQ(
                prezenter.Ostrzezenia[0].Tekst,
                TekstPlanowBezProstokata().arg(QStringLiteral("„%1”").arg(k.NowyElement()->ZwrocNazwe())));
            prezenter.Ostrzezenia.clear();
        }
        std::vector<TElementPlaszczyzna *> plany;
        int linijki = 0;
        for (TElement *e : drugi.PlanGlowny()->Elementy()) {
            if (auto *p = dynamic_cast<TElementPlaszczyzna *>(e))
                plany.push_back(p);
            linijki += typeid(*e) == typeid(TElementLinijka);
        }
        EXPECT_EQ(linijki, 1) << rogi;
        ASSERT_FALSE(plany.empty()) << rogi;
        TElementPlaszczyzna *plan2 = plany[0];
        EXPECT_EQ(*plan2->Punkty(), *plan->Punkty());
        EXPECT_EQ(*plan2->Przeksztalcenie().Punkty(), *plan->Przeksztalcenie().Punkty());
        drugi.ProstujPlan(plan2);
        EXPECT_EQ(drugi.AktualnyStan()->Plaszczyzna, plan2);
        drugi.CofnijProstowanie();
        // The unfinished outline, if kept, has no view to open.
        ASSERT_EQ(plany.size(), 2u);
        EXPECT_EQ(plany[1]->LiczbaPunktow(), rogi + 1);
        for (TElementPlaszczyzna *p : plany)
            if (p != plan2) {
                EXPECT_TRUE(p->StanWidoku().Bitmapa.isNull());
                drugi.ProstujPlan(p);
                EXPECT_TRUE(drugi.CzyStanGlowny());
            }
        k.AnulujTworzenie();
    }
}

// An element freed while something still works with it: every holder has let
// go of it by the time it is freed, and the drawing goes on (the sanitizer
// build fails on any touch of freed memory).
enum TUchwyt {
    TU_Tworzony,
    TU_TworzonyWUsunietymPlanie,
    TU_NaLiscieTrafien,
    TU_NaLiscieTrafienWUsunietymPlanie,
    TU_Animowany,
    TU_AnimowanyWUsunietymPlanie,
    TU_PrzeciaganyPunkt,
    TU_PrzeciaganyProstokatPlanu,
};

struct TPrzypadekUsuwania
{
    TUchwyt Uchwyt;
    const char *Nazwa;
};

class UsuwanieElementu : public Interakcja, public ::testing::WithParamInterface<TPrzypadekUsuwania>
{
};

TEST_P(UsuwanieElementu, NiktNieTrzymaZwolnionego)
{
    std::vector<TElement *> zwolnione;
    const auto nasluch = k.NasluchujUsuniec([&](TElement *AElement) {
        zwolnione.push_back(AElement);
        // Still whole when announced.
        EXPECT_FALSE(AElement->ZwrocNazwe().isEmpty());
    });
    TElementPlaszczyzna *plan = NowyPlanOtwarty();
    ASSERT_NE(plan, nullptr);
    k.DodajProstokat();
    Klikaj({{100, 400}, {500, 400}, {500, 200}});
    TElement *pokoj = Plan()->Elementy()[0];
    k.DodajObrotPoziomy();
    Klikaj({{600, 100}, {900, 140}});
    ASSERT_EQ(k.Animowane().size(), 1u);
    TElement *obrotowa = k.Animowane()[0];
    // Nothing selected, no tool.
    k.AnulujTworzenie();

    TElement *cel = plan;
    switch (GetParam().Uchwyt) {
    case TU_Tworzony:
    case TU_TworzonyWUsunietymPlanie:
        k.DodajWielokat();
        Klikaj({{150, 150}, {300, 150}});
        ASSERT_NE(k.NowyElement(), nullptr);
        if (GetParam().Uchwyt == TU_Tworzony)
            cel = k.NowyElement();
        break;
    case TU_NaLiscieTrafien:
    case TU_NaLiscieTrafienWUsunietymPlanie:
        k.DodajWielokat();
        Klikaj({{300, 300}, {700, 300}, {700, 500}});
        k.OnKeyPress(KlawiszEnter);
        k.AnulujTworzenie();
        Klik({450, 320});
        ASSERT_EQ(k.ListaTrafien().size(), 2u);
        if (GetParam().Uchwyt == TU_NaLiscieTrafien)
            cel = pokoj;
        break;
    case TU_Animowany:
        cel = obrotowa;
        break;
    case TU_AnimowanyWUsunietymPlanie:
        break;
    case TU_PrzeciaganyPunkt: {
        Klik({300, 300});
        ASSERT_EQ(k.Zaznaczony(), pokoj);
        const TPoint2 rog = Ekran(pokoj->Punkty()->Items(1));
        k.OnMouseMove(rog);
        k.OnMouseDown(rog, PrzyciskLewy);
        k.OnMouseMove(rog + TPoint2(15, 5));
        ASSERT_NE(k.Edytor(), nullptr);
        ASSERT_EQ(k.AktualnyStan()->ElementPunktu, pokoj);
        cel = pokoj;
        break;
    }
    case TU_PrzeciaganyProstokatPlanu: {
        const TPoint2 rog = Ekran(plan->Przeksztalcenie().Punkty()->Items(1));
        k.OnMouseMove(rog);
        k.OnMouseDown(rog, PrzyciskLewy);
        k.OnMouseMove(rog + TPoint2(15, 5));
        ASSERT_NE(k.Edytor(), nullptr);
        ASSERT_EQ(k.AktualnyStan()->ElementPunktu, plan);
        break;
    }
    }

    const bool planUsuwany = cel == plan;
    k.UsunElement(IndeksWDrzewie(k, cel));
    ASSERT_FALSE(zwolnione.empty());
    EXPECT_EQ(zwolnione.back(), cel);
    if (planUsuwany) {
        EXPECT_GE(zwolnione.size(), 3u) << "the plan's children are announced too";
    }
    const auto zwolniony = [&](const TElement *AElement) {
        return AElement && std::find(zwolnione.begin(), zwolnione.end(), AElement) != zwolnione.end();
    };
    EXPECT_FALSE(zwolniony(k.NowyElement()));
    for (TElement *e : k.Animowane())
        EXPECT_FALSE(zwolniony(e));
    for (TElement *e : k.ListaTrafien())
        EXPECT_FALSE(zwolniony(e));
    for (const TStanWidoku *s : k.Stany()) {
        EXPECT_FALSE(zwolniony(s->Plaszczyzna));
        EXPECT_FALSE(zwolniony(s->Zaznaczony));
        EXPECT_FALSE(zwolniony(s->ElementPunktu));
        EXPECT_FALSE(zwolniony(s->ElementKrawedzi));
    }
    EXPECT_FALSE(zwolniony(k.AktualnyStan()->Plaszczyzna));

    // The drawing goes on as if nothing had been held.
    k.OnMouseMove({420, 330});
    k.OnMouseUp({420, 330}, PrzyciskLewy);
    k.OnTick();
    k.ZaznaczZListy(0);
    k.ZaznaczZListy(1);
    k.OnKeyPress(KlawiszEnter);
    k.AnulujTworzenie();
    EXPECT_EQ(k.AktualnyStan()->Tryb, TrybBezczynny);
    const int przed = Plan()->Podelementy().Count();
    k.DodajProstokat();
    Klikaj({{120, 420}, {220, 420}, {220, 380}});
    k.AnulujTworzenie();
    EXPECT_EQ(Plan()->Podelementy().Count(), przed + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Uchwyty, UsuwanieElementu,
    ::testing::Values(TPrzypadekUsuwania{TU_Tworzony, "Tworzony"},
                      TPrzypadekUsuwania{TU_TworzonyWUsunietymPlanie, "TworzonyWUsunietymPlanie"},
                      TPrzypadekUsuwania{TU_NaLiscieTrafien, "NaLiscieTrafien"},
                      TPrzypadekUsuwania{TU_NaLiscieTrafienWUsunietymPlanie,
                                         "NaLiscieTrafienWUsunietymPlanie"},
                      TPrzypadekUsuwania{TU_Animowany, "Animowany"},
                      TPrzypadekUsuwania{TU_AnimowanyWUsunietymPlanie, "AnimowanyWUsunietymPlanie"},
                      TPrzypadekUsuwania{TU_PrzeciaganyPunkt, "PrzeciaganyPunkt"},
                      TPrzypadekUsuwania{TU_PrzeciaganyProstokatPlanu, "PrzeciaganyProstokatPlanu"}),
    [](const ::testing::TestParamInfo<TPrzypadekUsuwania> &AInfo) { return AInfo.param.Nazwa; });

// A project opened over a drawing frees the old one: everything in it is
// announced, the root plan last, and no listener hears of anything once it
// stops listening.
TEST_F(Interakcja, NowyDokumentOglaszaZwolnienieStarego)
{
    TElementPlaszczyzna *plan = NowyPlanOtwarty();
    ASSERT_NE(plan, nullptr);
    k.DodajProstokat();
    Klikaj({{100, 400}, {500, 400}, {500, 200}});
    k.AnulujTworzenie();
    TElementPlaszczyzna *stary = k.PlanGlowny();
    std::vector<TElement *> zwolnione;
    auto nasluch = k.NasluchujUsuniec([&](TElement *AElement) { zwolnione.push_back(AElement); });
    int drugiego = 0;
    auto drugi = k.NasluchujUsuniec([&](TElement *) { ++drugiego; });
    drugi.reset();
    k.WczytajObraz(ZapiszObraz(QStringLiteral("inny.png"), 600, 400, qRgb(200, 200, 200)));
    ASSERT_EQ(zwolnione.size(), 3u);
    EXPECT_EQ(zwolnione[1], plan);
    EXPECT_EQ(zwolnione[2], stary);
    EXPECT_EQ(drugiego, 0);
    EXPECT_TRUE(k.CzyStanGlowny());
    EXPECT_EQ(k.NowyElement(), nullptr);
}

// How sure a clicked point is follows what the user clicked on and how: the
// zoom of the click and the picture's sharpness under the pointer. A corner of
// a blurred line reads the blur, flat paper only the hand and the pointer; a
// click zoomed out is coarser; a drag sets the sigma of the zoom it ends at;
// and all of it comes back the same from the saved project.
TEST_F(Interakcja, NiepewnoscPunktuZPowiekszeniaIOstrosciObrazuWMiejscuKlikniecia)
{
    // A dark corner of two lines 3 pixels wide, blurred by 2 pixels, at (600, 450).
    QImage obraz(1200, 900, QImage::Format_RGB32);
    const auto fi = [](double U) { return 0.5 * std::erfc(-U / std::sqrt(2.0)); };
    const auto pas = [&](double A, double B, double X) { return fi((B - X) / 2.0) - fi((A - X) / 2.0); };
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double h = pas(598.5, 900, px) * pas(448.5, 451.5, py);
            const double v = pas(598.5, 601.5, px) * pas(448.5, 800, py);
            const double o = pas(598.5, 601.5, px) * pas(448.5, 451.5, py);
            const int s = static_cast<int>(std::lround(235 - 190 * std::clamp(h + v - o, 0.0, 1.0)));
            obraz.setPixel(x, y, qRgb(s, s, s));
        }
    const QString sciezka = pliki.filePath(QStringLiteral("rozmyty.png"));
    ASSERT_TRUE(obraz.save(sciezka));
    k.WczytajObraz(sciezka);
    double &skala = k.AktualnyStan()->StanPodgladu->Skala;
    skala = 1.0;

    k.DodajWielokat();
    Klikaj({{600, 450}, {300, 200}, {300, 700}});
    k.OnKeyPress(KlawiszEnter);
    k.AnulujTworzenie();
    ASSERT_EQ(k.PlanGlowny()->Elementy().Count(), 1);
    TElement *pokoj = k.PlanGlowny()->Elementy()[0];
    ASSERT_EQ(pokoj->LiczbaPunktow(), 3);
    const TListaPunktow &p = *pokoj->Punkty();
    // The sigma of the point at a place (the outline may be kept in another order).
    const auto sigma = [&](TPoint2 AGdzie) {
        int najblizszy = 0;
        for (int i = 1; i < p.Count(); ++i)
            if (std::hypot(p[i].X - AGdzie.X, p[i].Y - AGdzie.Y) <
                std::hypot(p[najblizszy].X - AGdzie.X, p[najblizszy].Y - AGdzie.Y))
                najblizszy = i;
        return p.Niepewnosc(najblizszy);
    };
    // On the corner: the blur's width with the click's 0.65 pixel; on paper,
    // the click and a pixel's own rounding.
    EXPECT_GT(sigma({600, 450}), 1.8f);
    EXPECT_LT(sigma({600, 450}), 2.8f);
    EXPECT_NEAR(sigma({300, 200}), std::hypot(0.65, 0.29), 1e-3);
    EXPECT_NEAR(sigma({300, 700}), std::hypot(0.65, 0.29), 1e-3);

    // The paper point dragged at a quarter of 1:1.
    k.AktualnyStan()->Zaznaczony = pokoj;
    skala = 0.25;
    Przeciagnij(Ekran({300, 200}), Ekran({320, 220}));
    EXPECT_NEAR(sigma({320, 220}), std::hypot(0.65 / 0.25, 0.29), 1e-2);
    EXPECT_NEAR(sigma({300, 700}), std::hypot(0.65, 0.29), 1e-3) << "not moved";

    const std::vector<float> przed = p.Niepewnosci();
    const QString projekt = pliki.filePath(QStringLiteral("niepewnosc.wmr"));
    k.ZapiszProjekt(projekt);
    auto drugi = Otworz(projekt);
    ASSERT_EQ(drugi->PlanGlowny()->Elementy().Count(), 1);
    EXPECT_EQ(drugi->PlanGlowny()->Elementy()[0]->Punkty()->Niepewnosci(), przed);
}
