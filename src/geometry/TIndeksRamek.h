#pragma once
// Which of many boxes meet a given one, without testing each: the boxes sit
// in an R-tree packed once, so a question costs the logarithm of their count
// plus what it finds. Net areas ask it for the subtracting areas that may
// overlap a figure, once for every figure of a plan.
#include "geometry/TListaPunktow.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TIndeksRamek
{
public:
    // ARamki: boxes with the numbers answered for them.
    explicit TIndeksRamek(std::vector<std::pair<TRamkaPunktow, std::uint32_t>> ARamki);
    ~TIndeksRamek();
    TIndeksRamek(const TIndeksRamek &) = delete;
    TIndeksRamek &operator=(const TIndeksRamek &) = delete;

    // Appends to ONumery, in no particular order, the number of every box that
    // ARamka meets: exactly those for which Rozlaczne is false, so boxes that
    // only touch meet, and so does a box with a NaN coordinate.
    void Szukaj(const TRamkaPunktow &ARamka, std::vector<std::uint32_t> &ONumery) const;

    // The plain test of two boxes: apart when one ends before the other begins.
    static bool Rozlaczne(const TRamkaPunktow &A, const TRamkaPunktow &B)
    {
        return A.MaxX < B.MinX || B.MaxX < A.MinX || A.MaxY < B.MinY || B.MaxY < A.MinY;
    }

private:
    struct TDrzewo;
    std::unique_ptr<TDrzewo> _drzewo;
    std::vector<std::pair<TRamkaPunktow, std::uint32_t>> _ramki;
    // Boxes the tree cannot order (a NaN, or a minimum above its maximum),
    // which every question tests plainly. A point list never gives one.
    std::vector<std::pair<TRamkaPunktow, std::uint32_t>> _osobno;
};
