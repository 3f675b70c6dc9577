// Reading a large bill of quantities into grid rows: every bill the estimating
// program publishes after a drop is read on the user-interface thread, so a big
// estimate must not freeze the window.
#include "estimate/bill/TJSON2Przedmiar.h"
#include "estimate/bill/TPrzedmiarDS.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <string>

namespace {

// 10 000 measurement lines: 50 sections of 20 positions, each position with two
// sets of 5 lines (so set headings are produced too), texts as the estimating
// program writes them.
QString DuzyPrzedmiar()
{
    std::string s = R"({"nazwa":"Kosztorys budynku","dzieci":[)";
    int ident = 1;
    for (int d = 0; d < 50; ++d) {
        s += R"({"Typ":"D","Lp":")" + std::to_string(d + 1) + R"(","Podstawa":"","Opis":"Dział )" +
             std::to_string(d + 1) + R"(","Ident":)" + std::to_string(ident++) +
             R"(,"Obmiary":[],"dzieci":[)";
        for (int p = 0; p < 20; ++p) {
            s +=
                R"({"Typ":"P","Lp":")" + std::to_string(d + 1) + "." + std::to_string(p + 1) +
                R"(","Podstawa":"KNR 2-02 0101-01","Opis":"Tynki wewnętrzne zwykłe kat. III na ścianach","Ident":)" +
                std::to_string(ident++) + R"(,"Obmiary":[)";
            for (int o = 0; o < 2; ++o) {
                s += R"({"Ident":)" + std::to_string(ident++) + R"(,"Opis":"kondygnacja )" +
                     std::to_string(o) + R"(","linie":[)";
                for (int l = 0; l < 5; ++l) {
                    s += R"({"Podstawa":"Pokój )" + std::to_string(l + 1) +
                         R"(","Lin":"(3,25+4,10)*2*2,75","Wartosc":"40,43","JM":"m2","Ident":)" +
                         std::to_string(ident++) + "}";
                    if (l < 4)
                        s += ",";
                }
                s += R"(],"JM":"m2","Razem":"202,13"})";
                if (o < 1)
                    s += ",";
            }
            s += R"(],"dzieci":[]})";
            if (p < 19)
                s += ",";
        }
        s += "]}";
        if (d < 49)
            s += ",";
    }
    return QString::fromStdString(s + "]}");
}

const QString &Przedmiar()
{
    static const QString przedmiar = DuzyPrzedmiar();
    return przedmiar;
}

// What the presenter does with a received bill: convert the text, parse, build rows.
void BM_PrzedmiarNaWiersze10000Linii(benchmark::State &AStan)
{
    size_t wiersze = 0;
    for (auto _ : AStan) {
        const TWiersze w = TJSON2Przedmiar(Przedmiar()).ZwrocWiersze();
        wiersze = w.size();
        benchmark::DoNotOptimize(w.data());
    }
    AStan.counters["wiersze"] = static_cast<double>(wiersze);
    AStan.counters["MB"] = static_cast<double>(Przedmiar().toUtf8().size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PrzedmiarNaWiersze10000Linii)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same, ending in the grid's model as the window sees it.
void BM_PrzedmiarDoModelu10000Linii(benchmark::State &AStan)
{
    TPrzedmiarDS ds;
    for (auto _ : AStan)
        ds.Wczytaj(Przedmiar());
}
BENCHMARK(BM_PrzedmiarDoModelu10000Linii)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
