// Every change is an undo step: undone, the document is exactly what it was
// (stored coordinates bit for bit, values, names, flags, order, which objects);
// redone, exactly what the change made of it.
#include "common/Fixtury.h"
#include "common/TestInterakcji.h"
#include "document/TKontrolerStanu.h"
#include "document/TZmianaDokumentu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "persistence/TZapisywaczStanu.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QImage>
#include <QUndoStack>

#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a user can see of the document: the stored state as the project file
// would hold it, and for each element (in tree order, by identity) its values.
struct TObraz
{
    std::string Stan;
    std::vector<const TElement *> Elementy;
    std::vector<std::string> Wartosci;
    bool operator==(const TObraz &) const = default;
};

void Opisz(const TElement *AElement, TObraz &OObraz)
{
    OObraz.Elementy.push_back(AElement);
    std::ostringstream w;
    w.precision(17);
    w << AElement->ZwrocNazwe().toStdString() << " | " << AElement->ZwrocOpis().toStdString() << " | "
      << AElement->ZwrocPole() << " | " << AElement->ZwrocObwod();
    if (const auto *plan = JakoPlan(const_cast<TElement *>(AElement))) {
        w << " | H " << plan->LinijkaH() << " V " << plan->LinijkaV() << " | " << plan->SkalaX() << " "
          << plan->SkalaY();
        for (const TElement *e : plan->Podelementy())
            Opisz(e, OObraz);
    }
    OObraz.Wartosci.push_back(w.str());
}

TObraz Obraz(TKontrolerStanu &AK)
{
    TObraz o;
    o.Stan = TZapisywaczStanu::ZapiszTekst(*AK.Stany().front());
    Opisz(AK.PlanGlowny(), o);
    return o;
}

// Where the two differ first, for the failure message.
std::string Roznica(const TObraz &A, const TObraz &B)
{
    if (A.Stan != B.Stan) {
        size_t i = 0;
        while (i < A.Stan.size() && i < B.Stan.size() && A.Stan[i] == B.Stan[i])
            ++i;
        const size_t od = i > 60 ? i - 60 : 0;
        return "state differs at " + std::to_string(i) + ":\n  " + A.Stan.substr(od, 160) + "\n  " +
               B.Stan.substr(od, 160);
    }
    if (A.Elementy != B.Elementy)
        return "other elements or order";
    for (size_t i = 0; i < A.Wartosci.size() && i < B.Wartosci.size(); ++i)
        if (A.Wartosci[i] != B.Wartosci[i])
            return A.Wartosci[i] + "\n  vs " + B.Wartosci[i];
    return {};
}

class Cofanie : public Interakcja
{
protected:
    // A calibrated plan in perspective holding a room with an opening, an
    // axis-aligned and a slanted rectangle, a ruler and a levelling ruler;
    // back in the root view with the plan selected.
    void SetUp() override
    {
        Interakcja::SetUp();
        plan = NowyPlanSkalibrowany();
        ASSERT_NE(plan, nullptr);
        pokoj = fixtury::Dodaj<TElementWIelokat>(*plan, {{100, 400}, {100, 100}, {500, 100}, {500, 400}});
        otwor = fixtury::Dodaj<TElementWIelokat>(*plan, {{200, 300}, {200, 200}, {300, 200}, {300, 300}});
        otwor->UstawOdejmujMnie(true);
        prostokat =
            fixtury::Dodaj<TElementProstokat>(*plan, {{600, 300}, {600, 100}, {800, 100}, {800, 300}});
        skosny = fixtury::Dodaj<TElementProstokat>(*plan, {{600, 420}, {650, 330}, {830, 430}, {780, 520}});
        linijka = fixtury::Dodaj<TElementLinijka>(*plan, {{100, 450}, {700, 450}});
        obrotowa = fixtury::Dodaj<TElementLinijkaObrotowa>(*plan, {{100, 480}, {700, 500}}, 0);
        k.StosZmian().clear();
    }

    // Selects the element in the current view.
    void Zaznacz(TElement *AElement) { k.AktualnyStan()->Zaznaczony = AElement; }

    TElementPlaszczyzna *plan = nullptr;
    TElementWIelokat *pokoj = nullptr;
    TElementWIelokat *otwor = nullptr;
    TElementProstokat *prostokat = nullptr;
    TElementProstokat *skosny = nullptr;
    TElementLinijka *linijka = nullptr;
    TElementLinijkaObrotowa *obrotowa = nullptr;
};

