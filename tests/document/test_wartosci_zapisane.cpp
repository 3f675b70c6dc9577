// What is shown is what is measured, and what is saved is what was shown: a
// rectangle's value is the area of its outline in metres, a room less an
// identical opening is nought live and reopened, a plan's corner dragged in
// either view leaves values that read the same after save and reopen and a
// plan the reader accepts, and looking at a plan (opening, leaving, fitting
// its view) changes nothing.
#include "app/BudowaDrzewa.h"
#include "common/Fixtury.h"
#include "common/TestInterakcji.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "persistence/TZapisywaczStanu.h"

#include <gtest/gtest.h>

#include <QUndoStack>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

QString Dane(const char *APlik)
{
    return QStringLiteral(WYMIARNIA_TEST_DATA "/") + QString::fromUtf8(APlik);
}

// Every row of the tree: depth, name, value, formula, perimeter and sigma,
// either as shown (to the hundredth) or to nine digits.
void Opisz(const TListaNodow &ANody, int AGlebokosc, bool ADokladnie, std::vector<std::string> &OLinie)
{
    for (const PNod &n : ANody) {
        char sigma[64];
        std::snprintf(sigma, sizeof sigma, "%.9g", n->Niepewnosc());
        OLinie.push_back(std::string(static_cast<size_t>(AGlebokosc), ' ') +
                         (n->Nazwa() + u'|' + FormatN(n->Wartosc()) + u'|' + n->OpisPola() + u'|' +
                          FormatN(n->Obwod()) + u'|' +
                          (ADokladnie ? QString::fromLatin1(sigma) : FormatN(n->Niepewnosc())))
                             .toStdString() +
                         (ADokladnie ? "|" + std::to_string(n->Wartosc()) : std::string()));
        Opisz(n->Dzieci(), AGlebokosc + 1, ADokladnie, OLinie);
    }
}

std::vector<std::string> Wiersze(TKontrolerStanu &AK, bool ADokladnie = false)
{
    std::vector<std::string> l;
    Opisz(ZbudujNodyDrzewa(*AK.PlanGlowny()), 0, ADokladnie, l);
    return l;
}

TElement *Znajdz(TElementPlaszczyzna &APlan, const QString &ANazwa)
{
    for (TElement *e : APlan.Podelementy()) {
        if (e->ZwrocNazwe() == ANazwa)
            return e;
        if (auto *p = JakoPlan(e))
            if (TElement *w = Znajdz(*p, ANazwa))
                return w;
    }
    return nullptr;
}

// The area enclosed by the outline, in metres, worked out here on its own.
double PoleObrysu(const TElement &AElement)
{
    const TElementPlaszczyzna *plan = AElement.ZwrocPlaszczyzne();
    const TListaPunktow &p = *AElement.Punkty();
    double s = 0;
    for (int i = 0; i < p.Count(); ++i) {
        const TPoint2 a = p[i], b = p[(i + 1) % p.Count()];
        s +=
            (a.X / plan->SkalaX()) * (b.Y / plan->SkalaY()) - (b.X / plan->SkalaX()) * (a.Y / plan->SkalaY());
    }
    return std::fabs(s) / 2;
}

// The plan's corners go round one way and the outline never crosses itself.
bool CzyWypukly(const TListaPunktow &P)
{
    if (P.Count() != 4)
        return false;
    int dodatnie = 0, ujemne = 0;
    for (int i = 0; i < 4; ++i) {
        const TPoint2 a = P[i], b = P[(i + 1) % 4], c = P[(i + 2) % 4];
        const double z = (static_cast<double>(b.X) - a.X) * (static_cast<double>(c.Y) - b.Y) -
                         (static_cast<double>(b.Y) - a.Y) * (static_cast<double>(c.X) - b.X);
        (z > 0 ? dodatnie : ujemne) += z != 0;
    }
    return dodatnie == 4 || ujemne == 4;
}

class WartosciZapisane : public Interakcja
{
protected:
    // The project saved and opened in a second controller, as after a restart;
    // the warnings the opening gave.
    std::unique_ptr<TKontrolerStanu>
    Zapisz(std::vector<TPrezenterTestowy::TOstrzezenie> *OOstrzezenia = nullptr)
    {
        const QString projekt = pliki.filePath(QStringLiteral("zapisany.wmr"));
        k.ZapiszProjekt(projekt);
        auto drugi = std::make_unique<TKontrolerStanu>();
        TPrezenterTestowy drugiPrezenter;
        drugi->UstawPrezentera(&drugiPrezenter);
        drugi->UstawObszarRysowania(0, 1000, 800);
        drugi->WczytajProjekt(projekt);
        drugi->UstawPrezentera(nullptr);
        if (OOstrzezenia)
            *OOstrzezenia = drugiPrezenter.Ostrzezenia;
        return drugi;
    }
    void Wczytaj(const char *APlik)
    {
        k.WczytajProjekt(Dane(APlik));
        k.StosZmian().clear();
    }
    void Zaznacz(TElement *AElement) { k.AktualnyStan()->Zaznaczony = AElement; }
    // The plan's view opened from the picture down, one plan at a time.
    void OtworzWidok(TElementPlaszczyzna *APlan)
    {
        std::vector<TElementPlaszczyzna *> droga;
        for (TElementPlaszczyzna *p = APlan; p && p != k.PlanGlowny(); p = p->PlanPrzestrzeni())
            droga.insert(droga.begin(), p);
        while (!k.CzyStanGlowny())
            k.CofnijProstowanie();
        for (TElementPlaszczyzna *p : droga)
            k.ProstujPlan(p);
    }
};

