#pragma once
// One row of the element tree: an element with its thumbnail, its name, its
// area or length and its perimeter, as texts ready to show. The presenter
// builds the nodes afresh on every refresh; the window only shows them.
// A node's id is the element's 1-based position in the depth-first walk of
// the document, so the controller finds the element from a row by that id.
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class TElement;

// The quantities a node offers (and a drag onto the bill carries).
enum TNodWielkosc : std::uint8_t {
    TNW_Obowd = 0, // perimeter or length
    TNW_Pole = 1,  // area
};

// A set of TNodWielkosc as a byte: bit 0 the perimeter, bit 1 the area.
class TNodWielkosci
{
public:
    constexpr TNodWielkosci() = default;
    constexpr explicit TNodWielkosci(std::uint8_t ABity) : _bity(ABity) {}
    constexpr bool Zawiera(TNodWielkosc AWielkosc) const { return (_bity >> AWielkosc) & 1u; }
    constexpr std::uint8_t Bity() const { return _bity; }
    constexpr bool operator==(const TNodWielkosci &) const = default;

    // Perimeter and area: polygons, rectangles and plans.
    static constexpr TNodWielkosci ObwodIPole() { return TNodWielkosci(3); }
    // Perimeter or length only: rulers of every kind and polylines.
    static constexpr TNodWielkosci TylkoObwod() { return TNodWielkosci(1); }

private:
    std::uint8_t _bity = 0;
};

class INod;
using PNod = std::shared_ptr<INod>;
using TListaNodow = QList<PNod>;

class INod
{
public:
    virtual ~INod() = default;
    virtual QString Nazwa() const = 0;
    virtual const TListaNodow &Dzieci() const = 0;
    // 256 x 256, 32 bits a pixel.
    virtual const QImage &Miniatura() const = 0;
    virtual QString WartoscPola() const = 0;
    virtual QString OpisPola() const = 0;
    virtual QString WartoscObwodu() const = 0;
    virtual QString OpisObwodu() const = 0;
    virtual QString Jednostka() const = 0;
    virtual int Id() const = 0;
    // Not owned; null once the element has been freed.
    virtual TElement *Element() const = 0;
    virtual TNodWielkosci Wielkosci() const = 0;
};

// What one tree row shows in its three text columns.
struct TTekstyWiersza
{
    QString Nazwa;
    QString PoleDlugosc; // "Pole/Długość"
    QString Obwod;       // "Obwód"

    bool operator==(const TTekstyWiersza &) const = default;
};

// The texts the window puts into a node's row: an area element shows its area
// in "Pole/Długość" and its perimeter in "Obwód"; every other element its
// length in "Pole/Długość" and nothing in "Obwód". A value equal to its
// description is shown once, followed by the unit.
TTekstyWiersza TekstyWiersza(const INod &ANod);
