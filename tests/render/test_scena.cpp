// The scene painted into images: what is drawn, in which phase, and the
// label colours picked against the label background.
#include "common/Fixtury.h"
#include "common/WierszTabeli.h"
#include "document/TKontrolerStanu.h"
#include "persistence/TOpcjeWymiarni.h"
#include "render/TRysownikElementow.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>

using namespace fixtury;

namespace {

constexpr QRgb Ciemny = 0xFF202020u;

int Jasnosc(QRgb K)
{
    return (qRed(K) * 3 + qGreen(K) * 6 + qBlue(K)) / 10;
}

// Pixels of the rectangle darker (or lighter) than a bound.
int Ile(const QImage &AObraz, QRect AProst, bool ACiemne)
{
    int n = 0;
    AProst = AProst.intersected(AObraz.rect());
    for (int y = AProst.top(); y <= AProst.bottom(); ++y)
        for (int x = AProst.left(); x <= AProst.right(); ++x) {
            const int j = Jasnosc(AObraz.pixel(x, y));
            n += ACiemne ? j < 80 : j > 200;
        }
    return n;
}

class TOpcjeZCzcionka : public TOpcjeWymiarni
{
public:
    explicit TOpcjeZCzcionka(int ACzcionka) : TOpcjeWymiarni(nullptr), _c(ACzcionka) {}
    int Czcionka() const override { return _c; }

private:
    int _c;
};

// A drawing over a picture whose left part (x < 600) is white, the middle
// (600 to 1200) dark and the rest white again; seen at zoom 1 with picture
// pixels on image pixels.
struct Scena : ::testing::Test
{
    TRysownikElementow rysownik;
    TKontrolerStanu k{&rysownik};

