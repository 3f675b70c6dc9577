// The bill of quantities on the presenter's side: the presenter owns the grid's
// model and fills it with every bill the estimating program sends.
#include "app/TPresenterMain.h"
#include "app/TekstyPowloki.h"
#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/elements/WartosciPochodne.h"
#include "estimate/bill/TAdresPrzedmiaru.h"
#include "estimate/bill/TJSON2Przedmiar.h"
#include "estimate/bill/TPrzedmiarDS.h"

#include <QCoreApplication>
#include <QThread>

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
    PokazPrzedmiar(TJSON2Przedmiar(ATekst).ZwrocWiersze());
}

void TPresenterMain::PokazPrzedmiar(const TWiersze &AWiersze)
{
    Przedmiar(_przedmiarDS).UstawWiersze(AWiersze);
    // The bill that answers a drop: the row under the target is the new line.
    if (_wierszDoZaznaczenia >= 0) {
        const int wiersz = _wierszDoZaznaczenia;
        _wierszDoZaznaczenia = -1;
        _view->UstawFocusedRecordIndex(wiersz);
    }
}

void TPresenterMain::WczytajPrzedmiarWTle(const QString &ATekst,
                                          std::function<void(std::exception_ptr)> ABlad)
{
    if (ATekst == QStringLiteral("{}"))
        return;
    _bladPrzedmiaru = std::move(ABlad);
    // Only the newest bill waits: one sent while another is read replaces any
    // that came between, so a peer sending bill after bill costs one read at a time.
    _oczekujacyPrzedmiar = ATekst;
    _czekaPrzedmiar = true;
    if (!_czytaniePrzedmiaru)
        CzytajNastepnyPrzedmiar();
}

void TPresenterMain::CzytajNastepnyPrzedmiar()
{
    if (!_czekaPrzedmiar)
        return;
    _czekaPrzedmiar = false;
    struct TWynik
    {
        TWiersze Wiersze;
        std::exception_ptr Blad;
    };
    auto wynik = std::make_shared<TWynik>();
    QThread *watek = QThread::create([tekst = std::exchange(_oczekujacyPrzedmiar, QString()), wynik] {
        try {
            wynik->Wiersze = TJSON2Przedmiar(tekst).ZwrocWiersze();
        } catch (...) {
            wynik->Blad = std::current_exception();
        }
    });
    watek->setParent(_odbiorca.get());
    const int pokolenie = _pokoleniePrzedmiaru;
    QObject::connect(watek, &QThread::finished, _odbiorca.get(), [this, watek, wynik, pokolenie] {
        _czytaniePrzedmiaru = nullptr;
        watek->deleteLater();
        // A bill read for a peer that has gone since is not shown.
        if (pokolenie == _pokoleniePrzedmiaru) {
            if (wynik->Blad) {
                if (_bladPrzedmiaru)
                    _bladPrzedmiaru(wynik->Blad);
            } else {
                PokazPrzedmiar(wynik->Wiersze);
            }
        }
        CzytajNastepnyPrzedmiar();
    });
    _czytaniePrzedmiaru = watek;
    watek->start(QThread::LowPriority);
}

void TPresenterMain::CzekajNaPrzedmiar()
{
    if (_czytaniePrzedmiaru)
        _czytaniePrzedmiaru->wait();
}

namespace {
QString WyrazenieDlaKosztorysu(const QString &AOpis)
{
    // The estimating program reads the text as an arithmetic expression: the
    // spaces around the formula's operators go.
    QString wynik;
    wynik.reserve(AOpis.size());
    for (const QChar c : AOpis)
        if (!c.isSpace())
            wynik += c;
    return wynik;
}
} // namespace

