// The presenter against a test window: queries, the element tree and its
// thumbnails, the tree's focus, copying dimensions and straightening.
#include "WidokTestowy.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>

#include "app/TNod.h"
#include "common/Fixtury.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementWIelokat.h"
#include "estimate/bill/TWiersz.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

using namespace fixtury;

namespace {
std::vector<bool> WszystkieCzy(TPresenterMain &P)
{
    return {P.CzyMoznaDodacLinijkeH(),     P.CzyMoznaDodacLinijkeV(),    P.CzyMoznaDodacLinijke(),
            P.CzyMoznaDodacLamana(),       P.CzyMoznaDodacWielokat(),    P.CzyMoznaDodacProstokat(),
            P.CzyMoznaDodacPlaszczyzne(),  P.CzyMoznaWysrodkowac(),      P.CzyMoznaZapisacJako(),
            P.CzyMoznaZmienicNazwe(false), P.CzyMoznaZmienicNazwe(true), P.CzyMoznaUsunac(false),
            P.CzyMoznaUsunac(true),        P.CzyDodawanaPlaszczyzna(),   P.CzyDodawanaLinijkaH(),
            P.CzyDodawanaLinijkaV(),       P.CzyDodawanaLinijka(),       P.CzyDodawanyWielokat(),
            P.CzyDodawanyProstokat(),      P.CzyMoznaPoziomowac(),       P.CzyMoznaPionowac(),
            P.CzyDodawanyObrotPionowy(),   P.CzyDodawanyObrotPoziomy(),  P.CzyMoznaKopiowac(false),
            P.CzyMoznaKopiowac(true),      P.CzyMoznaWkleic(),           P.CzyMoznaOdejmowac(false),
            P.CzyMoznaOdejmowac(true),     P.CzyOdejmuje(false),         P.CzyOdejmuje(true),
            P.CzyDodawanaLamana(),         P.CzyMoznaZapisac(),          P.CzyZaznaczonyMaPoleIObwod(),
            P.CzyMoznaProstowac(false),    P.CzyMoznaProstowac(true),    P.CzyWyprostowany()};
}

// A root plan of 1200 x 1200 units for 12 x 12 m holding a polygon, a nested
// plan with two rulers, and a polyline; its calibration rulers come last in
// its child list.
struct TDokument
{
    TElementWIelokat *Wielokat;
    TElementPlaszczyzna *Plan;
    TElementLinijka *Linijka1;
    TElementLinijka *Linijka2;
    TElementProstaLamana *Lamana;
};

TDokument ZbudujDokument(TKontrolerStanu &K)
{
    TElementPlaszczyzna &root = *K.PlanGlowny();
    Kalibruj(root, 1200, 12, 1200, 12);
    TDokument d;
    d.Wielokat = Dodaj<TElementWIelokat>(root, {{100, 100}, {300, 100}, {300, 300}, {100, 300}});
    d.Plan = Dodaj<TElementPlaszczyzna>(root, Prost(400, 400, 800, 800), std::make_unique<TStanWidoku>());
    d.Linijka1 = Dodaj<TElementLinijka>(*d.Plan, {{10, 10}, {100, 10}});
    d.Linijka2 = Dodaj<TElementLinijka>(*d.Plan, {{10, 50}, {100, 50}});
    d.Lamana = Dodaj<TElementProstaLamana>(root, {{900, 100}, {1000, 100}, {1000, 200}});
    return d;
}
} // namespace

class Prezenter : public TestPrezentera
{
protected:
    void Wczytaj()
    {
        ASSERT_TRUE(
            p->Otworz(ZapiszObraz(QStringLiteral("plan.png"), 1200, 1200, qRgb(200, 200, 200)), false));
    }
};

TEST_F(Prezenter, ZapytaniaPrzedIPoWczytaniuRysunku)
{
    for (bool czy : WszystkieCzy(*p))
        EXPECT_FALSE(czy);
    EXPECT_EQ(p->GestoscSiatki(), 1.0);
    // The controller got this presenter and the window got the bill model.
    EXPECT_NE(widok.DS, nullptr);

    Wczytaj();
    EXPECT_TRUE(p->CzyMoznaDodacWielokat());
    EXPECT_TRUE(p->CzyMoznaZapisacJako());
    EXPECT_TRUE(p->CzyMoznaPoziomowac());
    EXPECT_FALSE(p->CzyMoznaZapisac());
    EXPECT_EQ(p->NazwaZaznaczonego(), QString());
    EXPECT_EQ(p->KolorZaznaczonego(), 0xFFFFFFu);

    // Drawing a calibration ruler is not "drawing a ruler".
    p->DodajLinijkeH();
    EXPECT_TRUE(p->CzyDodawanaLinijkaH());
    EXPECT_FALSE(p->CzyDodawanaLinijka());
    EXPECT_FALSE(p->CzyDodawanaLinijkaV());
    // While a plan is drawn nothing can be copied, pasted or subtracted.
    p->DodajPlaszczyzne();
    EXPECT_TRUE(p->CzyDodawanaPlaszczyzna());
    EXPECT_FALSE(p->CzyMoznaKopiowac(false));
    EXPECT_FALSE(p->CzyMoznaWkleic());
    EXPECT_FALSE(p->CzyMoznaOdejmowac(false));
}

