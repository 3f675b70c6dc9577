// Quick frames while the view changes: the last full frame moved onto the new
// view at once, the full frame when the view rests, and a full frame at once
// after anything but the view changed.
#include "common/Fixtury.h"
#include "document/TKlatkiSceny.h"
#include "document/TKontrolerStanu.h"
#include "persistence/TOpcjeWymiarni.h"
#include "render/TPetlaRysowania.h"
#include "render/TRysownikElementow.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace fixtury;

namespace {

class TZegarTestowy : public IZegar
{
public:
    std::int64_t TerazNs() const override { return Ns; }
    std::int64_t Ns = 1'000'000'000;
};

const QColor Tlo(0x22, 0x22, 0x22);
constexpr int W = 400, H = 300;

struct TScena
{
    TRysownikElementow rysownik;
    TKontrolerStanu k{&rysownik};
    std::shared_ptr<TZegarTestowy> zegar = std::make_shared<TZegarTestowy>();
    TKlatkiSceny klatki{k, zegar};
    TElementWIelokat *Pokoj = nullptr;
    TElementProstokat *Szafa = nullptr;
    TElementLinijka *Linijka = nullptr;

    // A picture of broad flat areas with two figures, no labels: a frame moved
    // onto a new view differs from a fresh one only along edges.
    TScena()
    {
        QImage obraz(600, 400, QImage::Format_RGB32);
        obraz.fill(QColor(200, 190, 170));
        QPainter p(&obraz);
        p.fillRect(0, 0, 300, 200, QColor(90, 120, 160));
        p.fillRect(300, 200, 300, 200, QColor(60, 140, 80));
        p.end();
        k.UtworzRysunek(obraz);
        k.UstawObszarRysowania(0, W, H);
        WidokJedenDoJednego(*k.AktualnyStan(), 0.6);
        k.AktualnyStan()->StanPodgladu->Przesuniecie = {20, 25};
        k.Opcje()->UstawWyswietlajOpisy(false);
        TElementPlaszczyzna &plan = *k.PlanGlowny();
        Pokoj = Dodaj<TElementWIelokat>(plan, {{100, 80}, {420, 60}, {480, 300}, {140, 330}});
        Szafa = Dodaj<TElementProstokat>(plan, Prost(320, 120, 400, 220));
        Linijka = Dodaj<TElementLinijka>(plan, {{120, 350}, {380, 350}});
        for (TElement *e : plan.Elementy()) {
            e->UstawKolor(0xFFC03020u);
            e->UstawNazwe(QStringLiteral("E"));
            e->UstawPrzezroczystosc(255);
        }
        k.OdswiezTloOpisow();
    }

    // A frame through the quick/full choice; answers when the full one is due.
    std::int64_t Klatka(QImage &OObraz)
    {
        OObraz = QImage(W, H, QImage::Format_ARGB32_Premultiplied);
        OObraz.fill(Qt::magenta);
        QPainter p(&OObraz);
        return klatki.Rysuj(p, QSize(W, H), Tlo);
    }

    // The scene drawn from scratch.
    QImage Pelna()
    {
        QImage obraz(W, H, QImage::Format_ARGB32_Premultiplied);
        obraz.fill(Tlo);
        QPainter p(&obraz);
        k.RysujScene(p, true);
        return obraz;
    }

    // A wheel step by AIle around the window's centre.
    void Powieksz(double AIle)
    {
        TStanPodgladu &podglad = *k.AktualnyStan()->StanPodgladu;
        const TPoint2 srodek = podglad.EkranDoObrazu({W / 2.0f, H / 2.0f});
        podglad.Skala *= AIle;
        const TPoint2 teraz = podglad.ObrazDoEkranu(srodek, false);
        podglad.Przesuniecie = {podglad.Przesuniecie.X + W / 2.0f - teraz.X,
                                podglad.Przesuniecie.Y + H / 2.0f - teraz.Y};
    }
};

// Share of pixels whose colour differs by more than 24 in some channel.
double Rozne(const QImage &A, const QImage &B)
{
    int rozne = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24 ||
                std::abs(qBlue(a) - qBlue(b)) > 24)
                ++rozne;
        }
    return static_cast<double>(rozne) / (A.width() * A.height());
}

