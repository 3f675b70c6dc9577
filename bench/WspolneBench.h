#pragma once
// What several benches share: a photograph-like picture, the run of the
// registered benchmarks inside an application object a bench has created,
// and a console report that keeps the figures for a summary after the run.
#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Every pixel differs from its neighbours, so nothing is served from a few
// cached lines or shared zero pages.
inline QImage ZdjecieSzumu(int AW, int AH)
{
    QImage o(AW, AH, QImage::Format_RGB32);
    for (int y = 0; y < o.height(); ++y) {
        auto *wiersz = reinterpret_cast<QRgb *>(o.scanLine(y));
        for (int x = 0; x < o.width(); ++x)
            wiersz[x] = 0xFF000000u | static_cast<QRgb>((x * 2654435761u) ^ (y * 40503u));
    }
    return o;
}

inline int UruchomBenchmarki(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Prints as the console always does and keeps, per benchmark, its real time
// in milliseconds and its counters: the median when repetitions are asked
// for, else the single run. A benchmark that failed keeps nothing.
class TZbieraczWynikow : public benchmark::ConsoleReporter
{
public:
    struct TWynik
    {
        double Ms = 0;
        std::map<std::string, double> Liczniki;
    };

    void ReportRuns(const std::vector<Run> &ARuny) override
    {
        for (const Run &r : ARuny) {
            if (r.error_occurred)
                continue;
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const bool pojedynczy = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            if (!mediana && !pojedynczy)
                continue;
            TWynik w;
            w.Ms = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
            for (const auto &[nazwa, licznik] : r.counters)
                w.Liczniki[nazwa] = licznik.value;
            _wyniki[r.run_name.str()] = std::move(w);
        }
        ConsoleReporter::ReportRuns(ARuny);
    }

    const TWynik *Wynik(const std::string &ANazwa) const
    {
        const auto it = _wyniki.find(ANazwa);
        return it == _wyniki.end() ? nullptr : &it->second;
    }

    // The first whose name starts so (a name goes on with its arguments and
    // options).
    const TWynik *WynikZPrzedrostkiem(const std::string &APrzedrostek) const
    {
        const auto it = _wyniki.lower_bound(APrzedrostek);
        return it != _wyniki.end() && it->first.compare(0, APrzedrostek.size(), APrzedrostek) == 0
                   ? &it->second
                   : nullptr;
    }

private:
    std::map<std::string, TWynik> _wyniki;
};

// Runs the benchmarks with ARaport and then calls APodsumowanie with it;
// 1 for unrecognised arguments or when the summary says the figures are missing.
template <class TPodsumowanie> int UruchomZPodsumowaniem(int &argc, char **argv, TPodsumowanie APodsumowanie)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TZbieraczWynikow raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    benchmark::Shutdown();
    return APodsumowanie(static_cast<const TZbieraczWynikow &>(raport)) ? 0 : 1;
}

// The least-squares slope of log(time) against log(size): 1 is linear
// growth, 2 quadratic. Needs two sizes at least.
inline double NachylenieLogLog(const std::vector<std::pair<double, double>> &APunkty)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = static_cast<double>(APunkty.size());
    for (const auto &[rozmiar, czas] : APunkty) {
        const double x = std::log(rozmiar), y = std::log(czas);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}
