#pragma once
// The application object: every error that escapes an event handler, and
// std::terminate, end up in one handler, which the main window sets (it stops
// the frame loop and hands the error to the error logger and its dialog).
#include <QApplication>

#include <exception>
#include <functional>

class TAplikacja : public QApplication
{
public:
    TAplikacja(int &argc, char **argv);

    bool notify(QObject *AOdbiorca, QEvent *AEvent) override;

    // The handler of errors nothing else handled; an empty one detaches it
    // (errors then go straight to the logger).
    static void UstawObslugeBledow(std::function<void(std::exception_ptr)> AObsluga);
    static void ObsluzBlad(std::exception_ptr ABlad);
    // std::terminate reports the error in flight (or a plain error) the same way.
    static void ZainstalujTerminate();
    // SIGTERM, SIGHUP and SIGINT (the session ends, the terminal closes) come
    // back as one call of AObsluga on the user-interface thread, instead of
    // ending the process where it stands; later ones are ignored. An empty
    // AObsluga gives the signals their default action back.
    static void PrzechwycKoniecSesji(std::function<void()> AObsluga);
};
