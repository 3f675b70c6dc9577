#pragma once
// The program's own exceptions. Every one records the call stack where it is
// thrown, so an error report shows where it came from, not where it was caught.
#include <QString>
#include <stdexcept>
#include <string>

// Base of every exception the program throws itself. Contract checks throw it
// with the exact user-facing message.
class EBlad : public std::runtime_error
{
public:
    explicit EBlad(const QString &AKomunikat);
    ~EBlad() override = default;

    QString Komunikat() const { return _komunikat; }
    // Stack at the throw site, one frame a line.
    const QString &StackTrace() const { return _stackTrace; }
    // Class name as shown in error reports ("EBlad: message").
    virtual QString NazwaKlasy() const { return QStringLiteral("EBlad"); }

private:
    QString _komunikat;
    QString _stackTrace;
};

// Declares a subclass of EBlad (or of another of ours) with its report name.
#define WYMIARNIA_WYJATEK(Nazwa, Baza)                                                                       \
    class Nazwa : public Baza                                                                                \
    {                                                                                                        \
    public:                                                                                                  \
        using Baza::Baza;                                                                                    \
        QString NazwaKlasy() const override { return QStringLiteral(#Nazwa); }                               \
    }

// Captures the current call stack as text (used by EBlad and by the error logger
// for exceptions that are not ours).
QString ZrzucStos(int APomin = 1);

// What a failed system call's error number means, in Polish, for messages that
// name a file and the cause ("brak miejsca na dysku"). The system's own text,
// which follows the locale and is often English, is the fallback.
QString OpisBleduSystemu(int ANumer);