// The largest difference of one channel of one pixel. A part of a frame
// painted again rasterises a fill cut at the part's edge, whose coverage sums
// run from there: an edge pixel may come out a few levels of 255 apart.
int NajwiekszaRoznica(const QImage &A, const QImage &B)
{
    if (A.size() != B.size())
        return 256;
    int roznica = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            roznica = std::max({roznica, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    return roznica;
}

} // namespace

TEST(KlatkiSceny, AZoomStepIsShownAtOnceAndTheRestedViewGetsTheFullFrame)
{
    TScena s;
    QImage obraz;
    EXPECT_EQ(s.Klatka(obraz), 0);
    EXPECT_EQ(obraz, s.Pelna());

    s.Powieksz(1.12);
    const std::int64_t pelnaO = s.Klatka(obraz);
    EXPECT_EQ(pelnaO, s.zegar->Ns + TKlatkiSceny::SpoczynekNs);
    EXPECT_EQ(s.klatki.LiczbaSzybkich(), 1);
    EXPECT_LT(Rozne(obraz, s.Pelna()), 0.02);

    // Frames while the view stays put but has not rested yet stay quick, and
    // each wheel step moves the full frame on.
    s.zegar->Ns += 100'000'000;
    EXPECT_EQ(s.Klatka(obraz), pelnaO);
    s.Powieksz(1.12);
    const std::int64_t drugaO = s.Klatka(obraz);
    EXPECT_EQ(drugaO, s.zegar->Ns + TKlatkiSceny::SpoczynekNs);
    EXPECT_EQ(s.klatki.LiczbaSzybkich(), 3);
    // Quick frames start from the last full frame, not from each other.
    EXPECT_LT(Rozne(obraz, s.Pelna()), 0.02);

    s.zegar->Ns = drugaO;
    EXPECT_EQ(s.Klatka(obraz), 0);
    EXPECT_EQ(obraz, s.Pelna());
    EXPECT_EQ(s.klatki.LiczbaPelnych(), 2);

    // A zoom of more than four times since the full frame is drawn in full.
    s.Powieksz(4.5);
    EXPECT_EQ(s.Klatka(obraz), 0);
    EXPECT_EQ(obraz, s.Pelna());
}

// A full frame is painted into an image pixel for pixel: its labels take
// their colours from the frame itself, and no scene is rendered apart for
// them, after a wheel step or otherwise.
TEST(KlatkiSceny, AFullFrameRendersNoLabelBackground)
{
    TScena s;
    s.k.AktualnyStan()->Zaznaczony = s.Pokoj;
    s.k.OnMouseWheelUp();
    s.Pelna();
    EXPECT_TRUE(s.k.TloOpisow().isNull());
}

// The key holds everything the scene draws apart from the view: any change
// gets a full frame at once, right after a zoom step or with the view as it
// was (then only where it changed; when nothing at all changed, the last full
// frame is shown again).
TEST(KlatkiSceny, AnyChangeButTheViewGetsAFullFrameAtOnce)
{
    const std::vector<std::pair<const char *, std::function<void(TScena &)>>> zmiany = {
        {"a corner moved",
         [](TScena &S) {
             S.Pokoj->UstawPunkt(1, {430, 90});
         }},
        {"a point added",
         [](TScena &S) {
             S.Pokoj->DodajPunkt({90, 200});
         }},
        {"selected", [](TScena &S) { S.k.AktualnyStan()->Zaznaczony = S.Szafa; }},
        {"labels on", [](TScena &S) { S.k.Opcje()->UstawWyswietlajOpisy(true); }},
        {"grid on", [](TScena &S) { S.k.Opcje()->UstawWyswietlajSiatke(true); }},
        {"sigmas in labels", [](TScena &S) { S.k.Opcje()->UstawWyswietlajNiepewnosc(true); }},
        {"uncertainty threshold", [](TScena &S) { S.k.Opcje()->UstawProgNiepewnosci(2.5); }},
        {"colour", [](TScena &S) { S.Szafa->UstawKolor(0xFF2040F0u); }},
        {"renamed", [](TScena &S) { S.Szafa->UstawNazwe(QStringLiteral("Szafa")); }},
        {"subtracts", [](TScena &S) { S.Szafa->UstawOdejmujMnie(true); }},
        {"a ruler's stated length", [](TScena &S) { S.Linijka->UstawWymiarPodany(3.5); }},
        {"deleted", [](TScena &S) { S.k.PlanGlowny()->Podelementy().Remove(S.Szafa); }},
    };
    for (const bool powiekszony : {true, false})
        for (const auto &[nazwa, zmien] : zmiany) {
            SCOPED_TRACE(std::string(nazwa) + (powiekszony ? ", after a zoom step" : ", the view unchanged"));
            TScena s;
            s.k.AktualnyStan()->Zaznaczony = s.Pokoj;
            QImage obraz;
            s.Klatka(obraz);
            if (powiekszony)
                s.Powieksz(1.1);
            zmien(s);
            // Drawn in full, or where it changed when the view is as it was.
            const std::int64_t pelne = s.klatki.LiczbaPelnych() + s.klatki.LiczbaCzesciowych();
            EXPECT_EQ(s.Klatka(obraz), 0);
            EXPECT_EQ(s.klatki.LiczbaPelnych() + s.klatki.LiczbaCzesciowych(), pelne + 1);
            if (powiekszony) {
                EXPECT_EQ(s.klatki.LiczbaCzesciowych(), 0);
            }
            EXPECT_LE(NajwiekszaRoznica(obraz, s.Pelna()), 4);
        }
}

// The pointer moving over a drawing asks for frames in which nothing
// changed: they copy the last full frame instead of drawing it again, until
// the view or anything in it changes.
TEST(KlatkiSceny, AFrameWithNothingChangedShowsTheLastFullFrameAgain)
{
    TScena s;
    s.k.AktualnyStan()->Zaznaczony = s.Pokoj;
    QImage pierwsza, obraz;
    s.Klatka(pierwsza);
    for (int i = 0; i < 3; ++i) {
        s.zegar->Ns += 20'000'000;
        EXPECT_EQ(s.Klatka(obraz), 0);
        EXPECT_EQ(obraz, pierwsza);
    }
    EXPECT_EQ(s.klatki.LiczbaPelnych(), 1);
    EXPECT_EQ(s.klatki.LiczbaPowtorzonych(), 3);
    // A new size is drawn in full.
    QImage wiekszy(W + 10, H, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&wiekszy);
        s.klatki.Rysuj(p, wiekszy.size(), Tlo);
    }
    EXPECT_EQ(s.klatki.LiczbaPelnych(), 2);
    // While a corner is dragged the cross follows the pointer: every frame
    // is drawn.
    s.k.AktualnyStan()->Tryb = 2;
    s.Klatka(obraz);
    s.Klatka(obraz);
    EXPECT_EQ(s.klatki.LiczbaPelnych(), 4);
}

