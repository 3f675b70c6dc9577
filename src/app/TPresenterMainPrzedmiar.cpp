// The bill of quantities on the presenter's side. Until the bill reader and its
// grid model are built, the grid gets an empty read-only model and a received
// bill changes nothing; these operations are the place where both plug in.
#include "app/TPresenterMain.h"

#include <QAbstractTableModel>

namespace {
class TPustyPrzedmiar : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &) const override { return 0; }
    int columnCount(const QModelIndex &) const override { return 5; }
    QVariant data(const QModelIndex &, int) const override { return {}; }
};
} // namespace

std::unique_ptr<QAbstractTableModel> UtworzPrzedmiarDS()
{
    return std::make_unique<TPustyPrzedmiar>();
}

void TPresenterMain::WczytajPrzedmiar(const QString &)
{
}

void TPresenterMain::WstawDoPrzedmiaru(int, TNodWielkosc)
{
}

Qt::Alignment TPresenterMain::WyrownanieOpisu(int)
{
    return Qt::AlignLeft;
}

bool TPresenterMain::CzyMoznaUpuscic(int)
{
    return false;
}

void TPresenterMain::WyczyscPrzedmiar()
{
}

bool TPresenterMain::CzyZaznaczonyMaPoleIObwod()
{
    const QList<int> ids = _view->ZwrocZaznaczoneNody();
    if (ids.isEmpty())
        return false;
    const PNod nod = ZnajdzNod(ids.first());
    return nod && nod->Wielkosci() == TNodWielkosci::ObwodIPole();
}
