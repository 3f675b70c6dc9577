// Wymiarnia: quantity take-off from construction drawings.
#include "app/mainTAplikacja.h"
#include "app/mainTFormMain.h"
#include "dialogs/TFormLapaczBledow.h"
#include "persistence/TPaths.h"

#include <QLocale>
#include <QMessageBox>

#include <exception>

int main(int argc, char **argv)
{
    // Must exist before the window or the message box below is built, as Qt widgets require.
    TAplikacja app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wymiarnia"));
    QApplication::setOrganizationName(QStringLiteral("Wymiarnia"));
    QApplication::setDesktopFileName(QStringLiteral("wymiarnia"));
    TAplikacja::ZainstalujTerminate();

    std::unique_ptr<TFormMain> okno;
    try {
        okno = std::make_unique<TFormMain>();
    } catch (const std::exception &E) {
        // Without its fonts or its drawing objects the window cannot work.
        QMessageBox::critical(nullptr, QStringLiteral("Wymiarnia"), QString::fromUtf8(E.what()));
        return 1;
    }
    // Registered only once the window exists, because it becomes the parent of the error dialogs.
    // The callback sets an empty error handler.
    TFormLapaczBledow::Zarejestruj(okno.get(), [] { TAplikacja::UstawObslugeBledow({}); });
    okno->show();
    const int kod = QApplication::exec();
    // Destroys the window after the event loop has ended but while app is still alive.
    okno.reset();
    return kod;
}
