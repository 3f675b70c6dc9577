// The tree follows the document's change notices row by row: after any run of
// edits, undos and redos the rows it was told about read exactly as a tree
// built afresh from the document, in the same order and nesting, and it was
// never built afresh on the way.
#include "app/BudowaDrzewa.h"
#include "app/TPresenterMain.h"
#include "app/WidokTestowy.h"
#include "common/Fixtury.h"
#include "common/TestInterakcji.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"

#include <gtest/gtest.h>

#include <QUndoStack>

#include <random>
#include <string>
#include <vector>

namespace {

// One line per row: depth, id, element and the three texts.
void Opisz(const std::vector<TWidokTestowy::TWierszTestowy> &AWiersze, int AGlebokosc,
           std::vector<std::string> &OLinie)
{
    for (const auto &w : AWiersze) {
        // The element's address goes into the line, so two rows with equal texts still differ when
        // they stand for different elements. The texts are the ones the window was last given, not
        // computed here.
        OLinie.push_back(
            std::string(static_cast<size_t>(AGlebokosc), ' ') + std::to_string(w.Nod->Id()) + " " +
            std::to_string(reinterpret_cast<quintptr>(w.Nod->Element())) + " " +
            (w.Teksty.Nazwa + u'|' + w.Teksty.PoleDlugosc + u'|' + w.Teksty.Obwod).toStdString());
        // Children follow their parent one space deeper, so the flat list holds both order and
        // nesting.
        Opisz(w.Dzieci, AGlebokosc + 1, OLinie);
    }
}

// Must write the same line format as the overload above, because the tests compare the two results
// as plain strings.
void Opisz(const TListaNodow &ANody, int AGlebokosc, std::vector<std::string> &OLinie)
{
    for (const PNod &n : ANody) {
        // Texts are computed from the node at this moment, so a row the window was not told to
        // refresh shows up as a difference.
        const TTekstyWiersza t = TekstyWiersza(*n);
        OLinie.push_back(std::string(static_cast<size_t>(AGlebokosc), ' ') + std::to_string(n->Id()) + " " +
                         std::to_string(reinterpret_cast<quintptr>(n->Element())) + " " +
                         (t.Nazwa + u'|' + t.PoleDlugosc + u'|' + t.Obwod).toStdString());
        Opisz(n->Dzieci(), AGlebokosc + 1, OLinie);
    }
}

std::string PierwszaRoznica(const std::vector<std::string> &A, const std::vector<std::string> &B)
{
    // Stops at the end of the shorter list; when one list is the beginning of the other, only the
    // counts below tell them apart.
    for (size_t i = 0; i < A.size() && i < B.size(); ++i)
        if (A[i] != B[i])
            return "row " + std::to_string(i) + ":\n  " + A[i] + "\n  " + B[i];
    return "rows: " + std::to_string(A.size()) + " vs " + std::to_string(B.size());
}

// Fixture with two views of one document: the rows the window collected from the presenter, and a
// tree built on demand. Both become lists of strings, so a test can keep an earlier state and
// compare it after the elements have changed.
class DrzewoZmian : public Interakcja
{
protected:
    // A calibrated plan holding a room with an opening, a rectangle, a ruler
    // and a nested plan with a rectangle of its own; the presenter over the
    // test window takes over once the document is built.
    void SetUp() override
    {
        Interakcja::SetUp();
        plan = NowyPlanSkalibrowany();
        ASSERT_NE(plan, nullptr);
        fixtury::Dodaj<TElementWIelokat>(*plan, {{100, 400}, {100, 100}, {500, 100}, {500, 400}});
        auto *otwor =
            fixtury::Dodaj<TElementWIelokat>(*plan, {{200, 300}, {200, 200}, {300, 200}, {300, 300}});
        otwor->UstawOdejmujMnie(true);
        fixtury::Dodaj<TElementProstokat>(*plan, {{600, 300}, {600, 100}, {800, 100}, {800, 300}});
        fixtury::Dodaj<TElementLinijka>(*plan, {{100, 450}, {700, 450}});
        k.DodajPlaszczyzne();
        // The nested plan is drawn by clicks on its four corners, unlike the shapes added
        // directly; cancelling then leaves no tool active for the tests.
        Klikaj({{650, 560}, {650, 420}, {850, 420}, {850, 560}});
        k.AnulujTworzenie();
        // The p inside this loop is the nested plan and hides the presenter member of the same
        // name, which is still null here.
        for (TElement *e : plan->Podelementy())
            if (auto *p = JakoPlan(e))
                fixtury::Dodaj<TElementProstokat>(*p, {{100, 300}, {100, 100}, {300, 100}, {300, 300}});
        // QUndoStack accepts a new limit only while it is empty, so clearing comes first. The
        // limit 0 means unlimited, and the clearing also keeps a test's undo from taking the
        // fixture's shapes apart.
        k.StosZmian().clear();
        k.StosZmian().setUndoLimit(0);
        p = std::make_unique<TPresenterMain>(&widok, &k);
        // The one full fill of the window. Tests below expect Wypelnien to be still 1 at their
        // end.
        p->OdswiezDrzewo();
    }
    // The presenter holds plain pointers to the window and the controller, so it goes while both
    // still exist.
    void TearDown() override { p.reset(); }

