#include "window/mainTAplikacja.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include "errors/TBugLogger.h"
#include "errors/Wyjatki.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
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

// The signal handler only writes a byte here; the notifier reads it on the
// user-interface thread (a handler may do nothing else safely).
int g_gniazdaSygnalow[2] = {-1, -1};
const int SygnalyKonca[] = {SIGTERM, SIGHUP, SIGINT};

void PoSygnale(int)
{
    const int zapamietany = errno;
    const char bajt = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_gniazdaSygnalow[0], &bajt, 1);
    errno = zapamietany;
}

struct TKoniecSesji
{
    std::function<void()> Obsluga;
    std::unique_ptr<QSocketNotifier> Powiadamiacz;
    bool Wezwany = false;
};

TKoniecSesji &KoniecSesji()
{
    static TKoniecSesji koniec;
    return koniec;
}

} // namespace

void TAplikacja::PrzechwycKoniecSesji(std::function<void()> AObsluga)
{
    TKoniecSesji &k = KoniecSesji();
    k.Obsluga = std::move(AObsluga);
    k.Wezwany = false;
    if (!k.Obsluga) {
        for (const int s : SygnalyKonca)
            ::signal(s, SIG_DFL);
        k.Powiadamiacz.reset();
        return;
    }
    if (g_gniazdaSygnalow[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_gniazdaSygnalow) != 0)
        return; // the signals keep their default action
    if (!k.Powiadamiacz) {
        k.Powiadamiacz = std::make_unique<QSocketNotifier>(g_gniazdaSygnalow[1], QSocketNotifier::Read);
        QObject::connect(k.Powiadamiacz.get(), &QSocketNotifier::activated, [] {
            char bufor[16];
            while (::read(g_gniazdaSygnalow[1], bufor, sizeof bufor) > 0) {
            }
            TKoniecSesji &koniec = KoniecSesji();
            if (koniec.Wezwany || !koniec.Obsluga)
                return;
            koniec.Wezwany = true;
            koniec.Obsluga();
        });
    }
    struct sigaction akcja
    {
    };
    akcja.sa_handler = PoSygnale;
    sigemptyset(&akcja.sa_mask);
    akcja.sa_flags = SA_RESTART;
    for (const int s : SygnalyKonca)
        ::sigaction(s, &akcja, nullptr);
}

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
