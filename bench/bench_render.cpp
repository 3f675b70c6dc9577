// One frame of the drawing window: a 1920 x 1080 view of a 6000 x 4000
// photograph with 500 measured figures, every one labelled, painted into an
// image as the window paints its surface. Also the label background (the
// scene without labels, 1200 x 1200) that is re-rendered after every change,
// a frame whose view moved by a fraction of a pixel (zoom, levelling), which
// has to resample the picture, and the quick frames the window shows instead
// while a zoom or a levelling turn has not rested yet.
#include "document/TKlatkiSceny.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "persistence/TOpcjeWymiarni.h"
#include "render/TPetlaRysowania.h"
#include "render/TRysownikElementow.h"

#include "WspolneBench.h"
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

void Punkty(TElement &AElement, std::initializer_list<TPoint2> APunkty)
{
    AElement.Punkty()->Clear();
    for (const TPoint2 &p : APunkty)
        AElement.DodajPunkt(p);
}

// Root plan calibrated with 10 m rulers of 1000 picture pixels: 100 pixels
// to the metre both ways.
void Kalibruj100NaMetr(TElementPlaszczyzna &APlan)
{
    auto *h = new TElementLinijkaKalibracyjna(&APlan);
    Punkty(*h, {{100, 100}, {1100, 100}});
    h->UstawWartosc({10, 0});
    h->UstawTypLinijki(0);
    auto *v = new TElementLinijkaKalibracyjna(&APlan);
    Punkty(*v, {{100, 100}, {100, 1100}});
    v->UstawWartosc({0, 10});
    v->UstawTypLinijki(1);
    APlan.UstawLinijkeH(std::unique_ptr<TElementLinijkaKalibracyjna>(h));
    APlan.UstawLinijkeV(std::unique_ptr<TElementLinijkaKalibracyjna>(v));
}

struct TScena
{
    TRysownikElementow rysownik;
    TKontrolerStanu kontroler{&rysownik};

    // With ALinijkaObrotowa a levelling ruler lies across the middle, a
    // little off level.
    explicit TScena(bool ALinijkaObrotowa = false)
    {
        kontroler.UtworzRysunek(ZdjecieSzumu(6000, 4000));
        kontroler.UstawObszarRysowania(0, 1920, 1080);
        kontroler.Opcje()->UstawWyswietlajOpisy(true);
        TElementPlaszczyzna &plan = *kontroler.PlanGlowny();
        Kalibruj100NaMetr(plan);
        // 500 figures on a 25 x 20 grid over the picture, four kinds in turn.
        for (int i = 0; i < 500; ++i) {
            const float x = 120.0f + static_cast<float>(i % 25) * 230.0f;
            const float y = 150.0f + static_cast<float>(i / 25) * 190.0f;
            TElement *e = nullptr;
            switch (i % 4) {
            case 0:
                e = new TElementProstokat(&plan);
                Punkty(*e, {{x, y + 120}, {x, y}, {x + 180, y}, {x + 180, y + 120}});
                break;
            case 1:
                e = new TElementWIelokat(&plan);
                Punkty(*e,
                       {{x, y + 120}, {x + 40, y}, {x + 180, y + 20}, {x + 150, y + 90}, {x + 90, y + 130}});
                break;
            case 2:
                e = new TElementProstaLamana(&plan);
                Punkty(*e, {{x, y}, {x + 60, y + 120}, {x + 120, y + 10}, {x + 180, y + 110}});
                break;
            default:
                e = new TElementLinijka(&plan);
                Punkty(*e, {{x, y + 60}, {x + 180, y + 60}});
                break;
            }
            e->UstawPrzezroczystosc(255);
            plan.Podelementy().Add(std::unique_ptr<TElement>(e));
        }
        if (ALinijkaObrotowa) {
            Obrotowa = plan.Podelementy().Add(std::make_unique<TElementLinijkaObrotowa>(&plan, 0));
            Punkty(*Obrotowa, {{1000, 2000}, {5000, 2040}});
            Obrotowa->PrzeliczCel();
        }
        kontroler.AktualnyStan()->Zaznaczony = plan.Podelementy()[7];
        kontroler.OdswiezTloOpisow();
    }