TEST(KlatkiSceny, ALevellingTurnIsShownQuickly)
{
    TScena s;
    auto *linijka =
        s.k.PlanGlowny()->Podelementy().Add(std::make_unique<TElementLinijkaObrotowa>(s.k.PlanGlowny(), 0));
    UstawPunkty(*linijka, {{150, 250}, {450, 230}});
    linijka->PrzeliczCel();
    QImage obraz;
    s.Klatka(obraz);

    s.k.ObrocWgLinijki(linijka);
    ASSERT_NE(s.k.AktualnyStan()->StanPodgladu->Rotacja, 0.0L);
    EXPECT_NE(s.Klatka(obraz), 0);
    EXPECT_EQ(s.klatki.LiczbaSzybkich(), 1);
    // The picture and the figures turn; the bands around them stay put in a
    // full frame, and the ruler's own sweep is drawn afresh there.
    const QRect wnetrze(40, 40, 320, 220);
    EXPECT_LT(Rozne(obraz.copy(wnetrze), s.Pelna().copy(wnetrze)), 0.04);

    // A zoom step after it still starts from the frame before the turn.
    s.Powieksz(1.1);
    EXPECT_NE(s.Klatka(obraz), 0);
    EXPECT_EQ(s.klatki.LiczbaSzybkich(), 2);
    EXPECT_LT(Rozne(obraz.copy(wnetrze), s.Pelna().copy(wnetrze)), 0.04);
}