// Each kind of change in turn, on the document the ones before left: one
// step, exactly undone, exactly redone, and again.
TEST_F(Cofanie, KazdaZmianaCofnietaIPonowionaDajeDokladnieTenSamStan)
{
    const TListaPunktow r = *plan->Przeksztalcenie().Punkty();
    struct TPrzypadek
    {
        const char *Nazwa;
        std::function<void()> Zmiana;
    };
    const auto ctrl = [&](TPoint2 AOd, TPoint2 ADo) {
        k.OnKeyDown(KlawiszCtrl, true);
        Przeciagnij(Ekran(AOd), Ekran(ADo));
        k.OnKeyUp(KlawiszCtrl);
    };
    const std::vector<TPrzypadek> wPlanie = {
        {"przesunięcie punktu",
         [&] {
             Zaznacz(pokoj);
             Przeciagnij(Ekran({500, 100}), Ekran({520, 90}));
         }},
        {"przesunięcie punktu przy małym powiększeniu",
         [&] {
             // A corner dragged at a fifth of the fit: its uncertainty is
             // part of the step, undone and redone with the point.
             Zaznacz(pokoj);
             double &skala = k.AktualnyStan()->StanPodgladu->Skala;
             const double byla = skala;
             skala = 0.2;
             Przeciagnij(Ekran({100, 400}), Ekran({110, 390}));
             skala = byla;
             EXPECT_GT(pokoj->Punkty()->Niepewnosc(0), 2.0f);
         }},
        {"przesunięcie krawędzi prostokąta",
         [&] {
             Zaznacz(prostokat);
             Przeciagnij(Ekran({800, 200}), Ekran({830, 205}));
         }},
        {"przesunięcie z Ctrl",
         [&] {
             Zaznacz(pokoj);
             ctrl({400, 300}, {430, 320});
         }},
        {"zmiana nazwy",
         [&] {
             Zaznacz(pokoj);
             k.ZmienNazwe(QStringLiteral("Salon"));
         }},
        {"zmiana koloru",
         [&] {
             Zaznacz(pokoj);
             k.UstawKolor(0x123456u);
         }},
        {"odejmowanie",
         [&] {
             Zaznacz(otwor);
             k.PrzelaczOdejmowanie();
         }},
        {"dodanie prostokąta",
         [&] {
             k.DodajProstokat();
             Klikaj({{150, 600}, {300, 600}, {300, 700}});
         }},
        {"dodanie wielokąta",
         [&] {
             k.DodajWielokat();
             Klikaj({{400, 600}, {500, 600}, {520, 700}, {400, 690}});
             k.OnKeyPress(KlawiszEnter);
         }},
        {"wklejenie",
         [&] {
             Zaznacz(pokoj);
             k.Kopiuj();
             k.Wklej(false);
         }},
        {"usunięcie",
         [&] {
             Zaznacz(prostokat);
             k.UsunElement();
         }},
        {"nowa linijka kalibracyjna w miejsce starej",
         [&] {
             k.DodajLinijkeH();
             Klikaj({r[1], {r[2].X * 0.5f, r[1].Y}});
         }},
        {"prostokąt planu w jego widoku",
         [&] {
             Zaznacz(nullptr);
             Przeciagnij(Ekran(r[2]), Ekran(r[2] + TPoint2(25, 15)));
         }},
        {"gęstość siatki",
         [&] {
             Zaznacz(nullptr);
             k.UstawGestoscSiatki(0.25);
         }},
        {"szerokość planu zamienia prostokąty na wielokąty",
         [&] {
             Zaznacz(pokoj);
             k.UstawSzerokoscPlanu(9.0);
         }},
        {"poziomowanie", [&] { k.ObrocWgLinijki(obrotowa); }},
    };
    const std::vector<TPrzypadek> wGlownym = {
        {"przesunięcie narożnika planu",
         [&] {
             Zaznacz(plan);
             const TPoint2 rog = plan->Punkty()->Items(2);
             Przeciagnij(Ekran(rog), Ekran(rog + TPoint2(15, -10)));
         }},
        {"przesunięcie planu z Ctrl",
         [&] {
             Zaznacz(plan);
             ctrl({600, 500}, {590, 515});
         }},
        {"dodanie planu",
         [&] {
             k.DodajPlaszczyzne();
             Klikaj({{20, 880}, {20, 840}, {150, 840}, {150, 880}});
         }},
        {"kalibracja w widoku głównym",
         [&] {
             k.DodajLinijkeH();
             Klikaj({{30, 30}, {630, 30}});
         }},
        {"usunięcie planu z zawartością",
         [&] {
             Zaznacz(plan);
             k.UsunElement();
         }},
    };
    const auto sprawdz = [&](const TPrzypadek &p) {
        const TObraz przed = Obraz(k);
        const int kroki = k.StosZmian().count();
        p.Zmiana();
        k.AnulujTworzenie();
        const TObraz po = Obraz(k);
        ASSERT_NE(przed, po) << p.Nazwa << ": the change changed nothing";
        ASSERT_EQ(k.StosZmian().count(), kroki + 1) << p.Nazwa;
        EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany()) << p.Nazwa;
        for (int runda = 0; runda < 2; ++runda) {
            k.Cofnij();
            const TObraz cofniety = Obraz(k);
            EXPECT_EQ(cofniety, przed) << p.Nazwa << ", undo " << runda << ": " << Roznica(przed, cofniety);
            k.Ponow();
            const TObraz ponowiony = Obraz(k);
            EXPECT_EQ(ponowiony, po) << p.Nazwa << ", redo " << runda << ": " << Roznica(po, ponowiony);
        }
    };
    for (const TPrzypadek &p : wPlanie)
        sprawdz(p);
    k.CofnijProstowanie();
    ASSERT_TRUE(k.CzyStanGlowny());
    for (const TPrzypadek &p : wGlownym)
        sprawdz(p);
}