TEST_F(Prezenter, KalibracyjnaMoznaUsunacAleNieKopiowacAniNazwac)
{
    Wczytaj();
    auto *h = Linijka(*k.PlanGlowny(), 0, {{0, 0}, {100, 0}}, 1);
    k.AktualnyStan()->Zaznaczony = h;
    EXPECT_TRUE(p->CzyMoznaUsunac(false));
    EXPECT_FALSE(p->CzyMoznaKopiowac(false));
    EXPECT_FALSE(p->CzyMoznaZmienicNazwe(false));
}

TEST_F(Prezenter, IdentyfikatoryIDzieciDrzewa)
{
    Wczytaj();
    const TDokument d = ZbudujDokument(k);
    p->OdswiezDrzewo();

    const TListaNodow &nody = p->Nody();
    ASSERT_EQ(nody.size(), 5);
    EXPECT_EQ(nody[0]->Id(), 1);
    EXPECT_EQ(nody[0]->Element(), d.Wielokat);
    EXPECT_EQ(nody[1]->Id(), 2);
    ASSERT_EQ(nody[1]->Dzieci().size(), 2);
    EXPECT_EQ(nody[1]->Dzieci()[0]->Id(), 3);
    EXPECT_EQ(nody[1]->Dzieci()[1]->Id(), 4);
    EXPECT_EQ(nody[1]->Dzieci()[1]->Element(), d.Linijka2);
    EXPECT_EQ(nody[2]->Id(), 5);
    EXPECT_EQ(nody[2]->Element(), d.Lamana);
    EXPECT_EQ(k.ElementWgIndeksu(4), d.Linijka2);
    EXPECT_EQ(nody[3]->Element(), k.PlanGlowny()->LinijkaH());
    EXPECT_EQ(nody[4]->Id(), 7);
    EXPECT_EQ(widok.Ids, (QList<int>{1, 2, 3, 4, 5, 6, 7}));

    EXPECT_EQ(nody[0]->Wielkosci(), TNodWielkosci::ObwodIPole());
    EXPECT_EQ(nody[1]->Wielkosci(), TNodWielkosci::ObwodIPole());
    EXPECT_EQ(nody[2]->Wielkosci(), TNodWielkosci::TylkoObwod());
    // The polygon is 2 x 2 m; the polyline 1 + 1 m.
    EXPECT_EQ(nody[0]->WartoscPola(), QStringLiteral("4,00"));
    EXPECT_EQ(nody[2]->WartoscPola(), QStringLiteral("2,00"));
    EXPECT_EQ(p->ZnajdzNod(4)->Element(), d.Linijka2);
    EXPECT_EQ(p->ZnajdzNodElementu(d.Lamana)->Id(), 5);
    EXPECT_EQ(p->ZnajdzNod(8), nullptr);
}

TEST_F(Prezenter, MiniaturaPlanuBezWyprostowanegoObrazu)
{
    // A nested plan whose view was never opened has no straightened picture
    // yet: its thumbnail shows the part of the picture it was marked on.
    Wczytaj();
    const TDokument d = ZbudujDokument(k);
    ASSERT_TRUE(d.Plan->StanWidoku().Bitmapa.isNull());
    p->OdswiezDrzewo();
    const QImage m = p->ZnajdzNodElementu(d.Plan)->Miniatura();
    ASSERT_EQ(m.size(), QSize(256, 256));
    EXPECT_EQ(m.pixel(128, 128), qRgb(200, 200, 200));
    // Its elements too: their points are carried out to that picture (a
    // project just opened showed them black until its plans were opened).
    const QImage l = p->ZnajdzNodElementu(d.Linijka1)->Miniatura();
    ASSERT_EQ(l.size(), QSize(256, 256));
    EXPECT_EQ(l.pixel(128, 128), qRgb(200, 200, 200));
}

