// Wymiarnia: quantity take-off from construction drawings.
//
//   wymiarnia [PLIK]   opens the picture, PDF or project PLIK (--help, --version)
#include "app/TPresenterMain.h"
#include "app/WierszPolecen.h"
#include "dialogs/TFormLapaczBledow.h"
#include "errors/TBugLogger.h"
#include "persistence/TPaths.h"
#include "persistence/Tlumaczenia.h"
#include "window/mainTAplikacja.h"
#include "window/mainTFormMain.h"

#include <QLocale>
#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <optional>

namespace {

void UstawNazwy()
{
    QCoreApplication::setApplicationName(QStringLiteral("Wymiarnia"));
    QCoreApplication::setApplicationVersion(QStringLiteral(WYMIARNIA_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Wymiarnia"));
}

// Help, version and wrong arguments end the program here with their exit
// code; nothing: the window opens (with AWiersz.Plik).
std::optional<int> OdpowiedzNaArgumenty(const TWierszPolecen &AWiersz)
{
    switch (AWiersz.Akcja) {
    case TWierszPolecen::TAkcja::Pomoc:
    case TWierszPolecen::TAkcja::Wersja:
        std::fputs(AWiersz.Tekst.toLocal8Bit().constData(), stdout);
        return 0;
    case TWierszPolecen::TAkcja::Blad:
        std::fputs(AWiersz.Tekst.toLocal8Bit().constData(), stderr);
        return KodBleduWierszaPolecen;
    case TWierszPolecen::TAkcja::Uruchom:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    // --help and --version need no display: they are answered before the
    // window system is asked for. With Qt's own options among the arguments
    // they are answered below, once the application has taken those out.
    if (CzyTylkoTekst(argc, argv)) {
        QCoreApplication tekstowa(argc, argv);
        UstawNazwy();
        ZainstalujTlumaczenia();
        const TWierszPolecen wiersz = CzytajWierszPolecen(QCoreApplication::arguments());
        if (wiersz.Akcja != TWierszPolecen::TAkcja::Blad)
            return *OdpowiedzNaArgumenty(wiersz);
    }

    TAplikacja app(argc, argv);
    UstawNazwy();
#ifndef WYMIARNIA_ID
#define WYMIARNIA_ID "pl.wymiarnia.wymiarnia"
#endif
    // The installed desktop entry is named after the AppStream id.
    QApplication::setDesktopFileName(QStringLiteral(WYMIARNIA_ID));
    ZainstalujTlumaczenia();
    const TWierszPolecen wiersz = CzytajWierszPolecen(QCoreApplication::arguments());
    if (const std::optional<int> kod = OdpowiedzNaArgumenty(wiersz))
        return *kod;

    TAplikacja::ZainstalujTerminate();
    // The data folder's name: options, recent files, recovery copies, error queue.
    TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
    // Reports recorded while the window is still being built go to the queue too.
    TBugLogger::UstawKolejke([] { return TPaths::Sciezka(TRodzajSciezki::TRS_KolejkaBledow); });

    std::unique_ptr<TFormMain> okno;
    try {
        okno = std::make_unique<TFormMain>();
    } catch (const std::exception &E) {
        // Without its fonts or its drawing objects the window cannot work.
        QMessageBox::critical(nullptr, QStringLiteral("Wymiarnia"), QString::fromUtf8(E.what()));
        return 1;
    }
    // The file asked for, or at the very first start the sample drawing.
    okno->Presenter()->UstawPlikiStartowe(wiersz.Plik, TPaths::PlikProgramu(QStringLiteral("dom.jpg")));
    TFormLapaczBledow::Zarejestruj(okno.get(), [] { TAplikacja::UstawObslugeBledow({}); });
    // Before the error dialog (which ends the program): one last recovery copy
    // of the open drawing, waited for, so the next start can offer it.
    TBugLogger::UstawZapisKopiiAwaryjnej([w = okno.get()] {
        if (TPresenterMain *p = w->Presenter()) {
            p->ZapiszKopieAwaryjne();
            p->ZatrzymajKopie();
        }
    });
    // A logout ends the program as a close would, with the unsaved changes in
    // a recovery copy: nobody is there to answer a question.
    TAplikacja::PrzechwycKoniecSesji([w = okno.get()] { w->ZakonczSesje(); });
    okno->PokazNaStarcie();
    const int kod = QApplication::exec();
    TAplikacja::PrzechwycKoniecSesji({});
    TBugLogger::UstawZapisKopiiAwaryjnej({});
    okno.reset();
    return kod;
}
