#pragma once
// The ordered point list every figure is made of. It is shared: a plan hands
// its rectangle to callers that keep and change it, so the list lives in a
// std::shared_ptr (PListaPunktow) and whoever holds it sees the same points.
#include "geometry/TPoint2.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class TListaPunktow;
using PListaPunktow = std::shared_ptr<TListaPunktow>;

// Index list: positions in a point list. A triangulation is a list of index
// triples, triangle k being items 3k, 3k+1 and 3k+2.
using TListaIndeksow = std::vector<int>;

// The extents of a list's points.
struct TRamkaPunktow
{
    float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

class TListaPunktow
{
public:
    TListaPunktow() = default;
    TListaPunktow(std::initializer_list<TPoint2> APunkty) : _punkty(APunkty) {}
    explicit TListaPunktow(std::vector<TPoint2> APunkty) : _punkty(std::move(APunkty)) {}
    // Copies take the points, never the identity (Znacznik) of the original.
    TListaPunktow(const TListaPunktow &AInna) : _punkty(AInna._punkty), _niepewnosci(AInna._niepewnosci) {}
    TListaPunktow(TListaPunktow &&AInna) noexcept
        : _punkty(std::move(AInna._punkty)), _niepewnosci(std::move(AInna._niepewnosci))
    {
        AInna.Zmieniono();
    }
    TListaPunktow &operator=(const TListaPunktow &AInna)
    {
        if (this != &AInna) {
            _punkty = AInna._punkty;
            _niepewnosci = AInna._niepewnosci;
            Zmieniono();
        }
        return *this;
    }
    TListaPunktow &operator=(TListaPunktow &&AInna) noexcept
    {
        if (this != &AInna) {
            _punkty = std::move(AInna._punkty);
            _niepewnosci = std::move(AInna._niepewnosci);
            Zmieniono();
            AInna.Zmieniono();
        }
        return *this;
    }
    ~TListaPunktow() = default;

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

    void Add(TPoint2 APunkt)
    {
        _punkty.push_back(APunkt);
        if (!_niepewnosci.empty())
            _niepewnosci.push_back(NiepewnoscDomyslna);
        Zmieniono();
    }
    void Insert(int AIndeks, TPoint2 APunkt); // 0 .. Count
    void Delete(int AIndeks);
    void Clear()
    {
        _punkty.clear();
        _niepewnosci.clear();
        Zmieniono();
    }
    void AddRange(const TListaPunktow &AInna);
    void Reverse();
    // Position of the first point equal to APunkt (both components exactly), or -1.
    int IndexOf(TPoint2 APunkt) const;

    // How far each point may lie from where it was meant to be: one sigma in
    // picture pixels, set where the point is placed or last dragged from the
    // zoom of that view and the sharpness of the picture under it
    // (docs/niepewnosc.md), never less than NiepewnoscMinimalna. A point
    // nobody placed by hand (added by the program, or read from a file that
    // kept no number for it) has NiepewnoscDomyslna: what a click at 1:1 on a
    // photo gives, which covers the clicks older files did not record. A list
    // whose points all have the default keeps no numbers (Niepewnosci is
    // empty); points added or inserted get the default until someone sets theirs.
    static constexpr float NiepewnoscMinimalna = 0.25f;
    static constexpr float NiepewnoscDomyslna = 1.2f;
    float Niepewnosc(int AIndeks) const;
    void UstawNiepewnosc(int AIndeks, float ASigma);
    const std::vector<float> &Niepewnosci() const { return _niepewnosci; }
    // The whole set at once (readers, the undo memento): one number per point,
    // or empty for the default everywhere; any other length is a contract failure.
    void UstawNiepewnosci(std::vector<float> ANiepewnosci);

    // Whole-list access for loops and algorithms.
    const std::vector<TPoint2> &Punkty() const { return _punkty; }
    std::vector<TPoint2>::const_iterator begin() const { return _punkty.begin(); }
    std::vector<TPoint2>::const_iterator end() const { return _punkty.end(); }
    // Writable items without bounds checks for in-place mapping loops. The
    // list counts as changed from this call on: write through the pointer
    // before anything asks for Ramka or Znacznik again.
    TPoint2 *Dane()
    {
        Zmieniono();
        return _punkty.data();
    }

    // The extents of the points, false for an empty list. Kept until the
    // next change: net areas test every opening's box against every figure's.
    bool Ramka(TRamkaPunktow &ORamka) const;
    // A number that names this list with its present points: no other list,
    // and no other content of this one, ever has it (never 0). Whatever was
    // worked out from the points may be kept under it. User-interface thread.
    std::uint64_t Znacznik() const;
    // Moves on (never back) whenever a list changes whose box or mark was
    // asked for since its last change. Whatever was worked out from the boxes
    // of lists kept aside holds while this stays the same: the spatial index
    // of a plan's openings is built under it. Any thread.
    static std::uint64_t WersjaZmian();

    // Points and their uncertainties alike: a point dragged back to its place
    // at another zoom is a change.
    friend bool operator==(const TListaPunktow &A, const TListaPunktow &B)
    {
        return A._punkty == B._punkty && A._niepewnosci == B._niepewnosci;
    }
    friend bool operator!=(const TListaPunktow &A, const TListaPunktow &B) { return !(A == B); }

private:
    // A sigma as the list keeps it: within the floor and a finite bound.
    static float Granica(float ASigma);
    void SprawdzIndeks(int AIndeks, int AGranica) const;
    void Zmieniono()
    {
        // Lists nobody has looked at (pieces being built, copies being mapped)
        // change often and concern no one: only a seen list moves the count.
        if (_ogladana) {
            ZglosZmiane();
            _ogladana = false;
        }
        _znacznik = 0;
        _ramkaAktualna = false;
    }
    static void ZglosZmiane();

    std::vector<TPoint2> _punkty;
    // Empty, or one per point (see Niepewnosc).
    std::vector<float> _niepewnosci;
    mutable std::uint64_t _znacznik = 0;
    mutable TRamkaPunktow _ramka;
    mutable bool _ramkaAktualna = false;
    // Ramka or Znacznik was asked for since the last change (an empty list's box too).
    mutable bool _ogladana = false;
};
