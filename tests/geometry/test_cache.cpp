#include "geometry/TCacheTriangularyzacji.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Polygon number i: a triangle moved right by i, so every one is distinct.
TListaPunktow Wielokat(int I)
{
    const auto x = static_cast<float>(I);
    return TListaPunktow{{x, 0}, {x + 10, 0}, {x, 10}};
}

} // namespace

TEST(CacheTriangularyzacji, HashLookup3)
{
    // Published check values of lookup3's hashlittle.
    const char *tekst = "Four score and seven years ago";
    EXPECT_EQ(TCacheTriangularyzacji::HashLittle("", 0, 0), 0xdeadbeefu);
    EXPECT_EQ(TCacheTriangularyzacji::HashLittle(tekst, std::strlen(tekst), 0), 0x17770551u);
    EXPECT_EQ(TCacheTriangularyzacji::HashLittle(tekst, std::strlen(tekst), 1), 0xcd628161u);

    const TListaPunktow a{{1, 2}, {3, 4}, {5, 6}};
    EXPECT_EQ(TCacheTriangularyzacji::Klucz(a),
              TCacheTriangularyzacji::Klucz(TListaPunktow{{1, 2}, {3, 4}, {5, 6}}));
    // Every coordinate counts, and so does the order.
    const TListaPunktow inne[] = {{{1, 2}, {3, 4}, {5, 6.5f}},
                                  {{1.5f, 2}, {3, 4}, {5, 6}},
                                  {{3, 4}, {1, 2}, {5, 6}},
                                  {{2, 1}, {3, 4}, {5, 6}},
                                  {{1, 2}, {3, 4}}};
    for (const auto &l : inne)
        EXPECT_NE(TCacheTriangularyzacji::Klucz(a), TCacheTriangularyzacji::Klucz(l));
}

TEST(CacheTriangularyzacji, TeSamePunktyJedenWpis)
{
    TCacheTriangularyzacji cache;
    const auto pierwsza = cache.ZwrocTriangulacje(TListaPunktow{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto druga = cache.ZwrocTriangulacje(TListaPunktow{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(pierwsza, druga);
    EXPECT_EQ(cache.LiczbaTriangulacji(), 1u);
    cache.ZwrocTriangulacje(TListaPunktow{{10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_EQ(cache.LiczbaWpisow(), 2);
    EXPECT_EQ(cache.LiczbaTriangulacji(), 2u);
}

TEST(CacheTriangularyzacji, Wpis513WypychaNajstarszy)
{
    TCacheTriangularyzacji cache;
    for (int i = 0; i < 512; ++i)
        cache.ZwrocTriangulacje(Wielokat(i));
    EXPECT_EQ(cache.LiczbaWpisow(), 512);
    cache.ZwrocTriangulacje(Wielokat(0)); // a hit does not make it younger
    EXPECT_EQ(cache.LiczbaTriangulacji(), 512u);

    cache.ZwrocTriangulacje(Wielokat(512)); // evicts polygon 0
    EXPECT_EQ(cache.LiczbaWpisow(), 512);
    cache.ZwrocTriangulacje(Wielokat(1));
    EXPECT_EQ(cache.LiczbaTriangulacji(), 513u) << "polygon 1 must still be cached";
    cache.ZwrocTriangulacje(Wielokat(0)); // computed anew, evicts polygon 1
    EXPECT_EQ(cache.LiczbaTriangulacji(), 514u);
    cache.ZwrocTriangulacje(Wielokat(2));
    EXPECT_EQ(cache.LiczbaTriangulacji(), 514u);
    cache.ZwrocTriangulacje(Wielokat(1));
    EXPECT_EQ(cache.LiczbaTriangulacji(), 515u);
    EXPECT_EQ(cache.LiczbaWpisow(), 512);
}

TEST(CacheTriangularyzacji, KolizjaKluczaToChybienie)
{
    // Every list gets the same key.
    TCacheTriangularyzacji cache([](const TListaPunktow &) { return 7u; });
    const TListaPunktow prostokat{{10, 50}, {10, 10}, {60, 10}, {60, 50}};
    const TListaPunktow trojkat{{0, 0}, {10, 0}, {0, 10}};
    EXPECT_EQ(*cache.ZwrocTriangulacje(prostokat), (TListaIndeksow{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(*cache.ZwrocTriangulacje(trojkat), (TListaIndeksow{2, 0, 1}));
    EXPECT_EQ(*cache.ZwrocTriangulacje(prostokat), (TListaIndeksow{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(cache.LiczbaTriangulacji(), 3u);
    EXPECT_EQ(cache.LiczbaWpisow(), 1);

    // Colliding replacements keep the ring consistent: filling the cache
    // afterwards still evicts in order and never holds more than 512.
    // Polygons 0 and 1 share a key; every other one has its own.
    TCacheTriangularyzacji mieszany(
        [](const TListaPunktow &l) { return l[0].X < 2 ? 1u : static_cast<std::uint32_t>(l[0].X) + 100; });
    mieszany.ZwrocTriangulacje(Wielokat(0));
    mieszany.ZwrocTriangulacje(Wielokat(1)); // collides with 0, replaces it
    for (int i = 2; i < 600; ++i)
        mieszany.ZwrocTriangulacje(Wielokat(i));
    EXPECT_EQ(mieszany.LiczbaWpisow(), 512);
    const auto przed = mieszany.LiczbaTriangulacji();
    mieszany.ZwrocTriangulacje(Wielokat(599));
    mieszany.ZwrocTriangulacje(Wielokat(88));
    EXPECT_EQ(mieszany.LiczbaTriangulacji(), przed);
    mieszany.ZwrocTriangulacje(Wielokat(87));
    EXPECT_EQ(mieszany.LiczbaTriangulacji(), przed + 1);
}
