// The undo stack over long work: an hour of editing (3 600 changes, one a
// second) on a drawing of 2 000 rooms, with the bytes the stack holds and the
// process's resident memory read along the way; and the cost of undoing and
// redoing the largest kind of step (a turn of every element of a plan).
#include "WspolneBench.h"

#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"

#include <QFile>
#include <QUndoStack>

#include <memory>
#include <random>

namespace {

// Resident memory of the process in bytes.
double Rezydentna()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pola = f.readAll().split(' ');
    return pola.size() > 1 ? pola[1].toDouble() * 4096.0 : 0.0;
}

// A 4000 x 3000 picture whose root plan holds AIle rooms on a grid, one in ten
// an opening, and a levelling ruler last.
std::unique_ptr<TKontrolerStanu> Rysunek(int AIle)
{
    auto k = std::make_unique<TKontrolerStanu>();
    k->UstawObszarRysowania(0, 1600, 1000);
    QImage obraz(4000, 3000, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    k->UtworzRysunek(obraz);
    TElementPlaszczyzna &plan = *k->PlanGlowny();
    for (int i = 0; i < AIle; ++i) {
        const float x = static_cast<float>(40 + (i % 50) * 78), y = static_cast<float>(40 + (i / 50) * 70);
        auto e = std::make_unique<TElementWIelokat>(&plan);
        for (const TPoint2 p :
             {TPoint2(x, y + 50), TPoint2(x, y), TPoint2(x + 60, y), TPoint2(x + 60, y + 50)})
            e->DodajPunkt(p);
        e->UstawOdejmujMnie(i % 10 == 9);
        plan.Podelementy().Add(std::move(e));
    }
    auto l = std::make_unique<TElementLinijkaObrotowa>(&plan, 0);
    l->DodajPunkt(TPoint2(100, 2900));
    l->DodajPunkt(TPoint2(3000, 2950));
    plan.Podelementy().Add(std::move(l));
    return k;
}

void BM_GodzinaEdycji(benchmark::State &AStan)
{
    for (auto _ : AStan) {
        AStan.PauseTiming();
        std::unique_ptr<TKontrolerStanu> k = Rysunek(2000);
        TElementPlaszczyzna &plan = *k->PlanGlowny();
        std::mt19937 los(7);
        const double rssStart = Rezydentna();
        double stosPo600 = 0, stosNaKoniec = 0, rssPo600 = 0;
        AStan.ResumeTiming();
        for (int i = 0; i < 3600; ++i) {
            const TWidokElementow e = plan.Elementy();
            TElement *el = e[static_cast<int>(los() % static_cast<unsigned>(e.Count() - 1))];
            k->AktualnyStan()->Zaznaczony = el;
            switch (i % 6) {
            case 0:
                k->ZmienNazwe(QStringLiteral("Pokój %1").arg(i));
                break;
            case 1:
                k->UstawKolor(static_cast<std::uint32_t>(los() & 0xFFFFFFu));
                break;
            case 2:
                k->PrzelaczOdejmowanie();
                break;
            case 3:
                k->Kopiuj();
                k->Wklej(false);
                break;
            case 4:
                k->UsunElement();
                break;
            default: {
                // A drag of a corner by the pointer.
                const TPoint2 p =
                    k->AktualnyStan()->StanPodgladu->ObrazDoEkranu(el->Punkty()->Items(0), false);
                k->OnMouseMove(p);
                k->OnMouseDown(p, PrzyciskLewy);
                for (int j = 1; j <= 5; ++j)
                    k->OnMouseMove(p + TPoint2(static_cast<float>(j), static_cast<float>(j)));
                k->OnMouseUp(p + TPoint2(5, 5), PrzyciskLewy);
                break;
            }
            }
            if (i == 599) {
                stosPo600 = static_cast<double>(k->PamiecStosu());
                rssPo600 = Rezydentna();
            }
        }
        AStan.PauseTiming();
        stosNaKoniec = static_cast<double>(k->PamiecStosu());
        AStan.counters["kroki"] = k->StosZmian().count();
        AStan.counters["stos_po_600_KB"] = stosPo600 / 1024;
        AStan.counters["stos_po_3600_KB"] = stosNaKoniec / 1024;
        AStan.counters["rss_przyrost_do_600_MB"] = (rssPo600 - rssStart) / 1048576;
        AStan.counters["rss_przyrost_do_3600_MB"] = (Rezydentna() - rssStart) / 1048576;
        k.reset();
        AStan.ResumeTiming();
    }
}
BENCHMARK(BM_GodzinaEdycji)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Undo and redo of a turn of 2 000 rooms: every point of the plan comes back.
void BM_CofnijPonowPoziomowanie(benchmark::State &AStan)
{
    std::unique_ptr<TKontrolerStanu> k = Rysunek(2000);
    TElementPlaszczyzna &plan = *k->PlanGlowny();
    auto *linijka =
        dynamic_cast<TElementLinijkaObrotowa *>(plan.Podelementy()[plan.Podelementy().Count() - 1]);
    k->ObrocWgLinijki(linijka);
    for (auto _ : AStan) {
        k->Cofnij();
        k->Ponow();
    }
    AStan.counters["bajty_kroku"] = static_cast<double>(k->PamiecStosu());
}
BENCHMARK(BM_CofnijPonowPoziomowanie)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