// A high-density window (its painter scaled both ways alike) gets the frame
// the unscaled window gets, in its own pixels: the frame is painted in an
// image of device pixels with every length on screen scaled (picture,
// figures, bands, labels and their fonts), labels coloured from that frame,
// kept, shown again and moved onto a new view as at scale 1. Brought back to
// the window's own pixels it is the scale-1 frame up to the edges of shapes
// and glyphs, which the finer grid draws a little otherwise.
TEST(KlatkiSceny, AScaledWindowIsPaintedAsTheUnscaledOneInItsOwnPixels)
{
    for (const double skala : {1.25, 1.5, 2.0}) {
        SCOPED_TRACE(skala);
        TScena s;
        s.k.Opcje()->UstawWyswietlajOpisy(true);
        s.k.AktualnyStan()->Zaznaczony = s.Szafa;
        const QImage wzor = s.Pelna();
        const QSize urzadzenie(static_cast<int>(std::ceil(W * skala)),
                               static_cast<int>(std::ceil(H * skala)));
        const auto klatka = [&] {
            QImage obraz(urzadzenie, QImage::Format_ARGB32_Premultiplied);
            obraz.setDevicePixelRatio(skala);
            obraz.fill(Qt::magenta);
            QPainter p(&obraz);
            const std::int64_t pelna = s.klatki.Rysuj(p, QSize(W, H), Tlo);
            p.end();
            obraz.setDevicePixelRatio(1.0);
            return std::make_pair(obraz, pelna);
        };
        const auto [obraz, pelna] = klatka();
        EXPECT_EQ(pelna, 0);
        EXPECT_EQ(s.klatki.LiczbaPelnych(), 1);
        // No label background rendered apart: the colours came from the frame.
        EXPECT_TRUE(s.k.TloOpisow().isNull());
        // The renderer is back at screen pixels for whoever draws next.
        EXPECT_EQ(s.rysownik.SkalaUrzadzenia(), 1.0);
        const QImage wstecz = obraz.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(Rozne(wstecz, wzor), 0.015);
        // The label is there at the scaled size: as much light over the
        // dark cupboard around it, brought back, as at scale 1.
        const QRect etykieta(QPoint(222, 112), QPoint(246, 140));
        const auto swiatlo = [&](const QImage &AObraz) {
            const int tlo = qGray(AObraz.pixel(etykieta.topLeft()));
            double suma = 0;
            for (int y = etykieta.top(); y <= etykieta.bottom(); ++y)
                for (int x = etykieta.left(); x <= etykieta.right(); ++x)
                    suma += std::max(0, qGray(AObraz.pixel(x, y)) - tlo);
            return suma;
        };
        const double swiatloWzoru = swiatlo(wzor);
        EXPECT_GT(swiatloWzoru, 2000);
        EXPECT_NEAR(swiatlo(wstecz), swiatloWzoru, swiatloWzoru * 0.25);

        // Nothing changed: shown again. A wheel step: a quick frame.
        EXPECT_EQ(klatka().first, obraz);
        EXPECT_EQ(s.klatki.LiczbaPowtorzonych(), 1);
        s.Powieksz(1.1);
        EXPECT_NE(klatka().second, 0);
        EXPECT_EQ(s.klatki.LiczbaSzybkich(), 1);
    }
}

