// The report command on a project of 1 000 elements (a 4000 x 3000 photograph,
// 20 nested plans of 10 figures each and 800 figures in the root plan): the
// whole run from opening the project to the CSV table, and to the PDF report
// with its drawing page; the table alone for comparison.
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "persistence/TPaths.h"
#include "reports/KomendaZestawienia.h"
#include "reports/Zestawienie.h"

#include "WspolneBench.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Unlike a plain append, this replaces whatever points the element already holds, then adds the
// new ones in the given order.
void Punkty(TElement &AElement, std::initializer_list<TPoint2> APunkty)
{
    AElement.Punkty()->Clear();
    for (const TPoint2 &p : APunkty)
        AElement.DodajPunkt(p);
}

// Gives the plan a horizontal ruler AW long and a vertical one AH long in the plan's own
// coordinates, each worth 10. For the root, 1000 units therefore stand for 10 on both axes.
void Kalibruj(TElementPlaszczyzna &APlan, float AW, float AH)
{
    auto hw = std::make_unique<TElementLinijkaKalibracyjna>(&APlan);
    // The raw pointer is for filling the ruler in; ownership stays with hw until it is moved into
    // the plan below.
    auto *h = hw.get();
    Punkty(*h, {{0, 0}, {AW, 0}});
    h->UstawWartosc({10, 0});
    // Type 0 goes with the horizontal ruler and a value along X, type 1 with the vertical one and
    // a value along Y; the pairs must match.
    h->UstawTypLinijki(0);
    auto vw = std::make_unique<TElementLinijkaKalibracyjna>(&APlan);
    auto *v = vw.get();
    Punkty(*v, {{0, 0}, {0, AH}});
    v->UstawWartosc({0, 10});
    v->UstawTypLinijki(1);
    APlan.UstawLinijkeH(std::move(hw));
    APlan.UstawLinijkeV(std::move(vw));
}

// Figure i of a grid cell at (AX, AY), four kinds in turn.
TElement *Figura(TElementPlaszczyzna &APlan, int AI, float AX, float AY, float AS)
{
    std::unique_ptr<TElement> w;
    switch (AI % 4) {
    case 0:
        w = std::make_unique<TElementProstokat>(&APlan);
        Punkty(*w, {{AX, AY + AS}, {AX, AY}, {AX + AS, AY}, {AX + AS, AY + AS}});
        break;
    case 1:
        w = std::make_unique<TElementWIelokat>(&APlan);
        Punkty(*w,
               {{AX, AY + AS}, {AX + AS / 4, AY}, {AX + AS, AY + AS / 8}, {AX + AS * 0.8f, AY + AS * 0.7f}});
        break;
    case 2:
        w = std::make_unique<TElementProstaLamana>(&APlan);
        Punkty(*w, {{AX, AY}, {AX + AS / 3, AY + AS}, {AX + AS * 2 / 3, AY}, {AX + AS, AY + AS}});
        break;
    default:
        w = std::make_unique<TElementLinijka>(&APlan);
        Punkty(*w, {{AX, AY + AS / 2}, {AX + AS, AY + AS / 2}});
        break;
    }
    // After the move w is empty, so the caller gets the pointer that Add returns, owned by the
    // plan.
    TElement *e = APlan.Podelementy().Add(std::move(w));
    return e;
}

// Builds the measured project once and saves it; the benchmarks then work from the file at
// sciezka, not from the controller used to make it.
struct TProjekt
{
    // The directory is deleted with this object, so the project file lasts only as long as the
    // TProjekt does.
    QTemporaryDir folder;
    QString sciezka;

