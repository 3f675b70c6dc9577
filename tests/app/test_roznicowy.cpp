// Long seeded runs of what a user does in nested plans (corners and plan
// corners dragged in both views, calibration corrected, openings flagged,
// figures pasted and deleted, scale checks, levelling, views opened, left and
// fitted again, undo and redo at random): after every step every row of the
// tree, its uncertainty included, reads as in a tree built afresh, and as in
// the same project saved and opened again (values to the hundredth as shown,
// uncertainties to six digits).
//
// The run in make test is short; `make roznicowy KROKI=2500 ZIARNA="1 2 3"`
// runs it longer, one process a seed (WYMIARNIA_KROKI and WYMIARNIA_ZIARNA,
// a comma-separated list, set the length and the seeds).
#include "app/BudowaDrzewa.h"
#include "app/TPresenterMain.h"
#include "app/WidokTestowy.h"
#include "common/Fixtury.h"
#include "common/TestInterakcji.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"

#include <gtest/gtest.h>

#include <QUndoStack>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// One row: depth, name, value and formula, perimeter, and the sigma to nine
// digits, or to six (ADokladnie false: a reopened project's caches start
// afresh, so a stale one shows there even below the hundredth the tree shows).
std::string Wiersz(int AGlebokosc, const INod &ANod, double ASigma, bool ADokladnie)
{
    // A negative sigma stands for a row with no uncertainty and prints as a dash, so two such rows
    // compare equal whatever negative number each holds.
    char sigma[64];
    if (ASigma < 0)
        std::snprintf(sigma, sizeof sigma, "-");
    else if (ADokladnie)
        std::snprintf(sigma, sizeof sigma, "%.9g", ASigma);
    else
        std::snprintf(sigma, sizeof sigma, "%.6g", ASigma);
    // The depth goes in as leading spaces, so a row that keeps its texts but hangs under another
    // parent level still differs: at depth 2 the line starts with two spaces.
    return std::string(static_cast<size_t>(AGlebokosc), ' ') +
           (ANod.Nazwa() + u'|' + FormatN(ANod.Wartosc()) + u'|' + ANod.OpisPola() + u'|' +
            FormatN(ANod.Obwod()) + u'|' + ANod.OpisObwodu())
               .toStdString() +
           "|±" + sigma;
}

// Flattens the rows held by the test window, a parent before its children. The sigma and the last
// two texts come from the row itself, not from its node, so a node that changed without the window
// being told shows up as a difference.
void Opisz(const std::vector<TWidokTestowy::TWierszTestowy> &AWiersze, int AGlebokosc, bool ADokladnie,
           std::vector<std::string> &OLinie)
{
    for (const auto &w : AWiersze) {
        // What the window was last told, and the node it holds.
        OLinie.push_back(Wiersz(AGlebokosc, *w.Nod, w.Sigma, ADokladnie) + "|" +
                         (w.Teksty.PoleDlugosc + u'|' + w.Teksty.Obwod).toStdString());
        Opisz(w.Dzieci, AGlebokosc + 1, ADokladnie, OLinie);
    }
}

// The same walk over bare nodes, with sigma and texts worked out now. Fields and order must match
// the overload above, because the two lists are compared line by line.
void Opisz(const TListaNodow &ANody, int AGlebokosc, bool ADokladnie, std::vector<std::string> &OLinie)
{
    for (const PNod &n : ANody) {
        const TTekstyWiersza t = TekstyWiersza(*n);
        OLinie.push_back(Wiersz(AGlebokosc, *n, n->Niepewnosc(), ADokladnie) + "|" +
                         (t.PoleDlugosc + u'|' + t.Obwod).toStdString());
        Opisz(n->Dzieci(), AGlebokosc + 1, ADokladnie, OLinie);
    }
}

// Meant for lists already known to differ. When one is the beginning of the other, only the row
// counts are reported, such as "rows: 12 vs 14".
std::string PierwszaRoznica(const std::vector<std::string> &A, const std::vector<std::string> &B)
{
    for (size_t i = 0; i < A.size() && i < B.size(); ++i)
        if (A[i] != B[i])
            return "row " + std::to_string(i) + ":\n  " + A[i] + "\n  " + B[i];
    return "rows: " + std::to_string(A.size()) + " vs " + std::to_string(B.size());
}

