// How well the stated ± covers the truth (docs/niepewnosc.md, "Calibration"):
// the simulated user of SymulacjaNiepewnosci clicks whole take-offs at fit
// (a third of a screen pixel per picture pixel), 1:1 and 4:1 on a
// sharp drawing and on photos blurred by one and two pixels; and the finder's
// corners on generated photos of sheets. Each benchmark runs its simulation
// once and reports the share of true values within one and two sigma as
// counters; the table after the run is the calibration table of the note.
#include "SymulacjaNiepewnosci.h"

#include "WspolneBench.h"
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Benchmarks pass indexes into these two arrays, not the values. Podsumowanie labels its rows by
// the same indexes, so a change of order or length must be repeated in its zoomy and obrazy; the
// last zoom, 0.0, is labelled "różne" there.
constexpr double Zoomy[] = {0.3, 1.0, 4.0, 0.0};
constexpr double Rozmycia[] = {0.0, 1.0, 2.0};
constexpr int Proby = 3000;

// Stores one quantity under two names, such as "pole_1s" and "pole_2s". Podsumowanie builds the
// same names to read them back, and prints the values with a percent sign without scaling them.
void Liczniki(benchmark::State &AStan, const std::string &ANazwa, const TPokrycie &P)
{
    AStan.counters[ANazwa + "_1s"] = P.W1();
    AStan.counters[ANazwa + "_2s"] = P.W2();
}

