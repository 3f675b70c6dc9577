#pragma once
// Sends error reports to the maker over HTTPS. The address comes from the environment
// variable WYMIARNIA_RAPORT_URL; without it nothing is sent and the reports stay queued.
//
// Body (application/json, ASCII only):
//   Wyslij:       {"Raport": {report}}
//   WyslijWiecej: {"Raporty": [{report}, ...], "Ilosc": n}
// with each report as it is stored in the queue. Any 2xx answer counts as received.
#include "errors/TBugLogger.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

WYMIARNIA_WYJATEK(EBladWysylania, EBlad);

class TWysylaczRaportow
{
public:
    static constexpr const char *ZmiennaAdresu = "WYMIARNIA_RAPORT_URL";
    // A dead server must not hold the closing program for ever.
    static constexpr int LimitCzasuMs = 15000;

    // Every failure raises EBladWysylania; nothing is shown to the user.
    // The answer is awaited with the program's events running (the dialog stays
    // responsive and shows its progress), for at most LimitCzasuMs.
    static void Wyslij(const TBWstepnyRaport &ARaport);
    static void WyslijWiecej(const QList<TBWstepnyRaport> &ARaporty);
    // Stops the sending in progress at once: it fails with EBladWysylania. Called
    // from the same thread (the dialog's "Anuluj"); nothing when nothing is sent.
    static void Przerwij();

    // The endpoint: https anywhere, plain http only to this computer. Raises when it is
    // not set or not allowed.
    static QUrl Adres();

    static QByteArray TrescJednego(const TBWstepnyRaport &ARaport);
    static QByteArray TrescWielu(const QList<TBWstepnyRaport> &ARaporty);
};