std::vector<unsigned> ZiarnaZeSrodowiska()
{
    std::vector<unsigned> ziarna;
    // The comma operator runs the conversion first and then reads ok, so empty and unreadable
    // parts are dropped: "1,,x,3" gives seeds 1 and 3. With nothing left, the fixed seed below is
    // used, so a plain run repeats itself.
    for (const QByteArray &z : qgetenv("WYMIARNIA_ZIARNA").split(','))
        if (bool ok = false; !z.isEmpty() && (z.toUInt(&ok), ok))
            ziarna.push_back(z.toUInt());
    if (ziarna.empty())
        ziarna.push_back(20270105u);
    return ziarna;
}

// An unset, unreadable, zero or negative setting falls back to the default; otherwise a run of no
// steps would pass without comparing anything.
int KrokiZeSrodowiska(int ADomyslnie)
{
    bool ok = false;
    const int kroki = qEnvironmentVariableIntValue("WYMIARNIA_KROKI", &ok);
    return ok && kroki > 0 ? kroki : ADomyslnie;
}

// Sets two readings of one document side by side: Wiersze gives what the window holds after the
// presenter's updates, Odnowa builds the nodes from the plan again. Any update the presenter
// misses makes the two lists differ.
class Roznicowy : public Interakcja
{
protected:
    // A calibrated plan in perspective with a room, an opening, a rectangle,
    // a measuring ruler and a levelling ruler, and a calibrated plan inside
    // it holding a room and an opening of its own; the presenter over the
    // test window takes over in the outer plan's view.
    void SetUp() override
    {
        Interakcja::SetUp();
        plan = NowyPlanSkalibrowany();
        ASSERT_NE(plan, nullptr);
        fixtury::Dodaj<TElementWIelokat>(*plan, {{100, 400}, {100, 100}, {500, 100}, {500, 400}});
        fixtury::Otwor<TElementWIelokat>(*plan, {{200, 300}, {200, 200}, {300, 200}, {300, 300}});
        fixtury::Dodaj<TElementProstokat>(*plan, {{600, 300}, {600, 100}, {800, 100}, {800, 300}});
        fixtury::Dodaj<TElementLinijka>(*plan, {{100, 450}, {700, 450}});
        fixtury::Dodaj<TElementLinijkaObrotowa>(*plan, {{120, 480}, {700, 470}}, 0);
        k.DodajPlaszczyzne();
        Klikaj({{640, 580}, {660, 400}, {880, 420}, {860, 590}});
        k.AnulujTworzenie();
        TElementPlaszczyzna *wewnetrzny = nullptr;
        for (TElement *e : plan->Podelementy())
            if (auto *p = JakoPlan(e))
                wewnetrzny = p;
        ASSERT_NE(wewnetrzny, nullptr);
        k.ProstujPlan(wewnetrzny);
        ASSERT_EQ(Plan(), wewnetrzny);
        // These answers, 4 m wide and 3 m high, have to be in place before the two rulers below
        // are drawn, since the nested plan must come out calibrated. They are taken off again once
        // the setup is done.
        prezenter.NaSzerokosc = [&] { k.UstawSzerokoscPlanu(4.0); };
        prezenter.NaWysokosc = [&] { k.UstawWysokoscPlanu(3.0); };
        const TListaPunktow r = *wewnetrzny->Przeksztalcenie().Punkty();
        k.DodajLinijkeH();
        Klikaj({r[1], r[2]});
        k.DodajLinijkeV();
        Klikaj({r[1], r[0]});
        k.AnulujTworzenie();
        ASSERT_TRUE(wewnetrzny->CzyZwymiarowana());
        // Corner 1 is taken as the origin, so the X of corner 2 is the width and the Y of corner 0
        // the height. As fractions of these, the opening (0.3 to 0.5 both ways) lies wholly inside
        // the room (0.1 to 0.6 across, 0.1 to 0.7 down).
        const float w = r[2].X, h = r[0].Y;
        fixtury::Dodaj<TElementProstokat>(*wewnetrzny,
                                          fixtury::Prost(0.1f * w, 0.1f * h, 0.6f * w, 0.7f * h));
        fixtury::Otwor<TElementProstokat>(*wewnetrzny,
                                          fixtury::Prost(0.3f * w, 0.3f * h, 0.5f * w, 0.5f * h));
        fixtury::Dodaj<TElementLinijka>(*wewnetrzny, {{0.1f * w, 0.9f * h}, {0.8f * w, 0.85f * h}});
        k.CofnijProstowanie();
        ASSERT_EQ(Plan(), plan);
        prezenter.NaSzerokosc = nullptr;
        prezenter.NaWysokosc = nullptr;
        // With the history emptied, random undo cannot go back into the setup and take away the
        // plans or their calibration. The limit can be changed only on an empty stack, so the
        // clearing comes first; 0 means no limit, so long runs can undo all their steps.
        k.StosZmian().clear();
        k.StosZmian().setUndoLimit(0);
        p = std::make_unique<TPresenterMain>(&widok, &k);
        p->OdswiezDrzewo();
        widok.DowolneZadania = true;
    }
    // The presenter points at the window and the controller, so it goes before them. The test with
    // several seeds also calls this by hand between seeds.
    void TearDown() override { p.reset(); }

