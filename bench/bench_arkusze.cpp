// A drawing set of 60 A1 pages at 150 DPI: opening the PDF as sheets until the
// first is shown, switching to a sheet already rendered, the resident memory of
// the open set beyond one sheet's picture, and saving the set with one sheet
// changed against a plain copy of the file with fsync.
#include "WspolneBench.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "pdf/WczytajStronePDF.h"
#include "persistence/TPaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int Stron = 60;
constexpr int Dpi = 150;

// A1 portrait (594 x 841 mm: 1684 x 2384 pt), each page a floor of rooms.
QByteArray ZestawA1()
{
    QList<QByteArray> obiekty;
    obiekty << "<</Type/Catalog/Pages 2 0 R>>" << QByteArray();
    QByteArray dzieci;
    for (int n = 0; n < Stron; ++n) {
        QByteArray tresc = "1 w ";
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 16; ++j)
                tresc += QByteArray::number(100 + i * 120) + ' ' + QByteArray::number(100 + j * 135) +
                         " 110 " + QByteArray::number(125 + (n % 5)) + " re ";
        tresc += "S";
        obiekty << "<</Length " + QByteArray::number(tresc.size()) + ">>stream\n" + tresc + "\nendstream";
        obiekty << "<</Type/Page/Parent 2 0 R/MediaBox[0 0 1684 2384]/Contents " +
                       QByteArray::number(obiekty.size()) + " 0 R>>";
        dzieci += QByteArray::number(obiekty.size()) + " 0 R ";
    }
    obiekty[1] = "<</Type/Pages/Kids[" + dzieci + "]/Count " + QByteArray::number(Stron) + ">>";
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> miejsca;
    for (qsizetype i = 0; i < obiekty.size(); ++i) {
        miejsca << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + obiekty[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(obiekty.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype m : miejsca)
        pdf += QByteArray::number(m).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer<</Size " + QByteArray::number(obiekty.size() + 1) + "/Root 1 0 R>>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The page question answered as a user importing the whole set would.
class TWszystkieStrony : public TPodajStrone
{
public:
    bool PokazModalnie() override
    {
        UstawTekstStron(QStringLiteral("wszystkie"));
        UstawDPI(Dpi);
        return true;
    }
};

double RezydentnaMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pola = f.readAll().split(' ');
    return pola.size() > 1 ? pola[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20) : 0;
}

struct TZestaw
{
    TZestaw()
    {
        qputenv("XDG_DATA_HOME", dane.path().toUtf8());
        qputenv("TMPDIR", dane.path().toUtf8());
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        pdf = dane.filePath(QStringLiteral("zestaw.pdf"));
        QFile f(pdf);
        f.open(QIODevice::WriteOnly);
        f.write(ZestawA1());
        f.close();
        projekt = dane.filePath(QStringLiteral("zestaw.wmr"));
    }
    // Opens the PDF as a set of sheets in a fresh controller; the first is shown.
    std::unique_ptr<TKontrolerStanu> Otworz() const
    {
        auto k = std::make_unique<TKontrolerStanu>();
        k->UstawObszarRysowania(0, 1600, 1000);
        std::vector<TStronaPDF> strony;
        WczytajStronyPDF(
            pdf, [] { return std::make_unique<TWszystkieStrony>(); }, strony);
        std::vector<std::pair<QString, TOpisArkusza>> arkusze;
        for (const TStronaPDF &s : strony)
            arkusze.push_back(
                {s.PlikPNG, {QStringLiteral("Strona %1").arg(s.Strona), s.Strona, double(s.Dpi)}});
        k->WczytajArkusze(arkusze, false);
        for (const TStronaPDF &s : strony)
            QFile::remove(s.PlikPNG);
        return k;
    }
    QTemporaryDir dane;
    QString pdf;
    QString projekt;
};

TZestaw &Zestaw()
{
    static TZestaw z;
    return z;
}

void BM_OtwarcieZestawuPdf(benchmark::State &AStan)
{
    for (auto _ : AStan) {
        std::unique_ptr<TKontrolerStanu> k = Zestaw().Otworz();
        benchmark::DoNotOptimize(k->PlanGlowny()->StanWidoku().Bitmapa.constBits());
        AStan.PauseTiming();
        if (!QFile::exists(Zestaw().projekt))
            k->ZapiszProjekt(Zestaw().projekt);
        k.reset();
        AStan.ResumeTiming();
    }
    AStan.counters["arkuszy"] = Stron;
}
BENCHMARK(BM_OtwarcieZestawuPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The set saved, opened again; memory before and after, beyond the one
// picture decoded (the sheet shown).
void BM_PamiecZestawu(benchmark::State &AStan)
{
    double ponad = 0;
    for (auto _ : AStan) {
        const double przed = RezydentnaMiB();
        auto k = std::make_unique<TKontrolerStanu>();
        k->UstawObszarRysowania(0, 1600, 1000);
        k->WczytajProjekt(Zestaw().projekt);
        const QImage &obraz = k->PlanGlowny()->StanWidoku().Bitmapa;
        const double obrazMiB = double(obraz.sizeInBytes()) / (1 << 20);
        ponad = RezydentnaMiB() - przed - obrazMiB;
        AStan.counters["obraz_MiB"] = obrazMiB;
    }
    AStan.counters["ponad_obraz_MiB"] = ponad;
}
BENCHMARK(BM_PamiecZestawu)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A sheet shown before (its picture rendered and waiting on disk) shown again.
void BM_PrzelaczenieArkusza(benchmark::State &AStan)
{
    auto k = std::make_unique<TKontrolerStanu>();
    k->UstawObszarRysowania(0, 1600, 1000);
    k->WczytajProjekt(Zestaw().projekt);
    k->PokazArkusz(1);
    int i = 0;
    for (auto _ : AStan) {
        k->PokazArkusz(i++ % 2);
        benchmark::DoNotOptimize(k->PlanGlowny()->StanWidoku().Bitmapa.constBits());
    }
}
BENCHMARK(BM_PrzelaczenieArkusza)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// One sheet changed, the set saved; against a copy of the file with fsync.
void BM_ZapisZestawu(benchmark::State &AStan)
{
    auto k = std::make_unique<TKontrolerStanu>();
    k->UstawObszarRysowania(0, 1600, 1000);
    k->WczytajProjekt(Zestaw().projekt);
    const QString cel = Zestaw().dane.filePath(QStringLiteral("zapis.wmr"));
    const QString kopia = Zestaw().dane.filePath(QStringLiteral("kopia.wmr"));
    double kopiaMs = 0;
    for (auto _ : AStan) {
        k->ZmienNazweArkusza(0, QStringLiteral("Parter %1").arg(AStan.iterations()));
        k->ZapiszProjekt(cel);
        AStan.PauseTiming();
        QElapsedTimer t;
        t.start();
        QFile::remove(kopia);
        QFile::copy(Zestaw().projekt, kopia);
        const int fd = ::open(QFile::encodeName(kopia).constData(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
        kopiaMs += double(t.nsecsElapsed()) / 1e6;
        AStan.ResumeTiming();
    }
    AStan.counters["kopia_z_fsync_ms"] = kopiaMs / double(AStan.iterations());
    AStan.counters["MiB"] = double(QFile(cel).size()) / (1 << 20);
}
BENCHMARK(BM_ZapisZestawu)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return UruchomBenchmarki(argc, argv);
}
