// The report command run as a user runs it, a process of its own, on projects of
// 10 000 and 100 000 figures over a 60 Mpx photograph and on one over the
// biggest picture a drawing may hold (250 Mpx): wall time and peak memory of
// the process, against the plain way to the same data, unpacking the project
// with 7zz and reading its state with a JSON parser (the sum of both times,
// the larger of both peaks).
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "persistence/PlikiTekstowe.h"
#include "persistence/TMigawkaProjektu.h"
#include "persistence/TZapisywaczStanu.h"

#include "WspolneBench.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

char *g_ten = nullptr; // this program, run again as the JSON reader

void Punkty(TElement &AElement, std::initializer_list<TPoint2> APunkty)
{
    AElement.Punkty()->Clear();
    for (const TPoint2 &p : APunkty)
        AElement.DodajPunkt(p);
}

void Kalibruj(TElementPlaszczyzna &APlan, float AW, float AH)
{
    auto hw = std::make_unique<TElementLinijkaKalibracyjna>(&APlan);
    Punkty(*hw, {{0, 0}, {AW, 0}});
    hw->UstawWartosc({40, 0});
    hw->UstawTypLinijki(0);
    auto vw = std::make_unique<TElementLinijkaKalibracyjna>(&APlan);
    Punkty(*vw, {{0, 0}, {0, AH}});
    vw->UstawWartosc({0, 30});
    vw->UstawTypLinijki(1);
    APlan.UstawLinijkeH(std::move(hw));
    APlan.UstawLinijkeV(std::move(vw));
}

// ALiczba figures of four kinds in turn, in a grid over a picture AW x AH.
std::string Stan(int ALiczba, int AW, int AH)
{
    auto korzen = std::make_unique<TElementPlaszczyzna>(nullptr);
    const auto w = static_cast<float>(AW), h = static_cast<float>(AH);
    *korzen->Punkty() = TListaPunktow{{0.0f, h}, {0.0f, 0.0f}, {w, 0.0f}, {w, h}};
    TPrzeksztalceniaMacierzowe &t = korzen->Przeksztalcenie();
    t.Prostuj(*korzen->Punkty(), *korzen->Punkty(), false);
    korzen->PrzeksztalceniePodgladu().Prostuj(*t.ZAnaB(*korzen->Punkty()), *t.Punkty(), false);
    Kalibruj(*korzen, w, h);
    const int kolumny = 400;
    const float krok = w / kolumny, s = krok * 0.8f;
    for (int i = 0; i < ALiczba; ++i) {
        const float x = static_cast<float>(i % kolumny) * krok,
                    y = static_cast<float>((i / kolumny) % 300) * (h / 300) + static_cast<float>(i / 120000);
        std::unique_ptr<TElement> e;
        switch (i % 4) {
        case 0:
            e = std::make_unique<TElementProstokat>(korzen.get());
            Punkty(*e, {{x, y + s}, {x, y}, {x + s, y}, {x + s, y + s}});
            break;
        case 1:
            e = std::make_unique<TElementWIelokat>(korzen.get());
            Punkty(*e, {{x, y + s}, {x + s / 4, y}, {x + s, y + s / 8}, {x + s * 0.8f, y + s * 0.7f}});
            break;
        case 2:
            e = std::make_unique<TElementProstaLamana>(korzen.get());
            Punkty(*e, {{x, y}, {x + s / 3, y + s}, {x + s * 2 / 3, y}, {x + s, y + s}});
            break;
        default:
            e = std::make_unique<TElementLinijka>(korzen.get());
            Punkty(*e, {{x, y + s / 2}, {x + s, y + s / 2}});
            break;
        }
        korzen->Podelementy().Add(std::move(e));
    }
    return TZapisywaczStanu::ZapiszTekst(korzen->StanWidoku());
}

struct TDane
{
    QTemporaryDir folder;
    std::map<std::string, QString> projekty;

    QString Sciezka(const char *ANazwa) const { return folder.filePath(QString::fromUtf8(ANazwa)); }

