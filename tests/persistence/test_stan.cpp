// The drawing state document: what is written for every kind of object, how
// a whole drawing comes back, and how damaged documents are refused.
#include "common/Fixtury.h"
#include "common/KomunikatBledu.h"
#include "common/WierszTabeli.h"
#include "drawing/elements/TElementLicznik.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TStanPodgladu.h"
#include "persistence/PlikiTekstowe.h"
#include "persistence/TWczytywaczStanu.h"
#include "persistence/TWmr.h"
#include "persistence/TZapisywaczStanu.h"

#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using nlohmann::ordered_json;

namespace {

using fixtury::Dodaj;
using fixtury::Linijka;

// A plan over the given corners of its parent's space, with the default
// rectangle of those corners as its own space.
TElementPlaszczyzna *Plan(TElementPlaszczyzna *ARodzic, std::vector<TPoint2> ANaroza, const QString &ANazwa)
{
    auto plan = std::make_unique<TElementPlaszczyzna>(ARodzic);
    for (const TPoint2 &p : ANaroza)
        plan->Punkty()->Add(p);
    plan->Przeksztalcenie().Prostuj(*plan->Punkty(), *plan->Przeksztalcenie().Punkty(), true);
    plan->UstawNazwe(ANazwa);
    return ARodzic ? ARodzic->Podelementy().Add(std::move(plan)) : plan.release();
}

// A drawing with every kind of element, subtracting figures, calibration and
// levelling rulers, grid spacings and plans nested two levels deep.
struct TRysunek
{
    std::unique_ptr<TElementPlaszczyzna> Korzen;
    TElementLinijkaObrotowa *DoPoziomu = nullptr;
    TElementLinijkaObrotowa *DoPionu = nullptr;

    TRysunek()
    {
        TElement::UstawLicznikElementow(1);
        Korzen.reset(Plan(nullptr, {{0, 900}, {0, 0}, {1200, 0}, {1200, 900}}, QStringLiteral("Plan #1")));
        Korzen->Przeksztalcenie().UstawPunkty(Korzen->Punkty()->Kopia());
        Korzen->Przeksztalcenie().Prostuj(*Korzen->Punkty(), *Korzen->Przeksztalcenie().Punkty(), false);
        TStanWidoku &stan = Korzen->StanWidoku();
        stan.GestoscSiatki = 0.25;
        stan.StanPodgladu->Skala = 0.7312;
        stan.StanPodgladu->Rotacja = 0.1234567890123L;
        stan.StanPodgladu->Przesuniecie = {-12.5f, 33.1f};
        Linijka(*Korzen, 0, {{10, 20}, {610.5f, 20}}, 6);
        Linijka(*Korzen, 1, {{10, 20}, {10, 470}}, 4.5f);

        Dodaj<TElementLinijka>(*Korzen, {{1, 2}, {301.25f, 402}});
        auto *pokoj = Dodaj<TElementProstokat>(*Korzen, {{100, 400}, {100, 100}, {500, 100}, {500, 400}});
        pokoj->UstawNazwe(QStringLiteral("Salon \"duży\" – ściany"));
        auto *otwor = Dodaj<TElementProstokat>(*Korzen, {{200, 300}, {200, 200}, {300, 200}, {300, 300}});
        otwor->UstawOdejmujMnie(true);
        Dodaj<TElementWIelokat>(*Korzen, {{600, 600}, {700, 600}, {650, 700}}); // triangle
        auto *wielokat = Dodaj<TElementWIelokat>(*Korzen, {{0, 0}, {50, 0}, {50, 50}, {25, 75}, {0, 50}});
        wielokat->UstawOdejmujMnie(true);
        wielokat->UstawKolor(0x12345678u);
        Dodaj<TElementProstaLamana>(*Korzen, {{5, 5}, {15, 25}, {45, 5}, {0.001f, 1e-7f}});
        DoPoziomu = Dodaj<TElementLinijkaObrotowa>(*Korzen, {{0, 0}, {10, -10}}, 0);
        DoPoziomu->PrzeliczCel();
        DoPionu = Dodaj<TElementLinijkaObrotowa>(*Korzen, {{100, 100}, {110, 110}}, 1);
        DoPionu->PrzeliczCel();

        // Middle plan with its own rulers and a plan inside it.
        TElementPlaszczyzna *srodkowy =
            Plan(Korzen.get(), {{700, 500}, {720, 100}, {1100, 120}, {1080, 520}}, QStringLiteral("Piętro"));
        srodkowy->StanWidoku().GestoscSiatki = 2;
        srodkowy->StanWidoku().StanPodgladu->Skala = 3.5;
        Linijka(*srodkowy, 0, {{0, 0}, {1200, 0}}, 12);
        Linijka(*srodkowy, 1, {{0, 0}, {0, 900}}, 9);
        Dodaj<TElementWIelokat>(*srodkowy, {{10, 10}, {20, 10}, {20, 20}, {10, 20}});
        TElementPlaszczyzna *wewnetrzny = Plan(srodkowy, {{100, 800}, {100, 100}, {900, 100}, {900, 800}},
                                               QStringLiteral("Plan wewnętrzny"));
        wewnetrzny->UstawOdejmujMnie(true);
        Dodaj<TElementLinijka>(*wewnetrzny, {{1, 1}, {2, 2}});
        // A second nested plan of the root with nothing inside.
        Plan(Korzen.get(), {{10, 890}, {10, 800}, {100, 800}, {100, 890}}, QStringLiteral("Pusty"));
    }
};

std::unique_ptr<TElementPlaszczyzna> Wczytaj(const std::string &ATekst)
{
    return TWczytywaczStanu(ATekst).ZwrocStan();
}

// The message of the load's failure (the load must fail).
QString BladWczytania(const std::string &ATekst)
{
    return KomunikatBledu<EBladStanu>([&] { Wczytaj(ATekst); });
}

std::string Zapisz(TElementPlaszczyzna &AKorzen)
{
    return TZapisywaczStanu::ZapiszTekst(AKorzen.StanWidoku());
}

template <class T> std::vector<T *> Dzieci(const TElementPlaszczyzna &APlan)
{
    std::vector<T *> wynik;
    for (TElement *e : APlan.Podelementy())
        if (auto *t = dynamic_cast<T *>(e))
            wynik.push_back(t);
    return wynik;
}

} // namespace