// Thousands of random edits, undos and redos (seeded): undone to the start
// the document is the start, redone to the end it is the end, and every
// state passed on the way back is the one recorded going forward.
TEST_F(Cofanie, LosowySciagEdycjiCofnietyDoPoczatkuIPonowionyDoKonca)
{
    // The test keeps every step.
    k.StosZmian().clear();
    k.StosZmian().setUndoLimit(0);
    std::mt19937 los(20261214);
    const auto liczba = [&](int AOd, int ADo) { return std::uniform_int_distribution<int>(AOd, ADo)(los); };
    const auto punkt = [&] {
        return TPoint2(static_cast<float>(liczba(60, 900)), static_cast<float>(liczba(60, 600)));
    };
    const auto losowy = [&]() -> TElement * {
        const TWidokElementow e = plan->Elementy();
        return e.CzyPusta() ? nullptr : e[liczba(0, e.Count() - 1)];
    };
    const TObraz start = Obraz(k);
    // The state at a stack position, as last reached going forward.
    std::map<int, TObraz> punktyKontrolne{{0, start}};
    constexpr int Edycji = 2500;
    for (int i = 0; i < Edycji; ++i) {
        const int rodzaj = liczba(0, 12);
        TElement *e = losowy();
        switch (rodzaj) {
        case 0: {
            const TPoint2 a = punkt();
            k.DodajProstokat();
            Klikaj({a, a + TPoint2(static_cast<float>(liczba(20, 120)), 0),
                    a + TPoint2(40, static_cast<float>(liczba(20, 90)))});
            break;
        }
        case 1:
            k.DodajLinijke();
            Klikaj({punkt(), punkt()});
            break;
        case 2:
            if (e && plan->Elementy().Count() > 4) {
                Zaznacz(e);
                k.UsunElement();
            }
            break;
        case 3:
            Zaznacz(e);
            k.ZmienNazwe(QStringLiteral("E%1").arg(i));
            break;
        case 4:
            Zaznacz(e);
            k.UstawKolor(static_cast<std::uint32_t>(liczba(0, 0xFFFFFF)));
            break;
        case 5:
            Zaznacz(e);
            k.PrzelaczOdejmowanie();
            break;
        case 6:
            if (e && e->LiczbaPunktow() > 0) {
                Zaznacz(e);
                const TPoint2 p = e->Punkty()->Items(liczba(0, e->LiczbaPunktow() - 1));
                Przeciagnij(Ekran(p), Ekran(p + TPoint2(static_cast<float>(liczba(-30, 30)),
                                                        static_cast<float>(liczba(-30, 30)))));
            }
            break;
        case 7:
            if (e) {
                Zaznacz(e);
                k.Kopiuj();
                k.Wklej(false);
            }
            break;
        case 8:
            if (e) {
                Zaznacz(e);
                k.OnKeyDown(KlawiszCtrl, true);
                const TPoint2 s = e->ZwrocSrodek();
                Przeciagnij(Ekran(s), Ekran(s + TPoint2(static_cast<float>(liczba(-20, 20)), 7)));
                k.OnKeyUp(KlawiszCtrl);
            }
            break;
        case 9:
        case 10:
            k.Cofnij();
            break;
        case 11:
            k.Ponow();
            break;
        default:
            k.DodajWielokat();
            Klikaj({punkt(), punkt(), punkt()});
            k.OnKeyPress(KlawiszEnter);
            break;
        }
        k.AnulujTworzenie();
        const int indeks = k.StosZmian().index();
        // A push drops the steps that were undone: so do the checkpoints.
        punktyKontrolne.erase(punktyKontrolne.upper_bound(indeks), punktyKontrolne.end());
        if (indeks % 97 == 0)
            punktyKontrolne[indeks] = Obraz(k);
    }
    while (k.StosZmian().canRedo())
        k.Ponow();
    const TObraz koniec = Obraz(k);
    const int kroki = k.StosZmian().index();
    ASSERT_GT(kroki, Edycji / 2);
    for (int i = kroki; i > 0; --i) {
        if (const auto it = punktyKontrolne.find(i); it != punktyKontrolne.end()) {
            const TObraz teraz = Obraz(k);
            ASSERT_EQ(teraz, it->second) << "at step " << i << ": " << Roznica(it->second, teraz);
        }
        k.Cofnij();
    }
    const TObraz cofniety = Obraz(k);
    EXPECT_EQ(cofniety, start) << Roznica(start, cofniety);
    EXPECT_FALSE(k.Obrazek()->CzyZmodyfikowany());
    while (k.StosZmian().canRedo())
        k.Ponow();
    const TObraz ponowiony = Obraz(k);
    EXPECT_EQ(ponowiony, koniec) << Roznica(koniec, ponowiony);
}