void BM_Kalibracja(benchmark::State &AStan)
{
    TUstawieniaSymulacji u;
    u.Zoom = Zoomy[AStan.range(0)];
    u.Rozmycie = Rozmycia[AStan.range(1)];
    u.Proby = Proby;
    // Every pair of arguments gets a seed of its own, the same in each run: zoom 2 with blur 1
    // adds 21 to the base. The pairs stay distinct while there are at most ten blurs.
    u.Ziarno = 20270105 + static_cast<std::uint64_t>(10 * AStan.range(0) + AStan.range(1));
    TWynikSymulacji w;
    for (auto _ : AStan)
        w = SymulujPomiary(u);
    Liczniki(AStan, "dlugosc", w.Dlugosc);
    Liczniki(AStan, "pole", w.Pole);
    Liczniki(AStan, "netto", w.PoleNetto);
    Liczniki(AStan, "obwod", w.Obwod);
    Liczniki(AStan, "sprawdzone", w.PoleSprawdzone);
    Liczniki(AStan, "punkty", w.Punkty);
    AStan.counters["sigma_pola_proc"] = w.PoleNetto.SigmaWzgl();
}
// Four zooms by three blurs give 12 runs. The argument names become part of the benchmark's name,
// as in "BM_Kalibracja/zoom:2/rozmycie:1", which Podsumowanie searches for.
BENCHMARK(BM_Kalibracja)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->ArgNames({"zoom", "rozmycie"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Takes the number of photos as its argument and reports two coverages of the same corners,
// "zapisana" and "dopasowanie", which end up as separate rows of the table.
void BM_NarozaSzukacza(benchmark::State &AStan)
{
    TNarozaSzukacza w;
    for (auto _ : AStan)
        w = SymulujNarozaSzukacza(0, static_cast<int>(AStan.range(0)));
    Liczniki(AStan, "zapisana", w.Zapisana);
    Liczniki(AStan, "dopasowanie", w.Dopasowanie);
    AStan.counters["znalezione"] = w.Znalezione;
    AStan.counters["blad_rms_px"] = w.BladRms;
}
BENCHMARK(BM_NarozaSzukacza)->Arg(200)->ArgName("zdjecia")->Iterations(1)->Unit(benchmark::kMillisecond);

// The blur read at the corners of generated photos against the blur given.
void BM_RozmycieZdjec(benchmark::State &AStan)
{
    TRozmyciaZdjec w;
    for (auto _ : AStan)
        w = PorownajRozmycia(0, static_cast<int>(AStan.range(0)));
    AStan.counters["naroza"] = w.Naroza;
    AStan.counters["odczytane_px"] = w.Odczytane;
    AStan.counters["zadane_px"] = w.Zadane;
    AStan.counters["stosunek"] = w.Stosunek;
}
BENCHMARK(BM_RozmycieZdjec)->Arg(100)->ArgName("zdjecia")->Iterations(1)->Unit(benchmark::kMillisecond);

// A missing counter gives -1, which no share or count can be, so it shows in the table as -1.0%
// instead of passing for a real zero.
double Licznik(const TZbieraczWynikow::TWynik &W, const std::string &ANazwa)
{
    const auto it = W.Liczniki.find(ANazwa);
    return it == W.Liczniki.end() ? -1.0 : it->second;
}

// Works only from the collected results, found by the start of their names. A benchmark that was
// filtered out on the command line simply leaves its rows out.
bool Podsumowanie(const TZbieraczWynikow &AWyniki)
{
    std::printf(
        "\nKalibracja niepewności (%d prób na wiersz; cel 68 +- 3 %% w 1 sigma, 95 +- 2 %% w 2 sigma):\n",
        Proby);
    std::printf("%-8s %-10s %-22s %10s %10s\n", "zoom", "obraz", "wielkość", "w 1 sigma", "w 2 sigma");
    // The first of each pair is the counter name given to Liczniki in BM_Kalibracja, the second
    // the label printed. A key without its counter there would print -1.0%.
    const std::pair<const char *, const char *> wielkosci[] = {{"dlugosc", "długość"},
                                                               {"pole", "pole"},
                                                               {"netto", "pole z otworem"},
                                                               {"obwod", "obwód"},
                                                               {"sprawdzone", "pole, skala sprawdzona"},
                                                               {"punkty", "punkt (każda oś)"}};
    const char *zoomy[] = {"dopasuj", "1:1", "4:1", "różne"};
    const char *obrazy[] = {"rysunek", "zdj. 1 px", "zdj. 2 px"};
    for (int z = 0; z < 4; ++z)
        for (int r = 0; r < 3; ++r) {
            // A prefix is enough because the library appends more to the name, such as the
            // iteration count. With one-digit indexes no prefix matches two runs.
            const TZbieraczWynikow::TWynik *w = AWyniki.WynikZPrzedrostkiem(
                "BM_Kalibracja/zoom:" + std::to_string(z) + "/rozmycie:" + std::to_string(r));
            if (!w)
                continue;
            for (const auto &[klucz, nazwa] : wielkosci)
                std::printf("%-8s %-10s %-22s %9.1f%% %9.1f%%\n", zoomy[z], obrazy[r], nazwa,
                            Licznik(*w, std::string(klucz) + "_1s"), Licznik(*w, std::string(klucz) + "_2s"));
        }
    if (const TZbieraczWynikow::TWynik *w = AWyniki.WynikZPrzedrostkiem("BM_NarozaSzukacza")) {
        std::printf("%-8s %-10s %-22s %9.1f%% %9.1f%%   (%.0f arkuszy, błąd RMS %.3f px)\n", "-", "arkusze",
                    "narożnik, zapisany", Licznik(*w, "zapisana_1s"), Licznik(*w, "zapisana_2s"),
                    Licznik(*w, "znalezione"), Licznik(*w, "blad_rms_px"));
        std::printf("%-8s %-10s %-22s %9.1f%% %9.1f%%\n", "-", "arkusze", "narożnik, samo dopas.",
                    Licznik(*w, "dopasowanie_1s"), Licznik(*w, "dopasowanie_2s"));
    }
    // These are pixel widths and their ratio, not coverages, so they get a sentence of their own
    // below the table.
    if (const TZbieraczWynikow::TWynik *w = AWyniki.WynikZPrzedrostkiem("BM_RozmycieZdjec"))
        std::printf("\nRozmycie odczytane w narożnikach arkuszy: %.2f px przy zadanym %.2f px "
                    "(średni stosunek %.2f, %.0f narożników)\n",
                    Licznik(*w, "odczytane_px"), Licznik(*w, "zadane_px"), Licznik(*w, "stosunek"),
                    Licznik(*w, "naroza"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // QGuiApplication takes its own options, such as -platform, out of argc and argv, so the
    // benchmark runner gets only the rest.
    QGuiApplication app(argc, argv);
    return UruchomZPodsumowaniem(argc, argv, Podsumowanie);
}
