#pragma once
// What several benches share: a photograph-like picture and the run of the
// registered benchmarks inside an application object a bench has created.
#include <QImage>
#include <benchmark/benchmark.h>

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