    std::vector<std::string> Wiersze(bool ADokladnie) const
    {
        std::vector<std::string> l;
        Opisz(widok.Wiersze, 0, ADokladnie, l);
        return l;
    }
    // Takes the controller as a parameter so that it serves both the live document and a reopened
    // one. Neither the window nor the presenter is passed in, so the rows under test stay as they
    // were.
    std::vector<std::string> Odnowa(TKontrolerStanu &AK, bool ADokladnie) const
    {
        std::vector<std::string> l;
        Opisz(ZbudujNodyDrzewa(*AK.PlanGlowny()), 0, ADokladnie, l);
        return l;
    }
    // Writes into the state of the view that is current now, so a change of view has to come
    // before this call, not after it. Null clears the selection.
    void Zaznacz(TElement *AElement) { k.AktualnyStan()->Zaznaczony = AElement; }

    // Seeded steps; false (with the failure reported) at the first divergence.
    void Przebieg(unsigned AZiarno, int AKroki);

    TElementPlaszczyzna *plan = nullptr;
    TWidokTestowy widok;
    std::unique_ptr<TPresenterMain> p;
};

// A failed ASSERT only leaves this function, so the caller has to look at HasFatalFailure before
// going on.
void Roznicowy::Przebieg(unsigned AZiarno, int AKroki)
{
    std::mt19937 los(AZiarno);
    // Both ends are included. A seed replays the same steps only with the same compiler and
    // standard library, as the distribution's algorithm is left to the library; a draw added
    // anywhere shifts all the later ones.
    const auto liczba = [&](int AOd, int ADo) { return std::uniform_int_distribution<int>(AOd, ADo)(los); };
    const auto przesuniecie = [&](int AZasieg) {
        return TPoint2(static_cast<float>(liczba(-AZasieg, AZasieg)),
                       static_cast<float>(liczba(-AZasieg, AZasieg)));
    };
    // A point of the current view's rectangle, well inside it.
    const auto punkt = [&] {
        const TListaPunktow &r = *Plan()->Przeksztalcenie().Punkty();
        // A plan without four transformation corners gets a 1000 by 800 area instead. There, draws
        // of 5 and 95 give the point (50, 760).
        const float w = r.Count() == 4 ? r[2].X : 1000.0f, h = r.Count() == 4 ? r[0].Y : 800.0f;
        return TPoint2(w * static_cast<float>(liczba(5, 95)) / 100.0f,
                       h * static_cast<float>(liczba(5, 95)) / 100.0f);
    };
    // Picks evenly among the direct children of the current plan; figures deeper down are reached
    // only after their plan's view is opened. Null when nothing fits, which the steps have to
    // allow for.
    const auto losowy = [&](auto APasuje) -> TElement * {
        std::vector<TElement *> pasujace;
        for (TElement *e : Plan()->Podelementy())
            if (APasuje(e))
                pasujace.push_back(e);
        return pasujace.empty()
                   ? nullptr
                   : pasujace[static_cast<size_t>(liczba(0, static_cast<int>(pasujace.size()) - 1))];
    };
    const auto dowolny = [](TElement *) { return true; };
    const QString projekt = pliki.filePath(QStringLiteral("roznicowy.wmr"));
    for (int i = 0; i < AKroki; ++i) {
        // The repeated case labels are weights: of 22 equal draws, undo has three, redo two and
        // dragging a point two. The last value, 21, falls to default.
        const int rodzaj = liczba(0, 21);
        std::string opis;
        switch (rodzaj) {
        case 0:
        case 1: {
            opis = "drag a point";
            TElement *e = losowy([](TElement *E) { return E->LiczbaPunktow() > 0; });
            if (e) {
                Zaznacz(e);
                const TPoint2 q = e->Punkty()->Items(liczba(0, e->LiczbaPunktow() - 1));
                // The shift is added in plan units and both ends are then mapped to the screen, so
                // a shift of 40 covers more or fewer pixels depending on the view.
                Przeciagnij(Ekran(q), Ekran(q + przesuniecie(40)));
            }
            break;
        }
        case 2: {
            opis = "drag a nested plan's corner";
            TElement *e = losowy([](TElement *E) { return JakoPlan(E) != nullptr; });
            if (e && e->LiczbaPunktow() == 4) {
                Zaznacz(e);
                const TPoint2 q = e->Punkty()->Items(liczba(0, 3));
                Przeciagnij(Ekran(q), Ekran(q + przesuniecie(60)));
            }
            break;
        }
        case 3: {
            opis = "drag the plan's own corner in its view";
            if (!k.CzyStanGlowny()) {
                // With nothing selected, the drag is meant for the corner of the viewed plan
                // itself and not for a figure left selected by an earlier step.
                Zaznacz(nullptr);
                const TPoint2 q = Plan()->Przeksztalcenie().Punkty()->Items(liczba(0, 3));
                Przeciagnij(Ekran(q), Ekran(q + przesuniecie(60)));
            }
            break;
        }
        case 4: {
            opis = "calibration";
            if (!k.CzyStanGlowny() && Plan()->CzyZwymiarowana()) {
                Zaznacz(losowy(dowolny));
                const double metry = liczba(200, 1200) / 100.0;
                if (liczba(0, 1))
                    k.UstawSzerokoscPlanu(metry);
                else
                    k.UstawWysokoscPlanu(metry);
            }
            break;
        }
        case 5:
            opis = "subtract";
            if (TElement *e =
                    losowy([](TElement *E) { return dynamic_cast<TElementWIelokat *>(E) != nullptr; })) {
                Zaznacz(e);
                k.PrzelaczOdejmowanie();
            }
            break;
        case 6:
            opis = "copy and paste";
            if (TElement *e =
                    losowy([](TElement *E) { return dynamic_cast<TElementWIelokat *>(E) != nullptr; })) {
                Zaznacz(e);
                k.Kopiuj();
                k.Wklej(false);
            }
            break;
        case 7:
            opis = "delete";
            // Calibration rulers are spared, and a plan with five children or fewer loses none, so
            // deletions cannot strip it of everything the later steps work on.
            if (TElement *e =
                    losowy([](TElement *E) { return !dynamic_cast<TElementLinijkaKalibracyjna *>(E); });
                e && Plan()->Podelementy().Count() > 5) {
                Zaznacz(e);
                k.UsunElement();
            }
            break;
        case 8:
            opis = "scale check";
            // The stated length, 0.50 to 9.00 m, is drawn without regard to the ruler's own, so
            // checks that disagree with the scale are covered too.
            if (TElement *e = losowy([](TElement *E) { return E->Rodzaj() == TRodzajElementu::Linijka; }))
                k.UstawWymiarPodany(e, liczba(50, 900) / 100.0);
            break;
        case 9:
            opis = "levelling";
            // The cast relies on the kind tested in the predicate; a null result stays null
            // through it and skips the step.
            if (auto *e = static_cast<TElementLinijkaObrotowa *>(
                    losowy([](TElement *E) { return E->Rodzaj() == TRodzajElementu::LinijkaObrotowa; })))
                k.ObrocWgLinijki(e);
            break;
        case 10:
            opis = "open a nested plan's view";
            if (TElement *e = losowy([](TElement *E) { return JakoPlan(E) != nullptr; }))
                k.ProstujPlan(JakoPlan(e));
            break;
        case 11:
            opis = "leave the view";
            // In the outer plan's own view only one draw in four leaves, which keeps the run
            // longer where the nested plan and its surroundings can be edited.
            if (Plan() != plan || liczba(0, 3) == 0)
                k.CofnijProstowanie();
            break;
        case 12:
            opis = "fit the view";
            k.Wysrodkuj();
            break;
        case 13:
        case 14:
        case 15:
            opis = "undo";
            k.Cofnij();
            break;
        case 16:
        case 17:
            opis = "redo";
            k.Ponow();
            break;
        case 18: {
            opis = "rectangle";
            // The second point lies at least 20 to the right of the first and the third at least
            // 20 below it, so the rectangle does not collapse to a line.
            const TPoint2 a = punkt();
            k.DodajProstokat();
            Klikaj({a, a + TPoint2(static_cast<float>(liczba(20, 150)), static_cast<float>(liczba(-10, 10))),
                    a + TPoint2(static_cast<float>(liczba(0, 100)), static_cast<float>(liczba(20, 120)))});
            break;
        }
        case 19:
            opis = "polygon";
            k.DodajWielokat();
            Klikaj({punkt(), punkt(), punkt(), punkt()});
            k.OnKeyPress(KlawiszEnter);
            break;
        case 20:
            opis = "measuring ruler";
            k.DodajLinijke();
            Klikaj({punkt(), punkt()});
            break;
        default: {
            opis = "move";
            if (TElement *e =
                    losowy([](TElement *E) { return dynamic_cast<TElementWIelokat *>(E) != nullptr; })) {
                Zaznacz(e);
                // Ctrl is held for the whole drag from the figure's centre and let go afterwards,
                // or the drags of later steps would run with it pressed.
                k.OnKeyDown(KlawiszCtrl, true);
                const TPoint2 s = e->ZwrocSrodek();
                Przeciagnij(Ekran(s), Ekran(s + przesuniecie(20)));
                k.OnKeyUp(KlawiszCtrl);
            }
            break;
        }
        }
        // Drops a drawing tool that is still active, so the next step's clicks and drags do not
        // feed an unfinished figure.
        k.AnulujTworzenie();
        const std::string gdzie =
            "seed " + std::to_string(AZiarno) + ", step " + std::to_string(i) + " (" + opis + ")";
        const std::vector<std::string> wiersze = Wiersze(true);
        const std::vector<std::string> odnowa = Odnowa(k, true);
        ASSERT_EQ(wiersze, odnowa) << "the tree after " << gdzie << ": " << PierwszaRoznica(wiersze, odnowa);
        k.ZapiszProjekt(projekt);
        const std::unique_ptr<TKontrolerStanu> drugi = Otworz(projekt);
        // Read again because the earlier list has nine digits of sigma, while the reopened project
        // is compared at six.
        const std::vector<std::string> pokazane = Wiersze(false);
        const std::vector<std::string> otwarte = Odnowa(*drugi, false);
        ASSERT_EQ(pokazane, otwarte) << "reopened after " << gdzie << ": "
                                     << PierwszaRoznica(pokazane, otwarte);
    }
}

