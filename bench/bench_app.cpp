// The presenter's work that the user waits for: rebuilding the element tree
// (values, descriptions and a 256 x 256 thumbnail for each of 300 elements over
// a 6000 x 4000 picture), and the time the user-interface thread is held by
// one crash-recovery copy of that document (the snapshot; the writing runs in
// the background).
#include "WspolneBench.h"
#include "app/TPresenterMain.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "persistence/TPaths.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {
// Measures presenter work on one large document without a window. The view given to the presenter
// ignores what it is told to show and answers questions at once with fixed or empty values, so no
// dialog can hold up a run. The document is built on first use: a noise picture is saved as JPEG,
// opened through the presenter, calibrated and filled with figures. Both benchmarks fetch that
// same document before their timing loops, so its construction is not measured, and changes made
// by one are seen by the other. The application object must exist before they run.
class TWidokCichy : public IMainView
{
public:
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
    bool ZapytajOPlikDoZapisu(const TDialogZapisu &, QString &) override { return false; }
    std::unique_ptr<IPodajStrone> UtworzPodajStrone() override { return nullptr; }
    void UstawTekstSchowka(const QString &) override {}
};

// Points go in the order given and nothing is cleared first, so this suits a newly created
// element.
void UstawPunkty(TElement &AElement, std::initializer_list<TPoint2> APunkty)
{
    for (TPoint2 p : APunkty)
        AElement.DodajPunkt(p);
}

struct TDokument
{
    TDokument()
    {
        // Must come before the presenter is created and the file opened, so that data paths
        // resolved through this variable fall inside the temporary directory.
        qputenv("XDG_DATA_HOME", dane.path().toUtf8());
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        const QString obraz = dane.filePath(QStringLiteral("plan.jpg"));
        // Without the picture there is nothing to measure, so a failed save ends the process
        // instead of giving figures for an empty document.
        if (!ZdjecieSzumu(6000, 4000).save(obraz, "JPG", 90))
            std::abort();
        k.UstawObszarRysowania(0, 1200, 800);
        p = std::make_unique<TPresenterMain>(&widok, &k);
        if (!p->Otworz(obraz, false))
            std::abort();
        // Taken only after the picture is opened, since the elements below are built on this plan.
        TElementPlaszczyzna &root = *k.PlanGlowny();
        auto *h = new TElementLinijkaKalibracyjna(&root);
        UstawPunkty(*h, {{0, 0}, {6000, 0}});
        // 6000 pixels stand for 60 units and, below, 4000 for 40, so both directions have the same
        // scale of 100 pixels a unit.
        h->UstawWartosc({60, 0});
        root.UstawLinijkeH(std::unique_ptr<TElementLinijkaKalibracyjna>(h));
        auto *v = new TElementLinijkaKalibracyjna(&root);
        UstawPunkty(*v, {{0, 0}, {0, 4000}});
        v->UstawWartosc({0, 40});
        v->UstawTypLinijki(1);
        root.UstawLinijkeV(std::unique_ptr<TElementLinijkaKalibracyjna>(v));
        // 300 figures of every kind spread over the picture, some subtracting.
        for (int i = 0; i < 300; ++i) {
            // Twenty columns by fifteen rows. The last figure, i = 299, starts at x = 19 * 290 +
            // 20 = 5530 and y = 14 * 260 + 20 = 3660, so even the widest and tallest shapes stay
            // inside 6000 x 4000.
            const float x = static_cast<float>((i % 20) * 290 + 20);
            const float y = static_cast<float>((i / 20) * 260 + 20);
            TElement *e = nullptr;
            switch (i % 4) {
            case 0: {
                auto *w = new TElementWIelokat(&root);
                UstawPunkty(*w, {{x, y}, {x + 250, y + 10}, {x + 200, y + 220}, {x + 20, y + 180}});
                // Only multiples of 4 get here, so every second polygon subtracts: i = 0 does, 4
                // does not, 8 does.
                w->UstawOdejmujMnie(i % 8 == 0);
                e = w;
                break;
            }
            case 1:
                e = new TElementProstokat(&root);
                UstawPunkty(*e, {{x, y + 200}, {x, y}, {x + 240, y}, {x + 240, y + 200}});
                break;
            case 2:
                e = new TElementLinijka(&root);
                UstawPunkty(*e, {{x, y}, {x + 250, y + 30}});
                break;
            default:
                e = new TElementProstaLamana(&root);
                UstawPunkty(*e, {{x, y}, {x + 100, y + 50}, {x + 200, y}, {x + 250, y + 200}});
            }
            // The plan takes ownership here; until then the element is held by a raw pointer.
            root.Podelementy().Add(std::unique_ptr<TElement>(e));
        }
        k.ZaznaczZmiane();
    }
    // Members are destroyed in reverse order: the presenter goes before the controller and view it
    // points to, and the directory is removed last.
    QTemporaryDir dane;
    TWidokCichy widok;
    TKontrolerStanu k;
    std::unique_ptr<TPresenterMain> p;
};

TDokument &Dokument()
{
    // Built on the first call, which comes from a benchmark body and so after main has created the
    // application; later calls return the same document.
    static TDokument d;
    return d;
}

void BM_OdswiezDrzewo(benchmark::State &AStan)
{
    TPresenterMain &p = *Dokument().p;
    for (auto _ : AStan) {
        p.OdswiezDrzewo();
        benchmark::DoNotOptimize(p.Nody().size());
    }
}
BENCHMARK(BM_OdswiezDrzewo)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the part on the user-interface thread is timed; the copy is then
// waited for outside the timing.
void BM_BlokadaWatkuKopia(benchmark::State &AStan)
{
    TPresenterMain &p = *Dokument().p;
    for (auto _ : AStan) {
        p.ZapiszKopieAwaryjne();
        AStan.PauseTiming();
        p.ZatrzymajKopie();
        // Handles events already queued while the clock is stopped, so they are not left for the
        // next timed pass.
        QCoreApplication::processEvents();
        AStan.ResumeTiming();
    }
}
BENCHMARK(BM_BlokadaWatkuKopia)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when the application object is constructed, so this has to be set
    // first; no display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return UruchomBenchmarki(argc, argv);
}
