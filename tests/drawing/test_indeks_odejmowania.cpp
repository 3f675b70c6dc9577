// The spatial index of a plan's subtracting areas: it must find exactly what
// testing every box finds, and the net areas and descriptions it gives must
// be those of walking the whole list, after any change made by any path.
#include "common/Fixtury.h"
#include "geometry/TIndeksRamek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace fixtury;

namespace {

std::vector<std::uint32_t> SzukajWprost(const std::vector<std::pair<TRamkaPunktow, std::uint32_t>> &ARamki,
                                        const TRamkaPunktow &ARamka)
{
    std::vector<std::uint32_t> wynik;
    for (const auto &[r, n] : ARamki)
        if (!TIndeksRamek::Rozlaczne(ARamka, r))
            wynik.push_back(n);
    std::sort(wynik.begin(), wynik.end());
    return wynik;
}

std::vector<std::uint32_t> Szukaj(const TIndeksRamek &AIndeks, const TRamkaPunktow &ARamka)
{
    std::vector<std::uint32_t> wynik;
    AIndeks.Szukaj(ARamka, wynik);
    std::sort(wynik.begin(), wynik.end());
    return wynik;
}

// The plan's list as a plain copy: a list without the plan's number is walked.
TElementWIelokat::TOdejmujace BezIndeksu(const TElementPlaszczyzna &APlan)
{
    TElementWIelokat::TOdejmujace lista;
    for (TElementWIelokat *e : TElementWIelokat::Odejmujace(APlan))
        lista.push_back(e);
    return lista;
}

} // namespace

// Boxes that touch, share a corner, are points or lines, infinite or hold a
// NaN: the index answers what the plain test answers, box by box.
TEST(IndeksRamek, FindsWhatThePlainTestFinds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<TRamkaPunktow, std::uint32_t>> ramki{
        {{0, 0, 10, 10}, 0}, {{10, 0, 20, 10}, 1},     {{20, 20, 30, 30}, 2},
        {{5, 5, 5, 5}, 3},   {{-inf, 40, inf, 41}, 4}, {{nan, 0, 1, 1}, 5},
        {{8, 8, 2, 2}, 6},   {{0, 0, 10, 10}, 7},      {{100, 100, 101, 101}, 8}};
    const TIndeksRamek indeks(ramki);
    const std::vector<TRamkaPunktow> pytania{{10, 10, 10, 10}, // the corner shared by 0, 1 and 7
                                             {20, 10, 20, 20}, // a line touching 1 and 2
                                             {5, 5, 5, 5},          {50, 50, 60, 60}, {-5, 40.5f, -4, 40.5f},
                                             {0, nan, 1, 1},        {3, 3, 1, 1},     {-inf, -inf, inf, inf},
                                             {30.0001f, 30, 40, 40}};
    for (const TRamkaPunktow &p : pytania)
        EXPECT_EQ(Szukaj(indeks, p), SzukajWprost(ramki, p))
            << "pytanie " << p.MinX << "," << p.MinY << " - " << p.MaxX << "," << p.MaxY;
}

TEST(IndeksRamek, RandomBoxesOnAGridMatchThePlainTest)
{
    std::mt19937 los(7031u);
    // Coordinates on a coarse grid, so that many boxes touch exactly.
    std::uniform_int_distribution<int> poz(0, 60), bok(0, 8);
    const auto ramka = [&] {
        const float x = static_cast<float>(poz(los)) * 2.5f, y = static_cast<float>(poz(los)) * 2.5f;
        return TRamkaPunktow{x, y, x + static_cast<float>(bok(los)) * 2.5f,
                             y + static_cast<float>(bok(los)) * 2.5f};
    };
    for (const int ile : {0, 1, 15, 400}) {
        std::vector<std::pair<TRamkaPunktow, std::uint32_t>> ramki;
        for (int i = 0; i < ile; ++i)
            ramki.emplace_back(ramka(), static_cast<std::uint32_t>(i));
        const TIndeksRamek indeks(ramki);
        for (int q = 0; q < 300; ++q) {
            const TRamkaPunktow p = ramka();
            ASSERT_EQ(Szukaj(indeks, p), SzukajWprost(ramki, p)) << ile << " ramek, pytanie " << q;
        }
    }
}

