#pragma once
// Numbers as users read them in every text of the drawing: the user's locale,
// two decimals, thousands grouping ("1 234,50" in Polish).
#include <QString>
#include <initializer_list>

// One number with two decimals in the default locale.
QString FormatN(double AWartosc);

// A pattern whose "%n" markers are filled, in order, with the given numbers,
// e.g. Format(u"%n*%n", {a, b}). Missing numbers leave the marker as it is.
QString Format(const QString &AWzor, std::initializer_list<double> AWartosci);
