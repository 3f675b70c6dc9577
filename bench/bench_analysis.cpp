// Figures for finding a plan in a photo: how close the corners come on the
// 200 photos of the generated set (tools/zdjecia_arkuszy), and what one click
// costs on a 24 Mpx photo (6000 x 4000), read from a QImage and from a grey
// buffer, and what snapping a drawn plan's corners costs there.
//
// The set's figures are printed once (the benchmark runs a single iteration
// whatever --benchmark_repetitions says): the error of the worst corner of each
// photo as percentiles, the share within 1.5 px, and how many were refused,
// proposed with a warning, or confidently wrong (a corner more than 3 px off
// with no warning). A sheet cut by the photo's edge is right when refused.
//
// The hard cases (BM_TrudneZdjecia/N: N photos of each) print a table, a row
// a case: found within 1.5 px without a warning, proposed with a warning (and
// how many of those were within 1.5 px all the same), refused, and
// confidently wrong (no warning, the worst corner more than 1.5 px off),
// with the photos that went wrong named.
#include "GeneratorZdjec.h"
#include "WspolneBench.h"
#include "analysis/SzukaczPlanu.h"
#include "geometry/TListaPunktow.h"
#include "geometry/TRysowanieHelpers.h"

#include <QGuiApplication>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int LiczbaZdjec = 200;

TNarozaPlanu Prawdziwe(const TZdjecieArkusza &AZdjecie)
{
    TListaPunktow lista;
    for (const QPointF &p : AZdjecie.Naroza)
        lista.Add({static_cast<float>(p.x()), static_cast<float>(p.y())});
    TRysowanieHelpers::UporzadkujNaroza(lista);
    return {lista[0], lista[1], lista[2], lista[3]};
}

double NajwiekszyBlad(const TNarozaPlanu &A, const TNarozaPlanu &B)
{
    double m = 0;
    for (size_t i = 0; i < 4; ++i)
        m = std::max(m,
                     std::hypot(static_cast<double>(A[i].X) - B[i].X, static_cast<double>(A[i].Y) - B[i].Y));
    return m;
}

double Percentyl(std::vector<double> AWartosci, double AP)
{
    if (AWartosci.empty())
        return 0;
    std::sort(AWartosci.begin(), AWartosci.end());
    const auto i =
        static_cast<size_t>(std::clamp(AP * (AWartosci.size() - 1) + 0.5, 0.0, AWartosci.size() - 1.0));
    return AWartosci[i];
}

void BM_ZestawZdjec(benchmark::State &AStan)
{
    const TUstawieniaZdjecia ustawienia{2000, 1500, 0.15};
    for (auto _ : AStan) {
        std::vector<double> bledy, bledyOstrzezen;
        int calych = 0, ucietych = 0, wGranicy = 0, odmow = 0, ostrzezen = 0, pewnieZlych = 0,
            ucieteOdrzucone = 0;
        double czasSzukania = 0;
        for (int n = 0; n < LiczbaZdjec; ++n) {
            AStan.PauseTiming();
            const TZdjecieArkusza z = ZdjecieZestawu(n, ustawienia);
            AStan.ResumeTiming();
            const TPoint2 klik{static_cast<float>(z.Klikniecie.x()), static_cast<float>(z.Klikniecie.y())};
            const auto t0 = std::chrono::steady_clock::now();
            const TZnalezionyPlan plan = ZnajdzPlan(z.Obraz, klik);
            czasSzukania +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            const double blad =
                plan.Status == TStatusPlanu::NieZnaleziony ? -1.0 : NajwiekszyBlad(plan.Naroza, Prawdziwe(z));
            const char *stan = "";
            if (z.Uciety) {
                ++ucietych;
                if (plan.Status == TStatusPlanu::NieZnaleziony)
                    ++ucieteOdrzucone;
                else if (plan.Status == TStatusPlanu::Znaleziony)
                    ++pewnieZlych, stan = "UCIETY ZNALEZIONY";
                else
                    ++ostrzezen, stan = "uciety z ostrzezeniem";
            } else {
                ++calych;
                if (plan.Status == TStatusPlanu::NieZnaleziony) {
                    ++odmow;
                    stan = "odmowa";
                } else {
                    (plan.Status == TStatusPlanu::ZOstrzezeniem ? bledyOstrzezen : bledy).push_back(blad);
                    if (plan.Status == TStatusPlanu::ZOstrzezeniem)
                        ++ostrzezen, stan = "ostrzezenie";
                    if (blad <= 1.5)
                        ++wGranicy;
                    else if (plan.Status == TStatusPlanu::Znaleziony && blad > 3.0)
                        ++pewnieZlych, stan = "PEWNIE ZLE";
                }
            }
            if (*stan)
                std::printf("  zdjecie %3d: %-22s blad %7.2f px  pewnosc %.2f  %s\n", n, stan, blad,
                            plan.Pewnosc, qPrintable(plan.Opis));
        }
        std::printf("Zestaw %d zdjec %dx%d (%d calych arkuszy, %d ucietych), szukanie srednio %.1f ms\n",
                    LiczbaZdjec, ustawienia.Szerokosc, ustawienia.Wysokosc, calych, ucietych,
                    czasSzukania / LiczbaZdjec);
        std::printf("  caly arkusz, najgorszy naroznik [px], znalezione bez ostrzezenia (%zu):"
                    " p50 %.2f  p90 %.2f  p95 %.2f  p99 %.2f  max %.2f\n",
                    bledy.size(), Percentyl(bledy, 0.5), Percentyl(bledy, 0.9), Percentyl(bledy, 0.95),
                    Percentyl(bledy, 0.99), Percentyl(bledy, 1.0));
        std::printf("  z ostrzezeniem (%zu): p50 %.2f  max %.2f\n", bledyOstrzezen.size(),
                    Percentyl(bledyOstrzezen, 0.5), Percentyl(bledyOstrzezen, 1.0));
        std::printf("  w granicy 1,5 px: %d z %d calych (%.1f %%); odmowy %d; ostrzezenia %d;"
                    " pewnie zle %d; uciete odrzucone %d z %d\n",
                    wGranicy, calych, 100.0 * wGranicy / std::max(1, calych), odmow, ostrzezen, pewnieZlych,
                    ucieteOdrzucone, ucietych);
        AStan.counters["w_granicy_%"] = 100.0 * wGranicy / std::max(1, calych);
        AStan.counters["pewnie_zle"] = pewnieZlych;
        AStan.counters["odmowy"] = odmow;
        AStan.counters["ostrzezenia"] = ostrzezen;
        AStan.counters["p95_px"] = Percentyl(bledy, 0.95);
        AStan.counters["ms_na_zdjecie"] = czasSzukania / LiczbaZdjec;
    }
}
BENCHMARK(BM_ZestawZdjec)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

