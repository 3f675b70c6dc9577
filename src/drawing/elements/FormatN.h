#pragma once
// Numbers as users read them in every text of the drawing: the user's locale,
// two decimals, thousands grouping ("1 234,50" in Polish).
#include <QString>
#include <initializer_list>

// One number with two decimals in the default locale.
QString FormatN(double AWartosc);

// The number FormatN shows: the value rounded to the hundredth the same way
// (never -0). Reports print this so a number matches its text to the digit.
double ZaokraglijJakFormatN(double AWartosc);

// Two decimals, a decimal comma, no grouping and no spaces, whatever the
// desktop's locale: the format of the bill of quantities ("1234,56").
QString FormatPrzedmiaru(double AWartosc);

// While one lives, FormatN on this thread writes the bill's format
// (FormatPrzedmiaru): the formulas an element describes itself with then go to
// the estimating program as it reads them, whatever the desktop's locale.
class TFormatPrzedmiaruZakres
{
public:
    TFormatPrzedmiaruZakres();
    ~TFormatPrzedmiaruZakres();
    TFormatPrzedmiaruZakres(const TFormatPrzedmiaruZakres &) = delete;
    TFormatPrzedmiaruZakres &operator=(const TFormatPrzedmiaruZakres &) = delete;
};

// A pattern whose "%n" markers are filled, in order, with the given numbers,
// e.g. Format(u"%n*%n", {a, b}). Missing numbers leave the marker as it is.
QString Format(const QString &AWzor, std::initializer_list<double> AWartosci);

// A sigma as it is shown and written: up to the next hundredth, at least
// 0,01 (an uncertainty is never rounded down into a certainty).
double ZaokraglijNiepewnosc(double ASigma);
// The value with its uncertainty as the tree and the labels show it:
// "27,04 ± 0,08".
QString WartoscZNiepewnoscia(double AWartosc, double ASigma);
