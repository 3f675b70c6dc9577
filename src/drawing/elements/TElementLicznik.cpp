/*
 * Draws numbered markers and reports how many there are wherever other figures report a length.
 * The point list is the whole state: description and perimeter value both come from its size, and
 * a marker's number is its position in the list. No plan scale is read, so the count is the same
 * on a plan without dimensions.
 */
#include "drawing/elements/TElementLicznik.h"

#include <QCoreApplication>

#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TRysowanieHelpers.h"
#include "geometry/TStanPodgladu.h"
#include "render/TRysownikElementow.h"

#include <cmath>

using H = TRysowanieHelpers;

TElementLicznik::TElementLicznik(TElement *ARodzic) : TElement(ARodzic)
{
    _kolor = 0xFF00A000u;
    _nazwa = QCoreApplication::translate("TElementLicznik", "Licznik #%1").arg(PobierzNumer());
}

void TElementLicznik::Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik)
{
    AWizytator.OdwiedzLicznik(*this, AWynik);
}

void TElementLicznik::Rysuj(TRysownikElementow &ARysownik, bool, TTrybRysowania ATryb)
{
    if (_punkty->Count() < 1)
        return;
    const PListaPunktow p = PunktyDoRysowania(ATryb);
    // The marks keep their screen size whatever the zoom.
    double z = ARysownik.Skala();
    // The zoom is a divisor below; a value near zero is replaced, which also drops its sign.
    if (std::fabs(z) < 0.000001)
        z = 0.000001;
    // At zoom 2 this is 3.5 drawing units, which is 7 pixels again on screen.
    const float d = static_cast<float>(7.0 / z);
    const float n = static_cast<float>(14.0 / z);
    for (int i = 0; i < p->Count(); ++i) {
        const TPoint2 s = p->Items(i);
        const TPoint2 g{s.X, s.Y - d}, pr{s.X + d, s.Y}, dl{s.X, s.Y + d}, l{s.X - d, s.Y};
        ARysownik.RysujLinie(g, pr, _kolor);
        ARysownik.RysujLinie(pr, dl, _kolor);
        ARysownik.RysujLinie(dl, l, _kolor);
        ARysownik.RysujLinie(l, g, _kolor);
        ARysownik.RysujLinie(TPoint2{s.X - d / 2, s.Y}, TPoint2{s.X + d / 2, s.Y}, _kolor);
        ARysownik.RysujLinie(TPoint2{s.X, s.Y - d / 2}, TPoint2{s.X, s.Y + d / 2}, _kolor);
        // The number follows list order, so removing an earlier marker renumbers those after it.
        ARysownik.RysujTekst(TPoint2{s.X + n, s.Y - n}, QString::number(i + 1), 0, _kolor);
    }
}

bool TElementLicznik::CzyZawiera(TPoint2 APunkt, const TStanPodgladu &AStan) const
{
    // Index 0 is a hit too, hence the comparison with zero.
    return H::ZnajdzPunkt(*_punkty, APunkt, AStan, Zasieg) >= 0;
}

bool TElementLicznik::CzyNaKrawedzi(TPoint2, const TStanPodgladu &, int &OPoczatek, int &OKoniec) const
{
    // Unlike the base method, a miss here overwrites both indices.
    OPoczatek = -1;
    OKoniec = -1;
    return false;
}

QString TElementLicznik::ZwrocOpis() const
{
    return QString::number(Liczba());
}

QString TElementLicznik::ZwrocJednostke() const
{
    return Jednostka();
}

QString TElementLicznik::ZwrocOpisObwodu() const
{
    return ZwrocOpis();
}

double TElementLicznik::ZwrocObwod() const
{
    return Liczba();
}

TPoint2 TElementLicznik::ZwrocSrodek() const
{
    return _punkty->Count() > 0 ? _punkty->Items(0) : TPoint2{};
}
