// Figures for the room finder on generated floor plans (tools/rzuty_pieter):
// 300 plans with walls 6 to 40 cm, doors with and without swings, windows,
// furniture, text, dimension chains, L-shaped rooms, blur, noise and a
// straightened perspective.
//
// One click per room (the tool, the click, Enter): per-room IoU against the
// generated truth, room F1 (a room counts as found at IoU 0,5 or more), false
// rooms (a proposal at IoU under 0,5) and missed rooms (nothing proposed, or
// a false one), the area error of rooms found, and the actions a floor takes
// (three a room found; a room missed costs an Esc for the false proposal and
// four actions for a rectangle by hand). "Znajdź pomieszczenia" (every room
// at once): the same matched one to one, with the rooms proposed that match
// none counted false. Printed once (a single iteration).
#include "GeneratorRzutow.h"
#include "WspolneBench.h"
#include "analysis/SzukaczPomieszczen.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Both benchmarks pass the plan numbers 1 to LiczbaRzutow to GenerujRzut, so their figures
// describe the same plans. TWynik::Drukuj also divides by it for the actions per floor, so a loop
// over fewer plans would understate that figure.
constexpr int LiczbaRzutow = 300;

QImage Maska(const QSize &ARozmiar, const QPolygonF &AObrys)
{
    QImage m(ARozmiar, QImage::Format_Grayscale8);
    // A QImage made from a size has uninitialised pixels, and the painter touches only the
    // outline, so the background has to be zeroed first.
    m.fill(0);
    QPainter g(&m);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.setRenderHint(QPainter::Antialiasing);
    g.drawPolygon(AObrys);
    return m;
}

// Intersection over union of two outlines, by their antialiased coverage.
double IoU(const QSize &ARozmiar, const QPolygonF &A, const QPolygonF &B)
{
    // Both masks take the picture's size, so equal x and y mean the same pixel; parts of an
    // outline beyond the picture are clipped and do not count.
    const QImage a = Maska(ARozmiar, A), b = Maska(ARozmiar, B);
    double czesc = 0, suma = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *pa = a.constScanLine(y), *pb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            // The smaller coverage counts as shared and the larger as the union: a pixel covered
            // 255 by one outline and 128 by the other adds 128 to czesc and 255 to suma.
            czesc += std::min(pa[x], pb[x]);
            suma += std::max(pa[x], pb[x]);
        }
    }
    // Two outlines that cover no pixel give 0 rather than a division of zero by zero.
    return suma > 0 ? czesc / suma : 0.0;
}

QPolygonF Obrys(const TZnalezionePomieszczenie &APokoj)
{
    QPolygonF p;
    for (const TPoint2 &q : APokoj.Naroza)
        p << QPointF(q.X, q.Y);
    return p;
}

// Nearest-rank percentile without interpolation, sorted on its own copy so the caller's order
// stays. For five values and AP 0.5 the index is 0.5 * 4 + 0.5 = 2.5, cut to 2, the middle one; AP
// 1.0 gives 4, the largest.
double Percentyl(std::vector<double> AWartosci, double AP)
{
    // Has to come before the index is computed, because size() - 1 is unsigned and would wrap
    // round for an empty vector.
    if (AWartosci.empty())
        return 0;
    std::sort(AWartosci.begin(), AWartosci.end());
    const auto i =
        static_cast<size_t>(std::clamp(AP * (AWartosci.size() - 1) + 0.5, 0.0, AWartosci.size() - 1.0));
    return AWartosci[i];
}

// Totals over all plans of one benchmark. Each true room adds one entry to IoUs and is counted in
// either Trafione or Pominiete; BledyPola holds only the rooms found. With one click, a false
// proposal raises both Falszywe and Pominiete.
struct TWynik
{
    int Prawdziwe = 0, Trafione = 0, Falszywe = 0, Pominiete = 0, WJednymProcencie = 0, IoU95 = 0;
    std::vector<double> IoUs, BledyPola;
    double Akcje = 0;

