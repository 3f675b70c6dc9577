#pragma once
// The ordered point list every figure is made of. It is shared: a plan hands
// its rectangle to callers that keep and change it, so the list lives in a
// std::shared_ptr (PListaPunktow) and whoever holds it sees the same points.
#include "geometry/TPoint2.h"

#include <initializer_list>
#include <memory>
#include <vector>

class TListaPunktow;
using PListaPunktow = std::shared_ptr<TListaPunktow>;

// Index list: positions in a point list. A triangulation is a list of index
// triples, triangle k being items 3k, 3k+1 and 3k+2.
using TListaIndeksow = std::vector<int>;

class TListaPunktow
{
public:
    TListaPunktow() = default;
    TListaPunktow(std::initializer_list<TPoint2> APunkty) : _punkty(APunkty) {}
    explicit TListaPunktow(std::vector<TPoint2> APunkty) : _punkty(std::move(APunkty)) {}

    // A new empty shared list, or one holding the given points.
    static PListaPunktow Utworz() { return std::make_shared<TListaPunktow>(); }
    static PListaPunktow Utworz(std::initializer_list<TPoint2> APunkty)
    {
        return std::make_shared<TListaPunktow>(APunkty);
    }
    // A new shared list with a copy of this one's points.
    PListaPunktow Kopia() const { return std::make_shared<TListaPunktow>(_punkty); }

    int Count() const { return static_cast<int>(_punkty.size()); }
    bool CzyPusta() const { return _punkty.empty(); }

    // Read and write item i; an index outside the list is a contract failure.
    TPoint2 Items(int AIndeks) const;
    void UstawItem(int AIndeks, TPoint2 APunkt);
    TPoint2 operator[](int AIndeks) const { return Items(AIndeks); }
    TPoint2 First() const { return Items(0); }
    TPoint2 Last() const { return Items(Count() - 1); }

    void Add(TPoint2 APunkt) { _punkty.push_back(APunkt); }
    void Insert(int AIndeks, TPoint2 APunkt); // 0 .. Count
    void Delete(int AIndeks);
    void Clear() { _punkty.clear(); }
    void AddRange(const TListaPunktow &AInna);
    void Reverse();
    // Position of the first point equal to APunkt (both components exactly), or -1.
    int IndexOf(TPoint2 APunkt) const;

    // Whole-list access for loops and algorithms.
    const std::vector<TPoint2> &Punkty() const { return _punkty; }
    std::vector<TPoint2>::const_iterator begin() const { return _punkty.begin(); }
    std::vector<TPoint2>::const_iterator end() const { return _punkty.end(); }
    // Writable items without bounds checks for in-place mapping loops.
    TPoint2 *Dane() { return _punkty.data(); }

    friend bool operator==(const TListaPunktow &A, const TListaPunktow &B) { return A._punkty == B._punkty; }
    friend bool operator!=(const TListaPunktow &A, const TListaPunktow &B) { return !(A == B); }

private:
    void SprawdzIndeks(int AIndeks, int AGranica) const;

    std::vector<TPoint2> _punkty;
};
