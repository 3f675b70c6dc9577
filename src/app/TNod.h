#pragma once
// The element tree's node: the values, texts and thumbnail of one element,
// taken when the tree is built.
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
    double Niepewnosc = -1.0; // of Wartosc; negative: none
};

class TNod : public INod
{
public:
    explicit TNod(TDaneNodu ADane) : _d(std::move(ADane)) {}

    QString Nazwa() const override { return _d.Nazwa; }
    const TListaNodow &Dzieci() const override { return _dzieci; }
    const QImage &Miniatura() const override { return _miniatura; }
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
    double Niepewnosc() const override { return _d.Niepewnosc; }

    // The element is about to be freed: the node keeps its values only.
    void ZapomnijElement() { _d.Element = nullptr; }

    // The builder fills these.
    TListaNodow &DzieciDoZmiany() { return _dzieci; }
    QImage &MiniaturaDoZmiany() { return _miniatura; }

private:
    TDaneNodu _d;
    TListaNodow _dzieci;
    QImage _miniatura;
};
