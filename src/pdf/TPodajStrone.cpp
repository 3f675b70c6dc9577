#include "pdf/TPodajStrone.h"

#include <QCoreApplication>

#include <algorithm>

void TPodajStrone::UstawWartosc(int AWartosc)
{
    _wartosc = std::clamp(AWartosc, 1, _max);
}

void TPodajStrone::UstawMax(int AMax)
{
    // A document has at least one page; the page spin never offers an empty range.
    _max = std::max(AMax, 1);
    _wartosc = std::clamp(_wartosc, 1, _max);
}

void TPodajStrone::UstawDPI(int ADPI)
{
    _dpi = std::clamp(ADPI, MinDPI, MaxDPI);
}

QString TPodajStrone::EtykietaStrony() const
{
    return QCoreApplication::translate("TPodajStrone", "Podaj numer strony (1-%1):").arg(_max);
}