TEST(StanRysunku, KazdyRodzajObiektuMaSwojeKluczeWKolejnosciZapisu)
{
    TElement::UstawLicznikElementow(7);
    TElementPlaszczyzna plan(nullptr);
    plan.UstawKolor(0xFFFF0000u);
    for (TPoint2 p : {TPoint2{0, 9}, TPoint2{0, 0}, TPoint2{12, 0}, TPoint2{12, 9}})
        plan.Punkty()->Add(p);
    plan.Przeksztalcenie().Prostuj(*plan.Punkty(), *plan.Przeksztalcenie().Punkty(), true);
    auto *h = Linijka(plan, 0, {{0, 0}, {600, 0}}, 6);
    auto *v = Linijka(plan, 1, {{0, 0}, {0, 0.1f}}, 4.5f);
    auto *trojkat = Dodaj<TElementWIelokat>(plan, {{0, 0}, {3, 0}, {0, 4}});
    trojkat->UstawKolor(0xFFC10FAEu);
    Dodaj<TElementWIelokat>(plan, {});                                         // no points: left out
    Plan(&plan, {{1, 2}, {1, 1}, {2, 1}, {2, 2}}, QStringLiteral("W środku")); // travels in PodStany
    auto *prostokat = Dodaj<TElementProstokat>(plan, {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
    prostokat->UstawOdejmujMnie(true);
    prostokat->UstawKolor(0);
    auto *lamana = Dodaj<TElementProstaLamana>(plan, {{-1.5f, 2}});
    auto *linijka = Dodaj<TElementLinijka>(plan, {{0.1f, 0}, {3e-5f, 1e20f}});
    auto *obrotowa = Dodaj<TElementLinijkaObrotowa>(plan, {{0, 0}, {0, 5}}, 1);

    const std::string trojkatJson =
        R"({"Nazwa":"Trójkąt #8","Kolor":4290842542,"Punkty":[{"X":0.0,"Y":0.0},{"X":3.0,"Y":0.0},)"
        R"({"X":0.0,"Y":4.0}],"OdejmujMnie":false,"Typ":6})";
    const std::string prostokatJson =
        R"({"Nazwa":"Prostokąt #11","Kolor":0,"Punkty":[{"X":0.0,"Y":1.0},{"X":0.0,"Y":0.0},{"X":1.0,"Y":0.0},)"
        R"({"X":1.0,"Y":1.0}],"OdejmujMnie":true,"Typ":5})";
    const std::string hJson =
        R"({"Nazwa":"Poziom","Kolor":4294967295,"Punkty":[{"X":0.0,"Y":0.0},{"X":600.0,"Y":0.0}],)"
        R"("Typ":4,"TypLinijki":0,"Wartosc":{"X":6.0,"Y":0.0}})";
    const std::string vJson =
        R"({"Nazwa":"Pion","Kolor":4294967295,"Punkty":[{"X":0.0,"Y":0.0},{"X":0.0,"Y":0.1}],)"
        R"("Typ":4,"TypLinijki":1,"Wartosc":{"X":0.0,"Y":4.5}})";
    h->UstawKolor(0xFFFFFFFFu);
    v->UstawKolor(0xFFFFFFFFu);
    const std::string lamanaJson =
        R"({"Nazwa":"Łamana #12","Kolor":4294901760,"Punkty":[{"X":-1.5,"Y":2.0}],"Typ":8})";
    const std::string linijkaJson =
        R"({"Nazwa":"Linijka #13","Kolor":4294901888,"Punkty":[{"X":0.1,"Y":0.0},)"
        R"({"X":3e-05,"Y":1e+20}],"Typ":3})";
    const std::string obrotowaJson =
        R"({"Nazwa":"Do pionu #14","Kolor":4294901760,"Punkty":[{"X":0.0,"Y":0.0},)"
        R"({"X":0.0,"Y":5.0}],"Typ":7,"TypLinijkiObrotowej":1})";
    const std::string planJson =
        R"({"Nazwa":"Plan #7","Kolor":4294901760,"Punkty":[{"X":0.0,"Y":9.0},{"X":0.0,"Y":0.0},{"X":12.0,"Y":0.0},)"
        R"({"X":12.0,"Y":9.0}],"OdejmujMnie":false,"Typ":2,"LinijkaH":)" +
        hJson + R"(,"LinijkaV":)" + vJson +
        R"(,"PunktyPrzeksztalcenia":[{"X":0.0,"Y":900.0},{"X":0.0,"Y":0.0},{"X":1200.0,"Y":0.0},{"X":1200.0,"Y":900.0}],)"
        R"("Podelementy":[)" +
        trojkatJson + "," + prostokatJson + "," + lamanaJson + "," + linijkaJson + "," + obrotowaJson +
        R"(],"Kolejnosc":[0,1,0,0,0,0,2,3]})";
    const std::string wSrodkuJson = R"({"Typ":0,"StanPodgladu":{"Typ":1,"Skala":1.0,"Rotacja":0.0,)"
                                    R"("Przesuniecie":{"X":0.0,"Y":0.0}},"Plaszczyzna":)";

    const struct
    {
        const char *Nazwa;
        TWizytowalny *Obiekt;
        std::string Oczekiwany;
    } przypadki[] = {
        {"trójkąt z nazwą automatyczną", trojkat, trojkatJson},
        {"prostokąt odejmowany", prostokat, prostokatJson},
        {"linijka kalibracyjna pozioma", h, hJson},
        {"linijka kalibracyjna pionowa", v, vJson},
        {"łamana", lamana, lamanaJson},
        {"linijka", linijka, linijkaJson},
        {"linijka obrotowa", obrotowa, obrotowaJson},
        {"plan", &plan, planJson},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(TZapisywaczStanu::Zapisz(*p.Obiekt).dump(), p.Oczekiwany) << p.Nazwa;

    // The view state: preview, plan, grid, then the nested plan's own view state.
    const std::string stan = TZapisywaczStanu::ZapiszTekst(plan.StanWidoku());
    EXPECT_EQ(stan.rfind(wSrodkuJson + planJson + R"(,"GestoscSiatki":1.0,"PodStany":[)" + wSrodkuJson, 0),
              0u)
        << stan;
    EXPECT_NE(stan.find(R"("Nazwa":"W środku")"), std::string::npos);
    const std::string koniec =
        R"("Podelementy":[],"Kolejnosc":[]},"GestoscSiatki":1.0,"PodStany":[]}],"WersjaFormatu":1})";
    EXPECT_TRUE(stan.ends_with(koniec)) << stan;
}

TEST(StanRysunku, CalyRysunekWracaTakiSamIZapisujeSieTymSamymTekstem)
{
    TRysunek rysunek;
    const std::string tekst = Zapisz(*rysunek.Korzen);
    const auto wczytany = Wczytaj(tekst);
    ASSERT_TRUE(wczytany);
    EXPECT_EQ(Zapisz(*wczytany), tekst);

    // The root view with its preview; fields that are not stored are those of a new view.
    const TStanWidoku &stan = wczytany->StanWidoku();
    EXPECT_EQ(stan.Plaszczyzna, wczytany.get());
    EXPECT_EQ(wczytany->Rodzic(), nullptr);
    EXPECT_DOUBLE_EQ(stan.GestoscSiatki, 0.25);
    EXPECT_DOUBLE_EQ(stan.StanPodgladu->Skala, 0.7312);
    EXPECT_EQ(stan.StanPodgladu->Rotacja, static_cast<long double>(static_cast<double>(0.1234567890123L)));
    EXPECT_EQ(stan.StanPodgladu->Przesuniecie, (TPoint2{-12.5f, 33.1f}));
    EXPECT_EQ(stan.StanPodgladu->Poczatek, (TPoint2{0, 0}));
    EXPECT_TRUE(stan.StanPodgladu->DoDopasowania);
    EXPECT_EQ(stan.Tryb, 0);
    EXPECT_EQ(stan.Zaznaczony, nullptr);
    EXPECT_TRUE(stan.Bitmapa.isNull());

    // Calibration: the plan is measured again.
    ASSERT_TRUE(wczytany->LinijkaH() && wczytany->LinijkaV());
    EXPECT_EQ(wczytany->LinijkaH()->Rodzic(), wczytany.get());
    EXPECT_TRUE(wczytany->CzyZwymiarowana());
    EXPECT_DOUBLE_EQ(wczytany->SkalaX(), rysunek.Korzen->SkalaX());
    EXPECT_EQ(*wczytany->Przeksztalcenie().Punkty(), *rysunek.Korzen->Przeksztalcenie().Punkty());

    // Figures in order, then the nested plans, then the two rulers.
    const auto figury = Dzieci<TElement>(*wczytany);
    ASSERT_EQ(figury.size(), 12u);
    EXPECT_NE(dynamic_cast<TElementProstokat *>(figury[1]), nullptr);
    EXPECT_EQ(figury[1]->ZwrocNazwe(), QStringLiteral("Salon \"duży\" – ściany"));
    EXPECT_TRUE(static_cast<TElementWIelokat *>(figury[2])->OdejmujMnie());
    EXPECT_EQ(figury[4]->Kolor(), 0x12345678u);
    for (TElement *e : figury)
        EXPECT_EQ(e->Rodzic(), wczytany.get());

    // Levelling rulers get their target back from their points.
    const auto obrotowe = Dzieci<TElementLinijkaObrotowa>(*wczytany);
    ASSERT_EQ(obrotowe.size(), 2u);
    EXPECT_EQ(obrotowe[0]->TypLinijkiObrotowej(), 0);
    EXPECT_EQ(obrotowe[0]->PunktDocelowy(), rysunek.DoPoziomu->PunktDocelowy());
    EXPECT_NEAR(obrotowe[0]->PunktDocelowy().X, 14.142, 0.001);
    EXPECT_EQ(obrotowe[1]->PunktDocelowy(), rysunek.DoPionu->PunktDocelowy());
    EXPECT_EQ(obrotowe[1]->KatAnimacji(), rysunek.DoPionu->KatLinijki());

    // Nested plans: the inner one hangs under the middle one, with its own view state.
    const auto plany = Dzieci<TElementPlaszczyzna>(*wczytany);
    ASSERT_EQ(plany.size(), 2u);
    TElementPlaszczyzna *srodkowy = plany[0];
    EXPECT_EQ(srodkowy->ZwrocNazwe(), QStringLiteral("Piętro"));
    EXPECT_EQ(srodkowy->StanWidoku().Plaszczyzna, srodkowy);
    EXPECT_DOUBLE_EQ(srodkowy->StanWidoku().GestoscSiatki, 2.0);
    EXPECT_DOUBLE_EQ(srodkowy->StanWidoku().StanPodgladu->Skala, 3.5);
    EXPECT_TRUE(srodkowy->CzyZwymiarowana());
    const auto wewnetrzne = Dzieci<TElementPlaszczyzna>(*srodkowy);
    ASSERT_EQ(wewnetrzne.size(), 1u);
    EXPECT_EQ(wewnetrzne[0]->ZwrocNazwe(), QStringLiteral("Plan wewnętrzny"));
    EXPECT_EQ(wewnetrzne[0]->Rodzic(), srodkowy);
    EXPECT_TRUE(wewnetrzne[0]->OdejmujMnie());
    EXPECT_EQ(wewnetrzne[0]->Podelementy().Count(), 1);
    EXPECT_TRUE(Dzieci<TElementPlaszczyzna>(*plany[1]).empty());
    EXPECT_TRUE(plany[1]->Podelementy().CzyPusta());

    // In the text the inner plan stands in the middle plan's PodStany, not the root's.
    const ordered_json j = ordered_json::parse(tekst);
    ASSERT_EQ(j["PodStany"].size(), 2u);
    EXPECT_EQ(j["PodStany"][0]["PodStany"][0]["Plaszczyzna"]["Nazwa"], "Plan wewnętrzny");
    EXPECT_EQ(j["PodStany"][1]["PodStany"], ordered_json::array());
    EXPECT_EQ(j["PodStany"][1]["Plaszczyzna"]["Podelementy"], ordered_json::array());
}

TEST(StanRysunku, PrzypadkiBrzegowe)
{
    TElement::UstawLicznikElementow(5);
    auto korzen = std::unique_ptr<TElementPlaszczyzna>(
        Plan(nullptr, {{0, 10}, {0, 0}, {10, 0}, {10, 10}}, QStringLiteral("K")));
    // A horizontal ruler still being drawn, a complete vertical one.
    Linijka(*korzen, 0, {{1, 1}}, 3);
    Linijka(*korzen, 1, {{1, 1}, {1, 5}}, 2);
    auto *trojkat = Dodaj<TElementWIelokat>(*korzen, {{0, 0}, {3, 0}, {0, 4}});
    Dodaj<TElementWIelokat>(*korzen, {});
    Dodaj<TElementLinijka>(*korzen, {});
    const QString nazwa = trojkat->ZwrocNazwe();
    ASSERT_TRUE(nazwa.startsWith(QStringLiteral("Trójkąt #")));

    const std::string tekst = Zapisz(*korzen);
    EXPECT_EQ(tekst.find("LinijkaH"), std::string::npos);
    auto wczytany = Wczytaj(tekst);
    EXPECT_EQ(wczytany->LinijkaH(), nullptr);
    ASSERT_NE(wczytany->LinijkaV(), nullptr);
    EXPECT_EQ(wczytany->LinijkaV()->ZwrocNazwe(), QStringLiteral("Pion"));
    // Empty figures are gone; the triangle keeps its name even with a fourth point.
    ASSERT_EQ(wczytany->Elementy().Count(), 1);
    TElement *w = wczytany->Elementy()[0];
    EXPECT_EQ(w->ZwrocNazwe(), nazwa);
    w->DodajPunkt({5, 5});
    EXPECT_EQ(w->ZwrocNazwe(), nazwa);

    // The grid spacing may be missing or null; extra keys are ignored; a
    // byte-order mark in front is skipped.
    ordered_json j = ordered_json::parse(tekst);
    j["GestoscSiatki"] = 7.5;
    EXPECT_DOUBLE_EQ(Wczytaj(j.dump())->StanWidoku().GestoscSiatki, 7.5);
    j["GestoscSiatki"] = nullptr;
    j["Nieznany"] = {1, 2};
    j["Plaszczyzna"]["Podelementy"][0]["Dodatek"] = "x";
    EXPECT_DOUBLE_EQ(Wczytaj(j.dump())->StanWidoku().GestoscSiatki, 1.0);
    j.erase("GestoscSiatki");
    const QByteArray zBom = DodajBom(QByteArray::fromStdString(j.dump()));
    EXPECT_DOUBLE_EQ(TWczytywaczStanu(zBom).ZwrocStan()->StanWidoku().GestoscSiatki, 1.0);

    // Kinds that do not belong in a plan's list are skipped there without a word.
    ordered_json &lista = j["Plaszczyzna"]["Podelementy"];
    const ordered_json wzor = lista[0];
    for (int typ : {0, 1, 2, 4, 99, -1}) {
        ordered_json e = wzor;
        e["Typ"] = typ;
        lista.push_back(e);
    }
    EXPECT_EQ(Wczytaj(j.dump())->Podelementy().Count(), 2); // the triangle and the vertical ruler
}

// How sure each point is travels with the file under a key older readers
// skip, with the number of the click model; a file without it (older writers,
// or every point at the default) gives every point the default. Sigmas of the
// older model (half a screen pixel alone) are read as that zoom under the
// present one. A count that does not fit the points is refused with its path.
TEST(StanRysunku, NiepewnosciPunktowWracajaAStarePlikiMajaDomyslna)
{
    auto korzen = std::unique_ptr<TElementPlaszczyzna>(
        Plan(nullptr, {{0, 10}, {0, 0}, {10, 0}, {10, 10}}, QStringLiteral("K")));
    auto *pokoj = Dodaj<TElementWIelokat>(*korzen, {{0, 0}, {3, 0}, {3, 4}, {0, 4}});
    auto *linijka = Dodaj<TElementLinijka>(*korzen, {{1, 1}, {5, 1}});
    pokoj->Punkty()->UstawNiepewnosc(1, 2.5f);
    pokoj->Punkty()->UstawNiepewnosc(3, 0.75f);
    // The default is no number: the ruler keeps none.
    linijka->Punkty()->UstawNiepewnosc(0, TListaPunktow::NiepewnoscDomyslna);
    EXPECT_TRUE(linijka->Punkty()->Niepewnosci().empty());

    const std::string tekst = Zapisz(*korzen);
    ordered_json j = ordered_json::parse(tekst);
    const ordered_json &elementy = j["Plaszczyzna"]["Podelementy"];
    EXPECT_EQ(elementy[0]["Niepewnosci"], ordered_json::parse("[1.2, 2.5, 1.2, 0.75]"));
    EXPECT_EQ(elementy[0]["ModelNiepewnosci"], 2);
    EXPECT_FALSE(elementy[1].contains("Niepewnosci"));
    EXPECT_FALSE(elementy[1].contains("ModelNiepewnosci"));
    auto wczytany = Wczytaj(tekst);
    EXPECT_EQ(*wczytany->Elementy()[0]->Punkty(), *pokoj->Punkty());
    EXPECT_EQ(Zapisz(*wczytany), tekst);

    // An older file: 2.5 was half a screen pixel at a fifth of 1:1, 0.5 the
    // old floor (1:1 or closer).
    ordered_json stary = j;
    stary["Plaszczyzna"]["Podelementy"][0].erase("ModelNiepewnosci");
    stary["Plaszczyzna"]["Podelementy"][0]["Niepewnosci"] = {0.5, 2.5, 0.5, 0.75};
    auto wczytanyStary = Wczytaj(stary.dump());
    const TListaPunktow &p = *wczytanyStary->Elementy()[0]->Punkty();
    EXPECT_NEAR(p.Niepewnosc(0), std::hypot(0.65, 1.0), 1e-5);
    EXPECT_NEAR(p.Niepewnosc(1), std::hypot(0.65 * 5, 1.0), 1e-5);
    EXPECT_NEAR(p.Niepewnosc(3), std::hypot(0.65 * 1.5, 1.0), 1e-5);

    j["Plaszczyzna"]["Podelementy"][0].erase("Niepewnosci");
    auto bez = Wczytaj(j.dump());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bez->Elementy()[0]->Punkty()->Niepewnosc(i), TListaPunktow::NiepewnoscDomyslna);

    j["Plaszczyzna"]["Podelementy"][0]["Niepewnosci"] = {1.0, 2.0};
    EXPECT_THROW(Wczytaj(j.dump()), EBladStanu);
}

// The children come back in the order of the plan's list, nested plans among
// the figures; a file without the order (older writers) or with one that does
// not fit reads figures first, then plans, the calibration rulers last.
TEST(StanRysunku, KolejnoscDzieciWracaPoOdczycie)
{
    auto korzen = std::unique_ptr<TElementPlaszczyzna>(
        Plan(nullptr, {{0, 10}, {0, 0}, {10, 0}, {10, 10}}, QStringLiteral("K")));
    Plan(korzen.get(), {{1, 2}, {1, 1}, {2, 1}, {2, 2}}, QStringLiteral("Pierwszy"));
    Dodaj<TElementWIelokat>(*korzen, {{0, 0}, {3, 0}, {0, 4}})->UstawNazwe(QStringLiteral("A"));
    Linijka(*korzen, 0, {{1, 1}, {5, 1}}, 3);
    Plan(korzen.get(), {{3, 4}, {3, 3}, {4, 3}, {4, 4}}, QStringLiteral("Drugi"));
    Dodaj<TElementWIelokat>(*korzen, {})->UstawNazwe(QStringLiteral("pusty"));
    Dodaj<TElementProstokat>(*korzen, {{0, 1}, {0, 0}, {1, 0}, {1, 1}})->UstawNazwe(QStringLiteral("B"));
    const auto nazwy = [](const TElementPlaszczyzna &APlan) {
        QStringList n;
        for (TElement *e : APlan.Podelementy())
            n << e->ZwrocNazwe();
        return n.join(u',');
    };
    ASSERT_EQ(nazwy(*korzen), QStringLiteral("Pierwszy,A,Drugi,pusty,B,Poziom"));

    ordered_json j = ordered_json::parse(Zapisz(*korzen));
    EXPECT_EQ(j["Plaszczyzna"]["Kolejnosc"], ordered_json::parse("[1,0,1,0,2]"));
    EXPECT_EQ(nazwy(*Wczytaj(j.dump())), QStringLiteral("Pierwszy,A,Drugi,B,Poziom"));

    const QString domyslna = QStringLiteral("A,B,Pierwszy,Drugi,Poziom");
    for (const char *kolejnosc :
         {"null", "[1,0,1,0]", "[1,0,1,0,2,0]", "[1,0,1,2,2]", "[1,0,7,0,2]", "\"x\""}) {
        SCOPED_TRACE(kolejnosc);
        j["Plaszczyzna"]["Kolejnosc"] = ordered_json::parse(kolejnosc);
        EXPECT_EQ(nazwy(*Wczytaj(j.dump())), domyslna);
    }
    j["Plaszczyzna"].erase("Kolejnosc");
    EXPECT_EQ(nazwy(*Wczytaj(j.dump())), domyslna);
}

TEST(StanRysunku, ZwrocElementBudujeJedenElementBezWstawiania)
{
    TRysunek rysunek;
    TWczytywaczStanu czytnik;
    for (TElement *e : rysunek.Korzen->Podelementy()) {
        if (dynamic_cast<TElementPlaszczyzna *>(e))
            continue;
        const ordered_json zapis = TZapisywaczStanu::Zapisz(*e);
        const std::unique_ptr<TElement> nowy = czytnik.ZwrocElement(rysunek.Korzen.get(), zapis);
        ASSERT_TRUE(nowy) << zapis.dump();
        EXPECT_EQ(typeid(*nowy), typeid(*e));
        EXPECT_EQ(nowy->Rodzic(), rysunek.Korzen.get());
        EXPECT_FALSE(rysunek.Korzen->Podelementy().Contains(nowy.get()));
        EXPECT_EQ(TZapisywaczStanu::Zapisz(*nowy), zapis);
    }
    // A plan and unknown kinds give nothing.
    ordered_json plan = TZapisywaczStanu::Zapisz(*rysunek.Korzen);
    EXPECT_EQ(czytnik.ZwrocElement(rysunek.Korzen.get(), plan), nullptr);
    plan["Typ"] = 42;
    EXPECT_EQ(czytnik.ZwrocElement(rysunek.Korzen.get(), plan), nullptr);
    EXPECT_THROW(czytnik.ZwrocElement(rysunek.Korzen.get(), ordered_json::array()), EBladStanu);
}

TEST(StanRysunku, UszkodzonyDokumentNazywaKluczINicNieZostawia)
{
    const std::string wzor = Zapisz(*TRysunek().Korzen);
    using J = ordered_json;
    const auto usun = [](const char *AWskaznik) {
        return [AWskaznik](J &AJ) {
            const J::json_pointer w(AWskaznik);
            AJ[w.parent_pointer()].erase(w.back());
        };
    };
    const auto ustaw = [](const char *AWskaznik, J AWartosc) {
        return [AWskaznik, AWartosc](J &AJ) { AJ[J::json_pointer(AWskaznik)] = AWartosc; };
    };
    const char *const gleboki = "/PodStany/0/PodStany/0/Plaszczyzna/Podelementy/0/Punkty/1";
    const struct
    {
        std::function<void(J &)> Zmiana;
        const char *Sciezka; // expected in the message
    } przypadki[] = {
        // Missing keys, from the top down to a point deep in a nested plan.
        {usun("/PodStany"), "„PodStany” (PodStany)"},
        {usun("/StanPodgladu"), "„StanPodgladu”"},
        {usun("/StanPodgladu/Przesuniecie"), "„Przesuniecie” (StanPodgladu.Przesuniecie)"},
        {usun("/StanPodgladu/Skala"), "„Skala”"},
        {usun("/StanPodgladu/Rotacja"), "„Rotacja”"},
        {usun("/Plaszczyzna"), "„Plaszczyzna”"},
        {usun("/Plaszczyzna/Punkty"), "(Plaszczyzna.Punkty)"},
        {usun("/Plaszczyzna/OdejmujMnie"), "„OdejmujMnie”"},
        {usun("/Plaszczyzna/PunktyPrzeksztalcenia"), "„PunktyPrzeksztalcenia”"},
        {usun("/Plaszczyzna/Podelementy"), "„Podelementy”"},
        {usun("/Plaszczyzna/LinijkaH/Wartosc"), "(Plaszczyzna.LinijkaH.Wartosc)"},
        {usun("/Plaszczyzna/LinijkaV/TypLinijki"), "„TypLinijki”"},
        {usun("/Plaszczyzna/Podelementy/3/Nazwa"), "(Plaszczyzna.Podelementy[3].Nazwa)"},
        {usun("/Plaszczyzna/Podelementy/2/Kolor"), "„Kolor”"},
        {usun("/Plaszczyzna/Podelementy/4/Typ"), "(Plaszczyzna.Podelementy[4].Typ)"},
        {usun("/Plaszczyzna/Podelementy/6/TypLinijkiObrotowej"), "„TypLinijkiObrotowej”"},
        {usun("/PodStany/0/PodStany/0/Plaszczyzna/Podelementy/0/Punkty/1/Y"),
         "„Y” (PodStany[0].PodStany[0].Plaszczyzna.Podelementy[0].Punkty[1].Y)"},
        {ustaw("/Plaszczyzna/Punkty/0/X", nullptr), "„X” (Plaszczyzna.Punkty[0].X)"},
        // Wrong types.
        {ustaw("/StanPodgladu/Skala", "1.0"), "„Skala” ma zły typ, oczekiwano: liczba"},
        {ustaw("/GestoscSiatki", "gęsto"), "„GestoscSiatki” ma zły typ"},
        {ustaw("/Plaszczyzna/Nazwa", 5), "„Nazwa” ma zły typ, oczekiwano: tekst"},
        {ustaw("/Plaszczyzna/Kolor", 1.5), "„Kolor” ma zły typ, oczekiwano: liczba całkowita"},
        {ustaw("/Plaszczyzna/OdejmujMnie", 1), "„OdejmujMnie” ma zły typ, oczekiwano: wartość logiczna"},
        {ustaw("/PodStany", J::object()), "„PodStany” ma zły typ, oczekiwano: tablica"},
        {ustaw("/Plaszczyzna/Punkty", J::object()), "„Punkty” ma zły typ"},
        {ustaw("/Plaszczyzna/Punkty/2", J::array({1, 2})), "„Punkty[2]” ma zły typ, oczekiwano: obiekt"},
        {ustaw("/Plaszczyzna/Podelementy/0", 7), "(Plaszczyzna.Podelementy[0])"},
        {ustaw("/Plaszczyzna/Podelementy/1/Typ", "3"), "„Typ” ma zły typ"},
        {ustaw("/Plaszczyzna/Podelementy/6/TypLinijkiObrotowej", 0.5), "„TypLinijkiObrotowej” ma zły typ"},
        {ustaw("/Plaszczyzna/LinijkaH", J::array()), "„LinijkaH” ma zły typ, oczekiwano: obiekt"},
        {ustaw("/StanPodgladu", 1), "„StanPodgladu” ma zły typ"},
        {ustaw("/PodStany/0", "stan"), "(PodStany[0])"},
        {ustaw(gleboki, J::array()), "(PodStany[0].PodStany[0].Plaszczyzna.Podelementy[0].Punkty[1])"},
        // Numbers that do not fit their field: no infinity may reach a point.
        {ustaw("/Plaszczyzna/Punkty/1/Y", 1e300), "„Y” ma wartość spoza zakresu (Plaszczyzna.Punkty[1].Y)"},
        {ustaw("/Plaszczyzna/LinijkaV/Wartosc/Y", -3.5e38), "(Plaszczyzna.LinijkaV.Wartosc.Y)"},
        {ustaw("/StanPodgladu/Przesuniecie/X", 1e39), "„X” ma wartość spoza zakresu"},
        {ustaw("/Plaszczyzna/Kolor", 4294967296LL), "„Kolor” ma wartość spoza zakresu"},
        {ustaw("/Plaszczyzna/Kolor", -2147483649LL), "„Kolor” ma wartość spoza zakresu"},
        {ustaw("/Plaszczyzna/LinijkaH/TypLinijki", 256), "„TypLinijki” ma wartość spoza zakresu"},
        {ustaw("/Plaszczyzna/Podelementy/6/TypLinijkiObrotowej", -1),
         "„TypLinijkiObrotowej” ma wartość spoza"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        J j = J::parse(wzor);
        p.Zmiana(j);
        const QString blad = BladWczytania(j.dump());
        EXPECT_TRUE(blad.startsWith(QStringLiteral("Błąd danych rysunku: "))) << p.Sciezka;
        EXPECT_TRUE(blad.contains(QString::fromUtf8(p.Sciezka))) << blad.toStdString();
    }
}

TEST(StanRysunku, TekstKtoryNieJestStanemRysunku)
{
    const std::string wzor = Zapisz(*TRysunek().Korzen);
    // The same number written beyond the double range, at three depths.
    const auto zamien = [&](const std::string &AStary, const std::string &ANowy) {
        std::string t = wzor;
        const size_t i = t.find(AStary);
        EXPECT_NE(i, std::string::npos) << AStary;
        return i == std::string::npos ? t : t.replace(i, AStary.size(), ANowy);
    };
    const struct
    {
        std::string Tekst;
        const char *Oczekiwany;
    } przypadki[] = {
        {zamien(R"("Skala":0.7312)", R"("Skala":1e999)"),
         "„Skala” ma wartość spoza zakresu (StanPodgladu.Skala)"},
        {zamien(R"("Y":402.0)", R"("Y":-1e999)"),
         "„Y” ma wartość spoza zakresu (Plaszczyzna.Podelementy[0].Punkty[1].Y)"},
        {zamien(R"("Punkty":[{"X":1.0,"Y":1.0})", R"("Punkty":[1e400)"),
         "„Punkty[0]” ma wartość spoza zakresu "
         "(PodStany[0].PodStany[0].Plaszczyzna.Podelementy[0].Punkty[0])"},
        {zamien(R"("GestoscSiatki":0.25)", R"("GestoscSiatki":NaN)"), "to nie jest poprawny dokument JSON"},
        {wzor.substr(0, wzor.size() / 2), "to nie jest poprawny dokument JSON"},
        {"", "to nie jest poprawny dokument JSON"},
        {"[]", "dokument nie jest obiektem"},
        {"1e999", "to nie jest poprawny dokument JSON"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        const QString blad = BladWczytania(p.Tekst);
        EXPECT_TRUE(blad.contains(QString::fromUtf8(p.Oczekiwany)))
            << p.Oczekiwany << " / " << blad.toStdString();
    }
}

// Sixty-four levels of plans inside plans are far beyond any real drawing;
// anything deeper is refused before it is built, and so is JSON that nests
// deeper than such a drawing would (a file of a few kilobytes can hold tens
// of thousands of levels, and everything that walks a document or its plans
// follows them down).
TEST(StanRysunku, ZbytGlebokoZagniezdzonePlanySaOdrzucane)
{
    TElement::UstawLicznikElementow(1);
    auto korzen = std::unique_ptr<TElementPlaszczyzna>(
        Plan(nullptr, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, QStringLiteral("K")));
    TElementPlaszczyzna *ostatni = korzen.get();
    for (int i = 0; i < 64; ++i)
        ostatni = Plan(ostatni, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, QString::number(i));
    Dodaj<TElementWIelokat>(*ostatni, {{0, 0}, {1, 0}, {1, 1}});
    Linijka(*ostatni, 0, {{0, 0}, {1, 0}}, 2.0f);
    const std::string dozwolony = Zapisz(*korzen);
    EXPECT_EQ(Zapisz(*Wczytaj(dozwolony)), dozwolony);
    Plan(ostatni, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, QStringLiteral("za głęboko"));
    const QString blad = BladWczytania(Zapisz(*korzen));
    EXPECT_TRUE(blad.contains(QStringLiteral("plany zagnieżdżone zbyt głęboko, najwyżej 64 poziomy")))
        << blad.toStdString();

    // Fifty thousand levels in a few hundred kilobytes, as plans and as
    // plain JSON under a key the reader never looks at.
    std::string plany;
    for (int i = 0; i < 50000; ++i)
        plany += R"({"StanPodgladu":{"Przesuniecie":{"X":0,"Y":0},"Skala":1,"Rotacja":0},"PodStany":[)";
    std::string tablice = Zapisz(*TRysunek().Korzen);
    tablice.insert(1, R"("x":)" + std::string(1000000, '[') + std::string(1000000, ']') + ",");
    for (const std::string &tekst : {plany, tablice})
        EXPECT_TRUE(BladWczytania(tekst).contains(QStringLiteral("zagnieżdżony głębiej niż 144 poziomów")));
}

// A figure of a few thousand points is far beyond any drawn by hand; one of
// fifty thousand (a 19 KB file can hold it) would hold the window for minutes
// in the label's triangulation, and is refused with its place named.
TEST(StanRysunku, ElementZZaDuzaLiczbaPunktowJestOdrzucany)
{
    TElement::UstawLicznikElementow(1);
    auto korzen = fixtury::PlanTozsamosciowy();
    std::vector<TPoint2> punkty;
    for (int i = 0; i < 5000; ++i)
        punkty.push_back({float(i % 71) * (i % 2 ? 1.0f : -1.0f), float(i)});
    Dodaj<TElementWIelokat>(*korzen, punkty);
    const std::string dozwolony = Zapisz(*korzen);
    EXPECT_EQ(Zapisz(*Wczytaj(dozwolony)), dozwolony);
    korzen->Podelementy()[0]->Punkty()->Add({1, 1});
    const QString blad = BladWczytania(Zapisz(*korzen));
    EXPECT_TRUE(blad.contains(QStringLiteral("element ma 5001 punktów, a może mieć najwyżej 5000 "
                                             "(Plaszczyzna.Podelementy[0].Punkty)")))
        << blad.toStdString();
}

TEST(StanRysunku, ZapisOdmawiaWartosciNieskonczonych)
{
    // A file with null where a number stood could not be opened again: the
    // save must fail instead of reporting success.
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char *Nazwa;
        std::function<void(TRysunek &)> Zmiana;
    } przypadki[] = {
        {"GestoscSiatki", [](TRysunek &R) { R.Korzen->StanWidoku().GestoscSiatki = std::nan(""); }},
        {"Skala", [inf](TRysunek &R) { R.Korzen->StanWidoku().StanPodgladu->Skala = -inf; }},
        {"X",
         [inf](TRysunek &R) {
             R.DoPionu->Punkty()->Add({static_cast<float>(inf), 0});
         }},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        TRysunek rysunek;
        p.Zmiana(rysunek);
        const QString blad = KomunikatBledu([&] { Zapisz(*rysunek.Korzen); });
        EXPECT_TRUE(blad.contains(QLatin1String(p.Nazwa))) << p.Nazwa << ": " << blad.toStdString();
    }
}

TEST(StanRysunku, ProjektZObrazemWracaZTymSamymStanem)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    QImage obraz(37, 21, QImage::Format_RGB32);
    obraz.fill(Qt::darkCyan);
    const QString plikObrazu = katalog.filePath(QStringLiteral("obraz.png"));
    ASSERT_TRUE(obraz.save(plikObrazu));
    const QString projekt = katalog.filePath(QStringLiteral("rysunek.wmr"));

    TRysunek rysunek;
    const std::string tekst = Zapisz(*rysunek.Korzen);
    {
        TWmr wmr;
        wmr.DodajObraz(plikObrazu, TFPNG);
        wmr.DodajPlik(tekst);
        wmr.Zapisz(projekt);
    }
    TWmr wmr;
    QString dane, bitmapa;
    TFormat format = TFJPG;
    wmr.Wczytaj(projekt, dane, bitmapa, format);
    EXPECT_EQ(format, TFPNG);
    EXPECT_EQ(QImage(bitmapa).size(), obraz.size());
    const auto wczytany = TWczytywaczStanu(CzytajPlikTekstowy(dane)).ZwrocStan();
    EXPECT_EQ(Zapisz(*wczytany), tekst);
}

// The text is measured before anything is built: junk that would take many
// times its size once parsed is refused by its shape, while a large real
// drawing, even one whose points are all whole numbers (the densest text a
// drawing has), is read.
TEST(StanRysunku, DokumentZbytPamiecozernyJestOdrzucanyPrzedZbudowaniem)
{
    TElement::UstawLicznikElementow(1);
    auto korzen = fixtury::PlanTozsamosciowy();
    for (int i = 0; i < 20000; ++i) {
        const auto x = static_cast<float>(i % 100), y = static_cast<float>(i / 100);
        Dodaj<TElementWIelokat>(*korzen,
                                {{x, y}, {x + 1, y}, {x + 2, y + 1}, {x + 1, y + 2}, {x, y + 1}, {x, y + 3}});
    }
    const std::string duzy = Zapisz(*korzen);
    EXPECT_EQ(Zapisz(*Wczytaj(duzy)), duzy);

    const std::string wzor = Zapisz(*TRysunek().Korzen);
    const std::string klucz = R"("Podelementy":[)";
    const size_t miejsce = wzor.find(klucz);
    ASSERT_NE(miejsce, std::string::npos);
    for (const std::string powtorka : {R"("",)", R"(["a"],)", R"({"":0},)"}) {
        std::string junk = wzor;
        std::string wstawka;
        for (size_t n = 0; n < (size_t(2) << 20) / powtorka.size(); ++n)
            wstawka += powtorka;
        junk.insert(miejsce + klucz.size(), wstawka);
        EXPECT_TRUE(
            BladWczytania(junk).contains(QStringLiteral("dokument ma budowę, jakiej nie ma żaden rysunek")))
            << powtorka;
    }
}

// A project carries the version of its document. One without it (every file
// before the key) or of this version opens; a newer one is refused with a
// message that says why, instead of being opened with parts dropped.
TEST(StanRysunku, WersjaFormatuNowszaJestOdrzucanaStarszaCzytana)
{
    TRysunek rysunek;
    const std::string tekst = Zapisz(*rysunek.Korzen);
    const auto j = nlohmann::ordered_json::parse(tekst);
    // A drawing without counts stays version 1: older programs open it.
    ASSERT_EQ(j.back(), 1);
    EXPECT_EQ(std::prev(j.end()).key(), "WersjaFormatu");

    auto bez = j;
    bez.erase("WersjaFormatu");
    EXPECT_NO_THROW(Wczytaj(bez.dump()));
    EXPECT_NO_THROW(Wczytaj(tekst));

    auto nowsza = j;
    nowsza["WersjaFormatu"] = TZapisywaczStanu::WersjaFormatu + 1;
    const QString blad = BladWczytania(nowsza.dump());
    EXPECT_TRUE(blad.contains(QStringLiteral("nowszą wersją programu"))) << blad.toStdString();
}

// A count is stored as its own kind with its markers. A reader that does not
// know a kind passes its element by, so a program of version 1 would open a
// drawing without its counts and could save it over them: a document holding
// a count says version 2, which such a program refuses; any other document is
// still version 1.
TEST(StanRysunku, LicznikPodnosiWersjeTylkoGdyJestWRysunku)
{
    TRysunek rysunek;
    TElementPlaszczyzna *pietro = Dzieci<TElementPlaszczyzna>(*rysunek.Korzen).front();
    auto *licznik = Dodaj<TElementLicznik>(*pietro, {{10, 10}, {200.5f, 30}, {400, 35.25f}});
    licznik->UstawNazwe(QStringLiteral("Gniazda 230 V"));
    licznik->UstawKolor(0xFF00A0B0u);
    const std::string tekst = Zapisz(*rysunek.Korzen);
    auto j = ordered_json::parse(tekst);
    EXPECT_EQ(j.back(), 2);

    const auto wczytany = Wczytaj(tekst);
    const std::vector<TElementLicznik *> liczniki =
        Dzieci<TElementLicznik>(*Dzieci<TElementPlaszczyzna>(*wczytany).front());
    ASSERT_EQ(liczniki.size(), 1u);
    EXPECT_EQ(liczniki[0]->Rodzaj(), TRodzajElementu::Licznik);
    EXPECT_EQ(liczniki[0]->ZwrocNazwe(), QStringLiteral("Gniazda 230 V"));
    EXPECT_EQ(liczniki[0]->Kolor(), 0xFF00A0B0u);
    EXPECT_EQ(*liczniki[0]->Punkty(), *licznik->Punkty());
    EXPECT_EQ(Zapisz(*wczytany), tekst);

    // What a reader that does not know the kind makes of it: the element is
    // passed by and the rest opens. Only the version keeps such a reader from
    // opening the drawing at all.
    std::string nieznany = tekst;
    const std::string kod = R"("Typ":9)";
    ASSERT_NE(nieznany.find(kod), std::string::npos);
    nieznany.replace(nieznany.find(kod), kod.size(), R"("Typ":99)");
    const auto bezLicznika = Wczytaj(nieznany);
    EXPECT_TRUE(Dzieci<TElementLicznik>(*Dzieci<TElementPlaszczyzna>(*bezLicznika).front()).empty());
    // The square and the plan inside still there.
    EXPECT_EQ(Dzieci<TElementWIelokat>(*Dzieci<TElementPlaszczyzna>(*bezLicznika).front()).size(), 2u);

    pietro->Podelementy().Remove(licznik);
    EXPECT_EQ(ordered_json::parse(Zapisz(*rysunek.Korzen)).back(), 1);
}
