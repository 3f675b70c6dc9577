// Values and labels after an edit: the plan keeps its list of subtracting
// elements between refreshes, so every kind of edit that changes a net area
// must show in the very next values and labelled frame. Each case paints and
// reads a drawing (filling whatever is kept), edits it, and compares values
// and pixels with the same final drawing built from scratch.
#include "common/Fixtury.h"
#include "document/TKontrolerStanu.h"
#include "persistence/TOpcjeWymiarni.h"
#include "render/TRysownikElementow.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

using namespace fixtury;

namespace {

struct TRysunek
{
    TRysownikElementow rysownik;
    TKontrolerStanu k{&rysownik};
    TElementWIelokat *Pokoj = nullptr;
    TElementProstokat *Okno = nullptr;
    TElementProstokat *Drzwi = nullptr;

    // A room 6 x 4 m with a window and a door cut out of it, 100 picture
    // pixels to the metre, seen at zoom 1.
    explicit TRysunek(bool AZDrzwiami = true)
    {
        QImage obraz(900, 600, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        k.UtworzRysunek(obraz);
        k.UstawObszarRysowania(0, 900, 600);
        TStanPodgladu &p = *k.AktualnyStan()->StanPodgladu;
        p.Poczatek = {0, 0};
        p.Przesuniecie = {0, 0};
        p.Skala = 1.0;
        p.Rotacja = 0;
        k.Opcje()->UstawWyswietlajOpisy(true);
        TElementPlaszczyzna &plan = *k.PlanGlowny();
        Kalibruj(plan, 600, 6, 400, 4);
        // Colours and names fixed, so that a drawing built later paints alike.
        Pokoj = Dodaj<TElementWIelokat>(plan, {{50, 50}, {650, 50}, {650, 450}, {50, 450}});
        Okno = Otwor(plan, Prost(100, 100, 300, 200));
        if (AZDrzwiami)
            Drzwi = Otwor(plan, Prost(500, 300, 600, 450));
        for (TElement *e : plan.Elementy()) {
            e->UstawKolor(0xFF3060C0u);
            e->UstawNazwe(QStringLiteral("E%1").arg(plan.Elementy().IndexOf(e)));
            e->UstawPrzezroczystosc(255);
        }
    }

    QImage Maluj()
    {
        k.OdswiezTloOpisow();
        QImage obraz(900, 600, QImage::Format_RGB32);
        obraz.fill(Qt::gray);
        QPainter p(&obraz);
        k.RysujScene(p, true);
        return obraz;
    }

    struct TWartosci
    {
        double Netto;
        QString Opis;
        bool operator==(const TWartosci &) const = default;
    };
    TWartosci Wartosci() const { return {TElementWIelokat::ZwrocPoleNetto(Pokoj), Pokoj->ZwrocOpis()}; }
};

struct TEdycja
{
    const char *Nazwa;
    // What the user did to a drawing that has been painted and read.
    std::function<void(TRysunek &)> Zmien;
    // The same final drawing, built from nothing.
    std::function<void(TRysunek &)> Zbuduj;
    bool ZDrzwiami = true;
};

} // namespace

TEST(WartosciAktualne, EveryEditShowsAtOnceInValuesAndLabels)
{
    const std::vector<TEdycja> edycje = {
        {"a corner of the window moved",
         [](TRysunek &R) {
             R.Okno->UstawPunkt(2, {350, 100});
         },
         [](TRysunek &R) {
             R.Okno->UstawPunkt(2, {350, 100});
         }},
        {"a corner of the room moved onto the window",
         [](TRysunek &R) {
             R.Pokoj->UstawPunkt(0, {150, 150});
         },
         [](TRysunek &R) {
             R.Pokoj->UstawPunkt(0, {150, 150});
         }},
        {"the scale changed",
         [](TRysunek &R) {
             R.k.PlanGlowny()->LinijkaH()->UstawWartosc({3, 0});
         },
         [](TRysunek &R) {
             R.k.PlanGlowny()->LinijkaH()->UstawWartosc({3, 0});
         }},
        {"the window no longer subtracts", [](TRysunek &R) { R.Okno->UstawOdejmujMnie(false); },
         [](TRysunek &R) { R.Okno->UstawOdejmujMnie(false); }},
        {"the door deleted",
         [](TRysunek &R) {
             R.k.PlanGlowny()->Podelementy().Remove(R.Drzwi);
             R.Drzwi = nullptr;
         },
         [](TRysunek &) {}, false},
        {"a new opening over the room",
         [](TRysunek &R) {
             auto *e = Otwor(*R.k.PlanGlowny(), Prost(400, 100, 450, 150));
             e->UstawKolor(0xFF3060C0u);
             e->UstawNazwe(QStringLiteral("E3"));
             e->UstawPrzezroczystosc(255);
         },
         [](TRysunek &R) {
             auto *e = Otwor(*R.k.PlanGlowny(), Prost(400, 100, 450, 150));
             e->UstawKolor(0xFF3060C0u);
             e->UstawNazwe(QStringLiteral("E3"));
             e->UstawPrzezroczystosc(255);
         }},
    };
    for (const TEdycja &e : edycje) {
        SCOPED_TRACE(e.Nazwa);
        TRysunek rysunek;
        const TRysunek::TWartosci przed = rysunek.Wartosci();
        // Twice, so that whatever is kept only from the second time on is kept.
        rysunek.Maluj();
        const QImage obrazPrzed = rysunek.Maluj();
        e.Zmien(rysunek);
        const TRysunek::TWartosci po = rysunek.Wartosci();
        const QImage obrazPo = rysunek.Maluj();

        TRysunek swiezy(e.ZDrzwiami);
        e.Zbuduj(swiezy);
        EXPECT_NE(po, przed);
        EXPECT_EQ(po, swiezy.Wartosci());
        EXPECT_NE(obrazPo, obrazPrzed);
        EXPECT_EQ(obrazPo, swiezy.Maluj());
    }
}
