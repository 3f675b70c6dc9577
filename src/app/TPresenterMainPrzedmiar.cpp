// The bill of quantities on the presenter's side: the presenter owns the grid's
// model and fills it with every bill the estimating program sends.
#include "app/TPresenterMain.h"
#include "estimate/TAdresPrzedmiaru.h"
#include "estimate/TPrzedmiarDS.h"

#include <nlohmann/json.hpp>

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
    // The bill that answers a drop: the row under the target is the new line.
    if (_wierszDoZaznaczenia >= 0) {
        const int wiersz = _wierszDoZaznaczenia;
        _wierszDoZaznaczenia = -1;
        _view->UstawFocusedRecordIndex(wiersz);
    }
}

namespace {
QString WyrazenieDlaKosztorysu(const QString &AOpis)
{
    // The estimating program reads the text as an arithmetic expression. Values
    // of a thousand and more are grouped with the locale's no-break space, which
    // would break it just as an ordinary space would.
    QString wynik;
    wynik.reserve(AOpis.size());
    for (const QChar c : AOpis)
        if (!c.isSpace())
            wynik += c;
    return wynik;
}
} // namespace

void TPresenterMain::WstawDoPrzedmiaru(int ARecordIndex, TNodWielkosc AWielkosc)
{
    const QList<int> ids = _view->ZwrocZaznaczoneNody();
    if (ids.isEmpty())
        return;
    const PNod nod = ZnajdzNod(ids.first());
    if (!nod)
        return;
    // A drop that cannot be placed sends nothing: the estimating program would
    // have to guess where the value goes.
    const TAdresPrzedmiaru adres = AdresWPrzedmiarze(Przedmiar(_przedmiarDS).Wiersze(), ARecordIndex);
    if (!adres.CzyPelny())
        return;
    nlohmann::ordered_json komenda;
    komenda["KOMENDA"] = 1;
    komenda["PozycjaIdent"] = adres.PozycjaIdent;
    komenda["ObmiarIdent"] = adres.ObmiarIdent;
    komenda["LiniaIdent"] = adres.LiniaIdent;
    komenda["LiniaPodstawa"] = nod->Nazwa().toStdString();
    komenda["LiniaOpis"] =
        WyrazenieDlaKosztorysu(AWielkosc == TNW_Obowd ? nod->OpisObwodu() : nod->OpisPola()).toStdString();
    // A name can hold anything the user typed; text that is not valid UTF-8
    // cannot come out of a QString, so the dump cannot fail.
    _view->WyslijKomende(QString::fromStdString(komenda.dump()));
    _wierszDoZaznaczenia = ARecordIndex + 1;
}

Qt::Alignment TPresenterMain::WyrownanieOpisu(int ARekord)
{
    return Przedmiar(_przedmiarDS).WyrownanieOpisu(ARekord);
}

bool TPresenterMain::CzyMoznaUpuscic(int ARecordIndex)
{
    return CzyWierszPrzyjmujeWartosc(Przedmiar(_przedmiarDS).Wiersze(), ARecordIndex);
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