// The edits that change the uncertainty of rows they do not name: the
// rulers of the plan holding a nested plan, the corners of the plan two
// levels up, a plan's own corner in its view, a scale check. Each row says
// afterwards what a tree made afresh says, and what the reopened project says.
TEST_F(Roznicowy, NiepewnosciWierszyNadazajaZaPlanamiNadNimi)
{
    TElementPlaszczyzna *wewnetrzny = nullptr;
    TElementLinijka *linijka = nullptr;
    for (TElement *e : plan->Podelementy()) {
        if (auto *p = JakoPlan(e))
            wewnetrzny = p;
        if (e->Rodzaj() == TRodzajElementu::Linijka)
            linijka = static_cast<TElementLinijka *>(e);
    }
    ASSERT_NE(wewnetrzny, nullptr);
    ASSERT_NE(linijka, nullptr);
    struct TPrzypadek
    {
        const char *Nazwa;
        std::function<void()> Zmiana;
    };
    // The cases run in this order on one document, each on top of the one before. The first three
    // expect the outer plan's view, so a case that leaves it has to come back at its end.
    const TPrzypadek przypadki[] = {
        {"szerokość planu nad",
         [&] {
             Zaznacz(plan->LinijkaH());
             k.UstawSzerokoscPlanu(9.5);
         }},
        {"koniec linijki planu nad",
         [&] {
             Zaznacz(plan->LinijkaV());
             const TPoint2 q = plan->LinijkaV()->Punkty()->Items(1);
             Przeciagnij(Ekran(q), Ekran(q + TPoint2(0, -35)));
         }},
        // A check that passes: it narrows the plan's calibration.
        {"sprawdzenie skali w planie nad",
         [&] { k.UstawWymiarPodany(linijka, linijka->ZwrocObwod() * 1.003); }},
        {"narożnik planu dwa poziomy wyżej",
         [&] {
             // As an element, the outer plan has its corners in the view above, so its own view is
             // left for the drag and opened again afterwards.
             k.CofnijProstowanie();
             Zaznacz(plan);
             const TPoint2 q = plan->Punkty()->Items(2);
             Przeciagnij(Ekran(q), Ekran(q + TPoint2(-30, 25)));
             k.ProstujPlan(plan);
         }},
        {"własny narożnik planu zagnieżdżonego",
         [&] {
             k.ProstujPlan(wewnetrzny);
             Zaznacz(nullptr);
             const TPoint2 q = wewnetrzny->Przeksztalcenie().Punkty()->Items(3);
             Przeciagnij(Ekran(q), Ekran(q + TPoint2(40, 30)));
             k.CofnijProstowanie();
         }},
    };
    const QString projekt = pliki.filePath(QStringLiteral("niepewnosci.wmr"));
    for (const TPrzypadek &p : przypadki) {
        SCOPED_TRACE(p.Nazwa);
        const std::vector<std::string> przed = Wiersze(true);
        p.Zmiana();
        k.AnulujTworzenie();
        // A drag that missed its target would leave both trees equal and the case would prove
        // nothing, so the rows must first differ from those before the edit.
        ASSERT_NE(Wiersze(true), przed) << "the edit changed nothing";
        EXPECT_EQ(Wiersze(true), Odnowa(k, true)) << PierwszaRoznica(Wiersze(true), Odnowa(k, true));
        k.ZapiszProjekt(projekt);
        EXPECT_EQ(Wiersze(false), Odnowa(*Otworz(projekt), false));
    }
}

TEST_F(Roznicowy, LosoweEdycjeWPlanachZagniezdzonychDajaTeSameWierszeCoDrzewoOdNowaIPoOtwarciu)
{
    const std::vector<unsigned> ziarna = ZiarnaZeSrodowiska();
    const int kroki = KrokiZeSrodowiska(250);
    for (size_t z = 0; z < ziarna.size(); ++z) {
        if (z > 0) {
            // Each seed from the same starting document.
            TearDown();
            SetUp();
        }
        // Counted after the setup has filled the tree once. The count must stand still through the
        // run: if the presenter refilled the whole tree after an edit, matching a fresh tree would
        // say nothing about its row-by-row updates.
        const int wypelnien = widok.Wypelnien;
        Przebieg(ziarna[z], kroki);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(widok.Wypelnien, wypelnien) << "the tree was built afresh after an edit";
    }
}

} // namespace
