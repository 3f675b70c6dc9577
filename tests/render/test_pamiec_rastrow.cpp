// Fills and label texts rasterised once and copied on later frames: the
// copies must show exactly what painting shows, and nothing stale after the
// drawing, the view or the locale changes.
#include "common/Fixtury.h"
#include "document/TKontrolerStanu.h"
#include "persistence/TOpcjeWymiarni.h"
#include "render/TPamiecRastrow.h"
#include "render/TRysownikElementow.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QStaticText>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace fixtury;

namespace {

TEST(PamiecRastrow, APictureIsMadeOnTheSecondAskCutToItsPixelsAndLetGoOverTheBudget)
{
    TPamiecRastrow pamiec(1000);
    int malowania = 0;
    const auto prostokat = [&](QPainter &p) {
        ++malowania;
        p.fillRect(QRect(4, 5, 2, 3), Qt::red);
    };
    const auto zapytaj = [&](int AKlucz, auto &&ARysuj) {
        pamiec.Klucz();
        pamiec.Dodaj(AKlucz);
        return pamiec.Pobierz(QSize(10, 10), ARysuj);
    };

    // Seen once: drawn by the caller; seen again: kept, cut to the painted pixels.
    EXPECT_EQ(zapytaj(1, prostokat), nullptr);
    const TPamiecRastrow::TRaster *r = zapytaj(1, prostokat);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Obraz.size(), QSize(2, 3));
    EXPECT_EQ(r->Przesuniecie, QPoint(4, 5));
    EXPECT_EQ(r->Obraz.pixel(1, 2), qRgb(255, 0, 0));
    EXPECT_EQ(zapytaj(1, prostokat), r);
    EXPECT_EQ(malowania, 1);

    // Nothing painted: an empty picture, which the caller copies as nothing.
    zapytaj(2, [](QPainter &) {});
    const TPamiecRastrow::TRaster *pusty = zapytaj(2, [](QPainter &) {});
    ASSERT_NE(pusty, nullptr);
    EXPECT_TRUE(pusty->Obraz.isNull());

    // Full 10 x 10 pictures of 400 bytes: the third goes over the budget and
    // the least recently used ones go.
    const auto caly = [](QPainter &p) { p.fillRect(QRect(0, 0, 10, 10), Qt::blue); };
    for (int klucz : {10, 11, 12}) {
        zapytaj(klucz, caly);
        ASSERT_NE(zapytaj(klucz, caly), nullptr);
        EXPECT_LE(pamiec.Bajty(), 1000);
    }
    EXPECT_EQ(pamiec.LiczbaWpisow(), 1);
    // A key let go is made again at once when asked for again.
    const std::int64_t utworzone = pamiec.LiczbaUtworzonych();
    EXPECT_NE(zapytaj(10, caly), nullptr);
    EXPECT_EQ(pamiec.LiczbaUtworzonych(), utworzone + 1);
}

// Over a working day every zoom level and pan leaves pictures no later frame
// asks for: past their own budget they go, the least recently used first,
// while the pictures of the recent frames stay, however much they take.
TEST(PamiecRastrow, PicturesNoRecentFrameUsedGoPastTheirBudget)
{
    // Full 10 x 10 pictures cost some 530 bytes each.
    TPamiecRastrow pamiec(100000, 2000);
    const auto caly = [](QPainter &p) { p.fillRect(QRect(0, 0, 10, 10), Qt::blue); };
    const auto zapytaj = [&](int AKlucz) {
        pamiec.Klucz();
        pamiec.Dodaj(AKlucz);
        pamiec.Pobierz(QSize(10, 10), caly);
        return pamiec.Pobierz(QSize(10, 10), caly);
    };
    // One frame of ten pictures: far past the budget for unused ones, all kept.
    pamiec.NowaKlatka();
    for (int k = 1; k <= 10; ++k)
        ASSERT_NE(zapytaj(k), nullptr);
    EXPECT_EQ(pamiec.LiczbaWpisow(), 10);
    // Frames that show only the first picture; the others are still recent
    // for a few frames.
    for (std::int64_t i = 0; i < TPamiecRastrow::KlatekBezUzycia; ++i) {
        pamiec.NowaKlatka();
        zapytaj(1);
        zapytaj(100 + static_cast<int>(i));
        EXPECT_GE(pamiec.LiczbaWpisow(), 10);
    }
    // Once they are not, a new picture lets them go; the first one and
    // those of the recent frames stay.
    pamiec.NowaKlatka();
    zapytaj(1);
    zapytaj(50);
    EXPECT_EQ(pamiec.LiczbaWpisow(), 2 + static_cast<int>(TPamiecRastrow::KlatekBezUzycia));
    const std::int64_t utworzone = pamiec.LiczbaUtworzonych();
    zapytaj(1);
    zapytaj(100);
    EXPECT_EQ(pamiec.LiczbaUtworzonych(), utworzone);
    zapytaj(2);
    EXPECT_EQ(pamiec.LiczbaUtworzonych(), utworzone + 1);
}

