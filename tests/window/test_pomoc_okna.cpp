// The help page's steps on the bundled dom.jpg, with real input in the real
// window: "Zdefiniuj plan", the house's four outer corners, 12 and 9 typed
// into the size prompts, then each of the five rooms by three presses of the
// rectangle tool in the straightened plan, the third on the room's far wall
// as the help says, and again on the far corner. Each room must measure its
// known size within 0,5 %. Where to click comes from the photograph's known geometry
// (tools/README.md), never from the program's own transforms: the test holds
// only if the program's straightening agrees with reality.
// Needs an X server: ctest runs it under xvfb-run on the xcb platform.
#include "OknoDomu.h"

#include "app/TNod.h"
#include "app/TPresenterMain.h"
#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/elements/WartosciPochodne.h"

#include <QMenu>

#include <cmath>
#include <iostream>
#include <tuple>

namespace {

using namespace okno_domu;

class PomocOkna : public TestOknaDomu
{
};

TEST_F(PomocOkna, KrokiPomocyNaPrzykladzieDajaZnanePokoje)
{
    OtworzDom();
    TKontrolerStanu &k = *okno->Kontroler();

    // 2. "Zdefiniuj plan", the four outer corners; the status bar says which.
    ASSERT_TRUE(Xdotool(KlikPrzycisku("actDodajPlaszczyzne")));
    EXPECT_TRUE(Podpowiedz().contains(QStringLiteral("pierwszy narożnik"))) << Podpowiedz().toStdString();
    QStringList kroki;
    for (const QPointF &p : {Zdjecie(0, 9), Zdjecie(0, 0), Zdjecie(12, 0)})
        kroki << Klik(p);
    ASSERT_TRUE(Xdotool(kroki));
    EXPECT_TRUE(Podpowiedz().contains(QStringLiteral("czwarty narożnik"))) << Podpowiedz().toStdString();
    // The last corner opens the size prompts, modal: xdotool answers them
    // while this thread waits inside the dialogs.
    // "type" takes every word after it as text, so each answer is an xdotool
    // run of its own, one after another in a shell.
    const QString xdotool = QStringLiteral("xdotool ");
    ASSERT_TRUE(Powloka({xdotool + Klik(Zdjecie(12, 9)).join(QLatin1Char(' ')), QStringLiteral("sleep 1"),
                         xdotool + QStringLiteral("type 12"), xdotool + QStringLiteral("key Return"),
                         QStringLiteral("sleep 1"), xdotool + QStringLiteral("type 9"),
                         xdotool + QStringLiteral("key Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(!k.CzyStanGlowny(), 5000);
    TElementPlaszczyzna &plan = *k.AktualnyStan()->Plaszczyzna;
    ASSERT_TRUE(plan.CzyZwymiarowana());
    EXPECT_NEAR(plan.ZwrocPole(), 108.0, 108.0 * 0.01);

    // 5. Each room by three presses of "Prostokąt", in the straightened plan:
    // the first corner, the end of the same wall, then, as the help says, the
    // opposite wall (its middle). Pressed on the corner diagonal to the first
    // instead, the third press makes the same rooms.
    for (const TPokoj &pokoj : Pokoje)
        ZmierzPokoj(plan, pokoj, TT_SrodekSciany);
    for (const TPokoj &pokoj : Pokoje)
        ZmierzPokoj(plan, pokoj, TT_Naroznik);
    EXPECT_TRUE(Podpowiedz().isEmpty());

    // "Wysokość [m]..." on the menu of the room just drawn (the right button
    // inside it), 2,7 typed: its walls are its perimeter × 2,70.
    TElement *pokoj = plan.Elementy()[plan.Elementy().Count() - 1];
    const TPokoj &wymiary = Pokoje[std::size(Pokoje) - 1];
    QStringList prawy = Klik(WPlanie(plan, (wymiary.X0 + wymiary.X1) / 2, (wymiary.Y0 + wymiary.Y1) / 2));
    prawy.replace(prawy.indexOf(QStringLiteral("click")) + 1, QStringLiteral("3"));
    ASSERT_TRUE(Xdotool(prawy));
    auto *menu = okno->findChild<QMenu *>(QStringLiteral("menuRysunku"));
    ASSERT_TRUE(menu);
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 5000);
    QAction *wysokosc = nullptr;
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String("actWysokoscScian"))
            wysokosc = a;
    ASSERT_TRUE(wysokosc && wysokosc->isVisible() && wysokosc->isEnabled());
    const QPoint pozycja = menu->mapToGlobal(menu->actionGeometry(wysokosc).center());
    ASSERT_TRUE(Powloka(
        {xdotool + QStringLiteral("mousemove %1 %2 sleep 0.2 click 1").arg(pozycja.x()).arg(pozycja.y()),
         QStringLiteral("sleep 1"), xdotool + QStringLiteral("type 2,7"),
         xdotool + QStringLiteral("key Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 5000);
    EXPECT_EQ(pokoj->WysokoscScian(), 2.7);
    TWartoscPochodna sciany;
    ASSERT_TRUE(PoleScian(*pokoj, sciany));
    EXPECT_NEAR(sciany.Wartosc, ZaokraglijJakFormatN(pokoj->ZwrocObwod()) * 2.7, 1e-9);
    const PNod nod = okno->Presenter()->ZnajdzNodElementu(pokoj);
    ASSERT_TRUE(nod);
    EXPECT_TRUE(TekstyWiersza(*nod).Sciany.startsWith(QStringLiteral("ściany: ")))
        << TekstyWiersza(*nod).Sciany.toStdString();
}

// The help's other path, for a plan whose size is not known: the size prompt
// cancelled, the plan opened straightened with a double click, calibrated by
// "Wymiar poziomy" and "Wymiar pionowy" along its known sides, then a room.
TEST_F(PomocOkna, KalibracjaRecznaWWyprostowanymPlanieDajeZnanyPokoj)
{
    OtworzDom();
    TKontrolerStanu &k = *okno->Kontroler();
    const QString xdotool = QStringLiteral("xdotool ");

    QStringList kroki = KlikPrzycisku("actDodajPlaszczyzne");
    for (const QPointF &p : {Zdjecie(0, 9), Zdjecie(0, 0), Zdjecie(12, 0)})
        kroki << Klik(p);
    ASSERT_TRUE(Xdotool(kroki));
    ASSERT_TRUE(Powloka({xdotool + Klik(Zdjecie(12, 9)).join(QLatin1Char(' ')), QStringLiteral("sleep 1"),
                         xdotool + QStringLiteral("key Escape")}));
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 5000);
    ASSERT_TRUE(k.CzyStanGlowny());
    ASSERT_EQ(k.PlanGlowny()->Podelementy().Count(), 1);
    TElementPlaszczyzna &plan = *JakoPlan(k.PlanGlowny()->Podelementy()[0]);
    EXPECT_FALSE(plan.CzyZwymiarowana());

    // A double click inside the plan opens it straightened.
    QStringList dwuklik = Klik(Zdjecie(6, 4.5));
    dwuklik.replace(dwuklik.indexOf(QStringLiteral("click")), QStringLiteral("click --repeat 2 --delay 80"));
    ASSERT_TRUE(Powloka({xdotool + dwuklik.join(QLatin1Char(' '))}));
    QTRY_VERIFY_WITH_TIMEOUT(!k.CzyStanGlowny(), 5000);

    // A photo point in the plan's own space, where its straightened view draws.
    const auto wPlanie = [&](double AX, double AY) { return WPlanie(plan, AX, AY); };
    const auto wymiar = [&](const char *AAkcja, QPointF AOd, QPointF ADo, const char *AMetry) {
        ASSERT_TRUE(Xdotool(KlikPrzycisku(AAkcja) + Klik(AOd)));
        ASSERT_TRUE(Powloka({xdotool + Klik(ADo).join(QLatin1Char(' ')), QStringLiteral("sleep 1"),
                             xdotool + QStringLiteral("type ") + QLatin1String(AMetry),
                             xdotool + QStringLiteral("key Return")}));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 5000);
    };
    wymiar("actDodajLinijkeH", wPlanie(0, 0), wPlanie(12, 0), "12");
    wymiar("actDodajLinijkeV", wPlanie(0, 0), wPlanie(0, 9), "9");
    ASSERT_TRUE(plan.CzyZwymiarowana());
    EXPECT_NEAR(plan.ZwrocPole(), 108.0, 108.0 * 0.01);

    ZmierzPokoj(plan, Pokoje[0]);
}

// "Pomieszczenie jednym kliknięciem": after the plan on the house's outer
// corners with its size typed in, in the straightened plan the tool and one
// click inside each room, off its middle where the name is written, then
// Enter: each room's known area within 0,5 %, a polygon of four corners,
// named by its label. A click on a wall adds nothing.
TEST_F(PomocOkna, PomieszczenieJednymKliknieciemDajeZnanePokoje)
{
    OtworzDom();
    TKontrolerStanu &k = *okno->Kontroler();
    const QString xdotool = QStringLiteral("xdotool ");
    QStringList kroki = KlikPrzycisku("actDodajPlaszczyzne");
    for (const QPointF &p : {Zdjecie(0, 9), Zdjecie(0, 0), Zdjecie(12, 0)})
        kroki << Klik(p);
    ASSERT_TRUE(Xdotool(kroki));
    ASSERT_TRUE(Powloka({xdotool + Klik(Zdjecie(12, 9)).join(QLatin1Char(' ')), QStringLiteral("sleep 1"),
                         xdotool + QStringLiteral("type 12"), xdotool + QStringLiteral("key Return"),
                         QStringLiteral("sleep 1"), xdotool + QStringLiteral("type 9"),
                         xdotool + QStringLiteral("key Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(!k.CzyStanGlowny(), 5000);
    TElementPlaszczyzna &plan = *k.AktualnyStan()->Plaszczyzna;
    ASSERT_TRUE(plan.CzyZwymiarowana());

    int nazwanych = 0;
    for (const TPokoj &pokoj : Pokoje) {
        const int przed = plan.Elementy().Count();
        const QPointF w =
            WPlanie(plan, pokoj.X0 + 0.3 * (pokoj.X1 - pokoj.X0), pokoj.Y0 + 0.7 * (pokoj.Y1 - pokoj.Y0));
        // The help's words: the arrow beside "Znajdź plan", "Pomieszczenie", a click in the room.
        ASSERT_TRUE(Xdotool(KlikWMenuPrzycisku("actZnajdzPlan", 1))) << pokoj.Nazwa;
        ASSERT_TRUE(Xdotool(Klik(w))) << pokoj.Nazwa;
        QTRY_VERIFY_WITH_TIMEOUT(k.PropozycjaPomieszczenia() != nullptr, 20000);
        // The help's words: "Pomieszczenie 27,00 m² — Enter: przyjmij, Esc: odrzuć".
        const QString tekst = okno->PanelPropozycji()->text();
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Pomieszczenie ")) &&
                    tekst.contains(QStringLiteral("Enter: przyjmij")))
            << tekst.toStdString();
        ASSERT_TRUE(Powloka({xdotool + QStringLiteral("key Return")}));
        QTRY_VERIFY_WITH_TIMEOUT(k.Propozycja() == nullptr, 5000);
        ASSERT_EQ(plan.Elementy().Count(), przed + 1) << pokoj.Nazwa;
        const TElement *e = plan.Elementy()[przed];
        EXPECT_EQ(e->Punkty()->Count(), 4) << pokoj.Nazwa;
        // Named by the label written in the room (a letter may be misread).
        nazwanych += e->ZwrocNazwe() == QString::fromUtf8(pokoj.Nazwa);
        const double pole = e->ZwrocPole();
        EXPECT_NEAR(pole, pokoj.Pole, pokoj.Pole * 0.005) << pokoj.Nazwa;
        std::cout << "[ POKÓJ    ] " << pokoj.Nazwa << " (jedno kliknięcie): " << pole << " m2 ("
                  << pokoj.Pole << ")\n";
    }
    // On the wall between SALON and KUCHNIA: nothing is added.
    const int przed = plan.Elementy().Count();
    ASSERT_TRUE(Xdotool(KlikWMenuPrzycisku("actZnajdzPlan", 1)));
    ASSERT_TRUE(Xdotool(Klik(WPlanie(plan, 6.36, 2.0))));
    QTRY_VERIFY_WITH_TIMEOUT(
        okno->PanelStatusu()->text().startsWith(QStringLiteral("Nie znaleziono pomieszczenia")), 20000);
    EXPECT_EQ(k.Propozycja(), nullptr);
    EXPECT_EQ(plan.Elementy().Count(), przed);
}

// The help's count: "Licznik", then a click on every place counted (here
// the middle of each of the five rooms), the right button on a marker takes
// it away, Enter ends the counting; later Delete over a marker takes that
// marker only, and Ctrl+Z brings it back.
TEST_F(PomocOkna, LicznikLiczyKliknieteMiejsca)
{
    OtworzDom();
    TKontrolerStanu &k = *okno->Kontroler();
    ASSERT_TRUE(Xdotool(KlikPrzycisku("actDodajLicznik")));
    EXPECT_TRUE(Podpowiedz().contains(QStringLiteral("Licznik"))) << Podpowiedz().toStdString();
    QStringList kroki;
    std::vector<QPointF> srodki;
    for (const TPokoj &pokoj : Pokoje) {
        srodki.push_back(Zdjecie((pokoj.X0 + pokoj.X1) / 2, (pokoj.Y0 + pokoj.Y1) / 2));
        kroki << Klik(srodki.back());
    }
    ASSERT_TRUE(Xdotool(kroki));
    ASSERT_EQ(k.PlanGlowny()->Podelementy().Count(), 1);
    TElement *licznik = k.PlanGlowny()->Podelementy()[0];
    ASSERT_EQ(licznik->Rodzaj(), TRodzajElementu::Licznik);
    EXPECT_EQ(licznik->LiczbaPunktow(), 5);
    EXPECT_TRUE(Podpowiedz().contains(QStringLiteral("5 szt."))) << Podpowiedz().toStdString();

    // The right button on the third marker, then the place counted again.
    QStringList prawy = Klik(srodki[2]);
    prawy.replace(prawy.indexOf(QStringLiteral("1")), QStringLiteral("3"));
    ASSERT_TRUE(Xdotool(prawy));
    EXPECT_EQ(licznik->LiczbaPunktow(), 4);
    ASSERT_TRUE(Xdotool(Klik(srodki[2]) + QStringList{QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_EQ(licznik->LiczbaPunktow(), 5);
    EXPECT_TRUE(Podpowiedz().isEmpty()) << Podpowiedz().toStdString();
    const PNod nod = okno->Presenter()->ZnajdzNodElementu(licznik);
    ASSERT_TRUE(nod);
    EXPECT_EQ(TekstyWiersza(*nod).PoleDlugosc, QStringLiteral("5 szt."));

    // Delete with the pointer on a marker of the selected count.
    QStringList nad = Klik(srodki[0]);
    nad.erase(nad.begin() + nad.indexOf(QStringLiteral("click")), nad.end());
    ASSERT_TRUE(Xdotool(nad + QStringList{QStringLiteral("key"), QStringLiteral("Delete")}));
    EXPECT_EQ(k.PlanGlowny()->Podelementy().Count(), 1);
    EXPECT_EQ(licznik->LiczbaPunktow(), 4);
    ASSERT_TRUE(Klawisz(QStringLiteral("ctrl+z")));
    EXPECT_EQ(licznik->LiczbaPunktow(), 5);
}

} // namespace