// Undone back to the saved state the document is not modified; a step freed
// by the limit takes the elements it held with it.
TEST_F(Cofanie, CzystyStanStosuToStanZapisany)
{
    k.OznaczZapisany();
    EXPECT_FALSE(k.Obrazek()->CzyZmodyfikowany());
    Zaznacz(pokoj);
    k.ZmienNazwe(QStringLiteral("Kuchnia"));
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
    k.Cofnij();
    EXPECT_FALSE(k.Obrazek()->CzyZmodyfikowany());
    k.Ponow();
    k.OznaczZapisany();
    k.Cofnij();
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
    k.Ponow();
    EXPECT_FALSE(k.Obrazek()->CzyZmodyfikowany());
    // A recovery copy opened stays modified even at the stack's clean state.
    k.OznaczZmianeBazowa();
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());

    // Deleted elements are held by their steps until the limit drops them.
    k.CofnijProstowanie();
    Zaznacz(plan);
    k.UsunElement();
    for (int i = 0; i < TKontrolerStanu::LimitKrokow + 20; ++i) {
        k.AktualnyStan()->Zaznaczony = nullptr;
        k.UstawGestoscSiatki(1.0 + i);
    }
    EXPECT_EQ(k.StosZmian().count(), TKontrolerStanu::LimitKrokow);
    EXPECT_GT(k.PamiecStosu(), 0u);
}

// Four clicks and two numbers: a plan photographed in perspective comes out
// calibrated and open straightened, and a room drawn in it in metres measures
// true. The whole plan is one undo step; a cancelled prompt leaves the plan
// as drawn.
// A deleted plan waits in its undo step without its straightened picture;
// brought back and opened, it shows the same picture again.
TEST_F(Interakcja, UsunietyPlanCzekaWKrokuBezWyprostowanegoObrazu)
{
    TElementPlaszczyzna *plan = NowyPlanOtwarty();
    ASSERT_NE(plan, nullptr);
    const QImage wyprostowany = plan->StanWidoku().Bitmapa.copy();
    ASSERT_FALSE(wyprostowany.isNull());
    k.CofnijProstowanie();
    k.AktualnyStan()->Zaznaczony = plan;
    k.UsunElement();
    ASSERT_EQ(k.PlanGlowny()->Elementy().Count(), 0);
    EXPECT_TRUE(plan->StanWidoku().Bitmapa.isNull());
    k.Cofnij();
    ASSERT_EQ(k.PlanGlowny()->Elementy().Count(), 1);
    ASSERT_EQ(k.PlanGlowny()->Elementy()[0], plan);
    k.ProstujPlan(plan);
    ASSERT_EQ(k.AktualnyStan()->Plaszczyzna, plan);
    EXPECT_EQ(plan->StanWidoku().Bitmapa, wyprostowany);
}

