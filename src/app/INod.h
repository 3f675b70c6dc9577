#pragma once
// One row of the element tree: an element with its thumbnail, its name, its
// area or length and its perimeter. Values travel as numbers with their kind
// and unit; the texts are made from them where they are shown, so nothing
// ever reads a number back from a text. The presenter builds the nodes when a
// document is opened and then keeps them in step with the document's change
// notices, node by node; the window only shows them.
// A node's id is the element's 1-based position in the depth-first walk of
// the document, so the controller finds the element from a row by that id.
#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElement.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/WartosciPochodne.h"
#include "persistence/TOpcjeWymiarni.h"

#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The quantities a node offers (and a drag onto the bill carries).
enum TNodWielkosc : std::uint8_t {
    TNW_Obowd = 0,    // perimeter or length
    TNW_Pole = 1,     // area
    TNW_Sztuki = 2,   // the number of a count's markers
    TNW_Sciany = 3,   // wall area: length × height less the openings
    TNW_Objetosc = 4, // volume: net area × depth
};

// A set of TNodWielkosc as a byte: bit 0 the perimeter, bit 1 the area, bit
// 2 the pieces of a count, bit 3 the wall area, bit 4 the volume.
class TNodWielkosci
{
public:
    constexpr TNodWielkosci() = default;
    constexpr explicit TNodWielkosci(std::uint8_t ABity) : _bity(ABity) {}
    constexpr bool Zawiera(TNodWielkosc AWielkosc) const { return (_bity >> AWielkosc) & 1u; }
    constexpr std::uint8_t Bity() const { return _bity; }
    constexpr bool operator==(const TNodWielkosci &) const = default;
    constexpr TNodWielkosci Z(TNodWielkosc AWielkosc) const
    {
        return TNodWielkosci(static_cast<std::uint8_t>(_bity | (1u << AWielkosc)));
    }

    // Perimeter and area: polygons, rectangles and plans.
    static constexpr TNodWielkosci ObwodIPole() { return TNodWielkosci(3); }
    // Perimeter or length only: rulers of every kind and polylines.
    static constexpr TNodWielkosci TylkoObwod() { return TNodWielkosci(1); }
    // Pieces only: counts.
    static constexpr TNodWielkosci TylkoSztuki() { return TNodWielkosci(4); }

private:
    std::uint8_t _bity = 0;
};

// What a thumbnail is cut from, copied out of the document so that it can be
// cut on another thread: the picture (shared, never written while it is
// read) and the points around which it is cropped. Wersja changes whenever
// the element or its picture did, so a thumbnail made from an older source
// is known to be stale.
struct TZrodloMiniatury
{
    QImage Bitmapa;
    std::vector<TPoint2> Punkty;
    std::uint64_t Wersja = 0;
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
    // 256 x 256, 32 bits a pixel; made when asked for (the preview) and kept
    // in a small cache, so a tree of thousands of rows holds no pictures.
    virtual QImage Miniatura() const = 0;
    // The thumbnail's source, for thumbnails at the size a row shows them.
    virtual TZrodloMiniatury ZrodloMiniatury() const = 0;
    // The first quantity as a number: the net area of an area element, the
    // length of anything else; Jednostka is its unit. Obwod: the perimeter or
    // length. Both exactly as measured (unrounded).
    virtual double Wartosc() const = 0;
    virtual double Obwod() const = 0;
    // The same as the tree shows them ("%n": the locale, two decimals, grouping).
    QString WartoscPola() const;
    QString WartoscObwodu() const;
    virtual QString OpisPola() const = 0;
    virtual QString OpisObwodu() const = 0;
    virtual QString Jednostka() const = 0;
    virtual int Id() const = 0;
    // Not owned; null once the element has been freed.
    virtual TElement *Element() const = 0;
    virtual TNodWielkosci Wielkosci() const = 0;
    virtual TRodzajElementu Rodzaj() const = 0;
    // An area that subtracts from the areas it overlaps.
    virtual bool Odejmowany() const = 0;
    // The plan the element is measured in has both calibration rulers.
    virtual bool PlanSkalibrowany() const = 0;
    // A measuring ruler's scale check: the length the drawing states (0 for
    // none) and the measured one's deviation from it in % (empty while it
    // cannot be measured). A plan answers how its own rulers' checks stand.
    virtual double WymiarPodany() const = 0;
    virtual std::optional<double> OdchylkaSprawdzenia() const = 0;
    virtual TSprawdzeniaPlanu SprawdzeniaPlanu() const = 0;
    // One sigma of Wartosc in its unit (docs/niepewnosc.md); negative when
    // the value has none.
    virtual double Niepewnosc() const { return -1.0; }
    // The derived quantities (drawing/elements/WartosciPochodne.h): the wall
    // area of an element with a height (an opening's own width × height),
    // the volume of an area with a depth; empty without them.
    virtual std::optional<TWartoscPochodna> Sciany() const { return std::nullopt; }
    virtual std::optional<TWartoscPochodna> Objetosc() const { return std::nullopt; }
    virtual double WysokoscScian() const { return 0; }
    virtual double Grubosc() const { return 0; }
    // A ruler or polyline marked as an opening in the walls it lies on.
    virtual bool OtworSciany() const { return false; }
};

// Whether a value's one sigma exceeds AProg of it (0.01: one percent): the
// row to measure again before pricing.
bool CzyNiepewny(double AWartosc, double ASigma, double AProg);
// ZaokraglijNiepewnosc and WartoscZNiepewnoscia: drawing/elements/FormatN.h.

// What one tree row shows in its three text columns.
struct TTekstyWiersza
{
    QString Nazwa;
    QString PoleDlugosc; // "Pole/Długość"
    QString Obwod;       // "Obwód"
    // The scale check: a ruler's "podano 5,28 m, odchyłka −0,19 %", a plan's
    // count of checks beyond the allowed deviation; empty without checks.
    QString Sprawdzenie = {};
    // Whether every check shown passes.
    bool SprawdzenieZgodne = true;
    // A value whose one sigma exceeds the threshold: what the row's mark
    // says ("niepewność 1,40 % > próg 1,00 % — zmierz dokładniej"); empty
    // for a value sure enough or without a sigma.
    QString Niepewnosc = {};
    // The derived quantities' lines under the perimeter, empty without them:
    // "ściany: 21,00*2,70 - (0,90*2,00) = 54,90 m2" (an opening's own:
    // "otwór: ..."), "objętość: 27,00*0,15 = 4,05 m3".
    QString Sciany = {};
    QString Objetosc = {};

    bool operator==(const TTekstyWiersza &) const = default;
};

// The texts the window puts into a node's row: an area element shows its area
// in "Pole/Długość" and its perimeter in "Obwód"; every other element its
// length in "Pole/Długość" and nothing in "Obwód". A value equal to its
// description is shown once, followed by the unit.
// With ANiepewnosc the first value is followed by its uncertainty
// ("27,04 ± 0,08 m2") where it has one. A value whose sigma exceeds AProg of
// it (a fraction) is marked whether its sigma is shown or not.
TTekstyWiersza TekstyWiersza(const INod &ANod, bool ANiepewnosc = false,
                             double AProg = DomyslnyProgNiepewnosciProcent / 100.0);
// The mark's words for a value whose sigma is AWzgledna of it (a fraction)
// against the threshold AProg.
QString OpisNiepewnosci(double AWzgledna, double AProg);

class QFontMetrics;

// A value line ("formula = result unit") fitted into ASzerokosc pixels: the
// formula is shortened first, the result stays whole.
QString SkrocTekstWartosci(const QString &ATekst, const QFontMetrics &AMetryka, int ASzerokosc);
