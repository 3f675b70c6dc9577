// While a figure is dragged the scene under it is painted once and copied on
// later frames: those frames must show exactly what a scene painted from
// scratch shows, and whatever else changes must not be served stale.
#include "common/Fixtury.h"
#include "common/TestKontrolera.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TStanPodgladu.h"
#include "persistence/TOpcjeWymiarni.h"
#include "render/TRysownikElementow.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

class WarstwaPrzeciagania : public TestKontrolera
{
protected:
    void SetUp() override
    {
        TestKontrolera::SetUp();
        kk.UstawPrezentera(&prezenter);
        kk.UstawObszarRysowania(0, 1000, 800);
        QImage obraz(1200, 900, QImage::Format_RGB32);
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                obraz.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        const QString plik = pliki.filePath(QStringLiteral("wzor.png"));
        ASSERT_TRUE(obraz.save(plik));
        kk.WczytajObraz(plik);
        fixtury::Kalibruj(*kk.PlanGlowny(), 1200, 12, 900, 9);
        for (int i = 0; i < 30; ++i) {
            const float x = 60 + static_cast<float>(i % 6) * 180, y = 60 + static_cast<float>(i / 6) * 160;
            pokoje.push_back(fixtury::Dodaj<TElementWIelokat>(
                *kk.PlanGlowny(), {{x, y}, {x + 150, y}, {x + 150, y + 120}, {x, y + 120}}));
        }
        otwor = fixtury::Dodaj<TElementProstokat>(*kk.PlanGlowny(),
                                                  {{100, 140}, {100, 100}, {300, 100}, {300, 140}});
        otwor->UstawOdejmujMnie(true);
        kk.Opcje()->UstawWyswietlajOpisy(true);
        kk.OdswiezTloOpisow();
    }

    TPoint2 Ekran(TPoint2 AObraz) const
    {
        return kk.AktualnyStan()->StanPodgladu->ObrazDoEkranu(AObraz, false);
    }

    // A frame as the window paints it; with AWprost on a clipped painter,
    // which always paints the whole scene. A clipped painter's fills go
    // through the raster engine, whose edge coverage rounds a level or two
    // apart from the renderer's own: frames are compared with a tolerance.
    QImage Klatka(bool AWprost)
    {
        QImage ekran(1000, 800, QImage::Format_ARGB32_Premultiplied);
        ekran.fill(0xFF222222u);
        QPainter p(&ekran);
        if (AWprost)
            p.setClipRect(ekran.rect());
        kk.RysujScene(p, true);
        return ekran;
    }

    static constexpr int Tolerancja = 4;

    // The largest difference of one channel of one pixel.
    static int Roznica(const QImage &A, const QImage &B)
    {
        int r = 0;
        for (int y = 0; y < A.height(); ++y)
            for (int x = 0; x < A.width(); ++x) {
                const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
                r = std::max({r, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
            }
        return r;
    }

    // Presses on the corner of the figure (selected first) and moves by steps.
    void Chwyc(TElement *AElement, int ARog)
    {
        kk.AktualnyStan()->Zaznaczony = AElement;
        const TPoint2 p = Ekran(AElement->Punkty()->Items(ARog));
        kk.OnMouseMove(p);
        kk.OnMouseDown(p, PrzyciskLewy);
        polozenie = p;
    }
    void Przesun(float ADx, float ADy)
    {
        polozenie = polozenie + TPoint2(ADx, ADy);
        kk.OnMouseMove(polozenie);
    }

    TRysownikElementow rysownik;
    TKontrolerStanu kk{&rysownik};
    std::vector<TElementWIelokat *> pokoje;
    TElementProstokat *otwor = nullptr;
    TPoint2 polozenie;
};

TEST_F(WarstwaPrzeciagania, KlatkiPrzeciaganiaJakNamalowaneOdNowa)
{
    TElementWIelokat *pokoj = pokoje[8];
    const float x0 = pokoj->Punkty()->Items(2).X;
    Chwyc(pokoj, 2);
    for (int krok = 0; krok < 4; ++krok) {
        Przesun(7, 5);
        const QImage zWarstwy = Klatka(false);
        ASSERT_GT(pokoj->Punkty()->Items(2).X, x0) << "not dragged";
        const QImage odNowa = Klatka(true);
        EXPECT_LE(Roznica(zWarstwy, odNowa), Tolerancja) << "frame " << krok;
    }
    // Another figure changed meanwhile (as an undo would): not served stale.
    fixtury::Dodaj<TElementWIelokat>(*kk.PlanGlowny(), {{700, 700}, {900, 700}, {900, 850}});
    Przesun(3, 3);
    EXPECT_LE(Roznica(Klatka(false), Klatka(true)), Tolerancja);
    kk.OnMouseUp(polozenie, PrzyciskLewy);
    EXPECT_LE(Roznica(Klatka(false), Klatka(true)), Tolerancja);
}

TEST_F(WarstwaPrzeciagania, OtworPrzeciaganyZmieniaOpisySasiadow)
{
    // The opening takes area from the rooms it overlaps: their labels follow
    // it on every frame.
    Chwyc(otwor, 2);
    for (int krok = 0; krok < 3; ++krok) {
        Przesun(0, 25);
        EXPECT_LE(Roznica(Klatka(false), Klatka(true)), Tolerancja) << "frame " << krok;
    }
    kk.OnMouseUp(polozenie, PrzyciskLewy);
}

} // namespace