struct TWynikPrzypadku
{
    int Zdjec = 0, Znalezione = 0, Ostrzezenia = 0, OstrzezeniaDobre = 0, Odmowy = 0, PewnieZle = 0;
    int OdmowyPozaZdjeciem = 0; // refusals of a whole sheet that blame the photo's edge
    std::vector<double> Bledy;  // the worst corner of each confident answer
    std::string Zle;            // the photos confidently wrong, and the worst warned
    double Czas = 0.0;          // the searches' time added up, ms (four run at once)
};

void BM_TrudneZdjecia(benchmark::State &AStan)
{
    const int ile = static_cast<int>(AStan.range(0));
    const TUstawieniaZdjecia podstawa{1600, 1200, 0.0};
    for (auto _ : AStan) {
        std::vector<TWynikPrzypadku> wyniki(LiczbaPrzypadkowZdjec);
        std::atomic_int nastepne{0};
        std::mutex zamek;
        // Four at once: the photos are independent and the search keeps nothing between calls.
        auto pracuj = [&] {
            for (;;) {
                const int zadanie = nastepne.fetch_add(1);
                if (zadanie >= ile * LiczbaPrzypadkowZdjec)
                    return;
                const int przypadek = zadanie / ile, n = zadanie % ile;
                TUstawieniaZdjecia u = podstawa;
                u.Przypadek = static_cast<TPrzypadekZdjecia>(przypadek);
                const TZdjecieArkusza z = ZdjecieZestawu(n, u);
                const TPoint2 klik{static_cast<float>(z.Klikniecie.x()),
                                   static_cast<float>(z.Klikniecie.y())};
                const auto t0 = std::chrono::steady_clock::now();
                const TZnalezionyPlan plan = ZnajdzPlan(z.Obraz, klik);
                const double czas =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                const double blad = plan.Status == TStatusPlanu::NieZnaleziony
                                        ? -1.0
                                        : NajwiekszyBlad(plan.Naroza, Prawdziwe(z));
                const std::lock_guard<std::mutex> blokada(zamek);
                TWynikPrzypadku &w = wyniki[static_cast<size_t>(przypadek)];
                ++w.Zdjec;
                w.Czas += czas;
                char opis[256] = "";
                if (plan.Status == TStatusPlanu::NieZnaleziony) {
                    ++w.Odmowy;
                    w.OdmowyPozaZdjeciem += !z.Uciety && plan.Powod == TPowodPlanu::PozaZdjeciem ? 1 : 0;
                } else if (plan.Status == TStatusPlanu::ZOstrzezeniem) {
                    ++w.Ostrzezenia;
                    w.OstrzezeniaDobre += blad <= 1.5 ? 1 : 0;
                } else if (blad <= 1.5) {
                    ++w.Znalezione;
                    w.Bledy.push_back(blad);
                } else {
                    ++w.PewnieZle;
                    w.Bledy.push_back(blad);
                    std::snprintf(opis, sizeof opis,
                                  "    %s %d (%s): PEWNIE ZLE, blad %.2f px, pewnosc %.2f\n",
                                  NazwaPrzypadku(u.Przypadek), n, z.Odmiana, blad, plan.Pewnosc);
                }
                w.Zle += opis;
            }
        };
        std::vector<std::thread> watki;
        for (int i = 0; i < 4; ++i)
            watki.emplace_back(pracuj);
        for (std::thread &t : watki)
            t.join();
        TWynikPrzypadku razem;
        std::printf("Trudne zdjecia %dx%d, %d na przypadek:\n", podstawa.Szerokosc, podstawa.Wysokosc, ile);
        std::printf("  %-22s %6s %11s %13s %7s %10s %9s %8s\n", "przypadek", "zdjec", "znalezione",
                    "z ostrzez.", "odmowy", "pewnie zle", "p95 [px]", "ms/zdj.");
        for (int i = 0; i < LiczbaPrzypadkowZdjec; ++i) {
            const TWynikPrzypadku &w = wyniki[static_cast<size_t>(i)];
            std::printf("  %-22s %6d %11d %7d (%3d) %7d %10d %9.2f %8.1f\n",
                        NazwaPrzypadku(static_cast<TPrzypadekZdjecia>(i)), w.Zdjec, w.Znalezione,
                        w.Ostrzezenia, w.OstrzezeniaDobre, w.Odmowy, w.PewnieZle, Percentyl(w.Bledy, 0.95),
                        w.Czas / std::max(1, w.Zdjec));
            razem.Zdjec += w.Zdjec;
            razem.Znalezione += w.Znalezione;
            razem.Ostrzezenia += w.Ostrzezenia;
            razem.OstrzezeniaDobre += w.OstrzezeniaDobre;
            razem.Odmowy += w.Odmowy;
            razem.PewnieZle += w.PewnieZle;
            razem.Bledy.insert(razem.Bledy.end(), w.Bledy.begin(), w.Bledy.end());
            razem.Czas += w.Czas;
            razem.OdmowyPozaZdjeciem += w.OdmowyPozaZdjeciem;
            razem.Zle += w.Zle;
        }
        std::printf("  %-22s %6d %11d %7d (%3d) %7d %10d %9.2f %8.1f\n", "razem", razem.Zdjec,
                    razem.Znalezione, razem.Ostrzezenia, razem.OstrzezeniaDobre, razem.Odmowy,
                    razem.PewnieZle, Percentyl(razem.Bledy, 0.95), razem.Czas / std::max(1, razem.Zdjec));
        std::printf("  (z ostrzez.: w nawiasie ile z nich w granicy 1,5 px)\n"
                    "  odmowy calego arkusza jako wychodzacego poza zdjecie: %d\n%s",
                    razem.OdmowyPozaZdjeciem, razem.Zle.c_str());
        AStan.counters["znalezione_%"] = 100.0 * razem.Znalezione / std::max(1, razem.Zdjec);
        AStan.counters["ostrzezenia"] = razem.Ostrzezenia;
        AStan.counters["odmowy"] = razem.Odmowy;
        AStan.counters["pewnie_zle"] = razem.PewnieZle;
    }
}
BENCHMARK(BM_TrudneZdjecia)->Arg(100)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