// At a fractional scale a window may start between two device pixels: its
// frame starts on the pixel before, the scene moved by the fraction, so it
// lies where the scene painted straight onto the window would, covering the
// window to its last pixel.
TEST(KlatkiSceny, AWindowBetweenDevicePixelsGetsItsFrameWhereItLies)
{
    constexpr double Skala = 1.25;
    TScena s;
    s.k.Opcje()->UstawWyswietlajOpisy(true);
    const auto klatka = [&](bool AProsto) {
        QImage obraz(static_cast<int>(W * Skala) + 2, static_cast<int>(H * Skala) + 2,
                     QImage::Format_ARGB32_Premultiplied);
        obraz.setDevicePixelRatio(Skala);
        obraz.fill(Qt::magenta);
        QPainter p(&obraz);
        // Half a device pixel in, as a surface 222 pixels from the window's
        // edge lies at this scale.
        p.translate(0.4, 0.4);
        if (AProsto) {
            s.klatki.Rysuj(p, QSize(W, H), Tlo);
        } else {
            p.fillRect(QRect(0, 0, W, H), Tlo);
            s.k.RysujScene(p, true);
        }
        p.end();
        obraz.setDevicePixelRatio(1.0);
        return obraz;
    };
    const QImage obraz = klatka(true);
    EXPECT_EQ(s.klatki.LiczbaPelnych(), 1);
    EXPECT_TRUE(s.k.TloOpisow().isNull());
    const QRect okno(1, 1, static_cast<int>(W * Skala) - 1, static_cast<int>(H * Skala) - 1);
    EXPECT_LT(Rozne(obraz.copy(okno), klatka(false).copy(okno)), 0.015);
    int magenta = 0;
    for (int y = okno.top(); y <= okno.bottom(); ++y)
        for (int x = okno.left(); x <= okno.right(); ++x)
            magenta += obraz.pixel(x, y) == qRgb(255, 0, 255);
    EXPECT_EQ(magenta, 0);
}

namespace {

// A grid of labelled rooms over a picture, at scale 1 or on a high-density
// device, the frames drawn through the quick/full choice.
struct TSiatkaPokoi
{
    static constexpr int SW = 960, SH = 640;
    TRysownikElementow rysownik;
    TKontrolerStanu k{&rysownik};
    std::shared_ptr<TZegarTestowy> zegar = std::make_shared<TZegarTestowy>();
    TKlatkiSceny klatki{k, zegar};
    std::vector<TElementWIelokat *> pokoje;
    TElementProstokat *otwor = nullptr;
    double skala = 1.0;

    explicit TSiatkaPokoi(double ASkala) : skala(ASkala)
    {
        QImage obraz(1200, 800, QImage::Format_RGB32);
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                obraz.setPixel(x, y, qRgb(150 + x % 97, 140 + y % 83, 170));
        k.UtworzRysunek(obraz);
        k.UstawObszarRysowania(0, SW, SH);
        WidokJedenDoJednego(*k.AktualnyStan(), 0.75);
        k.AktualnyStan()->StanPodgladu->Przesuniecie = {13, 17};
        TElementPlaszczyzna &plan = *k.PlanGlowny();
        Kalibruj(plan, 1000, 10, 800, 8);
        for (int i = 0; i < 60; ++i) {
            const float x = 40 + static_cast<float>(i % 10) * 115, y = 40 + static_cast<float>(i / 10) * 125;
            auto *p = Dodaj<TElementWIelokat>(plan, {{x, y}, {x + 90, y}, {x + 90, y + 95}, {x, y + 95}});
            p->UstawKolor(i % 2 ? 0xFF2050C0u : 0xFFE0D040u);
            p->UstawPrzezroczystosc(255);
            p->UstawNazwe(QStringLiteral("P%1").arg(i));
            pokoje.push_back(p);
        }
        otwor = Dodaj<TElementProstokat>(plan, Prost(400, 420, 460, 470));
        otwor->UstawOdejmujMnie(true);
        k.Opcje()->UstawWyswietlajOpisy(true);
    }

