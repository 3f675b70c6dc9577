// Wymiarnia: quantity take-off from construction drawings.
#include "app/TPresenterMain.h"
#include "dialogs/TFormLapaczBledow.h"
#include "errors/TBugLogger.h"
#include "persistence/TPaths.h"
#include "window/mainTAplikacja.h"
#include "window/mainTFormMain.h"

#include <QLocale>
#include <QMessageBox>

#include <exception>

int main(int argc, char **argv)
{
    TAplikacja app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wymiarnia"));
    QApplication::setOrganizationName(QStringLiteral("Wymiarnia"));
    QApplication::setDesktopFileName(QStringLiteral("wymiarnia"));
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
    TFormLapaczBledow::Zarejestruj(okno.get(), [] { TAplikacja::UstawObslugeBledow({}); });
    // Before the error dialog (which ends the program): one last recovery copy
    // of the open drawing, waited for, so the next start can offer it.
    TBugLogger::UstawZapisKopiiAwaryjnej([w = okno.get()] {
        if (TPresenterMain *p = w->Presenter()) {
            p->ZapiszKopieAwaryjne();
            p->ZatrzymajKopie();
        }
    });
    okno->show();
    const int kod = QApplication::exec();
    TBugLogger::UstawZapisKopiiAwaryjnej({});
    okno.reset();
    return kod;
}