// The 24 Mpx photo, made once for all the benchmarks that need it.
const TZdjecieArkusza &Zdjecie24Mpx()
{
    static const TZdjecieArkusza z = ZdjecieZestawu(0, TUstawieniaZdjecia{6000, 4000, 0.0});
    return z;
}

void BM_ZnajdzPlan24Mpx(benchmark::State &AStan)
{
    const TZdjecieArkusza &z = Zdjecie24Mpx();
    const TPoint2 klik{static_cast<float>(z.Klikniecie.x()), static_cast<float>(z.Klikniecie.y())};
    TZnalezionyPlan plan;
    for (auto _ : AStan) {
        plan = ZnajdzPlan(z.Obraz, klik);
        benchmark::DoNotOptimize(plan.Naroza.data());
    }
    AStan.counters["blad_px"] =
        plan.Status == TStatusPlanu::NieZnaleziony ? -1.0 : NajwiekszyBlad(plan.Naroza, Prawdziwe(z));
    AStan.counters["pewnosc"] = plan.Pewnosc;
}
BENCHMARK(BM_ZnajdzPlan24Mpx)->Unit(benchmark::kMillisecond)->UseRealTime();

// dom.jpg, the sample drawing: one click inside the house. Its outer corners
// are known from the photograph's geometry (tools/README.md): the sheet, 140
// pixels a metre with the house's top-left corner at (300, 250), laid into
// the photo by this homography.
TNarozaPlanu NarozaDomu()
{
    const QTransform arkusz(0.7511921, -0.018356294, -2.1280023e-05, -0.12268567, 0.63290722, -0.00010132797,
                            330, 150, 1);
    const auto zdjecie = [&](double AX, double AY) {
        const QPointF p = arkusz.map(QPointF(300 + 140 * AX, 250 + 140 * AY));
        return TPoint2{static_cast<float>(p.x()), static_cast<float>(p.y())};
    };
    return {zdjecie(0, 9), zdjecie(0, 0), zdjecie(12, 0), zdjecie(12, 9)};
}

