#pragma once
// The logic of the error dialog: what it shows, the report text for the clipboard,
// sending or queueing the report, and ending the program afterwards.
#include "errors/TBugLogger.h"

#include <QDateTime>
#include <QString>
#include <exception>

// The error dialog as its presenter sees it.
class ILapaczBledowView
{
public:
    virtual ~ILapaczBledowView() = default;
    virtual QString Komunikat() const = 0;
    virtual void UstawKomunikat(const QString &AKomunikat) = 0;
    virtual QString StackTrace() const = 0;
    virtual void UstawStackTrace(const QString &AStackTrace) = 0;
    virtual QString Opis() const = 0;
    virtual void UstawOpis(const QString &AOpis) = 0;
    virtual QString Email() const = 0;
    virtual void UstawEmail(const QString &AEmail) = 0;
    virtual void Zamknij() = 0;

    virtual void KopiujDoSchowka(const QString &ATekst) = 0;
    virtual void PokazInformacje(const QString &ATekst) = 0;
    // While reports are being sent: a progress indicator and "Anuluj" in place
    // of the other buttons.
    virtual void PokazWysylanie(bool AWysylanie) = 0;
};

class TLapaczBledowPresenter
{
public:
    explicit TLapaczBledowPresenter(ILapaczBledowView *AView);

    void SetException(std::exception_ptr E);
    void OnShow();
    void OnKopiujDoSchowkaClick();
    // Sends the queued reports and the current one; whatever fails stays queued.
    // Ends the process.
    void OnWyslijClick();
    // Queues the current report and ends the process.
    void OnZamknijClick();
    // "Anuluj" while sending: the sending stops, whatever was not sent stays
    // queued (the current report too), and the process ends as after sending.
    void OnAnulujClick();
    bool CzyWysyla() const { return _wysyla; }

    // The clipboard text of the error at the given moment (lines joined by CR LF).
    QString TekstRaportu(const QDateTime &AKiedy) const;
    // The report "Wyślij raport" and "Zamknij" make from the dialog's fields.
    TBWstepnyRaport BiezacyRaport() const;

private:
    ILapaczBledowView *_view;
    std::exception_ptr _e;
    // Taken once when the error is handed over, so every use shows the same stack.
    TOpisBledu _opis;
    // Set by "Wyślij raport" / "Zamknij": the report is made once, whichever way the
    // dialog is closed afterwards.
    bool _zakonczony = false;
    bool _wysyla = false;
    bool _anulowane = false;
};