    void Drukuj(const char *ANazwa) const
    {
        // With 90 found, 5 false and 100 true rooms, precision is 90/95, recall 90/100 and F1
        // about 0.923. The guards give 0 when there is nothing to divide by.
        const double precyzja = Trafione + Falszywe > 0 ? double(Trafione) / (Trafione + Falszywe) : 0;
        const double czulosc = Prawdziwe > 0 ? double(Trafione) / Prawdziwe : 0;
        const double f1 = precyzja + czulosc > 0 ? 2 * precyzja * czulosc / (precyzja + czulosc) : 0;
        std::printf("%s: %d pomieszczen w %d rzutach\n", ANazwa, Prawdziwe, LiczbaRzutow);
        std::printf("  IoU: srednio %.4f  p5 %.4f  p50 %.4f; IoU >= 0,95: %.1f %%\n",
                    IoUs.empty() ? 0.0 : [&] {
                        double s = 0;
                        for (double v : IoUs)
                            s += v;
                        return s / IoUs.size();
                    }(),
                    Percentyl(IoUs, 0.05), Percentyl(IoUs, 0.5), 100.0 * IoU95 / std::max(1, Prawdziwe));
        std::printf("  F1 (IoU >= 0,5) %.4f  trafione %d  falszywe %d  pominiete %d\n", f1, Trafione,
                    Falszywe, Pominiete);
        // The percentiles cover only rooms found, but the share within 1 % is taken of all true
        // rooms, so missed rooms lower it.
        std::printf("  blad pola trafionych [%%]: p50 %.3f  p95 %.3f  max %.3f; w 1 %%: %.1f %% wszystkich\n",
                    Percentyl(BledyPola, 0.5), Percentyl(BledyPola, 0.95), Percentyl(BledyPola, 1.0),
                    100.0 * WJednymProcencie / std::max(1, Prawdziwe));
        if (Akcje > 0)
            std::printf("  akcji na pietro: %.1f (na 10 pomieszczen: %.1f)\n", Akcje / LiczbaRzutow,
                        10.0 * Akcje / std::max(1, Prawdziwe));
    }
};

void BM_JednoKlikniecie(benchmark::State &AStan)
{
    for (auto _ : AStan) {
        TWynik w;
        double czas = 0;
        for (int n = 1; n <= LiczbaRzutow; ++n) {
            const TRzutPietra rzut = GenerujRzut(static_cast<std::uint64_t>(n));
            TUstawieniaPomieszczen u;
            u.PikseliNaMetr = rzut.PikseliNaMetr;
            for (const TPomieszczenieRzutu &p : rzut.Pomieszczenia) {
                ++w.Prawdziwe;
                const auto t0 = std::chrono::steady_clock::now();
                const TZnalezionePomieszczenie z = ZnajdzPomieszczenie(
                    rzut.Obraz, {static_cast<float>(p.Wnetrze.x()), static_cast<float>(p.Wnetrze.y())}, u);
                // Only the search is summed here; generating the plan and scoring the answer stay
                // out of this mean, though they are in the time the benchmark itself reports.
                czas +=
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                const double iou = z.Status == TStatusPomieszczenia::Znalezione
                                       ? IoU(rzut.Obraz.size(), p.Obrys, Obrys(z))
                                       : 0.0;
                w.IoUs.push_back(iou);
                if (iou >= 0.95)
                    ++w.IoU95;
                if (iou >= 0.5) {
                    ++w.Trafione;
                    // Pole is in square pixels, so it is divided by the square of the scale:
                    // 125000 at 100 pixels to the metre is 12.5 m2, which against a true 12.4 is
                    // an error of about 0.8 %.
                    const double blad =
                        100.0 * std::fabs(z.Pole / (u.PikseliNaMetr * u.PikseliNaMetr) - p.Pole) / p.Pole;
                    w.BledyPola.push_back(blad);
                    if (blad <= 1.0)
                        ++w.WJednymProcencie;
                    w.Akcje += 3;
                } else {
                    if (z.Status == TStatusPomieszczenia::Znalezione)
                        ++w.Falszywe, w.Akcje += 1;
                    ++w.Pominiete;
                    // The failed attempt's three actions are charged on top of the four by hand,
                    // so a miss costs 7, or 8 with the Esc for a false proposal.
                    w.Akcje += 3 + 4;
                    std::printf("  rzut %3d %-10s IoU %.3f %s\n", n, qPrintable(p.Nazwa), iou,
                                qPrintable(z.Opis));
                }
            }
        }
        w.Drukuj("Jedno klikniecie");
        std::printf("  szukanie srednio %.1f ms\n", czas / std::max(1, w.Prawdziwe));
        AStan.counters["IoU_sr"] = w.IoUs.empty() ? 0 : [&] {
            double s = 0;
            for (double v : w.IoUs)
                s += v;
            return s / w.IoUs.size();
        }();
        AStan.counters["w_1%"] = 100.0 * w.WJednymProcencie / std::max(1, w.Prawdziwe);
        AStan.counters["falszywe"] = w.Falszywe;
        AStan.counters["pominiete"] = w.Pominiete;
    }
}
// One iteration already goes through every plan; more would print the whole report again.
BENCHMARK(BM_JednoKlikniecie)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

