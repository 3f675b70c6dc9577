// What the user waits for at start: from creating the main window to the first
// frame that shows the sample drawing (the window, its ribbon and tree, the
// options, the controller and presenter, reading the 2400 x 1800 JPEG, the
// element tree and the first paint of the drawing surface).
#include "WspolneBench.h"
#include "app/TPresenterMain.h"
#include "persistence/TPaths.h"
#include "window/mainTFormMain.h"
#include "window/mainTPowierzchniaRysunku.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

void BM_StartDoPierwszejKlatki(benchmark::State &AStan)
{
    QTemporaryDir dane;
    qputenv("XDG_DATA_HOME", dane.filePath(QStringLiteral("dane")).toUtf8());
    TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
    // As "make run" starts it: the first show opens "dom.jpg" from the current folder.
    QFile::copy(QStringLiteral(WYMIARNIA_DOM_JPG), dane.filePath(QStringLiteral("dom.jpg")));
    const QString poprzedni = QDir::currentPath();
    QDir::setCurrent(dane.path());
    for (auto _ : AStan) {
        QElapsedTimer czas;
        czas.start();
        auto okno = std::make_unique<TFormMain>(dane.filePath(QStringLiteral("opcje.cfz")));
        bool namalowany = false;
        okno->Powierzchnia()->UstawOnPierwszyRysunek([&namalowany] { namalowany = true; });
        okno->show();
        while (!namalowany && czas.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!namalowany) {
            AStan.SkipWithError("the sample drawing was not painted");
            break;
        }
        AStan.SetIterationTime(static_cast<double>(czas.nsecsElapsed()) / 1e9);
        okno.reset();
        QApplication::processEvents();
    }
    QDir::setCurrent(poprzedni);
}
BENCHMARK(BM_StartDoPierwszejKlatki)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return UruchomBenchmarki(argc, argv);
}
