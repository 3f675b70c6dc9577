// Wall areas and volumes as the user gets them: a height or a depth typed
// for a figure through its menu, openings marked on its walls, the tree's
// line that multiplies out to its value, undo, save and open again, the
// exported columns and the bill's unit check.
#include "WidokTestowy.h"

#include "app/TNod.h"
#include "common/Fixtury.h"
#include "drawing/elements/NiepewnoscElementu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/elements/WartosciPochodne.h"
#include "reports/Zestawienie.h"

#include <nlohmann/json.hpp>

using namespace fixtury;

namespace {

class WartosciPochodne : public TestPrezentera
{
protected:
    void SetUp() override
    {
        TestPrezentera::SetUp();
        ASSERT_TRUE(
            p->Otworz(ZapiszObraz(QStringLiteral("rzut.png"), 1200, 1200, qRgb(230, 225, 210)), false));
        // 100 units to the metre.
        Kalibruj(*k.PlanGlowny(), 1200, 12, 1200, 12);
    }

    // The menu's command on the element, as the user gives it.
    void Wysokosc(TElement *AElement, const char *ATekst)
    {
        k.ZaznaczElement(AElement);
        ASSERT_TRUE(p->CzyMoznaUstawicWymiarPochodny(TWymiarPochodny::Wysokosc, false));
        p->UstawWymiarPochodny(TWymiarPochodny::Wysokosc, false, QString::fromUtf8(ATekst));
    }
    void Grubosc(TElement *AElement, const char *ATekst)
    {
        k.ZaznaczElement(AElement);
        ASSERT_TRUE(p->CzyMoznaUstawicWymiarPochodny(TWymiarPochodny::Grubosc, false));
        p->UstawWymiarPochodny(TWymiarPochodny::Grubosc, false, QString::fromUtf8(ATekst));
    }
    // A ruler along a wall marked as an opening of the given height.
    TElementLinijka *Otwor(std::vector<TPoint2> APunkty, const char *AWysokosc)
    {
        auto *l = Dodaj<TElementLinijka>(*k.PlanGlowny(), APunkty);
        p->OdswiezDrzewo();
        Wysokosc(l, AWysokosc);
        EXPECT_TRUE(p->CzyMoznaOdejmowacOdScian(false));
        p->PrzelaczOdejmowanieOdScian(false);
        EXPECT_TRUE(p->CzyOdejmujeOdScian(false));
        return l;
    }
    TTekstyWiersza Teksty(const TElement *AElement)
    {
        const PNod nod = p->ZnajdzNodElementu(AElement);
        EXPECT_TRUE(nod);
        return nod ? TekstyWiersza(*nod) : TTekstyWiersza{};
    }
};

} // namespace