// Matching is greedy in the order of the true rooms: each takes the best proposal still free, and
// a later room cannot win it back.
void BM_WszystkiePomieszczenia(benchmark::State &AStan)
{
    for (auto _ : AStan) {
        TWynik w;
        for (int n = 1; n <= LiczbaRzutow; ++n) {
            const TRzutPietra rzut = GenerujRzut(static_cast<std::uint64_t>(n));
            TUstawieniaPomieszczen u;
            u.PikseliNaMetr = rzut.PikseliNaMetr;
            const std::vector<TZnalezionePomieszczenie> znalezione = ZnajdzPomieszczenia(rzut.Obraz, u);
            std::vector<bool> uzyte(znalezione.size(), false);
            // The tool, then Enter for all.
            w.Akcje += 2;
            for (const TPomieszczenieRzutu &p : rzut.Pomieszczenia) {
                ++w.Prawdziwe;
                double najlepsze = 0;
                // Stays 0 when nothing overlaps, which is harmless because ktore is read only once
                // najlepsze has reached 0.5.
                size_t ktore = 0;
                for (size_t i = 0; i < znalezione.size(); ++i) {
                    if (uzyte[i])
                        continue;
                    const double iou = IoU(rzut.Obraz.size(), p.Obrys, Obrys(znalezione[i]));
                    if (iou > najlepsze)
                        najlepsze = iou, ktore = i;
                }
                // A best overlap under 0.5 is still recorded, but its proposal stays free for the
                // rooms that follow.
                w.IoUs.push_back(najlepsze);
                if (najlepsze >= 0.95)
                    ++w.IoU95;
                if (najlepsze >= 0.5) {
                    uzyte[ktore] = true;
                    ++w.Trafione;
                    const double blad =
                        100.0 *
                        std::fabs(znalezione[ktore].Pole / (u.PikseliNaMetr * u.PikseliNaMetr) - p.Pole) /
                        p.Pole;
                    w.BledyPola.push_back(blad);
                    if (blad <= 1.0)
                        ++w.WJednymProcencie;
                } else {
                    ++w.Pominiete;
                    w.Akcje += 4;
                }
            }
            // Runs only after every true room has chosen, since until then an unused proposal may
            // still be matched.
            for (size_t i = 0; i < znalezione.size(); ++i)
                if (!uzyte[i])
                    ++w.Falszywe, w.Akcje += 2; // selected and deleted
        }
        w.Drukuj("Wszystkie pomieszczenia naraz");
        AStan.counters["falszywe"] = w.Falszywe;
        AStan.counters["pominiete"] = w.Pominiete;
    }
}
BENCHMARK(BM_WszystkiePomieszczenia)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication aplikacja(argc, argv);
    return UruchomBenchmarki(argc, argv);
}
