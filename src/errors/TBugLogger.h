#pragma once
// Error reports: the record, the queue file of reports waiting to be sent, and the
// handler of errors that nothing else handled. Headless: the dialog, the message box
// and the end of the process are reached through interfaces the application registers.
#include "errors/Wyjatki.h"

#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <string>

// Raised by an edit control whose input is not valid: only its message is shown.
WYMIARNIA_WYJATEK(EBladWalidacji, EBlad);

enum class TBTypBledu {
    TBTB_FatalCrash = 0, // an error that ended the program
    TBTB_Fatal = 1,
    TBTB_Silent = 2, // recorded without telling the user
    TBTB_Info = 3,
    TBTB_SendError = 4, // sending reports failed
};

struct TBWersjaProgramu
{
    int Typ = 0; // 2 in reports made by the error dialog, 0 in the logger's own
    int M1 = 0;
    int M2 = 0;
    int M3 = 0;
    int M4 = 0;
    bool Release = false;
    bool Bit32 = false;

    bool operator==(const TBWersjaProgramu &) const = default;
};

struct TBWstepnyRaport
{
    QString Opis;       // the user's description
    QString Blad;       // class name, ": ", message
    QString StackTrace; // one frame a line
    QString EMail;
    TBWersjaProgramu WersjaProgramu;
    qint64 DataBledu = 0; // local date and time counted as if it were UTC, in seconds
    TBTypBledu TypBledu = TBTypBledu::TBTB_FatalCrash;
    // How many times the same error happened (stored only above 1).
    qint64 Licznik = 1;
    // Who sent the input an error of outside input was about ("przedmiar"); empty
    // for the program's own errors (stored only when set).
    QString Zrodlo;
    // In the queue's note: how many oldest reports were dropped to keep the queue
    // within its bound (stored only above 0).
    qint64 Pominieto = 0;

    bool operator==(const TBWstepnyRaport &) const = default;
};

// What a report shows of an error.
struct TOpisBledu
{
    QString NazwaKlasy;
    QString Komunikat;
    QString StackTrace;

    // "Klasa: komunikat"
    QString Blad() const { return NazwaKlasy + QStringLiteral(": ") + Komunikat; }
};

// The dialog shown for an error that ends the program (implemented by the form).
class ILapaczForm
{
public:
    virtual ~ILapaczForm() = default;
    virtual void SetException(std::exception_ptr E) = 0;
    // Modal; returns when the user has closed the dialog.
    virtual void Wyswietl() = 0;
};

// What the unhandled-error handler needs from the application.
class IUslugiLapacza
{
public:
    virtual ~IUslugiLapacza() = default;
    // A plain error box (input-validation errors).
    virtual void PokazBlad(const QString &AKomunikat) = 0;
    // Stops routing unhandled errors to the logger, so an error in the dialog cannot
    // come back to it.
    virtual void UsunObslugeBledow() = 0;
    // A new error dialog; nullptr when there is none (headless).
    virtual std::unique_ptr<ILapaczForm> UtworzLapacz() = 0;
};

class TBugLogger
{
public:
    // --- the report -------------------------------------------------------------
    // The program's version, read once from the build's version string.
    static TBWersjaProgramu WersjaProgramu();
    // "3.1.7.1542" -> 3, 1, 7, 1542; a part that is not a number (or is missing) gives 0.
    static TBWersjaProgramu WersjaZTekstu(const QString &AWersja);
    // Now, as the local date and time counted as if it were UTC.
    static qint64 Teraz();
    // Class name, message and stack of an error; for errors that are not ours the
    // stack is the current one.
    static TOpisBledu OpiszBlad(std::exception_ptr E);
    static TOpisBledu OpiszBlad(const std::exception &E);

    static TBWstepnyRaport GenerujRaport(std::exception_ptr E, TBTypBledu ATypBledu);
    static TBWstepnyRaport GenerujRaport(const std::exception &E, TBTypBledu ATypBledu);

    // --- the queue --------------------------------------------------------------
    // Where the queue file is, asked at every use (the data folder can move while the
    // program runs, as it does between tests). The logger sits below the data-folder
    // code, so the application hands the answer in. Without it nothing is queued:
    // writing raises, reading gives no reports, emptying does nothing.
    static void UstawKolejke(std::function<QString()> AKolejka);
    // Adds one report; the file is created when missing. Raises when it cannot write.
    // The same error again (same source, text, stack and kind) only counts up the
    // report already queued. The queue stays within NajwiekszaKolejka bytes: the
    // oldest reports go, and a note at its head says how many went.
    static void ZapiszRaport(const TBWstepnyRaport &ARaport);
    // An error caused by input from outside (a peer's bill that cannot be used):
    // not a fault of the program, so no stack is kept, and one report per source
    // and cause is counted up however often the peer sends it. Numbers in the
    // message (sizes, positions) do not make a new cause.
    static void ZapiszBladZZewnatrz(std::exception_ptr E, const QString &AZrodlo);
    static constexpr qint64 NajwiekszaKolejka = 256 * 1024;
    // A single report keeps at most this much of its message and of its stack.
    static constexpr qsizetype NajdluzszyTekst = 16 * 1024;
    static void ZapiszWyjatek(std::exception_ptr E, TBTypBledu ATypBledu);
    static void ZapiszWyjatek(const std::exception &E, TBTypBledu ATypBledu);
    // Every report of the queue in file order; lines that are not JSON objects are
    // skipped. Empty when there is no queue file.
    static QList<TBWstepnyRaport> ZwrocRaporty();
    // Empties the queue file (it stays, with length 0).
    static void CzyscRaporty();

    // One queue line (ASCII only: everything else as \uXXXX) and back.
    static std::string DoLinii(const TBWstepnyRaport &ARaport);
    // false when the line is not a JSON object.
    static bool ZLinii(const std::string &ALinia, TBWstepnyRaport &ORaport);

    // --- errors nothing handled ----------------------------------------------------
    // An input-validation error only shows its message; any other error shows the error
    // dialog and then ends the process with exit code 0.
    static void WyswietlKomunikatIWyslijBledy(std::exception_ptr E);

    static void UstawUslugi(std::shared_ptr<IUslugiLapacza> AUslugi);
    // Called before the error dialog appears, to write one last crash-recovery copy of
    // the open document. Best effort: whatever it throws is swallowed.
    static void UstawZapisKopiiAwaryjnej(std::function<void()> AZapis);
    // How the process ends after a fatal error (std::_Exit by default; tests replace it).
    static void UstawZakonczenieProcesu(std::function<void(int)> AZakoncz);
    static void ZakonczProces(int AKod);
};