TEST_F(WartosciPochodne, PokojZDrzwiamiIOknemMaScianyIObjetosc)
{
    // A room 6,00 x 4,50: 21,00 m of walls.
    auto *pokoj = Dodaj<TElementProstokat>(*k.PlanGlowny(), Prost(100, 100, 700, 550));
    p->OdswiezDrzewo();
    ASSERT_EQ(Teksty(pokoj).Sciany, QString());
    Wysokosc(pokoj, "2,70");
    EXPECT_EQ(Teksty(pokoj).Sciany, QStringLiteral("ściany: 21,00*2,70 = 56,70 m2"));

    // A door on the top wall; a window drawn 5 cm off the bottom wall's line,
    // within the tolerance; a ruler marked the same way 50 cm inside the room
    // lies on no wall and takes nothing.
    Otwor({{200, 100}, {290, 100}}, "2");
    Otwor({{300, 555}, {420, 555}}, "1,5");
    auto *obok = Otwor({{300, 500}, {420, 500}}, "1,5");
    const TTekstyWiersza t = Teksty(pokoj);
    EXPECT_EQ(t.Sciany, QStringLiteral("ściany: 21,00*2,70 - (0,90*2,00) - (1,20*1,50) = 53,10 m2"));
    EXPECT_EQ(Teksty(obok).Sciany, QStringLiteral("otwór: 1,20*1,50 = 1,80 m2"));
    const PNod nod = p->ZnajdzNodElementu(pokoj);
    ASSERT_TRUE(nod && nod->Sciany());
    EXPECT_NEAR(nod->Sciany()->Wartosc, 53.10, 1e-9);
    EXPECT_TRUE(nod->Wielkosci().Zawiera(TNW_Sciany));

    // The slab under it: 27,00 m2 at 0,15 m.
    Grubosc(pokoj, "0,15");
    EXPECT_EQ(Teksty(pokoj).Objetosc, QStringLiteral("objętość: 27,00*0,15 = 4,05 m3"));
    EXPECT_NEAR(p->ZnajdzNodElementu(pokoj)->Objetosc()->Wartosc, 4.05, 1e-9);
    // Millimetres are kept and written: the text still multiplies out.
    Grubosc(pokoj, "0,125");
    EXPECT_EQ(Teksty(pokoj).Objetosc, QStringLiteral("objętość: 27,00*0,125 = 3,38 m3"));
    // Each size one step: undone, the depth before it comes back.
    p->Cofnij();
    EXPECT_EQ(Teksty(pokoj).Objetosc, QStringLiteral("objętość: 27,00*0,15 = 4,05 m3"));

    // The door's mark taken off (and undone) gives its area back to the
    // room's walls: the rows follow a change of an opening.
    TElement *drzwi = k.PlanGlowny()->Podelementy()[1];
    k.ZaznaczElement(drzwi);
    p->PrzelaczOdejmowanieOdScian(false);
    EXPECT_EQ(Teksty(pokoj).Sciany, QStringLiteral("ściany: 21,00*2,70 - (1,20*1,50) = 54,90 m2"));
    p->Cofnij();
    EXPECT_EQ(Teksty(pokoj).Sciany, t.Sciany);

    // Saved and opened again: the same lines from the same sizes.
    widok.PlikDoZapisu = pliki.filePath(QStringLiteral("pokoj.wmr"));
    ASSERT_TRUE(p->ZapiszJako());
    ASSERT_TRUE(p->CzekajNaZapisy());
    const auto otwarty = Otworz(widok.PlikDoZapisu);
    TElement *wczytany = otwarty->PlanGlowny()->Podelementy()[0];
    TWartoscPochodna sc, ob;
    ASSERT_TRUE(PoleScian(*wczytany, sc));
    EXPECT_EQ(sc.Wzor, QStringLiteral("21,00*2,70 - (0,90*2,00) - (1,20*1,50)"));
    EXPECT_NEAR(sc.Wartosc, 53.10, 1e-9);
    ASSERT_TRUE(Objetosc(*wczytany, TElementWIelokat::ZwrocPoleNetto(wczytany), -1, ob));
    EXPECT_NEAR(ob.Wartosc, 4.05, 1e-9);

    // The exported table: its own columns, and the sums.
    for (TKontrolerStanu *kontroler : {&k, otwarty.get()}) {
        const TZestawienie z = Zestawienie(*kontroler->PlanGlowny());
        const TWierszZestawienia &w = z[0];
        ASSERT_TRUE(w.PoleScian && w.Objetosc);
        EXPECT_EQ(*w.WysokoscScian, 2.7);
        EXPECT_EQ(w.OpisScian, QStringLiteral("21,00*2,70 - (0,90*2,00) - (1,20*1,50)"));
        EXPECT_TRUE(w.NiepewnoscScian && *w.NiepewnoscScian > 0);
        EXPECT_EQ(*w.Grubosc, 0.15);
        const QString csv = QString::fromUtf8(ZestawienieCSV(z));
        EXPECT_TRUE(csv.contains(QStringLiteral(";2,70;53,10;21,00*2,70 - (0,90*2,00) - (1,20*1,50);")))
            << csv.toStdString();
        EXPECT_TRUE(csv.contains(QStringLiteral(";0,15;4,05;27,00*0,15;"))) << csv.toStdString();
        const auto json = nlohmann::json::parse(ZestawienieJSON(z, QStringLiteral("p")).toStdString());
        EXPECT_EQ(json["elementy"][0]["scianyM2"], 53.10);
        EXPECT_EQ(json["elementy"][0]["objetoscM3"], 4.05);
        // The openings' own rows are not walls to price.
        EXPECT_EQ(json["sumy"]["sciany"], 53.10);
        EXPECT_EQ(json["sumy"]["objetosc"], 4.05);
    }

    // Onto the bill: the wall line onto m2 and the volume line onto m3 go as
    // the estimating program reads them; the volume onto m2 is not slipped
    // in, as a length onto m2 is not.
    p->WczytajPrzedmiar(QStringLiteral(
        R"({"dzieci":[{"Typ":"P","Lp":"1","Podstawa":"","Opis":"Tynk","Ident":10,)"
        R"("Obmiary":[{"Ident":100,"Opis":"","JM":"m2","Razem":"0,00","linie":[]}],"dzieci":[]},)"
        R"({"Typ":"P","Lp":"2","Podstawa":"","Opis":"Strop","Ident":11,)"
        R"("Obmiary":[{"Ident":101,"Opis":"","JM":"m3","Razem":"0,00","linie":[]}],"dzieci":[]}]})"));
    k.ZaznaczElement(pokoj);
    widok.Zaznaczone = {p->ZnajdzNodElementu(pokoj)->Id()};
    const auto linia = [&](int AKomenda) {
        return nlohmann::json::parse(widok.Komendy[AKomenda].toStdString())["LiniaOpis"].get<std::string>();
    };
    p->WstawDoPrzedmiaru(1, TNW_Sciany);
    p->WstawDoPrzedmiaru(3, TNW_Objetosc);
    EXPECT_TRUE(widok.Zadania.empty());
    ASSERT_EQ(widok.Komendy.size(), 2);
    EXPECT_EQ(linia(0), "21,00*2,70-(0,90*2,00)-(1,20*1,50)");
    EXPECT_EQ(linia(1), "27,00*0,15");

    widok.OdpowiedziZadan = {102};
    p->WstawDoPrzedmiaru(1, TNW_Objetosc);
    ASSERT_EQ(widok.Zadania.size(), 1u);
    EXPECT_TRUE(widok.Zadania[0].Instrukcja.contains(QStringLiteral("m3")))
        << widok.Zadania[0].Instrukcja.toStdString();
    EXPECT_EQ(widok.Komendy.size(), 2);
    // Offered the area instead, the user takes it.
    widok.OdpowiedziZadan = {100};
    p->WstawDoPrzedmiaru(1, TNW_Objetosc);
    ASSERT_EQ(widok.Komendy.size(), 3);
    EXPECT_EQ(QString::fromStdString(linia(2)), pokoj->ZwrocOpis().remove(u' '));

    // Ctrl+C on the wall line copies the wall's formula.
    p->KopiujWielkosc(TNW_Sciany);
    EXPECT_EQ(widok.Schowek, QStringLiteral("21,00*2,70 - (0,90*2,00) - (1,20*1,50)"));

    // A height or depth of 0 takes the derived value away, in one step.
    Wysokosc(pokoj, "0");
    Grubosc(pokoj, "0");
    EXPECT_EQ(Teksty(pokoj).Sciany, QString());
    EXPECT_EQ(Teksty(pokoj).Objetosc, QString());
    EXPECT_FALSE(p->ZnajdzNodElementu(pokoj)->Wielkosci().Zawiera(TNW_Sciany));
    p->Cofnij();
    EXPECT_EQ(Teksty(pokoj).Objetosc, QStringLiteral("objętość: 27,00*0,15 = 4,05 m3"));
}

