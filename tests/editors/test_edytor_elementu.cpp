// The shared editor behaviour: the drawing cycle, snapping, the parallel edge
// move, the notifications and the factory.
#include "Sterownik.h"

#include "common/KomunikatBledu.h"
#include "common/WierszTabeli.h"
#include "drawing/editors/TEdytoryElementow.h"
#include "drawing/editors/TFabrykaEdytorow.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementWIelokat.h"
#include "errors/Wyjatki.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace edytory;

namespace {

class EdytorElementu : public TestEdytora
{
protected:
    // A new polygon being drawn, with its editor and the controller's stand-in.
    TSterownik RysujWielokat()
    {
        wielokat = Dodaj<TElementWIelokat>(*plan, {});
        return Tworz(wielokat);
    }

    TElementWIelokat *wielokat = nullptr;
};

TEST_F(EdytorElementu, PierwszyKlikStawiaDwaPunktyAKolejneZatwierdzajaRuchomy)
{
    TSterownik s = RysujWielokat();
    s.Kliknij({10, 10});
    OczekujPunkty(Punkty(*wielokat), {{10, 10}, {10, 10}});
    // A second press where the first one was, with no movement, adds nothing.
    s.Kliknij({10, 10});
    EXPECT_EQ(wielokat->LiczbaPunktow(), 2);

    s.Rusz({50, 10});
    OczekujPunkty(Punkty(*wielokat), {{10, 10}, {50, 10}});
    s.Kliknij({50, 10});
    s.Rusz({50, 60});
    OczekujPunkty(Punkty(*wielokat), {{10, 10}, {50, 10}, {50, 60}});
    EXPECT_EQ(s.Zakonczono + s.Anulowano, 0);
}

TEST_F(EdytorElementu, PuszczeniePoPrzeciagnieciuPonad30PikseliStawiaPunkt)
{
    struct Przypadek
    {
        TPoint2 puszczenie;
        int punkty;
    };
    // The press is at (100, 100); the point count after the release.
    const Przypadek przypadki[] = {
        {{100, 100}, 2}, {{130, 100}, 2}, {{131, 100}, 3}, {{100, 131}, 3},
        {{70, 100}, 2},  {{69, 100}, 3},  {{100, 69}, 3},  {{130, 130}, 2},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        TSterownik s = RysujWielokat();
        s.Wcisnij({100, 100});
        s.Rusz(p.puszczenie);
        s.Pusc(p.puszczenie);
        EXPECT_EQ(wielokat->LiczbaPunktow(), p.punkty) << p.puszczenie.X << ", " << p.puszczenie.Y;
        if (p.punkty == 3) {
            EXPECT_EQ(wielokat->Punkty()->Items(1), p.puszczenie);
        }
    }
}

TEST_F(EdytorElementu, PrawyPrzyciskCofaOstatniPunktAZJednymPunktemAnuluje)
{
    TSterownik s = RysujWielokat();
    s.Postaw({0, 0});
    s.Postaw({100, 0});
    s.Postaw({100, 100});
    s.Rusz({0, 100});
    ASSERT_EQ(wielokat->LiczbaPunktow(), 4);
    s.Rusz({60, 70});

    // The third placed point goes; the new last point follows the pointer.
    s.Wcisnij({60, 70}, PrzyciskPrawy);
    OczekujPunkty(Punkty(*wielokat), {{0, 0}, {100, 0}, {60, 70}});
    s.Wcisnij({60, 70}, PrzyciskPrawy);
    OczekujPunkty(Punkty(*wielokat), {{0, 0}, {60, 70}});
    EXPECT_EQ(s.Anulowano, 0);

    // Only the first point placed: the next right press gives the drawing up.
    s.Wcisnij({60, 70}, PrzyciskPrawy);
    EXPECT_EQ(s.Anulowano, 1);
    EXPECT_EQ(s.Zakonczono, 0);
}

TEST_F(EdytorElementu, EscAnulujeTylkoPodczasRysowania)
{
    TSterownik s = RysujWielokat();
    s.Postaw({0, 0});
    s.Klawisz(KlawiszEnter);
    s.Klawisz('a');
    EXPECT_EQ(s.Anulowano, 0);
    s.Klawisz(KlawiszEsc);
    EXPECT_EQ(s.Anulowano, 1);

    stan->Tryb = TrybPunkt;
    s.Klawisz(KlawiszEsc);
    EXPECT_EQ(s.Anulowano, 1);
}

TEST_F(EdytorElementu, PrzyciaganieDoOsiIPrzekatnych)
{
    auto *linijka = Dodaj<TElementLinijka>(*plan, {});
    auto edytor = std::make_shared<TEdytorElementuLinijka>(*stan, *linijka);
    struct Przypadek
    {
        TPoint2 a, b, kursor;
        double tolerancja;
        TPoint2 wynik;
    };
    const Przypadek przypadki[] = {
        // One neighbour: horizontal, diagonal and vertical.
        {{0, 0}, {0, 0}, {100, 30}, 0, {100, 0}},
        {{0, 0}, {0, 0}, {100, 60}, 0, {100, 100}},
        {{0, 0}, {0, 0}, {20, 100}, 0, {0, 100}},
        {{0, 0}, {0, 0}, {100, -60}, 0, {100, -100}},
        {{0, 0}, {0, 0}, {-100, -30}, 0, {-100, 0}},
        // The boundaries: twice the other offset is still diagonal.
        {{0, 0}, {0, 0}, {100, 50}, 0, {100, 100}},
        {{0, 0}, {0, 0}, {50, 100}, 0, {50, 50}},
        // Two neighbours about equally near: the corner of their axes.
        {{0, 0}, {100, 100}, {98, 3}, 5, {100, 0}},
        {{0, 0}, {100, 100}, {3, 97}, 5, {0, 100}},
        // Not equally near: the nearer neighbour's axis.
        {{0, 0}, {100, 100}, {40, 2}, 5, {40, 0}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        EXPECT_EQ(edytor->PrzyciagnijDoOsi(p.a, p.b, p.tolerancja, p.kursor), p.kursor) << "bez Ctrl";
        edytor->OnKlawiszWcisniety(KlawiszCtrl);
        const TPoint2 r = edytor->PrzyciagnijDoOsi(p.a, p.b, p.tolerancja, p.kursor);
        edytor->OnKlawiszPuszczony(KlawiszCtrl);
        EXPECT_NEAR(r.X, p.wynik.X, 1e-4) << p.kursor.X << ", " << p.kursor.Y;
        EXPECT_NEAR(r.Y, p.wynik.Y, 1e-4) << p.kursor.X << ", " << p.kursor.Y;
    }
}

TEST_F(EdytorElementu, KrawedzPrzesuwaSieRownolegleDoKursora)
{
    struct Przypadek
    {
        int poczatek, koniec;
        TPoint2 kursor;
        std::vector<TPoint2> wynik;
    };
    const Przypadek przypadki[] = {
        // The right edge outwards and inwards, the top edge outwards.
        {1, 2, {130, 40}, {{0, 0}, {130, 0}, {130, 100}, {0, 100}}},
        {1, 2, {70, 40}, {{0, 0}, {70, 0}, {70, 100}, {0, 100}}},
        {0, 1, {40, -25}, {{0, -25}, {100, -25}, {100, 100}, {0, 100}}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        auto *kwadrat = Dodaj<TElementWIelokat>(*plan, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
        TSterownik s = PrzeciagajKrawedz(kwadrat, p.poczatek, p.koniec);
        s.Rusz(p.kursor);
        OczekujPunkty(Punkty(*kwadrat), p.wynik);
        s.Pusc(p.kursor);
        EXPECT_EQ(s.Zakonczono, 1);
    }
}

TEST_F(EdytorElementu, WspolrzedneEkranuPrzeliczaPodgladWidoku)
{
    // Zoom 2 and the picture origin at (10, 20): screen (110, 220) is (50, 100).
    stan->StanPodgladu->Poczatek = {10, 20};
    stan->StanPodgladu->Skala = 2;
    TSterownik s = RysujWielokat();
    s.Kliknij({110, 220});
    OczekujPunkty(Punkty(*wielokat), {{50, 100}, {50, 100}});
}

TEST_F(EdytorElementu, KontrolerMozeZwolnicEdytorWPowiadomieniu)
{
    auto *linijka = Dodaj<TElementLinijka>(*plan, {});
    stan->Tryb = TrybTworzenie;
    PEdytorElementu edytor = TFabrykaEdytorow::UtworzEdytor(*stan, linijka);
    std::weak_ptr<IEdytorElementu> slaby = edytor;
    int zakonczono = 0;
    TSterownik s(*stan, edytor);
    // The controller drops its references as soon as it hears the editing ended.
    s.Edytor->UstawOnZakonczono([&] {
        ++zakonczono;
        s.Edytor.reset();
        edytor.reset();
    });
    s.Kliknij({0, 0});
    s.Rusz({50, 50});
    s.Wcisnij({50, 50});
    EXPECT_EQ(zakonczono, 1);
    EXPECT_TRUE(slaby.expired());
    OczekujPunkty(Punkty(*linijka), {{0, 0}, {50, 50}});
}

// A class of our own with no editor: a subclass does not inherit the ruler's.
class TElementBezEdytora : public TElementLinijka
{
public:
    using TElementLinijka::TElementLinijka;
};

TEST_F(EdytorElementu, FabrykaWybieraEdytorWedlugDokladnejKlasy)
{
    auto *linijka = Dodaj<TElementLinijka>(*plan, {});
    auto *kalibracyjna = Dodaj<TElementLinijkaKalibracyjna>(*plan, {});
    auto *obrotowa = Dodaj<TElementLinijkaObrotowa>(*plan, {}, std::uint8_t{0});
    auto *wielokat = Dodaj<TElementWIelokat>(*plan, {});
    auto *prostokat = Dodaj<TElementProstokat>(*plan, {});
    auto *lamana = Dodaj<TElementProstaLamana>(*plan, {});
    auto *podplan = Dodaj<TElementPlaszczyzna>(*plan, {});
    const std::pair<TElement *, const std::type_info *> przypadki[] = {
        {linijka, &typeid(TEdytorElementuLinijka)},
        {kalibracyjna, &typeid(TEdytorElementuLinijkaKalibracyjna)},
        {obrotowa, &typeid(TEdytorElementuLinijkaObrotowa)},
        {wielokat, &typeid(TEdytorElementuWielokat)},
        {prostokat, &typeid(TEdytorElementuProstokat)},
        {lamana, &typeid(TEdytorElementuProstaLamana)},
        {podplan, &typeid(TEdytorElementuPlaszczyzna)},
    };
    for (const auto &[element, typ] : przypadki) {
        const PEdytorElementu edytor = TFabrykaEdytorow::UtworzEdytor(*stan, element);
        ASSERT_TRUE(edytor);
        EXPECT_EQ(typeid(*edytor), *typ) << typ->name();
        EXPECT_EQ(&dynamic_cast<TEdytorElementu &>(*edytor).Element(), element);
    }

    auto *obcy = Dodaj<TElementBezEdytora>(*plan, {});
    EXPECT_EQ(KomunikatBledu([&] { TFabrykaEdytorow::UtworzEdytor(*stan, obcy); }),
              QStringLiteral("Nie znaleziono edytora dla obiektu TElementBezEdytora"));
}

} // namespace
