#pragma once
// Names the row of a test table a failure comes from: SCOPED_TRACE(WierszTabeli(przypadki, p))
// inside `for (const auto &p : przypadki)` adds "wiersz 3" to every failure of that pass.
#include <iterator>
#include <string>

template <typename TTabela, typename TWiersz>
std::string WierszTabeli(const TTabela &ATabela, const TWiersz &AWiersz)
{
    return "wiersz " + std::to_string(&AWiersz - &*std::begin(ATabela));
}