TEST_F(Interakcja, PlanZWymiaramiWJednymKroku)
{
    prezenter.NaWymiaryPlanu = [&] { k.UstawWymiaryPlanu(12.0, 9.0); };
    k.DodajPlaszczyzne();
    Klikaj({{200, 820}, {260, 220}, {980, 260}, {1040, 780}});
    EXPECT_EQ(prezenter.PytanOWymiary, 1);
    ASSERT_FALSE(k.CzyStanGlowny());
    TElementPlaszczyzna *plan = Plan();
    ASSERT_TRUE(plan->CzyZwymiarowana());
    EXPECT_EQ(k.StosZmian().count(), 1);

    const TListaPunktow r = *plan->Przeksztalcenie().Punkty();
    const auto m = [&](double AX, double AY) {
        return r[1] + (r[2] - r[1]) * (AX / 12.0) + (r[0] - r[1]) * (AY / 9.0);
    };
    k.DodajProstokat();
    Klikaj({m(1, 1), m(5, 1), m(5, 4)});
    ASSERT_EQ(plan->Elementy().Count(), 1);
    EXPECT_NEAR(plan->Elementy()[0]->ZwrocPole(), 12.0, 1e-3);
    EXPECT_NEAR(plan->ZwrocPole(), 108.0, 1e-3);

    k.Cofnij();
    k.Cofnij();
    EXPECT_TRUE(k.CzyStanGlowny());
    EXPECT_TRUE(k.PlanGlowny()->Elementy().CzyPusta());

    // Cancelled: the plan stays uncalibrated in the view it was drawn in.
    prezenter.NaWymiaryPlanu = {};
    k.DodajPlaszczyzne();
    Klikaj({{200, 820}, {260, 220}, {980, 260}, {1040, 780}});
    EXPECT_TRUE(k.CzyStanGlowny());
    auto *drugi = JakoPlan(k.PlanGlowny()->Elementy()[0]);
    ASSERT_NE(drugi, nullptr);
    EXPECT_FALSE(drugi->CzyZwymiarowana());
}

// A room drawn over a nested plan in the outer view ignores the plan's
// perspective: the user is asked, and the move puts it into the plan with the
// area that perspective gives. One undo brings it back out exactly.
TEST_F(Interakcja, FiguraNadPlanemWWidokuNadrzednymPrzenoszonaDoPlanu)
{
    prezenter.NaWymiaryPlanu = [&] { k.UstawWymiaryPlanu(12.0, 9.0); };
    k.DodajPlaszczyzne();
    Klikaj({{200, 820}, {260, 220}, {980, 260}, {1040, 780}});
    TElementPlaszczyzna *plan = Plan();
    ASSERT_TRUE(plan->CzyZwymiarowana());
    k.CofnijProstowanie();
    ASSERT_TRUE(k.CzyStanGlowny());

    TListaPunktow naZdjeciu;
    int pytan = 0;
    prezenter.NaPrzeniesienie = [&] {
        ++pytan;
        naZdjeciu = *k.Zaznaczony()->Punkty();
        return true;
    };
    const TObraz przed = Obraz(k);
    k.DodajWielokat();
    Klikaj({{400, 400}, {600, 420}, {620, 600}, {380, 580}});
    k.OnKeyPress(KlawiszEnter);
    EXPECT_EQ(pytan, 1);
    ASSERT_EQ(k.PlanGlowny()->Elementy().Count(), 1);
    ASSERT_EQ(plan->Elementy().Count(), 1);

    // The true area: the outline as clicked, in the plan's own metres.
    TListaPunktow wPlanie = naZdjeciu;
    plan->Przeksztalcenie().ZAnaBWmiejscu(wPlanie);
    double podwojne = 0;
    for (int i = 0; i < wPlanie.Count(); ++i) {
        const TPoint2 a = wPlanie[i], b = wPlanie[(i + 1) % wPlanie.Count()];
        podwojne += static_cast<double>(a.X) * b.Y - static_cast<double>(b.X) * a.Y;
    }
    const double prawdziwe = std::fabs(podwojne) / 2 / (plan->SkalaX() * plan->SkalaY());
    // Areas are given to the hundredth.
    EXPECT_NEAR(plan->Elementy()[0]->ZwrocPole(), prawdziwe, 0.005 + prawdziwe * 1e-6);

    // Two steps: the polygon, then its move.
    k.Cofnij();
    ASSERT_EQ(k.PlanGlowny()->Elementy().Count(), 2);
    EXPECT_EQ(*k.PlanGlowny()->Elementy()[1]->Punkty(), naZdjeciu);
    EXPECT_TRUE(plan->Elementy().CzyPusta());
    k.Cofnij();
    EXPECT_EQ(Obraz(k), przed);

    // Answered no: the figure stays where it was drawn.
    prezenter.NaPrzeniesienie = [] { return false; };
    k.DodajProstokat();
    Klikaj({{400, 400}, {600, 400}, {600, 550}});
    EXPECT_EQ(k.PlanGlowny()->Elementy().Count(), 2);
}

} // namespace
