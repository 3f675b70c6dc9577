/*
 * Turns one error into the dialog's fields, a clipboard text and a report, then sends or queues
 * that report and ends the process. SetException has to come first and OnShow next, because the
 * report is read back from the view's fields. Sending waits in a nested event loop, so
 * OnAnulujClick can run while OnWyslijClick is still on the stack; the two agree through _wysyla
 * and _anulowane.
 */
#include "errors/TLapaczBledowPresenter.h"

#include "errors/TWysylaczRaportow.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
// The clipboard text uses CR LF throughout, including inside the user's description
// and the stack.
QString NaCrLf(QString ATekst)
{
    // CR LF shrinks to LF first, otherwise its two characters would become two breaks: "a\r\nb\rc"
    // turns into "a\nb\nc" and then "a\r\nb\r\nc".
    ATekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ATekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ATekst.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ATekst;
}
} // namespace

// The view is not owned and has to outlive the presenter.
TLapaczBledowPresenter::TLapaczBledowPresenter(ILapaczBledowView *AView) : _view(AView) {}

void TLapaczBledowPresenter::SetException(std::exception_ptr E)
{
    _e = E;
    _opis = TBugLogger::OpiszBlad(E);
}

void TLapaczBledowPresenter::OnShow()
{
    _view->UstawKomunikat(QString());
    _view->UstawStackTrace(QString());
    _view->UstawOpis(QString());
    _view->UstawKomunikat(_opis.Blad());
    _view->UstawStackTrace(_opis.StackTrace);
}

// The description is read from the view at this moment; message and stack come from _opis, the
// message without its class name.
QString TLapaczBledowPresenter::TekstRaportu(const QDateTime &AKiedy) const
{
    const QString rowne(60, QLatin1Char('='));
    const QStringList linie{
        rowne,
        QCoreApplication::translate("TLapaczBledowPresenter", "Błąd wysąpił: ") +
            AKiedy.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")),
        rowne,
        QCoreApplication::translate("TLapaczBledowPresenter", "Jak doszło do błędu:"),
        NaCrLf(_view->Opis()),
        QCoreApplication::translate("TLapaczBledowPresenter", "Treść błędu:"),
        NaCrLf(_opis.Komunikat),
        QString(60, QLatin1Char('-')),
        QCoreApplication::translate("TLapaczBledowPresenter", "Stos wywołań:"),
        NaCrLf(_opis.StackTrace),
    };
    return linie.join(QStringLiteral("\r\n"));
}

void TLapaczBledowPresenter::OnKopiujDoSchowkaClick()
{
    _view->KopiujDoSchowka(TekstRaportu(QDateTime::currentDateTime()));
    _view->PokazInformacje(
        QCoreApplication::translate("TLapaczBledowPresenter", "Raport został skopiowany do schowka."));
}

TBWstepnyRaport TLapaczBledowPresenter::BiezacyRaport() const
{
    TBWstepnyRaport r;
    r.DataBledu = TBugLogger::Teraz();
    r.TypBledu = TBTypBledu::TBTB_FatalCrash;
    r.Opis = _view->Opis();
    r.Blad = _view->Komunikat();
    r.StackTrace = _view->StackTrace();
    r.EMail = _view->Email();
    r.WersjaProgramu = TBugLogger::WersjaProgramu();
    r.WersjaProgramu.Typ = 2;
    return r;
}

void TLapaczBledowPresenter::OnWyslijClick()
{
    // Clicks delivered by the event loop during sending stop here, so the report is not made
    // twice.
    if (_zakonczony)
        return;
    _zakonczony = true;
    _wysyla = true;
    _view->PokazWysylanie(true);

    // Queued reports first, all at once. Sending is all or nothing, so the queue is
    // emptied only after a success and otherwise only gains the report of the failure:
    // the file is never left without reports that were not sent.
    bool odczytana = true;
    QList<TBWstepnyRaport> kolejka;
    try {
        kolejka = TBugLogger::ZwrocRaporty();
    } catch (...) {
        odczytana = false;
    }
    if (odczytana) {
        try {
            TWysylaczRaportow::WyslijWiecej(kolejka);
            // A failure to empty the queue is swallowed here, so the outer catch records only
            // failures of sending.
            try {
                TBugLogger::CzyscRaporty();
            } catch (...) {
            }
        } catch (...) {
            try {
                TBugLogger::ZapiszWyjatek(std::current_exception(), TBTypBledu::TBTB_SendError);
            } catch (...) {
            }
        }
    }

    // Then the report of this error; unsent, it waits in the queue for the next time.
    const TBWstepnyRaport biezacy = BiezacyRaport();
    try {
        // Cancelling while the queue was being sent leaves the flag set, so this report is stored
        // without another connection.
        if (_anulowane) {
            TBugLogger::ZapiszRaport(biezacy);
        } else {
            TWysylaczRaportow::Wyslij(biezacy);
        }
    } catch (...) {
        // The unsent report is stored before the failure that stopped it, each in its own try, so
        // losing one does not lose the other.
        const std::exception_ptr blad = std::current_exception();
        try {
            TBugLogger::ZapiszRaport(biezacy);
        } catch (...) {
        }
        try {
            TBugLogger::ZapiszWyjatek(blad, TBTypBledu::TBTB_SendError);
        } catch (...) {
        }
    }

    _wysyla = false;
    _view->PokazWysylanie(false);
    // The default ending does not return; Zamknij is reached only when a replacement does.
    TBugLogger::ZakonczProces(0);
    _view->Zamknij();
}

void TLapaczBledowPresenter::OnAnulujClick()
{
    if (!_wysyla || _anulowane)
        return;
    _anulowane = true;
    TWysylaczRaportow::Przerwij();
}

void TLapaczBledowPresenter::OnZamknijClick()
{
    if (_zakonczony)
        return;
    _zakonczony = true;
    try {
        TBugLogger::ZapiszRaport(BiezacyRaport());
    } catch (...) {
    }
    TBugLogger::ZakonczProces(0);
    _view->Zamknij();
}