    TProjekt()
    {
        // The data folder is redirected before the controller exists, so that its work stays in
        // the temporary folder.
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("dane")).toUtf8());
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        const QString obraz = folder.filePath(QStringLiteral("zdjecie.jpg"));
        ZdjecieSzumu(4000, 3000).save(obraz, "JPG", 85);
        TKontrolerStanu k;
        k.UstawObszarRysowania(0, 1600, 1000);
        k.WczytajObraz(obraz);
        TElementPlaszczyzna &root = *k.PlanGlowny();
        Kalibruj(root, 1000, 1000);
        // Starts at 2 for the root's rulers; 800 figures and 20 plans counted as 10 each bring it
        // to 1002.
        int n = 2;
        // 40 columns and 20 rows: the last figure starts at (3755, 2710) and ends at (3835, 2790),
        // inside the 4000 x 3000 picture.
        for (int i = 0; i < 800; ++i, ++n)
            Figura(root, i, 50.0f + static_cast<float>(i % 40) * 95, 50.0f + static_cast<float>(i / 40) * 140,
                   80);
        // Two rows of ten plans; the second row starts at y = 2790 and ends at 2845, just above
        // the first at 2850.
        for (int p = 0; p < 20; ++p) {
            const float x = 100.0f + static_cast<float>(p % 10) * 380,
                        y = 2850.0f - static_cast<float>(p / 10) * 60;
            auto *plan = root.Podelementy().Add(
                std::make_unique<TElementPlaszczyzna>(&root, std::make_unique<TStanWidoku>()));
            Punkty(*plan, {{x, y + 50}, {x + 10, y}, {x + 300, y + 5}, {x + 310, y + 55}});
            // The first pass gives the plan its rectangle, which the rulers need for their
            // lengths; the second follows once they are set.
            k.PrzeliczPlan(plan, false);
            const TListaPunktow r = *plan->Przeksztalcenie().Punkty();
            // Corners run bottom left, top left, top right, bottom right, so r[3].X is the width
            // and r[0].Y the height.
            Kalibruj(*plan, r[3].X, r[0].Y);
            k.PrzeliczPlan(plan, true);
            for (int i = 0; i < 7; ++i)
                Figura(*plan, i, 20.0f + static_cast<float>(i) * 150, 20, 100);
            n += 10; // the plan, 7 figures, 2 rulers
        }
        // This checks the tally kept by the loops, so changing a count above means changing this
        // number too.
        if (n != 1002) // the root's two rulers besides the 1 000 rows
            throw std::logic_error("liczba elementów");
        sciezka = folder.filePath(QStringLiteral("tysiac.wmr"));
        k.ZapiszProjekt(sciezka);
    }
};

TProjekt &Projekt()
{
    // Built on the first call, which each benchmark makes before its loop, so the construction is
    // not timed.
    static TProjekt projekt;
    return projekt;
}

void BM_KomendaCSV(benchmark::State &AStan)
{
    TProjekt &p = Projekt();
    std::size_t bajty = 0;
    for (auto _ : AStan) {
        QByteArray wyjscie;
        QString komunikaty;
        // A nonzero result means failure, and the command's own messages become the benchmark's
        // error text.
        if (UruchomZestawienie({p.sciezka}, wyjscie, komunikaty) != 0)
            AStan.SkipWithError(komunikaty.toStdString().c_str());
        bajty = static_cast<std::size_t>(wyjscie.size());
    }
    AStan.counters["bajty_csv"] = static_cast<double>(bajty);
}
BENCHMARK(BM_KomendaCSV)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KomendaPDF(benchmark::State &AStan)
{
    TProjekt &p = Projekt();
    // Every pass writes to the same path, so the size read after the loop is that of the last
    // report.
    const QString pdf = p.folder.filePath(QStringLiteral("raport.pdf"));
    for (auto _ : AStan) {
        QByteArray wyjscie;
        QString komunikaty;
        if (UruchomZestawienie({QStringLiteral("--pdf"), pdf, p.sciezka}, wyjscie, komunikaty) != 0)
            AStan.SkipWithError(komunikaty.toStdString().c_str());
    }
    AStan.counters["bajty_pdf"] = static_cast<double>(QFileInfo(pdf).size());
}
BENCHMARK(BM_KomendaPDF)->Unit(benchmark::kMillisecond)->UseRealTime();

// The table and its CSV from an open document: what the command adds to opening it.
void BM_TabelaICSV(benchmark::State &AStan)
{
    TProjekt &p = Projekt();
    TKontrolerStanu k;
    // Opened once outside the loop; the plan used below belongs to k.
    k.WczytajProjekt(p.sciezka);
    for (auto _ : AStan)
        benchmark::DoNotOptimize(ZestawienieCSV(Zestawienie(*k.PlanGlowny())));
}
BENCHMARK(BM_TabelaICSV)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform when the application is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Code using the default QLocale now formats the Polish way whatever the machine's settings.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    return UruchomBenchmarki(argc, argv);
}
