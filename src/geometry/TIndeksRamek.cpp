#include "geometry/TIndeksRamek.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <cmath>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
using TPunktB = bg::model::point<float, 2, bg::cs::cartesian>;
using TRamkaB = bg::model::box<TPunktB>;
using TWpis = std::pair<TRamkaB, std::uint32_t>;

// A box the tree orders like the plain test: finite or infinite corners, the
// minimum not above the maximum.
bool Zwykla(const TRamkaPunktow &R)
{
    return R.MinX <= R.MaxX && R.MinY <= R.MaxY;
}

TRamkaB DoBoost(const TRamkaPunktow &R)
{
    return TRamkaB(TPunktB(R.MinX, R.MinY), TPunktB(R.MaxX, R.MaxY));
}
} // namespace

// Built from the whole range at once, the tree is packed (sort-tile-recursive)
// in O(n log n); nothing is inserted later, so the splitting rule never runs.
struct TIndeksRamek::TDrzewo
{
    explicit TDrzewo(const std::vector<TWpis> &AWpisy) : Drzewo(AWpisy.begin(), AWpisy.end()) {}
    bgi::rtree<TWpis, bgi::linear<16>> Drzewo;
};

TIndeksRamek::TIndeksRamek(std::vector<std::pair<TRamkaPunktow, std::uint32_t>> ARamki)
    : _ramki(std::move(ARamki))
{
    std::vector<TWpis> wpisy;
    wpisy.reserve(_ramki.size());
    for (const auto &[ramka, numer] : _ramki) {
        if (Zwykla(ramka))
            wpisy.emplace_back(DoBoost(ramka), numer);
        else
            _osobno.emplace_back(ramka, numer);
    }
    _drzewo = std::make_unique<TDrzewo>(wpisy);
}

TIndeksRamek::~TIndeksRamek() = default;

void TIndeksRamek::Szukaj(const TRamkaPunktow &ARamka, std::vector<std::uint32_t> &ONumery) const
{
    if (!Zwykla(ARamka)) {
        for (const auto &[ramka, numer] : _ramki)
            if (!Rozlaczne(ARamka, ramka))
                ONumery.push_back(numer);
        return;
    }
    // Boost's boxes intersect unless one ends strictly before the other
    // begins on some axis: the plain test's opposite, touching included.
    _drzewo->Drzewo.query(bgi::intersects(DoBoost(ARamka)),
                          boost::make_function_output_iterator(
                              [&ONumery](const TWpis &AWpis) { ONumery.push_back(AWpis.second); }));
    for (const auto &[ramka, numer] : _osobno)
        if (!Rozlaczne(ARamka, ramka))
            ONumery.push_back(numer);
}