TEST(TekstyWiersza, KolumnyWgRodzajuElementu)
{
    using R = TRodzajElementu;
    struct TPrzypadek
    {
        const char *Opis;
        TNod Nod;
        TTekstyWiersza Oczekiwane;
    };
    const auto pole = TNodWielkosci::ObwodIPole(), dlugosc = TNodWielkosci::TylkoObwod();
    const TPrzypadek przypadki[] = {
        {"polygon, description equals value",
         TNod({.Id = 1,
               .Nazwa = "W",
               .Rodzaj = R::Wielokat,
               .Wartosc = 4,
               .OpisPola = "4,00",
               .Obwod = 8,
               .OpisObwodu = "2,00 + 2,00 + 2,00 + 2,00",
               .Jednostka = "m2",
               .Wielkosci = pole}),
         {"W", "4,00 m2", "2,00 + 2,00 + 2,00 + 2,00 = 8,00 m"}},
        {"rectangle, product",
         TNod({.Id = 2,
               .Nazwa = "P",
               .Rodzaj = R::Prostokat,
               .Wartosc = 6,
               .OpisPola = "2,00*3,00",
               .Obwod = 10,
               .OpisObwodu = "10,00",
               .Jednostka = "m2",
               .Wielkosci = pole}),
         {"P", "2,00*3,00 = 6,00 m2", "10,00 m"}},
        {"a hall past a thousand, grouped as the user reads it",
         TNod({.Id = 3,
               .Nazwa = "H",
               .Rodzaj = R::Prostokat,
               .Wartosc = 1200,
               .OpisPola = "40,00*30,00",
               .Obwod = 140,
               .OpisObwodu = "140,00",
               .Jednostka = "m2",
               .Wielkosci = pole}),
         {"H", QStringLiteral("40,00*30,00 = 1\u00A0200,00 m2"), "140,00 m"}},
        {"ruler, length only",
         TNod({.Id = 4,
               .Nazwa = "L",
               .Rodzaj = R::Linijka,
               .Wartosc = 1.5,
               .OpisPola = "1,50",
               .Obwod = 1.5,
               .OpisObwodu = "1,50",
               .Jednostka = "m",
               .Wielkosci = dlugosc}),
         {"L", "1,50 m", ""}},
        {"ruler with a scale check beyond the allowed deviation",
         TNod({.Id = 5,
               .Nazwa = "S",
               .Rodzaj = R::Linijka,
               .Wartosc = 3,
               .OpisPola = "3,00",
               .Obwod = 3,
               .OpisObwodu = "3,00",
               .Jednostka = "m",
               .Wielkosci = dlugosc,
               .WymiarPodany = 2.9,
               .OdchylkaSprawdzenia = 3.448}),
         {"S", "3,00 m", "", QStringLiteral("podano 2,90 m, odchyłka 3,45 %"), false}},
    };
    for (const TPrzypadek &c : przypadki)
        EXPECT_EQ(TekstyWiersza(c.Nod), c.Oczekiwane) << c.Opis;
}

// With the option the first value carries its one sigma, rounded up to the
// hundredth; without it, or without a sigma, the row is as it always was. A
// row is marked when its sigma exceeds the threshold of its value.
TEST(TekstyWiersza, NiepewnoscPoWartosciIZnacznikProgu)
{
    using R = TRodzajElementu;
    const auto pole = TNodWielkosci::ObwodIPole(), dlugosc = TNodWielkosci::TylkoObwod();
    const TNod pokoj({.Id = 1,
                      .Nazwa = "W",
                      .Rodzaj = R::Prostokat,
                      .Wartosc = 27.04,
                      .OpisPola = "5,20*5,20",
                      .Obwod = 20.8,
                      .OpisObwodu = "20,80",
                      .Jednostka = "m2",
                      .Wielkosci = pole,
                      .Niepewnosc = 0.0712});
    const TNod linijka({.Id = 2,
                        .Nazwa = "L",
                        .Rodzaj = R::Linijka,
                        .Wartosc = 1.5,
                        .OpisPola = "1,50",
                        .Obwod = 1.5,
                        .OpisObwodu = "1,50",
                        .Jednostka = "m",
                        .Wielkosci = dlugosc,
                        .Niepewnosc = 0.002});
    const TNod bezSigmy({.Id = 3,
                         .Nazwa = "B",
                         .Rodzaj = R::Wielokat,
                         .Wartosc = 4,
                         .OpisPola = "4,00",
                         .Obwod = 8,
                         .OpisObwodu = "8,00",
                         .Jednostka = "m2",
                         .Wielkosci = pole});
    EXPECT_EQ(TekstyWiersza(pokoj, true),
              (TTekstyWiersza{"W", QStringLiteral("5,20*5,20 = 27,04 ± 0,08 m2"), "20,80 m"}));
    EXPECT_EQ(TekstyWiersza(pokoj), (TTekstyWiersza{"W", "5,20*5,20 = 27,04 m2", "20,80 m"}));
    EXPECT_EQ(TekstyWiersza(linijka, true), (TTekstyWiersza{"L", QStringLiteral("1,50 ± 0,01 m"), ""}));
    EXPECT_EQ(TekstyWiersza(bezSigmy, true), TekstyWiersza(bezSigmy));

    struct TProg
    {
        double Wartosc, Sigma, Prog;
        bool Niepewny;
    };
    for (const TProg &p :
         {TProg{27.04, 0.08, 0.01, false}, TProg{27.04, 0.28, 0.01, true}, TProg{27.04, 0.28, 0.02, false},
          TProg{1.5, -1, 0.01, false}, TProg{0, 0.01, 0.01, true}})
        EXPECT_EQ(CzyNiepewny(p.Wartosc, p.Sigma, p.Prog), p.Niepewny) << p.Wartosc << " " << p.Sigma;

    // The row's mark follows the threshold it is given, with the "±" shown or not.
    for (const bool zSigma : {false, true}) {
        EXPECT_EQ(TekstyWiersza(pokoj, zSigma, 0.01).Niepewnosc, QString());
        EXPECT_EQ(TekstyWiersza(pokoj, zSigma, 0.002).Niepewnosc,
                  QStringLiteral("niepewność 0,26 % > próg 0,20 % — zmierz dokładniej"));
        EXPECT_EQ(TekstyWiersza(bezSigmy, zSigma, 0.0001).Niepewnosc, QString());
    }
    EXPECT_EQ(TekstyWiersza(linijka, false, 0.001).Niepewnosc,
              QStringLiteral("niepewność 0,13 % > próg 0,10 % — zmierz dokładniej"));
    // The default threshold is one percent.
    EXPECT_EQ(TekstyWiersza(pokoj).Niepewnosc, QString());
    EXPECT_EQ(OpisNiepewnosci(HUGE_VAL, 0.01),
              QStringLiteral("niepewność > próg 1,00 % — zmierz dokładniej"));
}

