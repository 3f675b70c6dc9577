#include "geometry/TListaPunktow.h"

#include "errors/Wyjatki.h"

#include <algorithm>

void TListaPunktow::SprawdzIndeks(int AIndeks, int AGranica) const
{
    if (AIndeks < 0 || AIndeks >= AGranica)
        throw EBlad(
            QStringLiteral("Indeks %1 poza listą punktów (liczba punktów: %2)").arg(AIndeks).arg(Count()));
}

TPoint2 TListaPunktow::Items(int AIndeks) const
{
    SprawdzIndeks(AIndeks, Count());
    return _punkty[static_cast<size_t>(AIndeks)];
}

void TListaPunktow::UstawItem(int AIndeks, TPoint2 APunkt)
{
    SprawdzIndeks(AIndeks, Count());
    _punkty[static_cast<size_t>(AIndeks)] = APunkt;
}

void TListaPunktow::Insert(int AIndeks, TPoint2 APunkt)
{
    SprawdzIndeks(AIndeks, Count() + 1);
    _punkty.insert(_punkty.begin() + AIndeks, APunkt);
}

void TListaPunktow::Delete(int AIndeks)
{
    SprawdzIndeks(AIndeks, Count());
    _punkty.erase(_punkty.begin() + AIndeks);
}

void TListaPunktow::AddRange(const TListaPunktow &AInna)
{
    // Copy first: the other list may be this one.
    const std::vector<TPoint2> kopia = AInna._punkty;
    _punkty.insert(_punkty.end(), kopia.begin(), kopia.end());
}

void TListaPunktow::Reverse()
{
    std::reverse(_punkty.begin(), _punkty.end());
}

int TListaPunktow::IndexOf(TPoint2 APunkt) const
{
    const auto it = std::find(_punkty.begin(), _punkty.end(), APunkt);
    return it == _punkty.end() ? -1 : static_cast<int>(it - _punkty.begin());
}