TEST_F(WartosciZapisane, ProstokatKtoryWMetrachJestRownoleglobokiemMaPoleSwojegoObrysu)
{
    // A rectangle whose plan's perspective changed under it: its corners make
    // a parallelogram of 7,7 degrees in metres.
    Wczytaj("prostokat-rownoleglobok.wmr");
    TElement *e = Znajdz(*k.PlanGlowny(), QStringLiteral("Prostokąt #180 (kopia 1) (kopia 1)"));
    ASSERT_NE(e, nullptr);
    const double pole = PoleObrysu(*e);
    EXPECT_NEAR(pole, 70128.48, 0.5);
    EXPECT_NEAR(TElementWIelokat::ZwrocPoleNetto(e), pole, 0.01);
    EXPECT_FALSE(e->ZwrocWzor().contains(u'*')) << e->ZwrocWzor().toStdString();
    EXPECT_EQ(Wiersze(k), Wiersze(*Zapisz()));

    // A true rectangle keeps its sides' product, and one sheared in metres
    // does not, with the same four corners drawn as a polygon agreeing.
    auto plan = fixtury::Plan(100, 100);
    auto *prawdziwy = fixtury::Dodaj<TElementProstokat>(*plan, fixtury::Prost(0, 0, 400, 300));
    auto *sciety = fixtury::Dodaj<TElementProstokat>(*plan, {{0, 300}, {100, 0}, {500, 0}, {400, 300}});
    auto *wielokat = fixtury::Dodaj<TElementWIelokat>(*plan, {{0, 300}, {100, 0}, {500, 0}, {400, 300}});
    EXPECT_EQ(prawdziwy->ZwrocWzor(), QStringLiteral("3,00*4,00"));
    EXPECT_DOUBLE_EQ(TElementWIelokat::ZwrocPoleNetto(prawdziwy), 12.0);
    EXPECT_DOUBLE_EQ(TElementWIelokat::ZwrocPoleNetto(sciety), 12.0);
    EXPECT_EQ(sciety->ZwrocWzor(), wielokat->ZwrocWzor());
}

TEST_F(WartosciZapisane, PokojBezIdentycznegoOtworuToZeroNaZywoIPoOtwarciu)
{
    // As it came from an earlier build: the room used its rounded sides, the
    // opening its exact cut, and the difference was negative.
    Wczytaj("ujemne-po-otwarciu.wmr");
    TElement *pokoj = Znajdz(*k.PlanGlowny(), QStringLiteral("Prostokąt #27"));
    ASSERT_NE(pokoj, nullptr);
    EXPECT_EQ(TElementWIelokat::ZwrocPoleNetto(pokoj), 0.0);
    EXPECT_EQ(pokoj->ZwrocOpis(), pokoj->ZwrocWzor() + QStringLiteral(" - (") + pokoj->ZwrocWzor() + u')');
    EXPECT_EQ(Wiersze(k), Wiersze(*Zapisz()));

    // Drawn now: a slanted room, its copy pasted and made an opening.
    k.WczytajObraz(ZapiszObraz(QStringLiteral("rzut.png"), 1200, 900, qRgb(230, 225, 210)));
    TElementPlaszczyzna *plan = NowyPlanSkalibrowany();
    ASSERT_NE(plan, nullptr);
    k.DodajProstokat();
    Klikaj({{130, 210}, {431, 190}, {440, 330}});
    k.AnulujTworzenie();
    TElement *nowy = plan->Elementy()[plan->Elementy().Count() - 1];
    Zaznacz(nowy);
    k.Kopiuj();
    k.Wklej(false);
    TElement *kopia = plan->Elementy()[plan->Elementy().Count() - 1];
    ASSERT_NE(kopia, nowy);
    ASSERT_EQ(*kopia->Punkty(), *nowy->Punkty());
    Zaznacz(kopia);
    k.PrzelaczOdejmowanie();
    EXPECT_EQ(TElementWIelokat::ZwrocPoleNetto(nowy), 0.0);
    const std::unique_ptr<TKontrolerStanu> drugi = Zapisz();
    EXPECT_EQ(Wiersze(k), Wiersze(*drugi));
}

TEST_F(WartosciZapisane, NaroznikPlanuPrzeciagnietyWJegoWidokuDajeTeSameWartosciPoOtwarciu)
{
    Wczytaj("naroznik-planu-przed.wmr");
    auto *plan = JakoPlan(Znajdz(*k.PlanGlowny(), QStringLiteral("Plan #177")));
    ASSERT_NE(plan, nullptr);
    OtworzWidok(plan);
    ASSERT_EQ(Plan(), plan);
    const TPoint2 przesuniecia[] = {{25, -15}, {-18, 22}, {30, 30}, {-12, -27}};
    for (int rog = 0; rog < 4; ++rog) {
        SCOPED_TRACE(rog);
        Zaznacz(nullptr);
        const TPoint2 q = Ekran(plan->Przeksztalcenie().Punkty()->Items(rog));
        Przeciagnij(q, q + przesuniecia[rog]);
        ASSERT_EQ(Wiersze(k), Wiersze(*Zapisz()));
    }
}