    void SetUp() override
    {
        QImage obraz(1600, 400, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        QPainter(&obraz).fillRect(600, 0, 600, 400, QColor::fromRgb(Ciemny));
        k.UtworzRysunek(obraz);
        k.UstawObszarRysowania(0, 1600, 400);
        TStanPodgladu &p = *k.AktualnyStan()->StanPodgladu;
        p.Poczatek = {0, 0};
        p.Przesuniecie = {0, 0};
        p.Skala = 1.0;
        p.Rotacja = 0;
    }

    TElementPlaszczyzna &Plan() { return *k.PlanGlowny(); }

    // A wide V whose lines stay clear of the name written at its centre.
    TElementProstaLamana *Lamana(float AX, float AY)
    {
        return Dodaj<TElementProstaLamana>(Plan(),
                                           {{AX - 150, AY - 60}, {AX, AY + 100}, {AX + 150, AY - 60}});
    }

    QImage Maluj(bool AZOpisami, double ASkala = 1.0)
    {
        k.AktualnyStan()->StanPodgladu->Skala = ASkala;
        k.OdswiezTloOpisow();
        QImage obraz(1600, 400, QImage::Format_RGB32);
        obraz.fill(Qt::gray);
        QPainter p(&obraz);
        k.RysujScene(p, AZOpisami);
        return obraz;
    }

    // Where the element's name is written (screen pixels).
    QRect ProstokatNazwy(TElement &AElement, float AWDol = 0)
    {
        const QSize s = rysownik.RozmiarTekstu(AElement.ZwrocNazwe(), 2);
        const TPoint2 c = rysownik.Mapuj(AElement.ZwrocSrodek());
        return {static_cast<int>(c.X) - s.width() / 2, static_cast<int>(c.Y + AWDol) - s.height() / 2,
                s.width(), s.height()};
    }
};

TEST_F(Scena, LabelsAreBlackOverLightAndWhiteOverDarkAcrossTheWholeView)
{
    enum TWidac { Czarny, Bialy };
    struct Przypadek
    {
        float X;
        std::uint32_t Kolor;
        TWidac Widac; // what the window shows of the name
    };
    const Przypadek przypadki[] = {
        {300, 0x000000u, Czarny},  // over white
        {900, 0xFFFFFFu, Bialy},   // over dark
        {1400, 0x000000u, Czarny}, // over white, right of where a 1200-pixel label background would end
    };
    k.Opcje()->UstawWyswietlajOpisy(true);
    std::vector<TElementProstaLamana *> elementy;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        elementy.push_back(Lamana(p.X, 150));
        elementy.back()->UstawPrzezroczystosc(255);
    }
    const QImage obraz = Maluj(true);
    for (size_t i = 0; i < elementy.size(); ++i) {
        SCOPED_TRACE(przypadki[i].X);
        EXPECT_EQ(k.KolorOpisu(elementy[i]), 0xFF000000u | przypadki[i].Kolor);
        const QRect r = ProstokatNazwy(*elementy[i]);
        switch (przypadki[i].Widac) {
        case Czarny:
            EXPECT_GT(Ile(obraz, r, true), 5);
            break;
        case Bialy:
            EXPECT_GT(Ile(obraz, r, false), 5);
            break;
        }
    }
    // The label alpha is the element's own (a fading-in label).
    elementy[0]->UstawPrzezroczystosc(40);
    EXPECT_EQ(k.KolorOpisu(elementy[0]), 0x28000000u);
}

// A view moved by a button or a pan (no edit, no wheel) picks label colours
// from what the new view shows, not from the background of the old one.
TEST_F(Scena, LabelColoursFollowTheViewWithoutAnEdit)
{
    k.Opcje()->UstawWyswietlajOpisy(true);
    auto *e = Lamana(300, 150); // over white
    e->UstawPrzezroczystosc(255);
    Maluj(true);
    ASSERT_EQ(k.KolorOpisu(e), 0xFF000000u);
    // Moved 600 pixels right: on screen the figure is where the dark part
    // was a moment ago.
    k.AktualnyStan()->StanPodgladu->Przesuniecie = {600, 0};
    QImage obraz(1600, 400, QImage::Format_RGB32);
    QPainter p(&obraz);
    k.RysujScene(p, true);
    p.end();
    EXPECT_EQ(k.KolorOpisu(e), 0xFF000000u);
}

TEST_F(Scena, FontIndexOutsideTheFiveSizesWritesNothing)
{
    for (int czcionka : {-1, 0, 2, 4, 5}) {
        SCOPED_TRACE(czcionka);
        k.UstawOpcje(std::make_shared<TOpcjeZCzcionka>(czcionka));
        k.Opcje()->UstawWyswietlajOpisy(true);
        auto *e = Lamana(300, 150);
        e->UstawPrzezroczystosc(255);
        const QImage obraz = Maluj(true);
        const bool pisze = czcionka >= 0 && czcionka <= 4;
        EXPECT_EQ(Ile(obraz, QRect(255, 140, 90, 20), true) > 5, pisze);
        Plan().Podelementy().Remove(e);
    }
}

TEST_F(Scena, WithDescriptionsOffOnlyTheSelectedElementIsLabelled)
{
    auto *a = Lamana(200, 150);
    auto *b = Lamana(450, 150);
    a->UstawPrzezroczystosc(255);
    b->UstawPrzezroczystosc(255);
    k.AktualnyStan()->Zaznaczony = b;
    struct Przypadek
    {
        bool Opisy, ZOpisami, A, B;
    };
    for (const Przypadek p : {Przypadek{false, true, false, true}, Przypadek{true, true, true, true},
                              Przypadek{true, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << p.Opisy << p.ZOpisami);
        k.Opcje()->UstawWyswietlajOpisy(p.Opisy);
        const QImage obraz = Maluj(p.ZOpisami);
        EXPECT_EQ(Ile(obraz, ProstokatNazwy(*a), true) > 5, p.A);
        EXPECT_EQ(Ile(obraz, ProstokatNazwy(*b), true) > 5, p.B);
    }
}

TEST_F(Scena, ValuesOnlyInACalibratedPlanAndNothingForAnElementWithoutPoints)
{
    k.Opcje()->UstawWyswietlajOpisy(true);
    auto *e = Lamana(300, 150);
    e->UstawPrzezroczystosc(255);
    auto *pusty = Dodaj<TElementWIelokat>(Plan(), {});
    pusty->UstawPrzezroczystosc(255);
    // The value line sits 2·2 + 12 pixels below the name in font 2.
    const QRect wartosc = ProstokatNazwy(*e, 16).adjusted(-20, 4, 20, 4);
    EXPECT_EQ(Ile(Maluj(true), wartosc, true), 0);
    Kalibruj(Plan(), 600, 6, 400, 4);
    ASSERT_TRUE(Plan().CzyZwymiarowana());
    EXPECT_GT(Ile(Maluj(true), wartosc, true), 5);
    // The empty polygon's name would be at (0, 0): the top-left stays unwritten.
    EXPECT_EQ(Ile(Maluj(true), QRect(0, 0, 40, 12), true), 0);
}

// Pixels of the rectangle in the orange of a value less sure than the threshold.
int IlePomaranczowych(const QImage &AObraz, QRect AProst)
{
    int n = 0;
    AProst = AProst.intersected(AObraz.rect());
    for (int y = AProst.top(); y <= AProst.bottom(); ++y)
        for (int x = AProst.left(); x <= AProst.right(); ++x) {
            const QRgb p = AObraz.pixel(x, y);
            n += qRed(p) > 170 && qGreen(p) > 40 && qGreen(p) < 130 && qBlue(p) < 60;
        }
    return n;
}

// A value label gets its "± sigma" only with the option, and is drawn in
// orange when that sigma exceeds the user's threshold; toggling either
// repaints the labels at once.
TEST_F(Scena, LabelsShowTheSigmaWithTheOptionAndMarkValuesBeyondTheThreshold)
{
    k.Opcje()->UstawWyswietlajOpisy(true);
    Kalibruj(Plan(), 600, 6, 400, 4);
    auto *e = Lamana(300, 150);
    e->UstawPrzezroczystosc(255);
    // Clicked at a fifth of the picture's size: sigmas of two and a half pixels.
    e->Punkty()->UstawNiepewnosci({2.5f, 2.5f, 2.5f});
    const QRect wartosc = ProstokatNazwy(*e, 16).adjusted(-60, 4, 60, 4);
    struct TPrzypadek
    {
        bool ZSigma;
        double Prog;
        bool Pomaranczowa;
    };
    const TPrzypadek przypadki[] = {
        {false, 0.01, false}, // without the sigma nothing is marked on the drawing
        {true, 50.0, false},
        {true, 0.01, true},
        {true, 50.0, false},
    };
    const QImage bez = Maluj(true);
    for (const TPrzypadek &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        k.Opcje()->UstawWyswietlajNiepewnosc(p.ZSigma);
        k.Opcje()->UstawProgNiepewnosci(p.Prog);
        const QImage obraz = Maluj(true);
        EXPECT_EQ(obraz.copy(wartosc) != bez.copy(wartosc), p.ZSigma) << "the longer text";
        EXPECT_EQ(IlePomaranczowych(obraz, wartosc) > 5, p.Pomaranczowa);
        EXPECT_EQ(Ile(obraz, wartosc, true) > 5, !p.Pomaranczowa);
    }
}

TEST_F(Scena, TheCrossFollowsThePointerOnlyWhileCreatingOrDragging)
{
    TStanWidoku &stan = *k.AktualnyStan();
    stan.StanPodgladu->PozycjaKursora = {150.5f, 120.5f};
    const auto niebieski = [](QRgb K) { return qBlue(K) > qRed(K) + 60; };
    for (int tryb = 0; tryb <= 4; ++tryb) {
        SCOPED_TRACE(tryb);
        stan.Tryb = static_cast<std::uint8_t>(tryb);
        const QImage obraz = Maluj(false);
        const bool krzyz = tryb >= 1 && tryb <= 3;
        // Across the whole drawing area, both ways.
        for (int x : {10, 500, 1590})
            EXPECT_EQ(niebieski(obraz.pixel(x, 120)), krzyz) << x;
        for (int y : {5, 300, 395})
            EXPECT_EQ(niebieski(obraz.pixel(150, y)), krzyz) << y;
    }
}

TEST_F(Scena, HoveredPlanCornerAndEdgeAreHighlighted)
{
    // The root plan's corners: (0, 400), (0, 0), (1600, 0), (1600, 400).
    const auto zielony = [](QRgb K) { return qGreen(K) > qRed(K) + 60 && qGreen(K) > qBlue(K) + 60; };
    EXPECT_FALSE(zielony(Maluj(false).pixel(10, 5)));
    k.UstawNajechanyRog(1);
    for (double skala : {0.5, 2.0}) {
        // A 20-pixel square whatever the zoom: its sides 10 pixels from the corner.
        const QImage rog = Maluj(false, skala);
        EXPECT_TRUE(zielony(rog.pixel(10, 5)) || zielony(rog.pixel(9, 5))) << skala;
        EXPECT_FALSE(zielony(rog.pixel(20, 5))) << skala;
    }
    k.UstawNajechanyRog(-1);
    k.UstawNajechanaKrawedz(1, 2);
    const QImage krawedz = Maluj(false);
    EXPECT_TRUE(zielony(krawedz.pixel(800, 0)));
}

// A figure drawn after another covers the other's name with a dark fill:
// the name is still written over it, and in the colour that shows there.
TEST_F(Scena, LabelsLieOverEveryFillInTheColourOfWhatIsUnderThem)
{
    k.Opcje()->UstawWyswietlajOpisy(true);
    auto *e = Lamana(300, 150); // over white
    e->UstawPrzezroczystosc(255);
    auto *plama = Dodaj<TElementWIelokat>(Plan(), {{200, 120}, {400, 120}, {400, 180}, {200, 180}});
    plama->UstawKolor(0xFF000000u);
    plama->UstawPrzezroczystosc(255);
    const QImage obraz = Maluj(true);
    EXPECT_EQ(k.KolorOpisu(e), 0xFFFFFFFFu);
    // Light glyphs: not dimmed by the fill painted after them (under it
    // they would be dark grey).
    EXPECT_GT(Ile(obraz, ProstokatNazwy(*e), false), 5);
    // No label background was rendered for it.
    EXPECT_TRUE(k.TloOpisow().isNull());
}

// On a device that is not painted pixel for pixel (a window at a scale
// factor) the label colours come from the scene without labels, rendered
// apart at half the device's resolution.
TEST_F(Scena, OnAScaledDeviceLabelsReadTheSceneWithoutLabels)
{
    k.Opcje()->UstawWyswietlajOpisy(true);
    auto *e = Lamana(300, 150);
    e->UstawPrzezroczystosc(255);
    auto *ciemna = Lamana(900, 150);
    ciemna->UstawPrzezroczystosc(255);
    QImage ekran(3200, 800, QImage::Format_RGB32);
    ekran.setDevicePixelRatio(2.0);
    ekran.fill(Qt::gray);
    {
        QPainter p(&ekran);
        k.RysujScene(p, true);
    }
    const QImage &tlo = k.TloOpisow();
    ASSERT_EQ(tlo.size(), QSize(1600, 400));
    // Picture where the window shows it, the far right included, and no name
    // text over the white part.
    EXPECT_EQ(tlo.pixel(50, 175), qRgb(255, 255, 255));
    EXPECT_EQ(tlo.pixel(350, 175), Ciemny);
    EXPECT_EQ(tlo.pixel(750, 100), qRgb(255, 255, 255));
    const QRect nazwa = ProstokatNazwy(*e);
    EXPECT_EQ(Ile(tlo, QRect(nazwa.topLeft() / 2, nazwa.size() / 2), true), 0);
    EXPECT_EQ(k.KolorOpisu(e), 0xFF000000u);
    EXPECT_EQ(k.KolorOpisu(ciemna), 0xFFFFFFFFu);
    // The renderer does not keep the offscreen painter.
    EXPECT_EQ(rysownik.Plotno(), nullptr);
}

TEST(Rysownik, HandlesAreTwentyPixelsWideAtAnyZoomFilledWithTheirColour)
{
    const auto zielony = [](QRgb K) { return qGreen(K) > qRed(K) + 40 && qGreen(K) > qBlue(K) + 40; };
    // One renderer follows the zoom of the preview it was given.
    TStanPodgladu podglad;
    podglad.Poczatek = {0, 0};
    TRysownikElementow r;
    r.UstawPodglad(&podglad);
    for (double skala : {0.1, 0.5, 1.0, 3.0, 4.0, 12.0}) {
        SCOPED_TRACE(skala);
        podglad.Skala = skala;
        QImage obraz(200, 200, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        QPainter p(&obraz);
        r.UstawPlotno(&p);
        r.RysujUchwyty(TListaPunktow{podglad.EkranDoObrazu({100, 100})}, 0xFF00FF00u, true);
        p.end();
        // Pixels more than half covered by the handle.
        QRect zasieg;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (qRed(obraz.pixel(x, y)) < 128)
                    zasieg |= QRect(x, y, 1, 1);
        EXPECT_EQ(zasieg, QRect(90, 90, 20, 20));
        EXPECT_TRUE(zielony(obraz.pixel(100, 100)));
        EXPECT_TRUE(zielony(obraz.pixel(108, 92)));
    }
}

TEST(Rysownik, AverageColourOfARectangleIsCachedUntilCleared)
{
    QImage obraz(10, 10, QImage::Format_RGB32);
    obraz.fill(qRgb(0, 0, 0));
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            obraz.setPixel(x, y, qRgb(200, 100, 10));
    struct Przypadek
    {
        TPoint2 A, B;
        std::uint32_t Kolor;
    };
    const Przypadek przypadki[] = {
        {{5, 0}, {9, 9}, 0xC8640Au},       // only the coloured half
        {{0, 0}, {9, 9}, 0x643205u},       // half and half
        {{3.6f, 2}, {5.4f, 2}, 0x643205u}, // rounded to columns 4 and 5, one of them coloured
        {{8, 8}, {30, 30}, 0xC8640Au},     // partly outside: the inside pixels only
        {{20, 20}, {30, 30}, 0u},          // wholly outside: nothing to average
        {{5, 5}, {4, 4}, 0u},              // turned inside out
    };
    TRysownikElementow r;
    for (const Przypadek &p : przypadki)
        EXPECT_EQ(r.SredniKolor(p.A, p.B, obraz), p.Kolor) << p.A.X << "," << p.A.Y;
    // The cache answers until cleared, even though the bitmap changed.
    obraz.fill(qRgb(255, 255, 255));
    EXPECT_EQ(r.SredniKolor({5, 0}, {9, 9}, obraz), 0xC8640Au);
    r.WyczyscPamiecKolorow();
    EXPECT_EQ(r.SredniKolor({5, 0}, {9, 9}, obraz), 0xFFFFFFu);
}

TEST(Rysownik, TextOnlyInTheFiveFonts)
{
    int poprzednio = 0;
    for (int czcionka = -2; czcionka <= 6; ++czcionka) {
        SCOPED_TRACE(czcionka);
        QImage obraz(200, 60, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        TRysownikElementow r;
        QPainter p(&obraz);
        r.UstawPlotno(&p);
        r.RysujTekst({100, 30}, QStringLiteral("Łamana 12,50 m"), czcionka, 0xFF000000u);
        p.end();
        const bool jest = czcionka >= 0 && czcionka <= 4;
        const int ile = Ile(obraz, obraz.rect(), true);
        EXPECT_EQ(r.RozmiarTekstu(QStringLiteral("Łamana"), czcionka).isEmpty(), !jest);
        if (jest) { // the sizes grow with the index: 10 to 18 pixels, each with more ink
            EXPECT_EQ(r.Czcionki()[static_cast<size_t>(czcionka)].pixelSize(), 10 + 2 * czcionka);
            EXPECT_GT(ile, std::max(poprzednio, 5));
            poprzednio = ile;
        } else {
            EXPECT_EQ(ile, 0);
        }
    }
    EXPECT_EQ(TRysownikElementow::RodzinaCzcionki(), QStringLiteral("DejaVu Sans"));
}

// A printed drawing keeps its labels readable: one that would cover another
// moves a line away; with no room left it is left out, never drawn over.
TEST(Rysownik, RozsuwanieTekstowNaWydruku)
{
    const auto wiersze = [](int AIle, bool ARozsuwaj) {
        QImage obraz(200, 200, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        TRysownikElementow r;
        QPainter p(&obraz);
        r.UstawPlotno(&p);
        r.UstawRozsuwanieTekstow(ARozsuwaj);
        for (int i = 0; i < AIle; ++i)
            r.RysujTekst({100, 100}, QStringLiteral("Pokój 12,50 m2"), 2, 0xFF000000u);
        p.end();
        // Which lines of the label's height around the point hold ink.
        const int h = r.RozmiarTekstu(QStringLiteral("Pokój"), 2).height();
        QString pasma;
        for (int pasmo = -3; pasmo <= 3; ++pasmo)
            pasma += Ile(obraz, QRect(0, 100 + pasmo * h - h / 4, 200, h / 2), true) > 0 ? u'#' : u'.';
        return pasma;
    };
    EXPECT_EQ(wiersze(2, false), QStringLiteral("...#..."));
    EXPECT_EQ(wiersze(1, true), QStringLiteral("...#..."));
    EXPECT_EQ(wiersze(3, true), QStringLiteral("..###.."));
    EXPECT_EQ(wiersze(5, true), QStringLiteral(".#####."));
    EXPECT_EQ(wiersze(9, true), QStringLiteral(".#####."));
}

} // namespace
