// A 10 000-line bill from the estimating program's stand-in to rows painted in
// the bill grid: the estimate publishing a changed bill, the bus transfer, the checks,
// the reader, the grid model and the grid's layout and paint (row heights fit
// the wrapped descriptions). On a D-Bus daemon of its own.
#include "WspolneBench.h"
#include "estimate/link/StaleLacza.h"
#include "estimate/link/TLacze.h"
#include "estimate/link/TObiektLacza.h"
#include "persistence/TPaths.h"
#include "window/mainTFormMain.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

namespace {

// 100 positions of one set with 100 lines each: 10 000 lines, 10 201 rows.
QByteArray Przedmiar()
{
    // Idents run on without gaps: position p takes 1 + 102p, its only Obmiary entry the next one,
    // and the 100 lines the rest. For p = 0 these are 1, 2 and 3 to 102, so the second position
    // starts at 103.
    QByteArray b = "{\"dzieci\":[";
    int ident = 1;
    for (int p = 0; p < 100; ++p) {
        // The first arg() fills both places of %1, the Lp and the description. The next two fill
        // %2 and %3 in order, so the order of the calls matters.
        b += (p ? "," : "") +
             QStringLiteral(
                 R"({"Typ":"P","Lp":"%1","Podstawa":"KNR 2-02 0803-03",)"
                 R"("Opis":"Tynki wewnętrzne zwykłe kat. III na ścianach, pozycja %1",)"
                 R"("Ident":%2,"Obmiary":[{"Ident":%3,"Opis":"","JM":"m2","Razem":"1234,56","linie":[)")
                 .arg(p + 1)
                 .arg(ident)
                 .arg(ident + 1)
                 .toUtf8();
        ident += 2;
        for (int l = 0; l < 100; ++l)
            b += (l ? "," : "") + QStringLiteral(R"({"Podstawa":"POKÓJ %1","Lin":"(6,00+4,50)*2*2,70",)"
                                                 R"("Wartosc":"56,70","JM":"m2","Ident":%2})")
                                      .arg(l + 1)
                                      .arg(ident++)
                                      .toUtf8();
        b += "]}],\"dzieci\":[]}";
    }
    return b + "]}";
}

// Reads the process's output line by line until one starts with APoczatek, and hands that whole
// line, trimmed, to OLinia if given. Lines before it are dropped and later ones stay in the
// process's buffer. Answers false after ten seconds without a match and leaves OLinia untouched.
bool CzekajNaLinie(QProcess &AProces, const QByteArray &APoczatek, QByteArray *OLinia = nullptr)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        // One chunk of output may hold several lines. All complete ones are taken before waiting
        // again, because the wait below ends only for new data. An unfinished line stays buffered
        // until its newline comes.
        while (AProces.canReadLine()) {
            const QByteArray l = AProces.readLine().trimmed();
            if (l.startsWith(APoczatek)) {
                if (OLinia)
                    *OLinia = l;
                return true;
            }
        }
        AProces.waitForReadyRead(50);
    }
    return false;
}

