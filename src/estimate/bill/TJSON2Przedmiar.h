#pragma once
// Turns the bill of quantities that the estimating program publishes (a JSON
// tree of sections, positions, measurement sets and lines) into the flat list of
// rows the bill grid shows, in reading order: the estimate row, then each item,
// its measurement sets with their lines and totals, then its sub-items.
//
// The bill comes from another program, so nothing in it is trusted: a text that
// is not JSON, a missing key, a value of the wrong type, a bill over
// MaksymalnyRozmiar bytes or nested deeper than MaksymalneZagniezdzenie levels
// fails with EBladPrzedmiaru naming what is wrong and where. The last two are
// refused before any document is built, so a hostile bill costs neither memory
// nor stack.
#include "errors/Wyjatki.h"
#include "estimate/bill/TWiersz.h"

#include <QByteArray>
#include <QString>

WYMIARNIA_WYJATEK(EBladPrzedmiaru, EBlad);

class TJSON2Przedmiar
{
public:
    static constexpr qsizetype MaksymalnyRozmiar = 64 * 1024 * 1024;
    static constexpr int MaksymalneZagniezdzenie = 256;

    // Keeps the received text for ZwrocWiersze.
    explicit TJSON2Przedmiar(const QString &AJSON);
    // The same from UTF-8 bytes (with or without a byte-order mark).
    explicit TJSON2Przedmiar(QByteArray AJSONUtf8);

    // Parses the kept text and returns a new list of rows; throws EBladPrzedmiaru
    // (and returns nothing) when the bill cannot be read.
    TWiersze ZwrocWiersze() const;

private:
    QByteArray _JSON;
    // A text too long to be converted is remembered as such rather than copied.
    bool _zaDuzy = false;
};