// A calibrated drawing (100 picture pixels to the metre) over a picture that
// is white on the left and dark on the right, seen at a zoom and pan that put
// every figure and label between pixels. The numbering and palette start
// afresh so that two drawings built alike are alike.
struct TRysunek
{
    TRysownikElementow rysownik;
    TKontrolerStanu k{&rysownik};
    TElementProstokat *pokoj = nullptr;
    TElementWIelokat *wneka = nullptr;
    TElementProstaLamana *lamana = nullptr;
    TElementLinijka *linijka = nullptr;

    explicit TRysunek(QImage::Format AFormat = QImage::Format_RGB32)
    {
        TElement::UstawLicznikElementow(1);
        TElementWIelokat::UstawIndeksPalety(0);
        QImage obraz(700, 500, AFormat);
        obraz.fill(Qt::white);
        QPainter(&obraz).fillRect(350, 0, 350, 500, QColor(40, 40, 60));
        k.UtworzRysunek(obraz);
        k.UstawObszarRysowania(0, 800, 600);
        k.Opcje()->UstawWyswietlajOpisy(true);
        TStanPodgladu &p = *k.AktualnyStan()->StanPodgladu;
        p.Poczatek = {0, 0};
        p.Przesuniecie = {40.3f, 30.6f};
        p.Skala = 0.83;
        p.Rotacja = 0;
        TElementPlaszczyzna &plan = *k.PlanGlowny();
        Kalibruj(plan, 100, 1, 100, 1);
        pokoj = Dodaj<TElementProstokat>(plan, Prost(50, 50, 300, 200));
        wneka = Dodaj<TElementWIelokat>(plan, {{250, 150}, {400, 160}, {380, 260}, {260, 240}, {240, 200}});
        lamana = Dodaj<TElementProstaLamana>(plan, {{420, 50}, {500, 200}, {600, 60}});
        linijka = Dodaj<TElementLinijka>(plan, {{100, 400}, {500, 420}});
        for (TElement *e : plan.Podelementy())
            e->UstawPrzezroczystosc(255);
        k.AktualnyStan()->Zaznaczony = lamana;
        k.OdswiezTloOpisow();
    }

    QImage Klatka()
    {
        QImage obraz(800, 600, QImage::Format_ARGB32_Premultiplied);
        obraz.fill(0xFF222222u);
        QPainter p(&obraz);
        k.RysujScene(p, true);
        return obraz;
    }
};

// Pixels where any channel differs by more than AProg.
int Rozne(const QImage &A, const QImage &B, int AProg)
{
    int n = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            n += std::abs(qRed(a) - qRed(b)) > AProg || std::abs(qGreen(a) - qGreen(b)) > AProg ||
                 std::abs(qBlue(a) - qBlue(b)) > AProg;
        }
    return n;
}