namespace {
QString NazwaJednostki(TNodWielkosc AWielkosc)
{
    switch (AWielkosc) {
    case TNW_Pole:
    case TNW_Sciany:
        return QStringLiteral("m2");
    case TNW_Sztuki:
        return QStringLiteral("szt.");
    case TNW_Objetosc:
        return QStringLiteral("m3");
    case TNW_Obowd:
        break;
    }
    return QStringLiteral("m");
}

// The quantity as the unit question names it.
QString NazwaWielkosci(TNodWielkosc AWielkosc)
{
    switch (AWielkosc) {
    case TNW_Pole:
        return QCoreApplication::translate("TPresenterMain", "pole");
    case TNW_Sztuki:
        return QCoreApplication::translate("TPresenterMain", "liczbę sztuk");
    case TNW_Sciany:
        return QCoreApplication::translate("TPresenterMain", "pole ścian");
    case TNW_Objetosc:
        return QCoreApplication::translate("TPresenterMain", "objętość");
    case TNW_Obowd:
        break;
    }
    return QCoreApplication::translate("TPresenterMain", "obwód");
}

// Whether a value of this quantity fills a bill unit of this kind.
bool CzyPasuje(TRodzajJednostki ARodzaj, TNodWielkosc AWielkosc)
{
    switch (ARodzaj) {
    case TRodzajJednostki::Dlugosc:
        return AWielkosc == TNW_Obowd;
    case TRodzajJednostki::Powierzchnia:
        return AWielkosc == TNW_Pole || AWielkosc == TNW_Sciany;
    case TRodzajJednostki::Sztuki:
        return AWielkosc == TNW_Sztuki;
    case TRodzajJednostki::Objetosc:
        return AWielkosc == TNW_Objetosc;
    case TRodzajJednostki::Brak:
    case TRodzajJednostki::Inna:
        break;
    }
    return false;
}

// The node's first quantity that fills the unit, in the order the row shows them.
bool PasujacaWielkosc(const INod &ANod, TRodzajJednostki ARodzaj, TNodWielkosc &OWielkosc)
{
    for (const TNodWielkosc w : {TNW_Pole, TNW_Obowd, TNW_Sztuki, TNW_Sciany, TNW_Objetosc})
        if (ANod.Wielkosci().Zawiera(w) && CzyPasuje(ARodzaj, w)) {
            OWielkosc = w;
            return true;
        }
    return false;
}
} // namespace

bool TPresenterMain::WielkoscDlaJednostki(const INod &ANod, const QString &AJednostka,
                                          TNodWielkosc &OWielkosc)
{
    const TRodzajJednostki rodzaj = RodzajJednostki(AJednostka);
    if (rodzaj == TRodzajJednostki::Brak || CzyPasuje(rodzaj, OWielkosc))
        return true;

    const auto wartosc = [&ANod](TNodWielkosc AW) {
        QString liczba;
        switch (AW) {
        case TNW_Pole:
            liczba = ANod.WartoscPola();
            break;
        case TNW_Sztuki:
            liczba = ANod.OpisObwodu();
            break;
        case TNW_Sciany:
            liczba = FormatN(ANod.Sciany() ? ANod.Sciany()->Wartosc : 0.0);
            break;
        case TNW_Objetosc:
            liczba = FormatN(ANod.Objetosc() ? ANod.Objetosc()->Wartosc : 0.0);
            break;
        case TNW_Obowd:
            liczba = ANod.WartoscObwodu();
            break;
        }
        return QStringLiteral("%1 %2").arg(liczba, NazwaJednostki(AW));
    };
    TZadanie zadanie;
    zadanie.Tytul = teksty::TytulJednostki();
    zadanie.Instrukcja = teksty::InstrukcjaJednostki().arg(AJednostka, NazwaJednostki(OWielkosc));
    zadanie.Ikona = TIkonaZadania::TIZ_Ostrzezenie;
    // The element measures what the position needs: that value is offered first.
    TNodWielkosc pasujaca = TNW_Obowd;
    const bool mozna = PasujacaWielkosc(ANod, rodzaj, pasujaca);
    if (mozna) {
        zadanie.Tresc = teksty::TrescJednostkiZamiana();
        zadanie.Przyciski = teksty::PrzyciskiJednostkiZamiana().arg(
            NazwaWielkosci(pasujaca), wartosc(pasujaca), NazwaWielkosci(OWielkosc), wartosc(OWielkosc));
    } else {
        zadanie.Tresc = teksty::TrescJednostki();
        zadanie.Przyciski = teksty::PrzyciskiJednostki().arg(wartosc(OWielkosc));
    }
    const int odpowiedz = _view->PokazZadanie(zadanie);
    if (mozna && odpowiedz == 100) {
        OWielkosc = pasujaca;
        return true;
    }
    return odpowiedz == (mozna ? 101 : 100);
}

