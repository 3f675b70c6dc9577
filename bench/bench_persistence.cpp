// Saving and loading a project whose picture is a 20 MB JPEG, against plainly copying
// the picture file: a save (and every recovery copy) should cost little more than that.
#include "persistence/PlikiTekstowe.h"
#include "persistence/TWmr.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
constexpr qsizetype g_rozmiarObrazu = 20 * 1000 * 1000;

struct TDane
{
    TDane()
    {
        QByteArray obraz(g_rozmiarObrazu, Qt::Uninitialized);
        // Random bytes do not compress, like a real JPEG.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(obraz.data()), g_rozmiarObrazu / 4);
        QFile plik(Obraz());
        if (!plik.open(QIODevice::WriteOnly) || plik.write(obraz) != obraz.size())
            std::abort();
        plik.close();
        std::string s = "{\"Typ\":0,\"Podelementy\":[";
        for (int i = 0; i < 2000; ++i)
            s += "{\"Nazwa\":\"Wielokąt " + std::to_string(i) + "\",\"Punkty\":[{\"X\":1.5,\"Y\":2.25}]},";
        stan = s + "{}]}";
        TWmr wmr;
        wmr.DodajObraz(Obraz(), TFJPG);
        wmr.DodajPlik(stan);
        wmr.Zapisz(Projekt());
    }
    QString Obraz() const { return folder.filePath(QStringLiteral("obraz.jpg")); }
    QString Projekt() const { return folder.filePath(QStringLiteral("projekt.wmr")); }
    QTemporaryDir folder;
    std::string stan;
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
        ::fsync(fd);
        ::close(fd);
    }
}
BENCHMARK(BM_KopiowaniePlikuObrazuNaDysk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZapisProjektu(benchmark::State &AStan)
{
    const QString cel = Dane().folder.filePath(QStringLiteral("zapis.wmr"));
    for (auto _ : AStan) {
        TWmr wmr;
        wmr.DodajObraz(Dane().Obraz(), TFJPG);
        wmr.DodajPlik(Dane().stan);
        wmr.Zapisz(cel);
    }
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
} // namespace

BENCHMARK_MAIN();