TEST_F(WartosciZapisane, OtwarcieOpuszczenieIDopasowanieWidokuNieZmieniajaZadnejWartosci)
{
    // A plan's own corner dragged in its view: the state that is measured
    // stays when the view is left, opened again and fitted.
    Wczytaj("naroznik-planu-przed.wmr");
    auto *plan = JakoPlan(Znajdz(*k.PlanGlowny(), QStringLiteral("Plan #177")));
    ASSERT_NE(plan, nullptr);
    OtworzWidok(plan);
    const TPoint2 q = Ekran(plan->Przeksztalcenie().Punkty()->Items(2));
    Przeciagnij(q, q + TPoint2(25, -15));
    const std::vector<std::string> przed = Wiersze(k, true);
    const int krokow = k.StosZmian().count();
    for (int i = 0; i < 3; ++i) {
        k.CofnijProstowanie();
        EXPECT_EQ(Wiersze(k, true), przed);
        k.ProstujPlan(plan);
        ASSERT_EQ(Plan(), plan);
        EXPECT_EQ(Wiersze(k, true), przed);
        k.Wysrodkuj();
        EXPECT_EQ(Wiersze(k, true), przed);
    }
    EXPECT_EQ(k.StosZmian().count(), krokow);

    // The same for every plan of a project made by an earlier build.
    Wczytaj("naroznik-planu-przed.wmr");
    while (!k.CzyStanGlowny())
        k.CofnijProstowanie();
    const std::vector<std::string> wczytane = Wiersze(k, true);
    std::vector<TElementPlaszczyzna *> plany;
    for (TElement *e : k.PlanGlowny()->Podelementy())
        if (auto *p = JakoPlan(e))
            plany.push_back(p);
    ASSERT_FALSE(plany.empty());
    for (TElementPlaszczyzna *p : plany) {
        k.ProstujPlan(p);
        k.Wysrodkuj();
        for (TElement *e : p->Podelementy())
            if (auto *w = JakoPlan(e)) {
                k.ProstujPlan(w);
                k.CofnijProstowanie();
            }
        k.CofnijProstowanie();
        EXPECT_EQ(Wiersze(k, true), wczytane) << p->ZwrocNazwe().toStdString();
    }
    EXPECT_EQ(k.StosZmian().count(), 0);
}

TEST_F(WartosciZapisane, PrzeciagniecieNieSkladaPlanu)
{
    // Each corner of the plan taken across its opposite one, in the view
    // holding the plan and in its own straightened view: the plan stops where
    // it was last a quadrilateral, and the project reopens without a word
    // about it, with the same values.
    Wczytaj("plan-nieprawidlowy-przed.wmr");
    auto *zewnetrzny = JakoPlan(Znajdz(*k.PlanGlowny(), QStringLiteral("Plan #53")));
    auto *plan = JakoPlan(Znajdz(*k.PlanGlowny(), QStringLiteral("Plan #90")));
    ASSERT_NE(zewnetrzny, nullptr);
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(CzyWypukly(*plan->Punkty()));
    OtworzWidok(zewnetrzny);
    ASSERT_EQ(Plan(), zewnetrzny);
    for (const bool wlasnyWidok : {false, true}) {
        for (int rog = 0; rog < 4; ++rog) {
            SCOPED_TRACE(std::to_string(rog) + (wlasnyWidok ? " w widoku planu" : " w widoku nad planem"));
            TPoint2 a, b;
            if (wlasnyWidok) {
                Zaznacz(nullptr);
                a = plan->Przeksztalcenie().Punkty()->Items(rog);
                b = plan->Przeksztalcenie().Punkty()->Items((rog + 2) % 4);
            } else {
                Zaznacz(plan);
                a = plan->Punkty()->Items(rog);
                b = plan->Punkty()->Items((rog + 2) % 4);
            }
            Przeciagnij(Ekran(a), Ekran(b + (b - a) * 0.4));
            EXPECT_TRUE(CzyWypukly(*plan->Punkty()));
            std::vector<TPrezenterTestowy::TOstrzezenie> ostrzezenia;
            const std::unique_ptr<TKontrolerStanu> drugi = Zapisz(&ostrzezenia);
            // (Two plans of the file were never finished; they are named as
            // on its first opening, this one never.)
            for (const auto &o : ostrzezenia)
                EXPECT_FALSE(o.Tekst.contains(plan->ZwrocNazwe())) << o.Tekst.toStdString();
            EXPECT_EQ(Wiersze(k), Wiersze(*drugi));
            k.Cofnij();
        }
        if (!wlasnyWidok) {
            k.ProstujPlan(plan);
            ASSERT_EQ(Plan(), plan);
        }
    }
}

} // namespace