void BM_ZnajdzPlanDom(benchmark::State &AStan)
{
    const QImage dom(QStringLiteral(WYMIARNIA_DOM_JPG));
    const TNarozaPlanu prawdziwe = NarozaDomu();
    // Metres (6, 4.5) of the house: the middle of its outline.
    const QTransform arkusz(0.7511921, -0.018356294, -2.1280023e-05, -0.12268567, 0.63290722, -0.00010132797,
                            330, 150, 1);
    const QPointF k = arkusz.map(QPointF(300 + 140 * 6.0, 250 + 140 * 4.5));
    const TPoint2 klik{static_cast<float>(k.x()), static_cast<float>(k.y())};
    TZnalezionyPlan plan;
    for (auto _ : AStan) {
        plan = ZnajdzPlan(dom, klik);
        benchmark::DoNotOptimize(plan.Naroza.data());
    }
    // How far the worst corner lies from the house's.
    AStan.counters["od_domu_px"] =
        plan.Status == TStatusPlanu::NieZnaleziony ? -1.0 : NajwiekszyBlad(plan.Naroza, prawdziwe);
    AStan.counters["status"] = static_cast<double>(plan.Status);
}
BENCHMARK(BM_ZnajdzPlanDom)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DopasujNarozaDom(benchmark::State &AStan)
{
    const QImage dom(QStringLiteral(WYMIARNIA_DOM_JPG));
    const TNarozaPlanu prawdziwe = NarozaDomu();
    TNarozaPlanu reczne = prawdziwe;
    for (TPoint2 &p : reczne)
        p = p + TPoint2{2.0f, -1.5f};
    TDopasowaneNaroza d;
    for (auto _ : AStan) {
        d = DopasujNaroza(dom, reczne);
        benchmark::DoNotOptimize(d.Naroza.data());
    }
    AStan.counters["blad_px"] = NajwiekszyBlad(d.Naroza, prawdziwe);
}
BENCHMARK(BM_DopasujNarozaDom)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZnajdzPlan24MpxSzary(benchmark::State &AStan)
{
    const TZdjecieArkusza &z = Zdjecie24Mpx();
    const QImage szary = z.Obraz.convertToFormat(QImage::Format_Grayscale8);
    const TBuforSzary bufor{szary.constBits(), szary.width(), szary.height(), szary.bytesPerLine()};
    const TPoint2 klik{static_cast<float>(z.Klikniecie.x()), static_cast<float>(z.Klikniecie.y())};
    for (auto _ : AStan) {
        const TZnalezionyPlan plan = ZnajdzPlan(TObrazAnalizy(bufor), klik);
        benchmark::DoNotOptimize(plan.Naroza.data());
    }
}
BENCHMARK(BM_ZnajdzPlan24MpxSzary)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DopasujNaroza24Mpx(benchmark::State &AStan)
{
    const TZdjecieArkusza &z = Zdjecie24Mpx();
    TNarozaPlanu reczne = Prawdziwe(z);
    // Clicked a few pixels off, as a hand does.
    const float przesuniecia[4][2] = {{3, -2}, {-4, 1}, {2, 4}, {-3, -3}};
    for (size_t i = 0; i < 4; ++i)
        reczne[i] = reczne[i] + TPoint2(przesuniecia[i][0], przesuniecia[i][1]);
    TDopasowaneNaroza wynik;
    for (auto _ : AStan) {
        wynik = DopasujNaroza(z.Obraz, reczne, 8.0);
        benchmark::DoNotOptimize(wynik.Naroza.data());
    }
    AStan.counters["blad_px"] = NajwiekszyBlad(wynik.Naroza, Prawdziwe(z));
}
BENCHMARK(BM_DopasujNaroza24Mpx)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication aplikacja(argc, argv);
    return UruchomBenchmarki(argc, argv);
}