    TDane()
    {
        // A photograph of 60 Mpx.
        const QString zdjecie = Sciezka("zdjecie.jpg");
        if (!ZdjecieSzumu(9500, 6300).save(zdjecie, "JPG", 85))
            std::abort();
        for (const int n : {10'000, 100'000}) {
            const QString p = Sciezka(n == 10'000 ? "10000.wmr" : "100000.wmr");
            TMigawkaProjektu(Stan(n, 9500, 6300), zdjecie, TFJPG).Zapisz(p);
            projekty[std::to_string(n)] = p;
        }
        // The biggest picture a drawing may hold: 20 000 x 12 500, in shades
        // of grey that compress well, so the file stays small and decoding
        // is all that costs.
        const QString duze = Sciezka("duze.jpg");
        {
            QImage o(20'000, 12'500, QImage::Format_Grayscale8);
            for (int y = 0; y < o.height(); ++y) {
                uchar *wiersz = o.scanLine(y);
                for (int x = 0; x < o.width(); ++x)
                    wiersz[x] = static_cast<uchar>((x / 64 + y / 64) * 7);
            }
            if (!o.save(duze, "JPG", 75))
                std::abort();
        }
        const QString p = Sciezka("250mpx.wmr");
        TMigawkaProjektu(Stan(1'000, 20'000, 12'500), duze, TFJPG).Zapisz(p);
        projekty["250mpx"] = p;
    }
};

TDane &Dane()
{
    static TDane dane;
    return dane;
}

struct TPomiar
{
    double Sekundy = 0;
    double MB = 0; // peak resident memory of the child
    int Kod = -1;
};

// Runs a program with its output thrown away; its own peak memory comes from wait4.
// A child's peak counts what it was forked with, so programs are started by a
// small helper forked at the very start, before any picture was made here.
TPomiar UruchomTeraz(const std::vector<std::string> &AArgumenty)
{
    std::vector<char *> argv;
    for (const std::string &a : AArgumenty)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int nic = ::open("/dev/null", O_WRONLY);
        ::dup2(nic, 1);
        ::dup2(nic, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    TPomiar wynik;
    int status = 0;
    rusage ru{};
    if (pid < 0 || ::wait4(pid, &status, 0, &ru) != pid)
        return wynik;
    wynik.Sekundy = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    wynik.MB = static_cast<double>(ru.ru_maxrss) / 1024.0;
    wynik.Kod = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return wynik;
}

int g_doPomocnika = -1, g_odPomocnika = -1;

bool CzytajWszystko(int AFd, void *ADane, size_t ADlugosc)
{
    auto *p = static_cast<char *>(ADane);
    while (ADlugosc > 0) {
        const ssize_t n = ::read(AFd, p, ADlugosc);
        if (n <= 0)
            return false;
        p += n;
        ADlugosc -= static_cast<size_t>(n);
    }
    return true;
}

bool PiszWszystko(int AFd, const void *ADane, size_t ADlugosc)
{
    const auto *p = static_cast<const char *>(ADane);
    while (ADlugosc > 0) {
        const ssize_t n = ::write(AFd, p, ADlugosc);
        if (n <= 0)
            return false;
        p += n;
        ADlugosc -= static_cast<size_t>(n);
    }
    return true;
}

// The helper: takes the arguments (NUL-separated, after their length), runs
// them and sends the measurement back, until its pipe closes.
void StartujPomocnika()
{
    int doP[2], odP[2];
    if (::pipe(doP) != 0 || ::pipe(odP) != 0)
        std::abort();
    if (::fork() == 0) {
        ::close(doP[1]);
        ::close(odP[0]);
        for (;;) {
            std::uint32_t dlugosc = 0;
            if (!CzytajWszystko(doP[0], &dlugosc, sizeof dlugosc))
                ::_exit(0);
            std::string bufor(dlugosc, '\0');
            if (!CzytajWszystko(doP[0], bufor.data(), dlugosc))
                ::_exit(0);
            std::vector<std::string> argumenty;
            for (size_t i = 0; i < bufor.size();) {
                const size_t k = bufor.find('\0', i);
                argumenty.push_back(bufor.substr(i, k - i));
                i = k + 1;
            }
            const TPomiar p = UruchomTeraz(argumenty);
            if (!PiszWszystko(odP[1], &p, sizeof p))
                ::_exit(0);
        }
    }
    ::close(doP[0]);
    ::close(odP[1]);
    g_doPomocnika = doP[1];
    g_odPomocnika = odP[0];
}

TPomiar Uruchom(const std::vector<std::string> &AArgumenty)
{
    std::string bufor;
    for (const std::string &a : AArgumenty)
        bufor += a + '\0';
    const auto dlugosc = static_cast<std::uint32_t>(bufor.size());
    TPomiar p;
    if (!PiszWszystko(g_doPomocnika, &dlugosc, sizeof dlugosc) ||
        !PiszWszystko(g_doPomocnika, bufor.data(), bufor.size()) ||
        !CzytajWszystko(g_odPomocnika, &p, sizeof p))
        p.Kod = -1;
    return p;
}

void BM_Komenda(benchmark::State &AStan, const std::string &AProjekt)
{
    const std::string projekt = QFile::encodeName(Dane().projekty.at(AProjekt)).toStdString();
    double mb = 0;
    for (auto _ : AStan) {
        const TPomiar p = Uruchom({WYMIARNIA_ZESTAWIENIE, projekt});
        if (p.Kod != 0) {
            AStan.SkipWithError("wymiarnia-zestawienie zakończyła się błędem");
            break;
        }
        AStan.SetIterationTime(p.Sekundy);
        mb = std::max(mb, p.MB);
    }
    AStan.counters["MB"] = mb;
}

// 7zz x into a fresh folder, then the state read by nlohmann::json in a process of its own.
void BM_RozpakowanieIJson(benchmark::State &AStan, const std::string &AProjekt)
{
    const std::string projekt = QFile::encodeName(Dane().projekty.at(AProjekt)).toStdString();
    double mb = 0;
    int n = 0;
    for (auto _ : AStan) {
        const QString cel = Dane().folder.filePath(QStringLiteral("x%1").arg(n++));
        const TPomiar x =
            Uruchom({"/usr/bin/7zz", "x", "-y", "-o" + QFile::encodeName(cel).toStdString(), projekt});
        // The state is the entry that is neither the manifest nor the picture.
        QString stan;
        for (const QFileInfo &f : QDir(cel).entryInfoList(QDir::Files))
            if (f.fileName() != QStringLiteral("MANIFEST") && f.suffix().isEmpty())
                stan = f.filePath();
        const TPomiar j = Uruchom({g_ten, "--czytaj-json", QFile::encodeName(stan).toStdString()});
        if (x.Kod != 0 || j.Kod != 0) {
            AStan.SkipWithError("7zz albo odczyt JSON się nie udał");
            break;
        }
        AStan.SetIterationTime(x.Sekundy + j.Sekundy);
        mb = std::max({mb, x.MB, j.MB});
        QDir(cel).removeRecursively();
    }
    AStan.counters["MB"] = mb;
}

int CzytajJson(const char *APlik)
{
    QFile f(QString::fromLocal8Bit(APlik));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray tekst = UsunBom(f.readAll());
    const nlohmann::json j = nlohmann::json::parse(tekst.constData(), tekst.constData() + tekst.size());
    return j.is_object() ? 0 : 1;
}

bool Podsumowanie(const TZbieraczWynikow &AWyniki)
{
    std::printf("\n%-10s %22s %22s %10s\n", "projekt", "komenda s / MB", "7zz + JSON s / MB", "krotnosc");
    for (const char *p : {"10000", "100000", "250mpx"}) {
        const auto *k = AWyniki.WynikZPrzedrostkiem(std::string("BM_Komenda/") + p + "/");
        const auto *r = AWyniki.WynikZPrzedrostkiem(std::string("BM_RozpakowanieIJson/") + p + "/");
        if (!k || !r)
            continue;
        std::printf("%-10s %12.3f / %7.0f %12.3f / %7.0f %4.1f / %3.1f\n", p, k->Ms / 1e3,
                    k->Liczniki.at("MB"), r->Ms / 1e3, r->Liczniki.at("MB"), k->Ms / r->Ms,
                    k->Liczniki.at("MB") / r->Liczniki.at("MB"));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--czytaj-json") == 0)
        return CzytajJson(argv[2]);
    g_ten = argv[0];
    StartujPomocnika();
    // The JPEG writer is a Qt image plugin.
    QGuiApplication aplikacja(argc, argv);
    for (const char *p : {"10000", "100000", "250mpx"}) {
        benchmark::RegisterBenchmark((std::string("BM_Komenda/") + p).c_str(), BM_Komenda, std::string(p))
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark((std::string("BM_RozpakowanieIJson/") + p).c_str(), BM_RozpakowanieIJson,
                                     std::string(p))
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    }
    return UruchomZPodsumowaniem(argc, argv, Podsumowanie);
}