    QSize Urzadzenie() const
    {
        return {static_cast<int>(std::ceil(SW * skala)), static_cast<int>(std::ceil(SH * skala))};
    }
    QImage Klatka(TKlatkiSceny &AKlatki)
    {
        QImage obraz(Urzadzenie(), QImage::Format_ARGB32_Premultiplied);
        obraz.setDevicePixelRatio(skala);
        obraz.fill(Qt::magenta);
        QPainter p(&obraz);
        AKlatki.Rysuj(p, QSize(SW, SH), Tlo);
        p.end();
        obraz.setDevicePixelRatio(1.0);
        return obraz;
    }
    // The same scene in a fresh full frame.
    QImage Pelna()
    {
        TKlatkiSceny swieze{k, zegar};
        return Klatka(swieze);
    }
};

} // namespace

// An edit with the view as it was repaints only where it changed, and the
// frame is the one a full frame would have been: the figure's old and new
// place, what lies over it, its label and the labels around it. A change that
// moves other figures' values is drawn in full.
TEST(KlatkiSceny, AnEditRepaintsOnlyWhereItChanged)
{
    struct TPrzypadek
    {
        const char *Nazwa;
        std::function<void(TSiatkaPokoi &)> Zmien;
        bool Czesciowa;
    };
    const std::vector<TPrzypadek> przypadki = {
        {"a corner moved",
         [](TSiatkaPokoi &S) {
             S.pokoje[23]->UstawPunkt(2, {440, 370});
         },
         true},
        {"deleted",
         [](TSiatkaPokoi &S) {
             S.k.AktualnyStan()->Zaznaczony = S.pokoje[23];
             S.k.UsunElement();
         },
         true},
        {"deleted and undone",
         [](TSiatkaPokoi &S) {
             S.k.AktualnyStan()->Zaznaczony = S.pokoje[23];
             S.k.UsunElement();
             S.Klatka(S.klatki);
             S.k.Cofnij();
         },
         true},
        {"renamed", [](TSiatkaPokoi &S) { S.pokoje[37]->UstawNazwe(QStringLiteral("Łazienka na piętrze")); },
         true},
        {"recoloured", [](TSiatkaPokoi &S) { S.pokoje[5]->UstawKolor(0xFF30A040u); }, true},
        {"another selected", [](TSiatkaPokoi &S) { S.k.AktualnyStan()->Zaznaczony = S.pokoje[44]; }, true},
        {"the opening moved",
         [](TSiatkaPokoi &S) {
             S.otwor->UstawPunkt(2, {470, 480});
         },
         false},
        {"the scale changed", [](TSiatkaPokoi &S) { Kalibruj(*S.k.PlanGlowny(), 1000, 12, 800, 8); }, false},
    };
    for (const double skala : {1.0, 2.0})
        for (const TPrzypadek &p : przypadki) {
            SCOPED_TRACE(std::string(p.Nazwa) + ", scale " + std::to_string(skala));
            TSiatkaPokoi s(skala);
            s.k.AktualnyStan()->Zaznaczony = s.pokoje[12];
            // (A calibration ruler takes its colour when first drawn.)
            s.Klatka(s.klatki);
            s.Klatka(s.klatki);
            p.Zmien(s);
            const std::int64_t czesciowe = s.klatki.LiczbaCzesciowych();
            const QImage obraz = s.Klatka(s.klatki);
            EXPECT_EQ(s.klatki.LiczbaCzesciowych(), czesciowe + (p.Czesciowa ? 1 : 0));
            if (p.Czesciowa) {
                EXPECT_GT(s.klatki.OstatniePole(), 0);
                EXPECT_LT(s.klatki.OstatniePole(), obraz.width() * obraz.height() / 4);
            }
            EXPECT_LE(NajwiekszaRoznica(obraz, s.Pelna()), 4);
        }
}
