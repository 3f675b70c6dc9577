#pragma once
// The element tree's node: the values and texts of one element, measured when
// the node is made and again whenever a change notice names the element. The
// thumbnail is not held: it is cut from the element when a row shows it.
#include "app/INod.h"

// Everything a node shows, as the builder measured it.
struct TDaneNodu
{
    int Id = 0;
    QString Nazwa;
    TRodzajElementu Rodzaj = TRodzajElementu::Wielokat;
    double Wartosc = 0; // net area, or the length of anything that is not an area
    QString OpisPola;
    double Obwod = 0;
    QString OpisObwodu;
    QString Jednostka;
    TElement *Element = nullptr;
    TNodWielkosci Wielkosci;
    bool Odejmowany = false;
    bool PlanSkalibrowany = false;
    double WymiarPodany = 0;
    std::optional<double> OdchylkaSprawdzenia = std::nullopt;
    TSprawdzeniaPlanu SprawdzeniaPlanu = {};

    // The same row, whatever the ids.
    bool TeSame(const TDaneNodu &AInne) const;
    double Niepewnosc = -1.0; // of Wartosc; negative: none
    double WysokoscScian = 0;
    double Grubosc = 0;
    bool OtworSciany = false;
    std::optional<TWartoscPochodna> Sciany = std::nullopt;
    std::optional<TWartoscPochodna> Objetosc = std::nullopt;
};

class TNod : public INod
{
public:
    explicit TNod(TDaneNodu ADane) : _d(std::move(ADane)) {}
    ~TNod() override;

    QString Nazwa() const override { return _d.Nazwa; }
    const TListaNodow &Dzieci() const override { return _dzieci; }
    QImage Miniatura() const override;
    TZrodloMiniatury ZrodloMiniatury() const override;
    double Wartosc() const override { return _d.Wartosc; }
    double Obwod() const override { return _d.Obwod; }
    QString OpisPola() const override { return _d.OpisPola; }
    QString OpisObwodu() const override { return _d.OpisObwodu; }
    QString Jednostka() const override { return _d.Jednostka; }
    int Id() const override { return _d.Id; }
    TElement *Element() const override { return _d.Element; }
    TNodWielkosci Wielkosci() const override { return _d.Wielkosci; }
    TRodzajElementu Rodzaj() const override { return _d.Rodzaj; }
    bool Odejmowany() const override { return _d.Odejmowany; }
    bool PlanSkalibrowany() const override { return _d.PlanSkalibrowany; }
    double WymiarPodany() const override { return _d.WymiarPodany; }
    std::optional<double> OdchylkaSprawdzenia() const override { return _d.OdchylkaSprawdzenia; }
    TSprawdzeniaPlanu SprawdzeniaPlanu() const override { return _d.SprawdzeniaPlanu; }
    double Niepewnosc() const override { return _d.Niepewnosc; }
    std::optional<TWartoscPochodna> Sciany() const override { return _d.Sciany; }
    std::optional<TWartoscPochodna> Objetosc() const override { return _d.Objetosc; }
    double WysokoscScian() const override { return _d.WysokoscScian; }
    double Grubosc() const override { return _d.Grubosc; }
    bool OtworSciany() const override { return _d.OtworSciany; }

    // The element is about to be freed: the node keeps its values only.
    void ZapomnijElement() { _d.Element = nullptr; }

    // The builder and the presenter fill these.
    TListaNodow &DzieciDoZmiany() { return _dzieci; }
    const TDaneNodu &Dane() const { return _d; }
    // New values; false (and nothing changed) when the row would read the same.
    bool UstawDane(TDaneNodu ADane);
    void UstawId(int AId) { _d.Id = AId; }
    // The node's row under this node (null: a top-level row).
    TNod *Rodzic() const { return _rodzic; }
    void UstawRodzica(TNod *ARodzic) { _rodzic = ARodzic; }
    // The element's points or its plan's picture changed: thumbnails made
    // before are stale.
    void ZmienionaMiniatura() { ++_wersja; }

private:
    TDaneNodu _d;
    TListaNodow _dzieci;
    TNod *_rodzic = nullptr;
    std::uint64_t _wersja = 0;
};