    TElementLinijkaObrotowa *Obrotowa = nullptr;
};

// A clock that stands still: every frame comes before the view has rested.
class TZegarStojacy : public IZegar
{
public:
    std::int64_t TerazNs() const override { return 1; }
};

TScena &Scena()
{
    static TScena scena;
    return scena;
}

void BM_Klatka(benchmark::State &AStan, bool AZOpisami)
{
    TScena &s = Scena();
    QImage ekran(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : AStan) {
        ekran.fill(0xFF222222u);
        QPainter p(&ekran);
        s.kontroler.RysujScene(p, AZOpisami);
        p.end();
        benchmark::DoNotOptimize(ekran.constBits());
    }
}
BENCHMARK_CAPTURE(BM_Klatka, z_opisami, true)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same frame without labels: what the figures and the picture cost alone.
BENCHMARK_CAPTURE(BM_Klatka, bez_opisow, false)->Unit(benchmark::kMillisecond)->UseRealTime();

// A view that moved by a fraction of a pixel: the picture is resampled.
void BM_KlatkaPoZmianieWidoku(benchmark::State &AStan)
{
    TScena &s = Scena();
    TStanPodgladu &podglad = *s.kontroler.AktualnyStan()->StanPodgladu;
    const TPoint2 przesuniecie = podglad.Przesuniecie;
    QImage ekran(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    float krok = 0;
    for (auto _ : AStan) {
        krok += 0.37f;
        podglad.Przesuniecie = {przesuniecie.X + krok - static_cast<float>(static_cast<int>(krok)),
                                przesuniecie.Y};
        ekran.fill(0xFF222222u);
        QPainter p(&ekran);
        s.kontroler.RysujScene(p, true);
        p.end();
        benchmark::DoNotOptimize(ekran.constBits());
    }
    podglad.Przesuniecie = przesuniecie;
}
BENCHMARK(BM_KlatkaPoZmianieWidoku)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sets the scale keeping the point under the centre of a 1920 x 1080 window
// in place, as a wheel step does.
void PowiekszWokolSrodka(TStanPodgladu &APodglad, double ASkala)
{
    const TPoint2 srodek = APodglad.EkranDoObrazu({960, 540});
    APodglad.Skala = ASkala;
    const TPoint2 teraz = APodglad.ObrazDoEkranu(srodek, false);
    APodglad.Przesuniecie = {APodglad.Przesuniecie.X + 960 - teraz.X,
                             APodglad.Przesuniecie.Y + 540 - teraz.Y};
}

// A wheel zoom: every frame at a scale not seen before, around the centre of
// the window. The picture, the fills and the labels' places all change.
void BM_KlatkaPoKrokuPowiekszenia(benchmark::State &AStan)
{
    TScena &s = Scena();
    TStanPodgladu &podglad = *s.kontroler.AktualnyStan()->StanPodgladu;
    const double skala = podglad.Skala;
    const TPoint2 przesuniecie = podglad.Przesuniecie;
    QImage ekran(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    static int krok = 0;
    for (auto _ : AStan) {
        ++krok;
        PowiekszWokolSrodka(podglad, skala * (1.0 + 1e-4 * krok));
        ekran.fill(0xFF222222u);
        QPainter p(&ekran);
        s.kontroler.RysujScene(p, true);
        p.end();
        benchmark::DoNotOptimize(ekran.constBits());
    }
    podglad.Skala = skala;
    podglad.Przesuniecie = przesuniecie;
}
BENCHMARK(BM_KlatkaPoKrokuPowiekszenia)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same wheel zoom as the window shows it: the last full frame moved onto
// the new view, the full frame only once the wheel stops.
void BM_SzybkaKlatkaPoKrokuPowiekszenia(benchmark::State &AStan)
{
    TScena &s = Scena();
    TStanPodgladu &podglad = *s.kontroler.AktualnyStan()->StanPodgladu;
    const double skala = podglad.Skala;
    const TPoint2 przesuniecie = podglad.Przesuniecie;
    TKlatkiSceny klatki(s.kontroler, std::make_shared<TZegarStojacy>());
    QImage ekran(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&ekran);
        klatki.Rysuj(p, ekran.size(), QColor(0x22, 0x22, 0x22));
    }
    static int krok = 0;
    for (auto _ : AStan) {
        ++krok;
        PowiekszWokolSrodka(podglad, skala * (1.0 + 1e-4 * (krok % 2000)));
        QPainter p(&ekran);
        klatki.Rysuj(p, ekran.size(), QColor(0x22, 0x22, 0x22));
        p.end();
        benchmark::DoNotOptimize(ekran.constBits());
    }
    AStan.counters["szybkie"] = static_cast<double>(klatki.LiczbaSzybkich());
    AStan.counters["pelne"] = static_cast<double>(klatki.LiczbaPelnych());
    podglad.Skala = skala;
    podglad.Przesuniecie = przesuniecie;
}
BENCHMARK(BM_SzybkaKlatkaPoKrokuPowiekszenia)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The frame right after a levelling turn (the turn itself and the full frame
// before it are not timed): the last full frame turned about the ruler.
void BM_SzybkaKlatkaPoObrocie(benchmark::State &AStan)
{
    static TScena s(true);
    TKlatkiSceny klatki(s.kontroler, std::make_shared<TZegarStojacy>());
    QImage ekran(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    int krok = 0;
    for (auto _ : AStan) {
        AStan.PauseTiming();
        {
            // Off level again, alternately up and down, and a full frame of it.
            const float dy = ++krok % 2 ? 40.0f : -40.0f;
            const TPoint2 a = s.Obrotowa->Punkty()->Items(0);
            const TPoint2 b = s.Obrotowa->Punkty()->Items(1);
            Punkty(*s.Obrotowa, {a, {b.X, b.Y + dy}});
            s.Obrotowa->PrzeliczCel();
            klatki.Zapomnij();
            QPainter p(&ekran);
            klatki.Rysuj(p, ekran.size(), QColor(0x22, 0x22, 0x22));
        }
        s.kontroler.ObrocWgLinijki(s.Obrotowa);
        AStan.ResumeTiming();
        QPainter p(&ekran);
        klatki.Rysuj(p, ekran.size(), QColor(0x22, 0x22, 0x22));
        p.end();
        benchmark::DoNotOptimize(ekran.constBits());
    }
    AStan.counters["szybkie"] = static_cast<double>(klatki.LiczbaSzybkich());
}
BENCHMARK(BM_SzybkaKlatkaPoObrocie)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_TloOpisow(benchmark::State &AStan)
{
    TScena &s = Scena();
    for (auto _ : AStan) {
        s.kontroler.OdswiezTloOpisow();
        s.kontroler.PrzygotujTloOpisow(QSize(s.kontroler.ObszarSzerokosc(), s.kontroler.ObszarWysokosc()));
        benchmark::DoNotOptimize(s.kontroler.TloOpisow().constBits());
    }
}
BENCHMARK(BM_TloOpisow)->Unit(benchmark::kMillisecond)->UseRealTime();

// How a labelled frame grows with the drawing: AIle figures in a grid over a
// 2400 x 1600 picture (rectangle, pentagon, polyline, ruler in turn); with
// openings every tenth figure is a subtracting rectangle across the corner of
// the figure before it and of its right neighbour, as a door between rooms.
struct TScenaWzrostu
{
    TRysownikElementow rysownik;
    TKontrolerStanu kontroler{&rysownik};

    TScenaWzrostu(const QImage &AObraz, int AIle, bool AOtwory)
    {
        kontroler.UtworzRysunek(AObraz);
        kontroler.UstawObszarRysowania(0, 1920, 1080);
        kontroler.Opcje()->UstawWyswietlajOpisy(true);
        TElementPlaszczyzna &plan = *kontroler.PlanGlowny();
        Kalibruj100NaMetr(plan);
        const int figury = AOtwory ? AIle - AIle / 10 : AIle;
        const int kolumny = static_cast<int>(std::ceil(std::sqrt(figury * 1.5)));
        const float w = 2300.0f / static_cast<float>(kolumny), hh = w;
        int f = 0;
        for (int i = 0; i < AIle; ++i) {
            TElement *e = nullptr;
            if (AOtwory && i % 10 == 9) {
                const float x = 50.0f + static_cast<float>((f - 1) % kolumny) * w;
                const float y = 50.0f + static_cast<float>((f - 1) / kolumny) * hh;
                auto *otwor = new TElementProstokat(&plan);
                Punkty(*otwor, {{x + 0.6f * w, y + 0.6f * hh},
                                {x + 0.6f * w, y + 0.3f * hh},
                                {x + 1.3f * w, y + 0.3f * hh},
                                {x + 1.3f * w, y + 0.6f * hh}});
                otwor->UstawOdejmujMnie(true);
                e = otwor;
            } else {
                const float x = 50.0f + static_cast<float>(f % kolumny) * w;
                const float y = 50.0f + static_cast<float>(f / kolumny) * hh;
                const float a = 0.85f * w, b = 0.85f * hh;
                switch (f % 4) {
                case 0:
                    e = new TElementProstokat(&plan);
                    Punkty(*e, {{x, y + b}, {x, y}, {x + a, y}, {x + a, y + b}});
                    break;
                case 1:
                    e = new TElementWIelokat(&plan);
                    Punkty(*e,
                           {{x, y}, {x + a, y}, {x + a, y + b}, {x + 0.5f * a, y + 0.8f * b}, {x, y + b}});
                    break;
                case 2:
                    e = new TElementProstaLamana(&plan);
                    Punkty(*e, {{x, y}, {x + a / 3, y + b}, {x + 2 * a / 3, y}, {x + a, y + b}});
                    break;
                default:
                    e = new TElementLinijka(&plan);
                    Punkty(*e, {{x, y + b / 2}, {x + a, y + b / 2}});
                    break;
                }
                ++f;
            }
            e->UstawPrzezroczystosc(255);
            plan.Podelementy().Add(std::unique_ptr<TElement>(e));
        }
        kontroler.OdswiezTloOpisow();
    }
};

// A labelled frame that repeats the previous one (the pointer moves, a label
// fades in): every label's value is asked for again. Arguments: figures,
// openings (0 or 1).
void BM_KlatkaZOpisamiWzrost(benchmark::State &AStan)
{
    static const QImage obraz = ZdjecieSzumu(2400, 1600);
    static std::map<std::pair<int64_t, int64_t>, std::unique_ptr<TScenaWzrostu>> sceny;
    auto &scena = sceny[{AStan.range(0), AStan.range(1)}];
    if (!scena)
        scena = std::make_unique<TScenaWzrostu>(obraz, static_cast<int>(AStan.range(0)), AStan.range(1) != 0);
    QImage ekran(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : AStan) {
        ekran.fill(0xFF222222u);
        QPainter p(&ekran);
        scena->kontroler.RysujScene(p, true);
        p.end();
        benchmark::DoNotOptimize(ekran.constBits());
    }
}
BENCHMARK(BM_KlatkaZOpisamiWzrost)
    ->ArgsProduct({{100, 500, 2000}, {0, 1}})
    ->ArgNames({"figury", "otwory"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    return UruchomBenchmarki(argc, argv);
}
