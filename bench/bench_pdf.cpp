// Rendering a PDF page to PNG: an A3 sheet of a few thousand vector strokes at
// 300 DPI, through our reader and, for comparison, through MuPDF's own
// `mutool draw` (same engine, two threads) and poppler's pdftoppm. The peers
// run as processes, so their CPU time is taken from the finished children and
// shown as the counter cpu_ms; ours is the whole process's (every thread).
#include "pdf/TPDFReader.h"

#include "WspolneBench.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

#include <sys/resource.h>

namespace {

constexpr int Kreski = 4000;
constexpr int Dpi = 300;

// An A3 page (842 x 1191 points) drawn like a plotted floor plan: a few thousand
// short strokes (walls, hatching, dimension lines; every tenth a polyline) in
// several widths and greys, over a grid of axis lines across the whole sheet.
QByteArray PdfA3()
{
    std::mt19937 los(7);
    std::uniform_real_distribution<double> x(40, 800), y(40, 1150), krok(-60, 60), grubosc(0.1, 2.0),
        szarosc(0, 0.6);
    const auto liczba = [](double AWartosc) { return QByteArray::number(AWartosc, 'f', 2); };
    QByteArray tresc = "0.8 G 0.3 w\n";
    for (int i = 0; i < 40; ++i) {
        const double px = 20 + i * 20.0, py = 20 + i * 29.0;
        tresc += liczba(px) + " 20 m " + liczba(px) + " 1170 l S " + "20 " + liczba(py) + " m 822 " +
                 liczba(py) + " l S\n";
    }
    for (int i = 0; i < Kreski; ++i) {
        tresc += liczba(szarosc(los)) + " G " + liczba(grubosc(los)) + " w ";
        double px = x(los), py = y(los);
        tresc += liczba(px) + ' ' + liczba(py) + " m ";
        const int odcinki = i % 10 == 0 ? 6 : 1;
        for (int j = 0; j < odcinki; ++j) {
            px += krok(los);
            py += krok(los);
            tresc += liczba(px) + ' ' + liczba(py) + " l ";
        }
        tresc += "S\n";
    }
    const QList<QByteArray> obiekty = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 841.89 1190.55] /Resources << >> /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(tresc.size()) + " >>\nstream\n" + tresc + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> przesuniecia;
    for (int i = 0; i < obiekty.size(); ++i) {
        przesuniecia << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + obiekty[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (const qsizetype p : przesuniecia)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

struct TDane
{
    QTemporaryDir folder;
    QString pdf;
    TDane() : pdf(folder.filePath(QStringLiteral("a3.pdf")))
    {
        QFile plik(pdf);
        if (!plik.open(QIODevice::WriteOnly) || plik.write(PdfA3()) < 0)
            qFatal("cannot write the bench PDF");
    }
};

TDane &Dane()
{
    static TDane dane;
    return dane;
}

// The whole import work: open, render, write the PNG file.
void BM_TPDFReader_A3_300dpi(benchmark::State &AStan)
{
    const QString png = Dane().folder.filePath(QStringLiteral("nasz.png"));
    for (auto _ : AStan) {
        const TPDFReader czytnik(Dane().pdf);
        czytnik.ZapiszStrone(png, 0, Dpi);
    }
    AStan.counters["PNG_KiB"] = double(QFile(png).size()) / 1024;
}
BENCHMARK(BM_TPDFReader_A3_300dpi)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// CPU time of the waited-for children so far, in milliseconds.
double CzasDzieci()
{
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return (double(r.ru_utime.tv_sec) + double(r.ru_stime.tv_sec)) * 1e3 +
           (double(r.ru_utime.tv_usec) + double(r.ru_stime.tv_usec)) / 1e3;
}

// The same page through MuPDF's command-line renderer with two threads,
// process start included.
void BM_mutool_draw_T2_A3_300dpi(benchmark::State &AStan)
{
    const QString mutool = QStandardPaths::findExecutable(QStringLiteral("mutool"));
    if (mutool.isEmpty()) {
        AStan.SkipWithError("mutool is not installed (mupdf-tools)");
        return;
    }
    const QString png = Dane().folder.filePath(QStringLiteral("mutool.png"));
    const double przed = CzasDzieci();
    for (auto _ : AStan) {
        QProcess proces;
        proces.start(mutool, {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"),
                              QString::number(Dpi), QStringLiteral("-T"), QStringLiteral("2"),
                              QStringLiteral("-o"), png, Dane().pdf, QStringLiteral("1")});
        if (!proces.waitForFinished(-1) || proces.exitCode() != 0) {
            AStan.SkipWithError("mutool draw failed");
            return;
        }
    }
    AStan.counters["cpu_ms"] = benchmark::Counter((CzasDzieci() - przed), benchmark::Counter::kAvgIterations);
    AStan.counters["PNG_KiB"] = double(QFile(png).size()) / 1024;
}
BENCHMARK(BM_mutool_draw_T2_A3_300dpi)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same page through pdftoppm, process start included (a few milliseconds).
void BM_pdftoppm_A3_300dpi(benchmark::State &AStan)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        AStan.SkipWithError("pdftoppm is not installed");
        return;
    }
    const QString prefiks = Dane().folder.filePath(QStringLiteral("poppler"));
    const double przed = CzasDzieci();
    for (auto _ : AStan) {
        QProcess proces;
        proces.start(pdftoppm, {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"),
                                QStringLiteral("-singlefile"), Dane().pdf, prefiks});
        if (!proces.waitForFinished(-1) || proces.exitCode() != 0) {
            AStan.SkipWithError("pdftoppm failed");
            return;
        }
    }
    AStan.counters["cpu_ms"] = benchmark::Counter((CzasDzieci() - przed), benchmark::Counter::kAvgIterations);
    AStan.counters["PNG_KiB"] = double(QFile(prefiks + QStringLiteral(".png")).size()) / 1024;
}
BENCHMARK(BM_pdftoppm_A3_300dpi)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplikacja(argc, argv);
    return UruchomBenchmarki(argc, argv);
}
