#pragma once
// Triangulations of recently seen polygons. Every polygon fill and hit test of
// every frame asks for its triangles; ear clipping is too slow to repeat each
// time, so the last 512 point lists keep theirs. The oldest entry goes first,
// and a hit does not make an entry younger. User-interface thread only.
#include "geometry/TListaPunktow.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

using PListaIndeksow = std::shared_ptr<const TListaIndeksow>;

class TCacheTriangularyzacji
{
public:
    static constexpr int Pojemnosc = 512;
    using TFunkcjaKlucza = std::function<std::uint32_t(const TListaPunktow &)>;

    // The program-wide cache.
    static TCacheTriangularyzacji &Instancja();

    // A cache of its own; tests pass a key function to force collisions.
    explicit TCacheTriangularyzacji(TFunkcjaKlucza AFunkcjaKlucza = {});

    // Triangulation of the list (index triples into it). The list is shared
    // with the cache: read it, never change it.
    PListaIndeksow ZwrocTriangulacje(const TListaPunktow &ALista);

    // Key of a point list: every coordinate, widened to double, hashed in order.
    static std::uint32_t Klucz(const TListaPunktow &ALista);
    // Bob Jenkins' lookup3 hashlittle over ADlugosc bytes.
    static std::uint32_t HashLittle(const void *ADane, std::size_t ADlugosc, std::uint32_t AZiarno);

    int LiczbaWpisow() const { return static_cast<int>(_trojkaty.size()); }
    // How many triangulations were computed (misses), for tests and figures.
    std::uint64_t LiczbaTriangulacji() const { return _liczbaTriangulacji; }

private:
    // The points are kept with their triangles so that two lists sharing a
    // 32-bit key never get each other's triangulation.
    struct TWpis
    {
        TListaPunktow Punkty;
        PListaIndeksow Trojkaty;
    };

    TFunkcjaKlucza _funkcjaKlucza;
    std::unordered_map<std::uint32_t, TWpis> _trojkaty;
    std::array<std::uint32_t, Pojemnosc> _klucze{};
    int _pozycja = 0;
    std::uint64_t _liczbaTriangulacji = 0;
};