void BM_PrzedmiarZKosztorysuDoSiatki(benchmark::State &AStan)
{
    QTemporaryDir dane;
    qputenv("XDG_DATA_HOME", dane.filePath(QStringLiteral("dane")).toUtf8());
    TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
    const QString poprzedni = QDir::currentPath();
    QDir::setCurrent(dane.path());

    QProcess demon;
    // With --nofork the daemon stays our direct child, so kill() at the end reaches it.
    // --print-address makes it write its address to standard output, which CzekajNaLinie reads.
    demon.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QByteArray adres;
    if (!demon.waitForStarted(5000) || !CzekajNaLinie(demon, "unix:", &adres)) {
        AStan.SkipWithError("no dbus-daemon");
        return;
    }
    const QByteArray poprzedniAdres = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", adres);

    QFile plik(dane.filePath(QStringLiteral("przedmiar.json")));
    plik.open(QIODevice::WriteOnly);
    plik.write(Przedmiar());
    plik.close();
    // The bill again with one value changed: a bill that did not change is not
    // read again, so every round publishes the other one.
    QFile zmieniony(dane.filePath(QStringLiteral("przedmiar2.json")));
    zmieniony.open(QIODevice::WriteOnly);
    // replace() changes every occurrence, so the Razem of all 100 positions differs between the
    // two files while their length stays equal.
    zmieniony.write(Przedmiar().replace("1234,56", "1234,57"));
    zmieniony.close();
    QProcess kosztorys;
    kosztorys.start(QStringLiteral(WYMIARNIA_KOSZTORYS_ZASTEPCZY), {plik.fileName()});
    if (!CzekajNaLinie(kosztorys, "gotowy")) {
        AStan.SkipWithError("the stand-in did not start");
        return;
    }
    {
        auto okno = std::make_unique<TFormMain>(dane.filePath(QStringLiteral("opcje.cfz")));
        okno->resize(1200, 800);
        okno->show();
        okno->Zakladki()->setCurrentIndex(1);
        QTableView *siatka = okno->SiatkaPrzedmiaru();
        // A model reset is taken as the sign that a bill has reached the grid. The rounds below
        // compare this count with its value before publishing.
        int odebrane = 0;
        QObject::connect(siatka->model(), &QAbstractItemModel::modelReset, [&odebrane] { ++odebrane; });
        QElapsedTimer czas;
        czas.start();
        // The first bill comes in outside the timing. Events must be processed here, or nothing
        // would be delivered to the window.
        while (siatka->model()->rowCount() == 0 && czas.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        // 100 positions with 102 rows each, plus one, make 10 201. Any other count means that the
        // rounds would measure a different bill, so they are not run.
        if (siatka->model()->rowCount() != 10201) {
            AStan.SkipWithError("the bill did not arrive");
        } else {
            // The window already shows the first file, so round 1 publishes the changed one, round
            // 2 the first again, and so on in turn.
            int runda = 0;
            for (auto _ : AStan) {
                const int przed = odebrane;
                czas.restart();
                // The estimate publishes a changed bill (as after a value sent to it).
                kosztorys.write("przedmiar " +
                                QFile::encodeName(++runda % 2 ? zmieniony.fileName() : plik.fileName()) +
                                '\n');
                // Processing events also sends the command, since QProcess buffers what is written
                // to it. If no reset comes, the wait ends after 20 seconds.
                while (odebrane == przed && czas.elapsed() < 20000)
                    QApplication::processEvents(QEventLoop::AllEvents, 5);
                // repaint() paints at once, where update() would only queue the paint, so the
                // painting falls inside the measured time.
                siatka->viewport()->repaint();
                // Manual time is given in seconds: 250 000 000 ns is passed on as 0.25 and
                // reported as 250 ms.
                AStan.SetIterationTime(static_cast<double>(czas.nsecsElapsed()) / 1e9);
            }
            AStan.counters["wiersze"] = siatka->model()->rowCount();
        }
    }
    kosztorys.kill();
    kosztorys.waitForFinished();
    demon.kill();
    demon.waitForFinished();
    qputenv("DBUS_SESSION_BUS_ADDRESS", poprzedniAdres);
    // The current folder is changed back before the destructor of dane removes the folder it
    // points to.
    QDir::setCurrent(poprzedni);
}
BENCHMARK(BM_PrzedmiarZKosztorysuDoSiatki)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// A peer announcing its bill 5 000 times a second for ten seconds, the bill
// changing once a second: how often the 10 000-line bill crosses the bus
// ("odczyty") and is passed on to be decoded ("przekazane").
void BM_ZalewSygnalowZmiany(benchmark::State &AStan)
{
    QProcess demon;
    demon.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QByteArray adres;
    if (!demon.waitForStarted(5000) || !CzekajNaLinie(demon, "unix:", &adres)) {
        AStan.SkipWithError("no dbus-daemon");
        return;
    }
    // Here the address is passed straight to connectToBus, so the session bus variable is left
    // alone.
    const QString adresBusa = QString::fromUtf8(adres);
    {
        // Two connections with names of their own make two peers of one process, and what they
        // exchange still goes through the daemon.
        QDBusConnection polaczenieKosztorysu =
            QDBusConnection::connectToBus(adresBusa, QStringLiteral("kosztorys"));
        TObiektLacza kosztorys(QStringLiteral("mOlvo"), QString(lacze::ProfilKosztorysu),
                               QString(lacze::DomyslnaGrupa));
        const QByteArray przedmiar = Przedmiar();
        // The bill is set first, then the object is registered and the service name last, so a
        // peer that sees the name finds an object with a bill ready.
        kosztorys.UstawStrumien(QString(lacze::ZasobPrzedmiar), przedmiar);
        polaczenieKosztorysu.registerObject(QString(lacze::SciezkaObiektu), &kosztorys,
                                            QDBusConnection::ExportScriptableSlots |
                                                QDBusConnection::ExportScriptableSignals);
        polaczenieKosztorysu.registerService(QString(lacze::PrefiksNazwy) + QStringLiteral(".kzalew"));
        TLacze lacze(QDBusConnection::connectToBus(adresBusa, QStringLiteral("wymiarnia")),
                     QString(lacze::MenedzerRysunku), QString(lacze::ProfilRysunku),
                     QString(lacze::DomyslnaGrupa));
        int przekazane = 0;
        QObject::connect(&lacze, &TLacze::OdebranoPrzedmiar, [&przekazane] { ++przekazane; });
        lacze.Uruchom(1000);
        QElapsedTimer czas;
        czas.start();
        while (!lacze.CzyAutoPolaczenieZakonczone() && czas.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (auto _ : AStan) {
            // Both counters are read before the flood, so the transfer made while connecting is
            // not counted.
            const int odczytyPrzed = kosztorys.Odczyty(QString(lacze::ZasobPrzedmiar));
            const int przekazanePrzed = przekazane;
            czas.restart();
            for (int sekunda = 0; sekunda < 10; ++sekunda) {
                // Made from the untouched bill each time, because the text being replaced is gone
                // after one replacement. In second 3 every Razem reads "3", so each second has a
                // different bill.
                const QByteArray biezacy =
                    QByteArray(przedmiar).replace("1234,56", QByteArray::number(sekunda));
                // Twenty slices of 250 announcements give 5 000 a second. Each slice then
                // processes events for 50 ms, so a "second" lasts 20 x 50 ms plus the time of the
                // announcements themselves.
                for (int odcinek = 0; odcinek < 20; ++odcinek) {
                    for (int i = 0; i < 250; ++i)
                        kosztorys.UstawStrumien(QString(lacze::ZasobPrzedmiar), biezacy);
                    QElapsedTimer t;
                    t.start();
                    while (t.elapsed() < 50)
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                }
            }
            // The time is about ten seconds by construction. The result of this benchmark is in
            // the two counters.
            AStan.SetIterationTime(static_cast<double>(czas.nsecsElapsed()) / 1e9);
            AStan.counters["odczyty"] = kosztorys.Odczyty(QString(lacze::ZasobPrzedmiar)) - odczytyPrzed;
            AStan.counters["przekazane"] = przekazane - przekazanePrzed;
        }
        lacze.Zamknij();
    }
    // Dropped by name only after the block above has destroyed the connection objects and both
    // peers. The daemon is stopped after that.
    QDBusConnection::disconnectFromBus(QStringLiteral("kosztorys"));
    QDBusConnection::disconnectFromBus(QStringLiteral("wymiarnia"));
    demon.kill();
    demon.waitForFinished();
}
BENCHMARK(BM_ZalewSygnalowZmiany)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set before
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return UruchomBenchmarki(argc, argv);
}
