// Saving and loading a project whose picture is a 20 MB JPEG, against plainly copying
// the picture file: a save (and every recovery copy) should cost little more than that.
// The inputs come from the program's own writers: the picture from QImage's JPEG
// writer, the drawing state from TZapisywaczStanu, the project from TMigawkaProjektu.
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "persistence/PlikiTekstowe.h"
#include "persistence/TMigawkaProjektu.h"
#include "persistence/TWmr.h"
#include "persistence/TZapisywaczStanu.h"

#include "WspolneBench.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
constexpr qint64 g_rozmiarObrazu = 20 * 1000 * 1000;

// A photograph-like JPEG of at least ARozmiar bytes: noise at full quality
// hardly compresses, and the size is grown until the file is large enough.
void ZapiszJpeg(const QString &ASciezka, qint64 ARozmiar)
{
    int w = 2400, h = 1800;
    for (int proba = 0; proba < 6; ++proba) {
        if (!ZdjecieSzumu(w, h).save(ASciezka, "JPG", 100)) {
            std::fprintf(stderr, "bench_persistence: QImage nie zapisał JPEG-a %s\n", qPrintable(ASciezka));
            std::exit(1);
        }
        const qint64 rozmiar = QFileInfo(ASciezka).size();
        if (rozmiar >= ARozmiar)
            return;
        const double skala = std::sqrt(static_cast<double>(ARozmiar) / static_cast<double>(rozmiar)) * 1.02;
        w = static_cast<int>(w * skala);
        h = static_cast<int>(h * skala);
    }
    std::fprintf(stderr, "bench_persistence: JPEG za mały\n");
    std::exit(1);
}

// A drawing with 2000 polygons, as the program writes it.
std::string StanRysunku()
{
    auto korzen = std::make_unique<TElementPlaszczyzna>(nullptr);
    for (const TPoint2 &p : {TPoint2{0, 3000}, TPoint2{0, 0}, TPoint2{4000, 0}, TPoint2{4000, 3000}})
        korzen->DodajPunkt(p);
    for (int i = 0; i < 2000; ++i) {
        auto *w = new TElementWIelokat(korzen.get());
        const float x = static_cast<float>(i % 50) * 80, y = static_cast<float>(i / 50) * 70;
        for (const TPoint2 &p :
             {TPoint2{x, y}, TPoint2{x + 60, y}, TPoint2{x + 60, y + 50}, TPoint2{x, y + 50}})
            w->DodajPunkt(p);
        korzen->Podelementy().Add(std::unique_ptr<TElement>(w));
    }
    return TZapisywaczStanu::ZapiszTekst(korzen->StanWidoku());
}

struct TDane
{
    TDane()
    {
        ZapiszJpeg(Obraz(), g_rozmiarObrazu);
        migawka = TMigawkaProjektu(StanRysunku(), Obraz(), TFJPG);
        migawka.Zapisz(Projekt());
    }
    QString Obraz() const { return folder.filePath(QStringLiteral("obraz.jpg")); }
    QString Projekt() const { return folder.filePath(QStringLiteral("projekt.wmr")); }
    QTemporaryDir folder;
    TMigawkaProjektu migawka;
};

TDane &Dane()
{
    static TDane dane;
    return dane;
}

void BM_KopiowaniePlikuObrazu(benchmark::State &AStan)
{
    const std::filesystem::path z = QFile::encodeName(Dane().Obraz()).toStdString();
    const std::filesystem::path cel =
        QFile::encodeName(Dane().folder.filePath(QStringLiteral("kopia.jpg"))).toStdString();
    for (auto _ : AStan)
        std::filesystem::copy_file(z, cel, std::filesystem::copy_options::overwrite_existing);
    AStan.counters["MB"] = static_cast<double>(QFileInfo(Dane().Obraz()).size()) / 1e6;
}
BENCHMARK(BM_KopiowaniePlikuObrazu)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same copy made durable: a save flushes its file to disk before replacing the old
// project, so this is the fair floor for a save.
void BM_KopiowaniePlikuObrazuNaDysk(benchmark::State &AStan)
{
    const std::filesystem::path z = QFile::encodeName(Dane().Obraz()).toStdString();
    const std::filesystem::path cel =
        QFile::encodeName(Dane().folder.filePath(QStringLiteral("kopia.jpg"))).toStdString();
    for (auto _ : AStan) {
        std::filesystem::copy_file(z, cel, std::filesystem::copy_options::overwrite_existing);
        const int fd = ::open(cel.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0)
            AStan.SkipWithError("fsync kopii się nie udał");
        if (fd >= 0)
            ::close(fd);
    }
}
BENCHMARK(BM_KopiowaniePlikuObrazuNaDysk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The save's half off the user-interface thread: the snapshot written as a project
// (temporary file, fsync, rename, folder fsync).
void BM_ZapisProjektu(benchmark::State &AStan)
{
    const QString cel = Dane().folder.filePath(QStringLiteral("zapis.wmr"));
    for (auto _ : AStan)
        Dane().migawka.Zapisz(cel);
    AStan.counters["MB"] = static_cast<double>(QFileInfo(cel).size()) / 1e6;
}
BENCHMARK(BM_ZapisProjektu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WczytanieProjektu(benchmark::State &AStan)
{
    for (auto _ : AStan) {
        TWmr wmr;
        QString dane, bitmapa;
        TFormat format;
        wmr.Wczytaj(Dane().Projekt(), dane, bitmapa, format);
        benchmark::DoNotOptimize(CzytajPlikTekstowy(dane).size());
    }
}
BENCHMARK(BM_WczytanieProjektu)->Unit(benchmark::kMillisecond)->UseRealTime();

bool Podsumowanie(const TZbieraczWynikow &AWyniki)
{
    const TZbieraczWynikow::TWynik *kopia = AWyniki.Wynik("BM_KopiowaniePlikuObrazuNaDysk/real_time");
    const TZbieraczWynikow::TWynik *zapis = AWyniki.Wynik("BM_ZapisProjektu/real_time");
    if (kopia && zapis && kopia->Ms > 0)
        std::printf("\nZapis projektu / kopia obrazu z fsync: %.1f ms / %.1f ms = %.2fx\n", zapis->Ms,
                    kopia->Ms, zapis->Ms / kopia->Ms);
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    // The JPEG writer is a Qt image plugin.
    QGuiApplication aplikacja(argc, argv);
    return UruchomZPodsumowaniem(argc, argv, Podsumowanie);
}