namespace {

// A room or an opening somewhere in a 600 x 600 corner of the plan:
// rectangles and L-shaped polygons, so that many overlap, nest and touch.
std::vector<TPoint2> LosowyObrys(std::mt19937 &ALos)
{
    std::uniform_int_distribution<int> poz(0, 30), bok(1, 12), ksztalt(0, 2);
    const float x1 = 20.0f * poz(ALos), y1 = 20.0f * poz(ALos);
    const float x2 = x1 + 20.0f * bok(ALos), y2 = y1 + 20.0f * bok(ALos);
    if (ksztalt(ALos) != 0 || x2 - x1 < 60 || y2 - y1 < 60)
        return Prost(x1, y1, x2, y2);
    const float xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
    return {{x1, y2}, {x1, y1}, {xm, y1}, {xm, ym}, {x2, ym}, {x2, y2}};
}

TElementWIelokat *LosowyElement(TElementPlaszczyzna &APlan, std::mt19937 &ALos, bool AOdejmuje)
{
    const std::vector<TPoint2> obrys = LosowyObrys(ALos);
    TElementWIelokat *e = obrys.size() == 4 && ALos() % 2
                              ? static_cast<TElementWIelokat *>(Dodaj<TElementProstokat>(APlan, obrys))
                              : Dodaj<TElementWIelokat>(APlan, obrys);
    e->UstawOdejmujMnie(AOdejmuje);
    return e;
}

// Every area element's net area and description through the plan's index
// (the plan's list, a copy of it, and none given) against walking a plain
// list: the same to the last bit.
void SprawdzZgodnosc(TElementPlaszczyzna &APlan, const std::string &AKrok)
{
    const TElementWIelokat::TOdejmujace plana = TElementWIelokat::Odejmujace(APlan);
    const TElementWIelokat::TOdejmujace wprost = BezIndeksu(APlan);
    ASSERT_NE(plana.Numer(), 0u);
    ASSERT_EQ(wprost.Numer(), 0u);
    for (TElement *e : APlan.Elementy()) {
        // An element without points is left alone: asking for its values
        // would look at its list, and the index must see its first points
        // by itself.
        if (!dynamic_cast<TElementWIelokat *>(e) || JakoPlan(e) || e->Punkty()->CzyPusta())
            continue;
        const double zIndeksu = TElementWIelokat::ZwrocPoleNetto(e, plana);
        const double bezListy = TElementWIelokat::ZwrocPoleNetto(e);
        const QString opisZIndeksu = e->ZwrocOpis();
        const double zListy = TElementWIelokat::ZwrocPoleNetto(e, wprost);
        ASSERT_EQ(zIndeksu, zListy) << AKrok << ": " << e->ZwrocNazwe().toStdString();
        ASSERT_EQ(bezListy, zListy) << AKrok << ": " << e->ZwrocNazwe().toStdString();
        // The description was made through the index; made again after the
        // walk, whatever it keeps must still be right.
        ASSERT_EQ(opisZIndeksu, e->ZwrocOpis()) << AKrok;
    }
}

} // namespace

// Seeded random drawings, each checked, then changed one step at a time by
// every path that changes what the index holds, and checked after each step.
TEST(IndeksOdejmowania, NetAreasEqualWalkingTheListAfterEveryKindOfChange)
{
    for (const unsigned ziarno : {11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u}) {
        std::mt19937 los(ziarno);
        auto plan = Plan(100, 100);
        std::uniform_int_distribution<int> ile(10, 50);
        const int n = ile(los);
        for (int i = 0; i < n; ++i)
            LosowyElement(*plan, los, los() % 3 == 0);
        // A subtracting element that has no points yet.
        TElementWIelokat *pusty = Dodaj<TElementProstokat>(*plan, {});
        pusty->UstawOdejmujMnie(true);
        const std::string nazwa = "ziarno " + std::to_string(ziarno);
        SprawdzZgodnosc(*plan, nazwa);

        const auto losowy = [&](bool AOdejmujacy) -> TElementWIelokat * {
            std::vector<TElementWIelokat *> wybor;
            for (TElement *e : plan->Elementy())
                if (auto *w = dynamic_cast<TElementWIelokat *>(e); w && w->OdejmujMnie() == AOdejmujacy)
                    wybor.push_back(w);
            return wybor.empty() ? nullptr : wybor[los() % wybor.size()];
        };
        for (int krok = 0; krok < 40; ++krok) {
            const int rodzaj = static_cast<int>(los() % 8);
            TElementWIelokat *e = losowy(rodzaj != 4);
            if (!e)
                continue;
            switch (rodzaj) {
            case 0: // undo and redo put the points back in place
                *e->Punkty() = TListaPunktow(LosowyObrys(los));
                break;
            case 1: // a drag moves one corner
                if (e->Punkty()->CzyPusta())
                    break;
                e->UstawPunkt(0, {static_cast<float>(los() % 600), static_cast<float>(los() % 600)});
                break;
            case 2: { // mapping in place, as a plan's transform does
                TPoint2 *p = e->Punkty()->Dane();
                for (int i = 0; i < e->Punkty()->Count(); ++i)
                    p[i] = {p[i].X + 140, p[i].Y - 60};
                break;
            }
            case 3: // no longer subtracting
                e->UstawOdejmujMnie(false);
                break;
            case 4: // subtracting from now on
                e->UstawOdejmujMnie(true);
                break;
            case 5: // taken out of the list (and freed), or moved in it
                if (los() % 2) {
                    if (e == pusty)
                        pusty = nullptr;
                    plan->Podelementy().Wyjmij(e);
                } else
                    plan->Podelementy().Move(plan->Podelementy().IndexOf(e), 0);
                break;
            case 6: // a new opening
                LosowyElement(*plan, los, true);
                break;
            case 7: // the empty one gets its points
                if (pusty && pusty->Punkty()->CzyPusta())
                    for (const TPoint2 &p : LosowyObrys(los))
                        pusty->Punkty()->Add(p);
                break;
            }
            SprawdzZgodnosc(*plan,
                            nazwa + ", krok " + std::to_string(krok) + " (" + std::to_string(rodzaj) + ")");
            if (HasFatalFailure())
                return;
        }
    }
}
