// The bill of quantities on the presenter's side: the presenter owns the grid's
// model and fills it with every bill the estimating program sends.
#include "app/TPresenterMain.h"
#include "estimate/TPrzedmiarDS.h"

std::unique_ptr<QAbstractTableModel> UtworzPrzedmiarDS()
{
    return std::make_unique<TPrzedmiarDS>();
}

namespace {
TPrzedmiarDS &Przedmiar(const std::unique_ptr<QAbstractTableModel> &AModel)
{
    return static_cast<TPrzedmiarDS &>(*AModel);
}
} // namespace

void TPresenterMain::WczytajPrzedmiar(const QString &ATekst)
{
    // The estimate announces "nothing new" with an empty object: the grid keeps
    // the bill it shows. A bill that cannot be read leaves the grid as it was
    // and its error goes on to the error handler.
    if (ATekst == QStringLiteral("{}"))
        return;
    Przedmiar(_przedmiarDS).Wczytaj(ATekst);
}

void TPresenterMain::WstawDoPrzedmiaru(int, TNodWielkosc) {}

Qt::Alignment TPresenterMain::WyrownanieOpisu(int ARekord)
{
    return Przedmiar(_przedmiarDS).WyrownanieOpisu(ARekord);
}

bool TPresenterMain::CzyMoznaUpuscic(int)
{
    return false;
}

void TPresenterMain::WyczyscPrzedmiar()
{
    Przedmiar(_przedmiarDS).WyczyscWiersze();
}

bool TPresenterMain::CzyZaznaczonyMaPoleIObwod()
{
    const QList<int> ids = _view->ZwrocZaznaczoneNody();
    if (ids.isEmpty())
        return false;
    const PNod nod = ZnajdzNod(ids.first());
    return nod && nod->Wielkosci() == TNodWielkosci::ObwodIPole();
}