    // The rows as the window was told them, and a tree built afresh.
    std::vector<std::string> Wiersze() const
    {
        std::vector<std::string> l;
        Opisz(widok.Wiersze, 0, l);
        return l;
    }
    std::vector<std::string> Odnowa() const
    {
        std::vector<std::string> l;
        Opisz(ZbudujNodyDrzewa(*k.PlanGlowny()), 0, l);
        return l;
    }
    // Sets the selection directly, without a click that could hit another figure lying on top.
    void Zaznacz(TElement *AElement) { k.AktualnyStan()->Zaznaczony = AElement; }

    TElementPlaszczyzna *plan = nullptr;
    TWidokTestowy widok;
    std::unique_ptr<TPresenterMain> p;
};

TEST_F(DrzewoZmian, LosowyCiagEdycjiCofniecIPonowienDajeDrzewoJakZbudowaneOdNowa)
{
    // Figures drawn in the root view over a nested plan are asked about
    // ("Pomiar poza planem") and stay where they were drawn.
    widok.DowolneZadania = true;
    ASSERT_EQ(Wiersze(), Odnowa());
    const int wypelnien = widok.Wypelnien;
    // The fixed seed repeats the same sequence on each run with the same standard library, so a
    // failure reported after edit i can be reproduced.
    std::mt19937 los(20261215);
    // Both bounds are inclusive, hence the Count() - 1 and LiczbaPunktow() - 1 at the callers.
    const auto liczba = [&](int AOd, int ADo) { return std::uniform_int_distribution<int>(AOd, ADo)(los); };
    const auto punkt = [&] {
        return TPoint2(static_cast<float>(liczba(60, 900)), static_cast<float>(liczba(60, 600)));
    };
    // Picks among the plan's direct children only; what lies inside a nested plan is not drawn.
    const auto losowy = [&]() -> TElement * {
        const TListaElementow &e = plan->Podelementy();
        return e.CzyPusta() ? nullptr : e[liczba(0, e.Count() - 1)];
    };
    constexpr int Edycji = 400;
    for (int i = 0; i < Edycji; ++i) {
        // Thirteen kinds, not equally likely: dragging a point and undo own two numbers each, redo
        // one, and 12 falls to the polygon.
        const int rodzaj = liczba(0, 12);
        TElement *e = losowy();
        std::string opis;
        switch (rodzaj) {
        case 0: {
            opis = "rectangle";
            const TPoint2 a = punkt();
            k.DodajProstokat();
            // With a at (100, 100), width 50 and height 30 the clicks are (100, 100), (150, 100)
            // and (140, 130).
            Klikaj({a, a + TPoint2(static_cast<float>(liczba(20, 120)), 0),
                    a + TPoint2(40, static_cast<float>(liczba(20, 90)))});
            break;
        }
        case 1:
            opis = "ruler";
            k.DodajLinijke();
            Klikaj({punkt(), punkt()});
            break;
        case 2:
            opis = "delete";
            // The plan starts with five elements, so deleting stops at four and later rounds still
            // have something to work on.
            if (e && plan->Podelementy().Count() > 4) {
                Zaznacz(e);
                k.UsunElement();
            }
            break;
        case 3:
            opis = "rename";
            Zaznacz(e);
            k.ZmienNazwe(QStringLiteral("E%1").arg(i));
            break;
        case 4:
            opis = "subtract";
            Zaznacz(e);
            k.PrzelaczOdejmowanie();
            break;
        case 5:
        case 6:
            opis = "drag a point";
            // An element without points would give the range 0 to -1, which the distribution does
            // not allow.
            if (e && e->LiczbaPunktow() > 0) {
                Zaznacz(e);
                const TPoint2 q = e->Punkty()->Items(liczba(0, e->LiczbaPunktow() - 1));
                // The offset may be 0, 0, so a press and release without movement is also among
                // the cases.
                Przeciagnij(Ekran(q), Ekran(q + TPoint2(static_cast<float>(liczba(-30, 30)),
                                                        static_cast<float>(liczba(-30, 30)))));
            }
            break;
        case 7:
            opis = "copy and paste";
            if (e) {
                Zaznacz(e);
                k.Kopiuj();
                k.Wklej(false);
            }
            break;
        case 8:
            opis = "move";
            if (e) {
                Zaznacz(e);
                k.OnKeyDown(KlawiszCtrl, true);
                const TPoint2 s = e->ZwrocSrodek();
                // The vertical shift is a constant 7, so the figure is dragged even when the
                // horizontal one is 0.
                Przeciagnij(Ekran(s), Ekran(s + TPoint2(static_cast<float>(liczba(-20, 20)), 7)));
                // Without the release, Ctrl would stay held for the clicks and drags of the
                // following rounds.
                k.OnKeyUp(KlawiszCtrl);
            }
            break;
        case 9:
        case 10:
            opis = "undo";
            // May be drawn when nothing is left to undo; the rows must match then too.
            k.Cofnij();
            break;
        case 11:
            opis = "redo";
            k.Ponow();
            break;
        default:
            opis = "polygon";
            k.DodajWielokat();
            Klikaj({punkt(), punkt(), punkt()});
            k.OnKeyPress(KlawiszEnter);
            break;
        }
        // Ends a tool that the round left active, so the next round's clicks do not continue its
        // figure.
        k.AnulujTworzenie();
        const std::vector<std::string> wiersze = Wiersze();
        const std::vector<std::string> odnowa = Odnowa();
        ASSERT_EQ(wiersze, odnowa) << "after edit " << i << " (" << opis
                                   << "): " << PierwszaRoznica(wiersze, odnowa);
    }
    // Equal rows alone would also pass if each edit refilled the window; the unchanged count rules
    // that out.
    EXPECT_EQ(widok.Wypelnien, wypelnien) << "the tree was built afresh after an edit";
    // These two prove that the run really went through row insertion and removal.
    EXPECT_GT(widok.Wstawien, 0);
    EXPECT_GT(widok.Usuniec, 0);
}

TEST_F(DrzewoZmian, JednaEdycjaOdswiezaTylkoSwojWierszISwojegoPlanu)
{
    // A rectangle far from every opening is dragged: its own row and its
    // plan's change, the rows of the other elements are not touched.
    TElement *prostokat = nullptr;
    // The nested plan's own rectangle is not a direct child, so only the fixture's rectangle can
    // be found.
    for (TElement *e : plan->Podelementy())
        if (dynamic_cast<TElementProstokat *>(e))
            prostokat = e;
    ASSERT_NE(prostokat, nullptr);
    const std::vector<std::string> przed = Wiersze();
    // Cleared after the fixture's fill, so that only refreshes caused by the drag are counted.
    widok.OdswiezonychWierszy = 0;
    Zaznacz(prostokat);
    const TPoint2 q = prostokat->Punkty()->Items(1);
    Przeciagnij(Ekran(q), Ekran(q + TPoint2(0, -40)));
    EXPECT_EQ(Wiersze(), Odnowa());
    EXPECT_EQ(widok.Wypelnien, 1);
    EXPECT_GE(widok.OdswiezonychWierszy, 1);
    // Up to three refreshes are allowed but only two changed rows below, since a refresh may leave
    // a row's text as it was.
    EXPECT_LE(widok.OdswiezonychWierszy, 3);
    const std::vector<std::string> po = Wiersze();
    ASSERT_EQ(po.size(), przed.size());
    int rozne = 0;
    for (size_t i = 0; i < po.size(); ++i)
        rozne += po[i] != przed[i];
    EXPECT_GE(rozne, 1);
    EXPECT_LE(rozne, 2);
}

TEST_F(DrzewoZmian, UsunietyPlanZabieraWierszeDzieciACofniecieJeOddaje)
{
    TElementPlaszczyzna *zagniezdzony = nullptr;
    for (TElement *e : plan->Podelementy())
        if (auto *pl = JakoPlan(e))
            zagniezdzony = pl;
    ASSERT_NE(zagniezdzony, nullptr);
    const std::vector<std::string> przed = Wiersze();
    Zaznacz(zagniezdzony);
    k.UsunElement();
    EXPECT_EQ(Wiersze(), Odnowa());
    // Two rows go: the plan's and that of the rectangle inside it.
    EXPECT_EQ(Wiersze().size(), przed.size() - 2);
    EXPECT_EQ(p->ZnajdzNodElementu(zagniezdzony), nullptr);
    k.Cofnij();
    // The lines contain ids and addresses, so undo has to bring back the same element objects
    // under the same ids, not copies.
    EXPECT_EQ(Wiersze(), przed);
    ASSERT_NE(p->ZnajdzNodElementu(zagniezdzony), nullptr);
    EXPECT_EQ(p->ZnajdzNodElementu(zagniezdzony)->Dzieci().size(), 1);
    k.Ponow();
    EXPECT_EQ(Wiersze(), Odnowa());
    EXPECT_EQ(widok.Wypelnien, 1);
}

} // namespace
