// How long Ctrl+S holds the user-interface thread on drawings of 2 000, 10 000
// and 30 000 figures over a 6000 x 4000 photograph: the presenter's Zapisz
// from the call to its return, as the window calls it. Whatever the save
// leaves to a worker (the text made from a copy of the values, the archive
// written and flushed) is waited for outside the timing, and timed on its own.
#include "WspolneBench.h"
#include "app/TPresenterMain.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "persistence/TMigawkaProjektu.h"
#include "persistence/TPaths.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <map>

namespace {
// A window stub that answers the presenter without showing anything: notifications are empty
// bodies and questions get fixed replies, so no display work or waiting for a user enters the
// timings.
class TWidokCichy : public IMainView
{
public:
    QString Plik;
    void UpdateControls() override {}
    void WyswietlPopupMenuPlaszczyzny() override {}
    void ZapytajOSzerokoscLinijki() override {}
    void ZapytajOWysokoscLinijki() override {}
    void ZapytajOElement(const QStringList &) override {}
    void ZapytajONazweIKolor(bool) override {}
    void WypelnijDrzewo(const TListaNodow &) override {}
    void WstawWiersz(const INod *, int, const PNod &) override {}
    void UsunWiersz(const INod &) override {}
    void OdswiezWiersz(const INod &) override {}
    QList<int> ZwrocZaznaczoneNody() override { return {}; }
    int ZwrocTopNode() override { return -1; }
    void UstawTopNode(int) override {}
    int ZwrocFocusedNode() override { return -1; }
    void UstawFocusedNode(int) override {}
    void UwidocznijFocusowany() override {}
    void PrzesunKursor(int, int) override {}
    void SetCursor(Qt::CursorShape) override {}
    void RestoreCursor() override {}
    void UstawDSPrzedmiar(QAbstractTableModel *) override {}
    void WyslijKomende(const QString &) override {}
    void UstawFocusedRecordIndex(int) override {}
    bool CzyJestemJedynaWymiarnia() override { return true; }
    bool CzyBylamPierwszaWymiarnia() override { return true; }
    void WypelnijHistorie(const TListaHistorii &) override {}
    void UstawStatusBar(const QString &) override {}
    void WyczyscStatusBar() override {}
    void WyswietlAlert(const QString &, const QString &) override {}
    void UstawNazwePliku(const QString &) override {}
    int PokazZadanie(const TZadanie &) override { return 101; }
    void PokazKomunikat(TRodzajKomunikatu, const QString &, const QString &) override {}
    // Stands in for the save dialog by accepting at once with the path in Plik, so Plik must be
    // filled before the first save.
    bool ZapytajOPlikDoZapisu(const TDialogZapisu &, QString &OPlik) override
    {
        OPlik = Plik;
        return true;
    }
    std::unique_ptr<IPodajStrone> UtworzPodajStrone() override { return nullptr; }
    void UstawTekstSchowka(const QString &) override {}
};

// Appends in the order given and clears nothing, so it suits freshly made elements.
void UstawPunkty(TElement &AElement, std::initializer_list<TPoint2> APunkty)
{
    for (TPoint2 p : APunkty)
        AElement.DodajPunkt(p);
}

struct TFolder
{
    TFolder()
    {
        // Set before any document is built, so application data goes to the temporary folder
        // instead of the user's own.
        qputenv("XDG_DATA_HOME", dane.path().toUtf8());
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        obraz = dane.filePath(QStringLiteral("plan.jpg"));
        // The presenter opens its picture from a path, so the noise has to exist as a real file;
        // without it there is nothing to measure.
        if (!ZdjecieSzumu(6000, 4000).save(obraz, "JPG", 90))
            std::abort();
    }
    QTemporaryDir dane;
    QString obraz;
};

TFolder &Folder()
{
    // Made on the first call and shared by the documents of every size, so the large photograph is
    // generated and compressed once.
    static TFolder f;
    return f;
}

struct TDokument
{
    explicit TDokument(int ALiczba)
    {
        k.UstawObszarRysowania(0, 1200, 800);
        p = std::make_unique<TPresenterMain>(&widok, &k);
        // Opening the picture comes before PlanGlowny is used below, because the rulers and
        // figures are attached to that root plan.
        if (!p->Otworz(Folder().obraz, false))
            std::abort();
        TElementPlaszczyzna &root = *k.PlanGlowny();
        auto *h = new TElementLinijkaKalibracyjna(&root);
        UstawPunkty(*h, {{0, 0}, {6000, 0}});
        // Both rulers give the same scale: 6000 pixels for 60 across and 4000 for 40 down, which
        // is 100 pixels per unit.
        h->UstawWartosc({60, 0});
        root.UstawLinijkeH(std::unique_ptr<TElementLinijkaKalibracyjna>(h));
        auto *v = new TElementLinijkaKalibracyjna(&root);
        UstawPunkty(*v, {{0, 0}, {0, 4000}});
        v->UstawWartosc({0, 40});
        v->UstawTypLinijki(1);
        root.UstawLinijkeV(std::unique_ptr<TElementLinijkaKalibracyjna>(v));
        for (int i = 0; i < ALiczba; ++i) {
            // Figures lie on a grid of 200 columns and 150 rows. For i = 10000 the column is 0 and
            // the row 50, giving x = 2 and y = 1302. The largest size, 30000, fills the grid
            // exactly; a higher index would wrap to the top. The last column reaches x + 25 =
            // 5997, still inside the picture.
            const float x = static_cast<float>((i % 200) * 30 + 2);
            const float y = static_cast<float>((i / 200) % 150 * 26 + 2);
            TElement *e = nullptr;
            switch (i % 4) {
            case 0: {
                auto *w = new TElementWIelokat(&root);
                UstawPunkty(*w, {{x, y}, {x + 25, y + 1}, {x + 20, y + 22}, {x + 2, y + 18}});
                // Polygons come at multiples of 4, so every second one is flagged: 0 and 8 are, 4
                // and 12 are not.
                w->UstawOdejmujMnie(i % 8 == 0);
                e = w;
                break;
            }
            case 1:
                e = new TElementProstokat(&root);
                UstawPunkty(*e, {{x, y + 20}, {x, y}, {x + 24, y}, {x + 24, y + 20}});
                break;
            case 2:
                e = new TElementLinijka(&root);
                UstawPunkty(*e, {{x, y}, {x + 25, y + 3}});
                break;
            default:
                e = new TElementProstaLamana(&root);
                UstawPunkty(*e, {{x, y}, {x + 10, y + 5}, {x + 20, y}, {x + 25, y + 20}});
            }
            // The root takes ownership here; until this call the figure is held by a raw pointer.
            root.Podelementy().Add(std::unique_ptr<TElement>(e));
        }
        // The figures were added directly to the root, not through the presenter, so the change is
        // reported by hand.
        k.ZaznaczZmiane();
        widok.Plik = Folder().dane.filePath(QStringLiteral("rysunek%1.wmr").arg(ALiczba));
    }
    // The order of these members matters: the presenter keeps pointers to the view and the
    // controller, and being declared last it is destroyed first.
    TWidokCichy widok;
    TKontrolerStanu k;
    std::unique_ptr<TPresenterMain> p;
};

TDokument &Dokument(int ALiczba)
{
    // Documents are cached by figure count, since the library may enter a benchmark function
    // repeatedly and both benchmarks use the same sizes. The returned reference stays good because
    // the map never erases an entry.
    static std::map<int, std::unique_ptr<TDokument>> dokumenty;
    auto &d = dokumenty[ALiczba];
    if (!d)
        d = std::make_unique<TDokument>(ALiczba);
    return *d;
}

// Ctrl+S: the time until the window has its thread back.
void BM_ZapiszWatekOkna(benchmark::State &AStan)
{
    TDokument &d = Dokument(static_cast<int>(AStan.range(0)));
    for (auto _ : AStan) {
        if (!d.p->Zapisz())
            AStan.SkipWithError("zapis się nie udał");
        // Each pass starts with no earlier save pending, so a timed call is not slowed by its
        // predecessor.
        AStan.PauseTiming();
        if (!d.p->CzekajNaZapisy())
            AStan.SkipWithError("zapis się nie udał");
        // The loop does not return to an event loop, so events posted meanwhile are delivered
        // here, untimed.
        QCoreApplication::processEvents();
        AStan.ResumeTiming();
    }
}
// A fixed count: the untimed writing dwarfs the timed part, and the library
// would otherwise run it thousands of times.
BENCHMARK(BM_ZapiszWatekOkna)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(30000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The worker's part of the same save: the text made from the copy, the
// archive written, checked and flushed to disk.
void BM_ZapisWTle(benchmark::State &AStan)
{
    TDokument &d = Dokument(static_cast<int>(AStan.range(0)));
    // Taken once before the loop, so copying the values is not counted; each pass writes the same
    // snapshot to the same path.
    const TMigawkaProjektu migawka = d.k.Migawka();
    for (auto _ : AStan)
        migawka.Zapisz(d.widok.Plik);
}
// Wall-clock time is reported because flushing is largely waiting for the disk, which processor
// time would miss.
BENCHMARK(BM_ZapisWTle)->Arg(2000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first; offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return UruchomBenchmarki(argc, argv);
}
