// Opening small crafted projects that ask for gigabytes: nested plans that
// keep a 32000 x 32000 rectangle their rulers cannot recompute, and a drawing
// state that would take many times its size once parsed. Each must be done
// with in well under a second and without the memory it asks for; the
// counter "MB_szczyt" is the process's peak resident memory during the open
// (the peak is reset just before it), "kB_pliku" the project's size.
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TRysowanieHelpers.h"
#include "persistence/TPaths.h"
#include "persistence/TWmr.h"
#include "persistence/TZapisywaczStanu.h"

#include "WspolneBench.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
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

// A state of AGlebokosc plans, each inside the last, as a file could hold it
// (the text only: no drawing of that depth can be built to write it).
QString GlebokieZagniezdzenie(int AGlebokosc)
{
    std::string stan;
    const std::string plan =
        R"({"StanPodgladu":{"Przesuniecie":{"X":0,"Y":0},"Skala":1,"Rotacja":0},"Plaszczyzna":{"Typ":4,)"
        R"("Nazwa":"P","Kolor":0,"Punkty":[{"X":0,"Y":300},{"X":0,"Y":0},{"X":400,"Y":0},{"X":400,"Y":300}],)"
        R"("OdejmujMnie":false,"PunktyPrzeksztalcenia":[],"Podelementy":[]},"PodStany":[)";
    for (int i = 0; i < AGlebokosc; ++i)
        stan += plan;
    stan += "]}";
    for (int i = 1; i < AGlebokosc; ++i)
        stan += "]}";
    return Projekt(QStringLiteral("glebokie_%1.wmr").arg(AGlebokosc), stan);
}

// One self-overlapping polygon (a zigzag folding back over itself) of APunkty
// points: the label background triangulates it when the project opens.
QString DlugiWielokat(int APunkty)
{
    auto korzen = std::make_unique<TElementPlaszczyzna>(nullptr);
    Punkty(*korzen, {{0, 300}, {0, 0}, {400, 0}, {400, 300}});
    auto w = std::make_unique<TElementWIelokat>(korzen.get());
    for (int i = 0; i < APunkty; ++i) {
        const float t = float(i) / float(APunkty);
        w->Punkty()->Add({200 + 150 * std::cos(t * 6283.0f) * (i % 2 ? 1.0f : 0.4f),
                          150 + 120 * std::sin(t * 37.0f * 6.283f)});
    }
    korzen->Podelementy().Add(std::move(w));
    return Projekt(QStringLiteral("wielokat_%1.wmr").arg(APunkty),
                   TZapisywaczStanu::ZapiszTekst(korzen->StanWidoku()));
}

// A believable BMP header of 15000 x 15000 pixels over a hundred bytes.
QString BombaBmp()
{
    QByteArray b(54 + 100, '\0');
    b[0] = 'B';
    b[1] = 'M';
    const auto le32 = [&b](int AGdzie, quint32 AWartosc) {
        for (int i = 0; i < 4; ++i)
            b[AGdzie + i] = char((AWartosc >> (8 * i)) & 0xFF);
    };
    le32(2, quint32(b.size()));
    le32(10, 54);
    le32(14, 40);
    le32(18, 15000);
    le32(22, 15000);
    b[26] = 1;
    b[28] = 24;
    const QString obraz = folder->filePath(QStringLiteral("bomba.bmp"));
    QFile f(obraz);
    f.open(QIODevice::WriteOnly);
    f.write(b);
    f.close();
    auto korzen = std::make_unique<TElementPlaszczyzna>(nullptr);
    Punkty(*korzen, {{0, 300}, {0, 0}, {400, 0}, {400, 300}});
    const QString sciezka = folder->filePath(QStringLiteral("bomba_bmp.wmr"));
    TWmr wmr;
    wmr.DodajObraz(obraz, TFPNG);
    wmr.DodajPlik(TZapisywaczStanu::ZapiszTekst(korzen->StanWidoku()));
    wmr.Zapisz(sciezka);
    return sciezka;
}

// 50000 levels are refused before anything is built; 64 are read.
void BM_OtwarcieGlebokoZagniezdzonych(benchmark::State &AState)
{
    const QString projekt = GlebokieZagniezdzenie(static_cast<int>(AState.range(0)));
    Otworz(AState, projekt);
}
BENCHMARK(BM_OtwarcieGlebokoZagniezdzonych)->Arg(64)->Arg(50000)->Unit(benchmark::kMillisecond);

// 5000 points (the most an element may have) are opened; 50000 are refused.
void BM_OtwarcieDlugiegoWielokata(benchmark::State &AState)
{
    const QString projekt = DlugiWielokat(static_cast<int>(AState.range(0)));
    Otworz(AState, projekt);
}
BENCHMARK(BM_OtwarcieDlugiegoWielokata)->Arg(1000)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The label background's triangulation of the same polygon, alone.
void BM_TriangulacjaDlugiegoWielokata(benchmark::State &AState)
{
    const int n = static_cast<int>(AState.range(0));
    TListaPunktow punkty;
    // Scattered points: an outline crossing itself everywhere.
    std::uint32_t x = 12345;
    const auto los = [&x](float AZakres) {
        x = x * 1664525u + 1013904223u;
        return float(x >> 8) / float(1u << 24) * AZakres;
    };
    if (AState.range(1) == 0)
        for (int i = 0; i < n; ++i)
            punkty.Add({los(400), los(300)});
    else if (AState.range(1) == 1) // a comb: every ear is cut only after scanning the whole outline
        for (int i = 0; i < n; ++i)
            punkty.Add({float(i / 2) * 0.07f, i % 4 == 1 || i % 4 == 2 ? 300.0f : 0.0f});
    else // a star crossing itself at every edge, its corners wobbling in and out
        for (int i = 0; i < n; ++i) {
            const double kat = 6.283185307179586 * double(i) * double(n / 2 - 1) / double(n);
            const double r = 150 + (i % 3) * 20;
            punkty.Add({float(200 + r * std::cos(kat)), float(150 + r * std::sin(kat))});
        }
    for (auto _ : AState) {
        TListaIndeksow indeksy;
        benchmark::DoNotOptimize(TRysowanieHelpers::Trianguluj(punkty, indeksy));
    }
}
BENCHMARK(BM_TriangulacjaDlugiegoWielokata)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

void BM_OtwarcieBombyBmp(benchmark::State &AState)
{
    static const QString projekt = BombaBmp();
    Otworz(AState, projekt);
}
BENCHMARK(BM_OtwarcieBombyBmp)->Unit(benchmark::kMillisecond);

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