// Who takes which size: the menu offers a height to rulers, polylines and
// area figures, a depth to area figures, the opening mark to rulers and
// polylines; never to plans, calibration rulers or counts.
TEST_F(WartosciPochodne, KtoPrzyjmujeJakiWymiar)
{
    TElementPlaszczyzna &root = *k.PlanGlowny();
    struct TPrzypadek
    {
        const char *Opis;
        TElement *Element;
        bool Wysokosc, Grubosc, Otwor;
    };
    const TPrzypadek przypadki[] = {
        {"ruler", Dodaj<TElementLinijka>(root, {{0, 0}, {100, 0}}), true, false, true},
        {"polyline", Dodaj<TElementProstaLamana>(root, {{0, 0}, {100, 0}, {100, 100}}), true, false, true},
        {"polygon", Dodaj<TElementWIelokat>(root, {{0, 0}, {100, 0}, {50, 80}}), true, true, false},
        {"rectangle", Dodaj<TElementProstokat>(root, Prost(0, 0, 100, 100)), true, true, false},
        {"calibration ruler", root.LinijkaH(), false, false, false},
    };
    p->OdswiezDrzewo();
    for (const TPrzypadek &c : przypadki) {
        SCOPED_TRACE(c.Opis);
        k.ZaznaczElement(c.Element);
        EXPECT_EQ(p->CzyMoznaUstawicWymiarPochodny(TWymiarPochodny::Wysokosc, false), c.Wysokosc);
        EXPECT_EQ(p->CzyMoznaUstawicWymiarPochodny(TWymiarPochodny::Grubosc, false), c.Grubosc);
        EXPECT_EQ(p->CzyMoznaOdejmowacOdScian(false), c.Otwor);
        // Typed where it does not belong, nothing is kept.
        p->UstawWymiarPochodny(TWymiarPochodny::Wysokosc, false, QStringLiteral("3"));
        EXPECT_EQ(c.Element->WysokoscScian() > 0, c.Wysokosc);
    }
    // A wall of a polyline without openings: its sigma is the length's times
    // the height, which is taken as exact.
    TElement *lamana = przypadki[1].Element;
    TWartoscPochodna sc;
    ASSERT_TRUE(PoleScian(*lamana, sc));
    EXPECT_EQ(sc.Wzor, QStringLiteral("2,00*3,00"));
    TNiepewnosciElementu n;
    ASSERT_TRUE(NiepewnosciElementu(*lamana, n, false, true));
    EXPECT_NEAR(sc.Niepewnosc, n.Obwod * 3, 1e-12);
    EXPECT_GT(sc.Niepewnosc, 0);
}

// A rectangle that becomes a polygon (its plan's proportions changed, or it
// is moved into a nested plan) keeps its wall height and depth: the user's
// walls and volume must not vanish because the figure's kind did.
TEST_F(WartosciPochodne, ProstokatZamienionyNaWielokatZachowujeWymiary)
{
    TElementPlaszczyzna &root = *k.PlanGlowny();
    auto *pokoj = Dodaj<TElementProstokat>(root, Prost(100, 100, 700, 550));
    pokoj->UstawWysokoscScian(2.7);
    pokoj->UstawGrubosc(0.15);
    k.ProstokatyNaWielokaty(&root);
    ASSERT_EQ(root.Podelementy()[0]->Rodzaj(), TRodzajElementu::Wielokat);
    EXPECT_EQ(root.Podelementy()[0]->WysokoscScian(), 2.7);
    EXPECT_EQ(root.Podelementy()[0]->Grubosc(), 0.15);
}
