// Opening small crafted projects that ask for gigabytes: nested plans that
// keep a 32000 x 32000 rectangle their rulers cannot recompute, and a drawing
// state that would take many times its size once parsed. Each must be done
// with in well under a second and without the memory it asks for; the
// counter "MB_szczyt" is the process's peak resident memory during the open
// (the peak is reset just before it), "kB_pliku" the project's size.
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "persistence/TPaths.h"
#include "persistence/TWmr.h"
#include "persistence/TZapisywaczStanu.h"

#include "WspolneBench.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

QTemporaryDir *folder = nullptr;

// The resident-memory peak of this process, in MB, and its reset.
double SzczytMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &wiersz : status.readAll().split('\n'))
        if (wiersz.startsWith("VmHWM:"))
            return wiersz.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}
void ZerujSzczyt()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void Punkty(TElement &AElement, std::initializer_list<TPoint2> APunkty)
{
    for (const TPoint2 &p : APunkty)
        AElement.Punkty()->Add(p);
}

TElementLinijkaKalibracyjna *Linijka(TElementPlaszczyzna &APlan, std::uint8_t ATyp, TPoint2 AKoniec,
                                     float AMetry)
{
    auto *l = new TElementLinijkaKalibracyjna(&APlan);
    Punkty(*l, {{0, 0}, AKoniec});
    l->UstawTypLinijki(ATyp);
    l->UstawWartosc(ATyp == 0 ? TPoint2(AMetry, 0) : TPoint2(0, AMetry));
    if (ATyp == 0)
        APlan.UstawLinijkeH(std::unique_ptr<TElementLinijkaKalibracyjna>(l));
    else
        APlan.UstawLinijkeV(std::unique_ptr<TElementLinijkaKalibracyjna>(l));
    return l;
}

QString Projekt(const QString &ANazwa, const std::string &AStan)
{
    const QString obraz = folder->filePath(QStringLiteral("obraz.png"));
    if (!QFileInfo::exists(obraz)) {
        QImage o(400, 300, QImage::Format_RGB32);
        o.fill(Qt::white);
        o.save(obraz);
    }
    const QString sciezka = folder->filePath(ANazwa);
    TWmr wmr;
    wmr.DodajObraz(obraz, TFPNG);
    wmr.DodajPlik(AStan);
    wmr.Zapisz(sciezka);
    return sciezka;
}

// Three plans, each inside the last, with the rectangle 32000 x 32000 and
// rulers whose height rounds to nothing.
QString Zagniezdzone()
{
    auto korzen = std::make_unique<TElementPlaszczyzna>(nullptr);
    Punkty(*korzen, {{0, 300}, {0, 0}, {400, 0}, {400, 300}});
    TElementPlaszczyzna *rodzic = korzen.get();
    for (int i = 0; i < 3; ++i) {
        auto *plan = new TElementPlaszczyzna(rodzic, std::make_unique<TStanWidoku>());
        Punkty(*plan, {{10, 150}, {10, 10}, {200, 10}, {200, 150}});
        *plan->Przeksztalcenie().Punkty() = TListaPunktow({{0, 32000}, {0, 0}, {32000, 0}, {32000, 32000}});
        Linijka(*plan, 0, {100, 0}, 1e6f);
        Linijka(*plan, 1, {0, 100}, 1);
        rodzic->Podelementy().Add(std::unique_ptr<TElement>(plan));
        rodzic = plan;
    }
    return Projekt(QStringLiteral("zagniezdzone.wmr"), TZapisywaczStanu::ZapiszTekst(korzen->StanWidoku()));
}

// A real drawing's text with AMB megabytes of empty texts among its figures.
QString OgromnyStan(int AMB)
{
    auto korzen = std::make_unique<TElementPlaszczyzna>(nullptr);
    Punkty(*korzen, {{0, 300}, {0, 0}, {400, 0}, {400, 300}});
    std::string stan = TZapisywaczStanu::ZapiszTekst(korzen->StanWidoku());
    const std::string klucz = R"("Podelementy":[)";
    std::string wstawka;
    wstawka.reserve(size_t(AMB) << 20);
    while (wstawka.size() + 3 < (size_t(AMB) << 20))
        wstawka += R"("",)";
    stan.insert(stan.find(klucz) + klucz.size(), wstawka);
    return Projekt(QStringLiteral("stan_%1MB.wmr").arg(AMB), stan);
}

void Otworz(benchmark::State &AState, const QString &AProjekt)
{
    double szczyt = 0;
    for (auto _ : AState) {
        ZerujSzczyt();
        const double przed = SzczytMB();
        TKontrolerStanu k;
        k.UstawObszarRysowania(0, 800, 600);
        try {
            k.WczytajProjekt(AProjekt);
        } catch (const EBlad &) {
            // Refused: what is measured is how fast and at what cost.
        }
        szczyt = std::max(szczyt, SzczytMB() - przed);
    }
    AState.counters["MB_szczyt"] = szczyt;
    AState.counters["kB_pliku"] = static_cast<double>(QFileInfo(AProjekt).size()) / 1024.0;
}

void BM_OtwarcieZagniezdzonychPlanow(benchmark::State &AState)
{
    static const QString projekt = Zagniezdzone();
    Otworz(AState, projekt);
}
BENCHMARK(BM_OtwarcieZagniezdzonychPlanow)->Unit(benchmark::kMillisecond);

// 31 MB stays under the entry bound and is refused by its shape; 40 MB is
// stopped while unpacking.
void BM_OtwarcieOgromnegoStanu(benchmark::State &AState)
{
    const QString projekt = OgromnyStan(static_cast<int>(AState.range(0)));
    Otworz(AState, projekt);
}
BENCHMARK(BM_OtwarcieOgromnegoStanu)->Arg(31)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplikacja(argc, argv);
    QTemporaryDir tymczasowy;
    folder = &tymczasowy;
    // The picture copies go to a data folder of the bench's own.
    qputenv("XDG_DATA_HOME", tymczasowy.filePath(QStringLiteral("dane")).toUtf8());
    TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
    return UruchomBenchmarki(argc, argv);
}