// Frames whose pictures exceed the budget keep those that fit, frame after
// frame, and paint the rest directly: no frame rasterises every picture again
// to push out the ones it is about to ask for.
TEST(PamiecRastrow, AFrameOfMorePicturesThanTheBudgetKeepsThoseThatFit)
{
    // Ten pictures of 400 bytes a frame in a budget for about four.
    TPamiecRastrow pamiec(2200);
    const auto caly = [](QPainter &p) { p.fillRect(QRect(0, 0, 10, 10), Qt::blue); };
    std::vector<int> kopie;
    for (int klatka = 0; klatka < 5; ++klatka) {
        pamiec.NowaKlatka();
        int z = 0;
        for (int klucz = 0; klucz < 10; ++klucz) {
            pamiec.Klucz();
            pamiec.Dodaj(klucz);
            const std::int64_t przed = pamiec.LiczbaUtworzonych();
            const TPamiecRastrow::TRaster *r = pamiec.Pobierz(QSize(10, 10), caly);
            z += r && pamiec.LiczbaUtworzonych() == przed;
            EXPECT_LE(pamiec.Bajty(), 2200);
        }
        kopie.push_back(z);
    }
    // The first frame only sees them, the second keeps some, and from the
    // third on those are copied every frame with no picture made again.
    EXPECT_EQ(kopie[0], 0);
    EXPECT_GE(kopie[2], 3);
    const std::int64_t utworzone = pamiec.LiczbaUtworzonych();
    pamiec.NowaKlatka();
    for (int klucz = 0; klucz < 10; ++klucz) {
        pamiec.Klucz();
        pamiec.Dodaj(klucz);
        pamiec.Pobierz(QSize(10, 10), caly);
    }
    EXPECT_LE(pamiec.LiczbaUtworzonych() - utworzone, 1);
    EXPECT_EQ(kopie[3], kopie[2]);
    EXPECT_EQ(kopie[4], kopie[2]);
}

TEST(KopiowaneKsztalty, CopiedFillsAndLabelsShowWhatPaintingShows)
{
    TRysunek r;
    const QImage malowana = r.Klatka(); // every shape seen for the first time
    r.Klatka();                         // seen again: rasterised and kept
    EXPECT_GT(r.rysownik.PamiecRastrow().LiczbaWpisow(), 8);
    const std::int64_t utworzone = r.rysownik.PamiecRastrow().LiczbaUtworzonych();
    const QImage kopiowana = r.Klatka();
    EXPECT_EQ(r.rysownik.PamiecRastrow().LiczbaUtworzonych(), utworzone);
    EXPECT_EQ(Rozne(malowana, kopiowana, 1), 0);
}

TEST(KopiowaneKsztalty, EveryChangeShowsAtOnceAsInADrawingPaintedAfresh)
{
    struct Zmiana
    {
        const char *Co;
        std::function<void(TRysunek &)> Wykonaj;
    };
    const Zmiana zmiany[] = {
        {"corner moved",
         [](TRysunek &r) {
             r.pokoj->UstawPunkt(2, {330, 60});
         }},
        {"point list changed in place",
         [](TRysunek &r) {
             r.linijka->Punkty()->UstawItem(1, {450, 380});
         }},
        {"renamed", [](TRysunek &r) { r.pokoj->UstawNazwe(QStringLiteral("Salon")); }},
        {"calibration", [](TRysunek &r) { Kalibruj(*r.k.PlanGlowny(), 100, 2.5f, 100, 1.5f); }},
        {"subtracts", [](TRysunek &r) { r.wneka->UstawOdejmujMnie(true); }},
        {"colour", [](TRysunek &r) { r.wneka->UstawKolor(0xFF102030u); }},
        {"fading in", [](TRysunek &r) { r.lamana->UstawPrzezroczystosc(90); }},
        {"panned by whole pixels",
         [](TRysunek &r) { r.k.AktualnyStan()->StanPodgladu->Przesuniecie.X += 7; }},
        {"zoomed", [](TRysunek &r) { r.k.AktualnyStan()->StanPodgladu->Skala = 1.1; }},
        {"locale", [](TRysunek &) { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }},
    };
    const QLocale polski(QLocale::Polish, QLocale::Poland);
    for (const Zmiana &z : zmiany) {
        SCOPED_TRACE(z.Co);
        QLocale::setDefault(polski);
        TRysunek cieply;
        for (int i = 0; i < 3; ++i)
            cieply.Klatka();
        z.Wykonaj(cieply);
        cieply.k.OdswiezTloOpisow();
        const QImage pierwsza = cieply.Klatka();
        cieply.Klatka();
        const QImage trzecia = cieply.Klatka();

        TRysunek swiezy;
        z.Wykonaj(swiezy);
        swiezy.k.OdswiezTloOpisow();
        const QImage wzor = swiezy.Klatka();
        EXPECT_EQ(Rozne(pierwsza, wzor, 1), 0);
        EXPECT_EQ(Rozne(trzecia, wzor, 1), 0);
    }
    QLocale::setDefault(polski);
}