// A value line too long for its column gives up its formula, never a digit of
// its result.
TEST(TekstyWiersza, WaskaKolumnaSkracaWzorNieWynik)
{
    const QFontMetrics m(QFont(QStringLiteral("DejaVu Sans"), 9));
    const QString wynik = QStringLiteral(" = 107,88 m2");
    const QString tekst = QStringLiteral("8,99*12,00 - (0,50*0,50) - (0,40*0,40)") + wynik;
    for (const int szerokosc : {m.horizontalAdvance(tekst) + 5, m.horizontalAdvance(tekst) - 20,
                                m.horizontalAdvance(wynik) + 30, m.horizontalAdvance(wynik) + 2}) {
        SCOPED_TRACE(szerokosc);
        const QString s = SkrocTekstWartosci(tekst, m, szerokosc);
        EXPECT_TRUE(s.endsWith(QStringLiteral("= 107,88 m2"))) << s.toStdString();
        if (szerokosc < m.horizontalAdvance(tekst))
            EXPECT_TRUE(s.contains(QChar(0x2026))) << s.toStdString();
        else
            EXPECT_EQ(s, tekst);
    }
    // No formula: the value itself is all there is.
    EXPECT_EQ(SkrocTekstWartosci(QStringLiteral("12,00 m"), m, 1000), QStringLiteral("12,00 m"));
}

