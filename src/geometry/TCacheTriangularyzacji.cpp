/*
 * Hands out triangulations of point lists, working each one out once and reusing it while it stays
 * in the cache. A lookup hashes the coordinates to a 32-bit key, finds the entry in a map and uses
 * it only if its stored list equals the one asked about. A miss triangulates, and a ring of keys
 * beside the map tells which entry to drop once the cache is full, so map, ring and ring position
 * must change together.
 */
#include "geometry/TCacheTriangularyzacji.h"

#include "geometry/TRysowanieHelpers.h"

#include <cstring>

namespace {

// AK must stay within 1..31: at 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
constexpr std::uint32_t Rot(std::uint32_t AX, int AK)
{
    return (AX << AK) | (AX >> (32 - AK));
}

inline void Mieszaj(std::uint32_t &a, std::uint32_t &b, std::uint32_t &c)
{
    a -= c;
    a ^= Rot(c, 4);
    c += b;
    b -= a;
    b ^= Rot(a, 6);
    a += c;
    c -= b;
    c ^= Rot(b, 8);
    b += a;
    a -= c;
    a ^= Rot(c, 16);
    c += b;
    b -= a;
    b ^= Rot(a, 19);
    a += c;
    c -= b;
    c ^= Rot(b, 4);
    b += a;
}

inline void Zakoncz(std::uint32_t &a, std::uint32_t &b, std::uint32_t &c)
{
    c ^= b;
    c -= Rot(b, 14);
    a ^= c;
    a -= Rot(c, 11);
    b ^= a;
    b -= Rot(a, 25);
    c ^= b;
    c -= Rot(b, 16);
    a ^= c;
    a -= Rot(c, 4);
    b ^= a;
    b -= Rot(a, 14);
    c ^= b;
    c -= Rot(b, 24);
}

// Little-endian 32-bit word from up to four bytes.
inline std::uint32_t Slowo(const unsigned char *AB, std::size_t ALiczba)
{
    std::uint32_t w = 0;
    for (std::size_t i = 0; i < ALiczba; ++i)
        w |= static_cast<std::uint32_t>(AB[i]) << (8 * i);
    return w;
}

} // namespace

std::uint32_t TCacheTriangularyzacji::HashLittle(const void *ADane, std::size_t ADlugosc,
                                                 std::uint32_t AZiarno)
{
    const auto *k = static_cast<const unsigned char *>(ADane);
    std::uint32_t a, b, c;
    a = b = c = 0xdeadbeefu + static_cast<std::uint32_t>(ADlugosc) + AZiarno;
    // Exactly 12 bytes skip the loop, so a non-empty input leaves a tail to finish. With 30 bytes
    // it runs twice and leaves 6: a takes the first 4 and b the last 2.
    while (ADlugosc > 12) {
        a += Slowo(k, 4);
        b += Slowo(k + 4, 4);
        c += Slowo(k + 8, 4);
        Mieszaj(a, b, c);
        ADlugosc -= 12;
        k += 12;
    }
    // The last 1..12 bytes; nothing left means no final mixing.
    if (ADlugosc == 0)
        return c;
    if (ADlugosc > 8) {
        c += Slowo(k + 8, ADlugosc - 8);
        b += Slowo(k + 4, 4);
        a += Slowo(k, 4);
    } else if (ADlugosc > 4) {
        b += Slowo(k + 4, ADlugosc - 4);
        a += Slowo(k, 4);
    } else {
        a += Slowo(k, ADlugosc);
    }
    Zakoncz(a, b, c);
    return c;
}

std::uint32_t TCacheTriangularyzacji::Klucz(const TListaPunktow &ALista)
{
    std::uint32_t h = 0;
    for (const TPoint2 &p : ALista) {
        const double x = p.X;
        const double y = p.Y;
        // The hash so far seeds the next one, so the order of points counts; an empty list gives
        // 0.
        h = HashLittle(&x, sizeof x, h);
        h = HashLittle(&y, sizeof y, h);
    }
    return h;
}

TCacheTriangularyzacji &TCacheTriangularyzacji::Instancja()
{
    static TCacheTriangularyzacji instancja;
    return instancja;
}

TCacheTriangularyzacji::TCacheTriangularyzacji(TFunkcjaKlucza AFunkcjaKlucza)
    : _funkcjaKlucza(std::move(AFunkcjaKlucza))
{
    _trojkaty.reserve(Pojemnosc);
}

PListaIndeksow TCacheTriangularyzacji::ZwrocTriangulacje(const TListaPunktow &ALista)
{
    const std::uint32_t k = _funkcjaKlucza ? _funkcjaKlucza(ALista) : Klucz(ALista);
    const auto trianguluj = [&] {
        auto indeksy = std::make_shared<TListaIndeksow>();
        TRysowanieHelpers::Trianguluj(ALista, *indeksy);
        ++_liczbaTriangulacji;
        return PListaIndeksow(std::move(indeksy));
    };

    auto it = _trojkaty.find(k);
    if (it != _trojkaty.end()) {
        if (it->second.Punkty == ALista)
            return it->second.Trojkaty;
        // Another polygon with the same key: replace it where it stands. Its
        // key keeps its place in the ring, so the ring still names every entry
        // exactly once and eviction stays first in, first out.
        it->second = TWpis{ALista, trianguluj()};
        return it->second.Trojkaty;
    }

    // In a full cache the slot at _pozycja holds the oldest key: after 512 insertions the position
    // is back at 0, so the 513th evicts the first. Callers still holding the evicted triangles
    // keep them through their shared pointer.
    if (static_cast<int>(_trojkaty.size()) >= Pojemnosc)
        _trojkaty.erase(_klucze[static_cast<size_t>(_pozycja)]);
    auto wstawiony = _trojkaty.emplace(k, TWpis{ALista, trianguluj()}).first;
    // Reached only once the entry exists: if triangulating throws, the position stays and the next
    // miss fills this same slot.
    _klucze[static_cast<size_t>(_pozycja)] = k;
    _pozycja = (_pozycja + 1) % Pojemnosc;
    return wstawiony->second.Trojkaty;
}
