#pragma once
// Where in the estimate a value dropped on a bill row goes: the position, the
// measurement set and the place of the new line, as the estimating program's
// own identifiers. The estimating program inserts the new line before the line
// whose identifier it is given, so a drop on a line puts the value right under it.
#include "estimate/bill/TWiersz.h"

struct TAdresPrzedmiaru
{
    // Ident of the nearest position at or above the row; -1 when there is none.
    int PozycjaIdent = -1;
    // Ident of the first set total ("RAZEM") at or below the row; -1 when none.
    int ObmiarIdent = -1;
    // The row's line Ident + 1; on a total right under a line, that line's
    // Ident + 1; 0 anywhere else (a position, a set heading, a total of a set
    // without lines).
    int LiniaIdent = 0;

    // All three found: only then can the estimating program place the value.
    bool CzyPelny() const { return PozycjaIdent >= 0 && ObmiarIdent >= 0 && LiniaIdent >= 0; }
    bool operator==(const TAdresPrzedmiaru &) const = default;
};

// The address of row ARekord of AWiersze; everything -1 for a row outside the list.
TAdresPrzedmiaru AdresWPrzedmiarze(const TWiersze &AWiersze, int ARekord);

// The unit of the measurement set a value dropped on row ARekord goes into
// (the set AdresWPrzedmiarze finds), as the bill writes it; empty when the set
// gives none or there is no such set.
QString JednostkaWPrzedmiarze(const TWiersze &AWiersze, int ARekord);

// What a unit of the bill measures, as far as a take-off value can fill it.
enum class TRodzajJednostki {
    Brak,         // no unit: any value goes
    Dlugosc,      // m, mb
    Powierzchnia, // m2, m²
    Inna,         // anything else (kg, t, kpl...)
    Sztuki,       // szt., sztuk
    Objetosc,     // m3, m³
};
TRodzajJednostki RodzajJednostki(const QString &AJednostka);

// Whether a value may be dropped on the row: a position, a measurement set's
// heading, line or total. Not on the estimate row, a section or outside the list.
bool CzyWierszPrzyjmujeWartosc(const TWiersze &AWiersze, int ARekord);