TEST(Miniatura256, KadrWokolPunktow)
{
    // Source pixel (x, y) holds x and y in red and green.
    QImage obraz(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            obraz.setPixel(x, y, qRgb(x % 256, y % 256, 7));
    TListaPunktow linijka;
    linijka.Add({100, 50});
    linijka.Add({300, 50});
    QImage m;
    TPresenterMain::Miniatura256(m, obraz, linijka);
    ASSERT_EQ(m.size(), QSize(256, 256));
    // x 100..300 and y -50..150: the rows above y 0 are opaque black.
    for (int r : {0, 63})
        EXPECT_EQ(m.pixel(128, r), 0xFF000000u) << r;
    EXPECT_EQ(m.pixel(0, 64), qRgb(100, 0, 7));
    // Row 128: y = 128 * 200 / 256 - 50 = 50; column 128: x = 200.
    EXPECT_EQ(m.pixel(128, 128), qRgb(200, 50, 7));

    TListaPunktow jeden;
    jeden.Add({10, 10});
    TPresenterMain::Miniatura256(m, obraz, jeden);
    ASSERT_EQ(m.size(), QSize(256, 256));
    EXPECT_EQ(m.pixel(5, 5), 0u);
    EXPECT_EQ(m.pixel(255, 255), 0u);
}

TEST_F(Prezenter, UsuniecieZachowujeFocusPoIdentyfikatorze)
{
    Wczytaj();
    const TDokument d = ZbudujDokument(k);
    p->OdswiezDrzewo();
    widok.UstawFocusedNode(1);
    p->UsunElement(true);
    // Id 1 now shows the next element of the walk, the nested plan.
    EXPECT_EQ(widok.Focus(), 1);
    EXPECT_EQ(p->ZnajdzNod(1)->Element(), d.Plan);

    // The last element deleted: the focus goes to the row before it.
    widok.UstawFocusedNode(6);
    p->UsunElement(true);
    EXPECT_EQ(widok.Ids, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(widok.Focus(), 5);
}

// Rows built before an element was freed keep their texts but no pointer to
// it, whoever freed it; the tree itself follows the deletion at once.
TEST_F(Prezenter, WierszeZwolnionychElementowNieWskazujaNaNie)
{
    Wczytaj();
    const TDokument d = ZbudujDokument(k);
    p->OdswiezDrzewo();
    const TListaNodow stare = p->Nody();
    k.UsunElement(2);
    EXPECT_EQ(stare[1]->Element(), nullptr);
    EXPECT_EQ(stare[1]->Dzieci()[0]->Element(), nullptr);
    EXPECT_EQ(stare[1]->Dzieci()[1]->Element(), nullptr);
    EXPECT_FALSE(stare[1]->Dzieci()[1]->Nazwa().isEmpty());
    EXPECT_EQ(stare[0]->Element(), d.Wielokat);
    EXPECT_EQ(stare[2]->Element(), d.Lamana);
    ASSERT_EQ(p->Nody().size(), stare.size() - 1);
    EXPECT_EQ(p->Nody()[0]->Element(), d.Wielokat);
    EXPECT_EQ(p->Nody()[1]->Element(), d.Lamana);

    // A new drawing frees every element of the old one.
    k.WczytajObraz(ZapiszObraz(QStringLiteral("inny.png"), 600, 600, qRgb(90, 90, 90)));
    for (const PNod &nod : stare)
        EXPECT_EQ(nod->Element(), nullptr);
}

TEST_F(Prezenter, ZaznaczenieWRysunkuFocusujeWiersz)
{
    Wczytaj();
    const TDokument d = ZbudujDokument(k);
    p->OdswiezDrzewo();
    k.AktualnyStan()->Zaznaczony = d.Lamana;
    const int uwidocznien = widok.Uwidocznien;
    p->PokazZaznaczony();
    EXPECT_EQ(widok.Focus(), 5);
    EXPECT_EQ(widok.Uwidocznien, uwidocznien + 1);
}

TEST_F(Prezenter, KopiujWymiarTekstIAlert)
{
    Wczytaj();
    ZbudujDokument(k);
    p->OdswiezDrzewo();

    widok.Zaznaczone = {};
    p->KopiujWymiar(true);
    EXPECT_TRUE(widok.Schowek.isEmpty());
    EXPECT_TRUE(widok.Alerty.isEmpty());

    widok.Zaznaczone = {1, 5};
    p->KopiujWymiar(true);
    EXPECT_EQ(widok.Schowek, p->ZnajdzNod(1)->OpisPola() + u'\n' + p->ZnajdzNod(5)->OpisPola());
    ASSERT_EQ(widok.Alerty.size(), 1);
    EXPECT_EQ(widok.Alerty[0],
              QStringLiteral("Wymiar skopiowany|Wymiar elementu %1 został skopiowany do schowka")
                  .arg(p->ZnajdzNod(5)->Nazwa()));

    p->KopiujWymiar(false);
    EXPECT_EQ(widok.Schowek, p->ZnajdzNod(1)->OpisObwodu() + u'\n' + p->ZnajdzNod(5)->OpisObwodu());
}

TEST_F(Prezenter, ProstujZDrzewa)
{
    Wczytaj();
    TElementPlaszczyzna &root = *k.PlanGlowny();
    auto *zewnetrzny =
        Dodaj<TElementPlaszczyzna>(root, Prost(100, 100, 1100, 1100), std::make_unique<TStanWidoku>());
    ASSERT_TRUE(k.PrzeliczPrzeksztalcenie(zewnetrzny));
    auto *wewnetrzny =
        Dodaj<TElementPlaszczyzna>(*zewnetrzny, Prost(100, 100, 600, 600), std::make_unique<TStanWidoku>());
    p->OdswiezDrzewo();

    // Two levels below the current view: one view pushed for each, outer first.
    widok.UstawFocusedNode(p->ZnajdzNodElementu(wewnetrzny)->Id());
    EXPECT_TRUE(p->CzyMoznaProstowac(true));
    p->Prostuj(true);
    ASSERT_EQ(k.Stany().size(), 3u);
    EXPECT_EQ(k.Stany()[1]->Plaszczyzna, zewnetrzny);
    EXPECT_EQ(k.Stany()[2]->Plaszczyzna, wewnetrzny);
    EXPECT_TRUE(p->CzyWyprostowany());
    EXPECT_TRUE(p->CzyMoznaProstowac(false));

    // On the plan whose view is shown: back to the root and down again.
    p->Prostuj(true);
    ASSERT_EQ(k.Stany().size(), 3u);
    EXPECT_EQ(k.Stany()[2]->Plaszczyzna, wewnetrzny);

    // The outer plan from the inner view: root, then the outer plan only.
    widok.UstawFocusedNode(p->ZnajdzNodElementu(zewnetrzny)->Id());
    p->Prostuj(true);
    ASSERT_EQ(k.Stany().size(), 2u);
    EXPECT_EQ(k.Stany()[1]->Plaszczyzna, zewnetrzny);
}

TEST_F(Prezenter, PrzesunKursorZaokraglaPolowkiDoParzystej)
{
    p->PrzesunKursor({10.5f, 11.5f});
    ASSERT_EQ(widok.Kursory.size(), 1u);
    EXPECT_EQ(widok.Kursory[0], std::make_pair(10, 12));
}

// The grid's model belongs to the presenter: a received bill fills it, the
// estimate's "nothing new" and an unreadable bill leave it as it was.
TEST_F(Prezenter, PrzedmiarWypelniaModelSiatki)
{
    const QString przedmiar = QStringLiteral(
        R"({"dzieci":[{"Typ":"P","Lp":"1","Podstawa":"KNR 2-02","Opis":"Tynki","Ident":5,"Obmiary":[)"
        R"({"Ident":6,"Opis":"","linie":[{"Podstawa":"pokój","Lin":"3*4","Wartosc":"12,00","JM":"m2","Ident":7}],)"
        R"("JM":"m2","Razem":"12,00"}],"dzieci":[]}]})");
    ASSERT_NE(widok.DS, nullptr);
    p->WczytajPrzedmiar(przedmiar);
    const int wiersze = widok.DS->rowCount({});
    EXPECT_GT(wiersze, 0);
    // The set's total "RAZEM" sits under the values it sums up.
    EXPECT_EQ(widok.DS->index(3, TKP_Opis).data().toString(), QStringLiteral("RAZEM"));
    EXPECT_EQ(p->WyrownanieOpisu(3) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(p->WyrownanieOpisu(0) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    p->WczytajPrzedmiar(QStringLiteral("{}"));
    EXPECT_EQ(widok.DS->rowCount({}), wiersze);
    EXPECT_ANY_THROW(p->WczytajPrzedmiar(QStringLiteral("{\"dzieci\":[")));
    EXPECT_EQ(widok.DS->rowCount({}), wiersze);

    p->WyczyscPrzedmiar();
    EXPECT_EQ(widok.DS->rowCount({}), 0);
}

// A bill from the link is read off the window's thread and shown when it is
// read: nothing changes before, a bill that cannot be read goes to the error
// callback, and a bill still being read when the estimate goes is not shown.
TEST_F(Prezenter, PrzedmiarZLaczaCzytanyWTle)
{
    const QString przedmiar = QStringLiteral(
        R"({"dzieci":[{"Typ":"P","Lp":"1","Podstawa":"KNR 2-02","Opis":"Tynki","Ident":5,"Obmiary":[)"
        R"({"Ident":6,"Opis":"","linie":[{"Podstawa":"pokój","Lin":"3*4","Wartosc":"12,00","JM":"m2","Ident":7}],)"
        R"("JM":"m2","Razem":"12,00"}],"dzieci":[]}]})");
    std::vector<QString> bledy;
    const auto blad = [&bledy](std::exception_ptr E) {
        try {
            std::rethrow_exception(E);
        } catch (const EBlad &e) {
            bledy.push_back(e.Komunikat());
        }
    };
    const auto czekaj = [&] {
        for (int i = 0; i < 100; ++i) {
            p->CzekajNaPrzedmiar();
            QCoreApplication::processEvents();
        }
    };
    p->WczytajPrzedmiarWTle(przedmiar, blad);
    EXPECT_EQ(widok.DS->rowCount({}), 0);
    czekaj();
    EXPECT_EQ(widok.DS->rowCount({}), 4);

    // Damaged, then "nothing new": the grid keeps its bill.
    p->WczytajPrzedmiarWTle(QStringLiteral("{\"dzieci\":["), blad);
    p->WczytajPrzedmiarWTle(QStringLiteral("{}"), blad);
    czekaj();
    EXPECT_EQ(widok.DS->rowCount({}), 4);
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_TRUE(bledy[0].startsWith(QStringLiteral("Błąd danych przedmiaru"))) << bledy[0].toStdString();

    // Cleared while a bill is read or waiting: neither appears.
    p->WczytajPrzedmiarWTle(przedmiar, blad);
    p->WczytajPrzedmiarWTle(przedmiar, blad);
    p->WyczyscPrzedmiar();
    czekaj();
    EXPECT_EQ(widok.DS->rowCount({}), 0);
    EXPECT_EQ(bledy.size(), 1u);
}

// A tree row dropped on the bill: the exact command the estimating program
// gets, the drops that send nothing, and the focus on the new line once the
// estimate answers with its next bill.
TEST_F(Prezenter, UpuszczenieNaPrzedmiarWysylaKomendeIFocusujeNowaLinie)
{
    Wczytaj();
    // 1200 units for 120 m: a trapezoid of 50 m by 40 and 20 m shows its
    // 1 500 m2 grouped by thousands.
    TElementPlaszczyzna &root = *k.PlanGlowny();
    Kalibruj(root, 1200, 120, 1200, 120);
    TElementWIelokat *kwadrat =
        Dodaj<TElementWIelokat>(root, {{100, 100}, {600, 100}, {600, 500}, {100, 300}});
    kwadrat->UstawNazwe(QStringLiteral("Sala gimnastyczna"));
    p->OdswiezDrzewo();
    const PNod nod = p->ZnajdzNodElementu(kwadrat);
    ASSERT_TRUE(nod);
    ASSERT_NE(nod->OpisPola().indexOf(QChar(0x00A0)), -1) << nod->OpisPola().toStdString();
    ASSERT_NE(nod->OpisObwodu().indexOf(u' '), -1) << nod->OpisObwodu().toStdString();

    // The estimate row, a position with one line, its total.
    const QString przedmiar = QStringLiteral(
        R"({"dzieci":[{"Typ":"P","Lp":"1","Podstawa":"KNR 2-02","Opis":"Posadzki","Ident":5,"Obmiary":[)"
        R"({"Ident":6,"Opis":"","linie":[{"Podstawa":"hol","Lin":"3*4","Wartosc":"12,00","JM":"m2","Ident":7}],)"
        R"("JM":"m2","Razem":"12,00"}],"dzieci":[]}]})");
    p->WczytajPrzedmiar(przedmiar);
    EXPECT_FALSE(p->CzyMoznaUpuscic(0));
    EXPECT_TRUE(p->CzyMoznaUpuscic(1));
    EXPECT_TRUE(p->CzyMoznaUpuscic(3));
    EXPECT_FALSE(p->CzyMoznaUpuscic(4));

    // Nothing selected, the estimate row, a row outside the bill: nothing sent.
    widok.Zaznaczone = {};
    p->WstawDoPrzedmiaru(2, TNW_Pole);
    widok.Zaznaczone = {nod->Id()};
    p->WstawDoPrzedmiaru(0, TNW_Pole);
    p->WstawDoPrzedmiaru(4, TNW_Pole);
    EXPECT_TRUE(widok.Komendy.isEmpty());

    p->WstawDoPrzedmiaru(1, TNW_Pole);
    // The perimeter onto a set measured in m2: asked, and sent as chosen.
    widok.OdpowiedziZadan = {101};
    p->WstawDoPrzedmiaru(2, TNW_Obowd);
    ASSERT_EQ(widok.Zadania.size(), 1u);
    EXPECT_EQ(widok.Komendy.join(u'\n').toStdString(),
              (QStringList{QStringLiteral(R"({"KOMENDA":1,"PozycjaIdent":5,"ObmiarIdent":6,"LiniaIdent":0,)"
                                          R"("LiniaPodstawa":"Sala gimnastyczna","LiniaOpis":"1500,00"})"),
                           QStringLiteral(R"({"KOMENDA":1,"PozycjaIdent":5,"ObmiarIdent":6,"LiniaIdent":8,)"
                                          R"("LiniaPodstawa":"Sala gimnastyczna",)"
                                          R"("LiniaOpis":"20,00+50,00+40,00+53,85"})")})
                  .join(u'\n')
                  .toStdString());

    // "Nothing new" keeps the focus waiting; the next bill takes it, once.
    p->WczytajPrzedmiar(QStringLiteral("{}"));
    EXPECT_TRUE(widok.FocusowaneRekordy.isEmpty());
    p->WczytajPrzedmiar(przedmiar);
    p->WczytajPrzedmiar(przedmiar);
    EXPECT_EQ(widok.FocusowaneRekordy, QList<int>{3});
}

namespace {

// A polygon of exactly AHundredths hundredths of m2 in a root plan of 100 units
// to the metre: a 100 m strip with a 1 m notch; its formula is its value.
TElementWIelokat *PoleWSetnych(TElementPlaszczyzna &ARoot, int ASetne)
{
    const auto q = static_cast<float>(ASetne / 100), r = static_cast<float>(ASetne % 100);
    return Dodaj<TElementWIelokat>(ARoot,
                                   {{0, 0}, {10000, 0}, {10000, q}, {100, q}, {100, q + r}, {0, q + r}});
}

// The bill: one position per unit, each with a set of that unit and no lines;
// the position of unit i is row 1 + 2 i.
QString PrzedmiarJednostek(const QStringList &AJednostki)
{
    QStringList pozycje;
    for (qsizetype i = 0; i < AJednostki.size(); ++i)
        pozycje << QStringLiteral(R"({"Typ":"P","Lp":"%1","Podstawa":"","Opis":"Pozycja %1","Ident":%2,)"
                                  R"("Obmiary":[{"Ident":%3,"Opis":"","JM":"%4","Razem":"0,00","linie":[]}],)"
                                  R"("dzieci":[]})")
                       .arg(i + 1)
                       .arg(10 + i)
                       .arg(100 + i)
                       .arg(AJednostki[i]);
    return QStringLiteral(R"({"dzieci":[%1]})").arg(pozycje.join(u','));
}

QString LiniaOpis(const QString &AKomenda)
{
    return QString::fromStdString(
        nlohmann::json::parse(AKomenda.toStdString())["LiniaOpis"].get<std::string>());
}

} // namespace

// The estimating program reads its own format whatever the desktop speaks:
// a decimal comma and no grouping.
TEST_F(Prezenter, UpuszczenieMowiFormatemKosztorysuWKazdymJezyku)
{
    Wczytaj();
    TElementPlaszczyzna &root = *k.PlanGlowny();
    Kalibruj(root, 1200, 12, 1200, 12);
    PoleWSetnych(root, 2709);   // row 1
    PoleWSetnych(root, 123456); // row 2
    p->OdswiezDrzewo();
    p->WczytajPrzedmiar(PrzedmiarJednostek({QStringLiteral("m2")}));
    for (const QLocale &locale : {QLocale(QLocale::Polish, QLocale::Poland),
                                  QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        p->OdswiezDrzewo();
        widok.Komendy.clear();
        for (const int id : {1, 2}) {
            widok.Zaznaczone = {id};
            p->WstawDoPrzedmiaru(1, TNW_Pole);
        }
        ASSERT_EQ(widok.Komendy.size(), 2);
        EXPECT_EQ(LiniaOpis(widok.Komendy[0]), QStringLiteral("27,09"));
        EXPECT_EQ(LiniaOpis(widok.Komendy[1]), QStringLiteral("1234,56"));
    }
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
}

// A value dropped on a position of another unit is not slipped in: the
// matching quantity is offered, or the user is asked; no unit takes either.
TEST_F(Prezenter, UpuszczenieNaPozycjeInnejJednostki)
{
    Wczytaj();
    TElementPlaszczyzna &root = *k.PlanGlowny();
    Kalibruj(root, 1200, 12, 1200, 12);
    Dodaj<TElementProstokat>(root, Prost(100, 100, 400, 200)); // 3 x 1 m: 3,00 m2, 8,00 m
    Dodaj<TElementLinijka>(root, {{100, 500}, {300, 500}});    // 2,00 m
    p->OdswiezDrzewo();
    const QStringList jednostki = {QStringLiteral("m2"), QStringLiteral("m"), QString(), QStringLiteral("m²"),
                                   QStringLiteral("szt.")};
    p->WczytajPrzedmiar(PrzedmiarJednostek(jednostki));

    struct TPrzypadek
    {
        const char *Opis;
        int Nod; // 1 the rectangle, 2 the ruler
        TNodWielkosc Wielkosc;
        int Jednostka; // index into jednostki
        std::vector<int> Odpowiedzi;
        const char *Wyslane; // LiniaOpis, or nullptr when nothing goes
    };
    const TPrzypadek przypadki[] = {
        {"area onto m2", 1, TNW_Pole, 0, {}, "1,00*3,00"},
        {"area onto m2 written m²", 1, TNW_Pole, 3, {}, "1,00*3,00"},
        {"perimeter onto m", 1, TNW_Obowd, 1, {}, "3,00+1,00+3,00+1,00"},
        {"area onto m: the perimeter taken", 1, TNW_Pole, 1, {100}, "3,00+1,00+3,00+1,00"},
        {"area onto m: the area all the same", 1, TNW_Pole, 1, {101}, "1,00*3,00"},
        {"area onto m: cancelled", 1, TNW_Pole, 1, {102}, nullptr},
        {"perimeter onto m2: the area taken", 1, TNW_Obowd, 0, {100}, "1,00*3,00"},
        {"ruler onto m2: inserted when confirmed", 2, TNW_Obowd, 0, {100}, "2,00"},
        {"ruler onto m2: cancelled", 2, TNW_Obowd, 0, {101}, nullptr},
        {"ruler onto m2: closed", 2, TNW_Obowd, 0, {-1}, nullptr},
        {"no unit takes the area", 1, TNW_Pole, 2, {}, "1,00*3,00"},
        {"no unit takes a length", 2, TNW_Obowd, 2, {}, "2,00"},
        {"pieces: asked", 1, TNW_Pole, 4, {100}, "1,00*3,00"},
    };
    for (const TPrzypadek &c : przypadki) {
        SCOPED_TRACE(c.Opis);
        widok.Komendy.clear();
        widok.Zadania.clear();
        widok.OdpowiedziZadan = {c.Odpowiedzi.begin(), c.Odpowiedzi.end()};
        widok.Zaznaczone = {c.Nod};
        p->WstawDoPrzedmiaru(1 + 2 * c.Jednostka, c.Wielkosc);
        EXPECT_EQ(widok.Zadania.size(), c.Odpowiedzi.size());
        EXPECT_TRUE(widok.OdpowiedziZadan.empty());
        if (c.Wyslane) {
            ASSERT_EQ(widok.Komendy.size(), 1);
            EXPECT_EQ(LiniaOpis(widok.Komendy[0]), QString::fromUtf8(c.Wyslane));
        } else {
            EXPECT_TRUE(widok.Komendy.isEmpty());
        }
    }
}
