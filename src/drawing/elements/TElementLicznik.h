#pragma once
// A count: markers clicked one by one on the things priced per piece (doors,
// sockets, columns). Its value is the number of markers, in "szt."; where a
// marker stands is only for the user to see what was counted, so a count
// needs no calibration and has no uncertainty.
#include "drawing/elements/TElement.h"

class TElementLicznik : public TElement
{
public:
    explicit TElementLicznik(TElement *ARodzic);

    void Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik) override;
    TRodzajElementu Rodzaj() const override { return TRodzajElementu::Licznik; }
    // A small diamond at every marker with its number beside it.
    void Rysuj(TRysownikElementow &ARysownik, bool AZaznaczony, TTrybRysowania ATryb) override;
    // Within a marker's reach (the same as a point's handle).
    bool CzyZawiera(TPoint2 APunkt, const TStanPodgladu &AStan) const override;
    // A count has no outline: no edge to grab.
    bool CzyNaKrawedzi(TPoint2 APunkt, const TStanPodgladu &AStan, int &OPoczatek,
                       int &OKoniec) const override;
    // The number of markers, as a whole number ("7").
    QString ZwrocOpis() const override;
    QString ZwrocJednostke() const override;
    double ZwrocPole() const override { return 0.0; }
    QString ZwrocOpisObwodu() const override;
    // The number of markers.
    double ZwrocObwod() const override;
    // The first marker: the label stands there rather than between markers
    // that may lie far apart.
    TPoint2 ZwrocSrodek() const override;

    int Liczba() const { return LiczbaPunktow(); }
    // The unit every count is in.
    static QString Jednostka() { return QStringLiteral("szt."); }
    // Screen pixels within which a marker is hit.
    static constexpr double Zasieg = 10.0;
};