void TPresenterMain::WstawDoPrzedmiaru(int ARecordIndex, TNodWielkosc AWielkosc)
{
    const QList<int> ids = _view->ZwrocZaznaczoneNody();
    if (ids.isEmpty())
        return;
    const PNod nod = ZnajdzNod(ids.first());
    // A row whose element is gone has nothing left to measure.
    if (!nod || !nod->Element())
        return;
    // The row's value line carries the area of an area element and the one
    // value of anything else: a ruler's length, a count's pieces.
    if (AWielkosc == TNW_Pole && !nod->Wielkosci().Zawiera(TNW_Pole))
        AWielkosc = nod->Wielkosci().Zawiera(TNW_Sztuki) ? TNW_Sztuki : TNW_Obowd;
    if (!nod->Wielkosci().Zawiera(AWielkosc))
        return;
    // A drop that cannot be placed sends nothing: the estimating program would
    // have to guess where the value goes.
    const TWiersze &wiersze = Przedmiar(_przedmiarDS).Wiersze();
    const TAdresPrzedmiaru adres = AdresWPrzedmiarze(wiersze, ARecordIndex);
    if (!adres.CzyPelny())
        return;
    TNodWielkosc wielkosc = AWielkosc;
    if (!WielkoscDlaJednostki(*nod, JednostkaWPrzedmiarze(wiersze, ARecordIndex), wielkosc))
        return;

    // The formula is written afresh in the bill's own format (decimal comma,
    // no grouping), whatever the desktop's locale: the tree's texts are the
    // user's, the estimating program reads only its own.
    QString opis;
    {
        const TFormatPrzedmiaruZakres format;
        TElement &element = *nod->Element();
        TWartoscPochodna pochodna;
        switch (wielkosc) {
        case TNW_Obowd:
            opis = element.ZwrocOpisObwodu();
            break;
        case TNW_Sciany:
            if (PoleScian(element, pochodna, false))
                opis = pochodna.Wzor;
            break;
        case TNW_Objetosc:
            if (Objetosc(element, TElementWIelokat::ZwrocPoleNetto(&element), -1, pochodna))
                opis = pochodna.Wzor;
            break;
        case TNW_Pole:
        case TNW_Sztuki:
            opis = element.ZwrocOpis();
            break;
        }
    }
    if (opis.isEmpty() || opis.contains(OkreslWymiaryPlanu())) {
        _view->PokazKomunikat(TRodzajKomunikatu::TRK_Ostrzezenie, teksty::NaglowekBezWymiarow(),
                              teksty::TekstBezWymiarow().arg(nod->Nazwa()));
        return;
    }
    nlohmann::ordered_json komenda;
    komenda["KOMENDA"] = 1;
    komenda["PozycjaIdent"] = adres.PozycjaIdent;
    komenda["ObmiarIdent"] = adres.ObmiarIdent;
    komenda["LiniaIdent"] = adres.LiniaIdent;
    komenda["LiniaPodstawa"] = nod->Nazwa().toStdString();
    komenda["LiniaOpis"] = WyrazenieDlaKosztorysu(opis).toStdString();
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
    ++_pokoleniePrzedmiaru;
    _czekaPrzedmiar = false;
    _oczekujacyPrzedmiar.clear();
    Przedmiar(_przedmiarDS).WyczyscWiersze();
}

bool TPresenterMain::CzyZaznaczonyMaPoleIObwod()
{
    const QList<int> ids = _view->ZwrocZaznaczoneNody();
    if (ids.isEmpty())
        return false;
    const PNod nod = ZnajdzNod(ids.first());
    return nod && nod->Wielkosci().Zawiera(TNW_Pole) && nod->Wielkosci().Zawiera(TNW_Obowd);
}