TEST(KopiowaneKsztalty, BandsHiddenByAnOpaquePictureAreLeftOutUnseen)
{
    // The same picture with an alpha channel (every band painted) and
    // without one (the bands under it left out) shows the same frame, at
    // whole and fractional positions of the picture's edges.
    for (const TPoint2 przesuniecie : {TPoint2{40, 30}, TPoint2{40.3f, 30.6f}, TPoint2{-20.5f, 12.25f}}) {
        SCOPED_TRACE(przesuniecie.X);
        TRysunek nieprzezroczysty(QImage::Format_RGB32);
        TRysunek zAlfa(QImage::Format_ARGB32);
        for (TRysunek *r : {&nieprzezroczysty, &zAlfa}) {
            r->k.AktualnyStan()->StanPodgladu->Przesuniecie = przesuniecie;
            r->k.OdswiezTloOpisow();
        }
        EXPECT_EQ(Rozne(nieprzezroczysty.Klatka(), zAlfa.Klatka(), 1), 0);
        EXPECT_EQ(Rozne(nieprzezroczysty.k.TloOpisow(), zAlfa.k.TloOpisow(), 1), 0);
    }
}

// A zoom step or a levelling move puts every label at a new fraction of a
// pixel. Labels start on whole pixels, so the picture kept from earlier
// frames serves at once, and it shows what painting the text there shows.
TEST(KopiowaneKsztalty, ALabelMovedByAFractionOfAPixelIsCopiedNotRasterisedAgain)
{
    const QString tekst = QStringLiteral("Prostokąt #12 14,52 m2");
    TRysownikElementow r;
    const auto maluj = [&](TPoint2 APunkt) {
        QImage obraz(300, 120, QImage::Format_ARGB32_Premultiplied);
        obraz.fill(0xFF808080u);
        QPainter p(&obraz);
        r.UstawPlotno(&p);
        r.RysujTekst(APunkt, tekst, 2, 0xFFFFFFFFu);
        p.end();
        r.UstawPlotno(nullptr);
        return obraz;
    };
    maluj({140.2f, 60.4f});
    maluj({140.2f, 60.4f});
    const std::int64_t utworzone = r.PamiecRastrow().LiczbaUtworzonych();
    ASSERT_GT(utworzone, 0);
    for (const TPoint2 punkt : {TPoint2{140.45f, 60.1f}, TPoint2{151.7f, 47.55f}, TPoint2{129.5f, 70.5f}}) {
        SCOPED_TRACE(punkt.X);
        maluj(punkt);
        const QImage kopia = maluj(punkt); // asked twice: a new key would be rasterised now
        EXPECT_EQ(r.PamiecRastrow().LiczbaUtworzonych(), utworzone);
        QImage wzor(300, 120, QImage::Format_ARGB32_Premultiplied);
        wzor.fill(0xFF808080u);
        {
            // The text where the label's box lands: its centre moved by at
            // most half a pixel each way.
            QPainter p(&wzor);
            p.setFont(r.Czcionki()[2]);
            p.setPen(Qt::white);
            QStaticText t(tekst);
            t.setTextFormat(Qt::PlainText);
            t.prepare(QTransform(), r.Czcionki()[2]);
            const double x = punkt.X - t.size().width() / 2;
            const double y = punkt.Y - r.RozmiarTekstu(tekst, 2).height() / 2.0;
            p.drawStaticText(QPointF(std::floor(x + 0.5), std::floor(y + 0.5)), t);
        }
        EXPECT_EQ(Rozne(kopia, wzor, 1), 0);
    }
}

} // namespace
