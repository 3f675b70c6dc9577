#include "window/mainTAplikacja.h"

#include <QCoreApplication>

#include "errors/TBugLogger.h"
#include "errors/Wyjatki.h"

#include <cstdlib>
#include <utility>

namespace {

std::function<void(std::exception_ptr)> &Obsluga()
{
    static std::function<void(std::exception_ptr)> obsluga;
    return obsluga;
}

// An error raised while the previous one is being reported would otherwise
// nest dialogs without end.
bool &WTrakcie()
{
    static bool wTrakcie = false;
    return wTrakcie;
}

[[noreturn]] void PoTerminate()
{
    std::exception_ptr blad = std::current_exception();
    if (!blad)
        blad = std::make_exception_ptr(EBlad(
            QCoreApplication::translate("mainTAplikacja", "Program został przerwany (std::terminate).")));
    if (!WTrakcie())
        TAplikacja::ObsluzBlad(blad);
    // The logger ends the process after its dialog; should it return, the
    // program cannot go on anyway.
    std::abort();
}

} // namespace

TAplikacja::TAplikacja(int &argc, char **argv) : QApplication(argc, argv) {}

bool TAplikacja::notify(QObject *AOdbiorca, QEvent *AEvent)
{
    try {
        return QApplication::notify(AOdbiorca, AEvent);
    } catch (...) {
        ObsluzBlad(std::current_exception());
    }
    return false;
}

void TAplikacja::UstawObslugeBledow(std::function<void(std::exception_ptr)> AObsluga)
{
    Obsluga() = std::move(AObsluga);
}

void TAplikacja::ObsluzBlad(std::exception_ptr ABlad)
{
    if (WTrakcie()) {
        // An error inside the report itself: record it quietly and let the
        // first report finish.
        try {
            TBugLogger::ZapiszWyjatek(ABlad, TBTypBledu::TBTB_Silent);
        } catch (...) {
        }
        return;
    }
    WTrakcie() = true;
    struct TKoniec
    {
        ~TKoniec() { WTrakcie() = false; }
    } koniec;
    if (Obsluga())
        Obsluga()(ABlad);
    else
        TBugLogger::WyswietlKomunikatIWyslijBledy(ABlad);
}

void TAplikacja::ZainstalujTerminate()
{
    std::set_terminate(PoTerminate);
}
