#pragma once
// An ordered list of element references that tells a handler about every
// item added or removed. It owns nothing: the plan that holds two of these
// frees its children itself.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

class TElement;

enum TRodzajZmiany {
    TRZ_Dodany,
    TRZ_Usuniety,
};

class TListaElementow
{
public:
    using TObsluga = std::function<void(TRodzajZmiany, TElement *)>;

    int Count() const { return static_cast<int>(_elementy.size()); }
    bool CzyPusta() const { return _elementy.empty(); }
    TElement *operator[](int AIndeks) const { return _elementy.at(static_cast<size_t>(AIndeks)); }
    int IndexOf(const TElement *AElement) const
    {
        const auto it = std::find(_elementy.begin(), _elementy.end(), AElement);
        return it == _elementy.end() ? -1 : static_cast<int>(it - _elementy.begin());
    }
    bool Contains(const TElement *AElement) const { return IndexOf(AElement) >= 0; }
    std::vector<TElement *>::const_iterator begin() const { return _elementy.begin(); }
    std::vector<TElement *>::const_iterator end() const { return _elementy.end(); }
    // A snapshot, for walks that may change the list on the way.
    std::vector<TElement *> Kopia() const { return _elementy; }

    void Add(TElement *AElement)
    {
        _elementy.push_back(AElement);
        Zglos(TRZ_Dodany, AElement);
    }
    void Insert(int AIndeks, TElement *AElement)
    {
        _elementy.insert(_elementy.begin() + std::clamp(AIndeks, 0, Count()), AElement);
        Zglos(TRZ_Dodany, AElement);
    }
    // Removes the first occurrence; answers its former position or -1.
    int Remove(TElement *AElement)
    {
        const int i = IndexOf(AElement);
        if (i >= 0)
            Delete(i);
        return i;
    }
    void Delete(int AIndeks)
    {
        TElement *e = _elementy.at(static_cast<size_t>(AIndeks));
        _elementy.erase(_elementy.begin() + AIndeks);
        Zglos(TRZ_Usuniety, e);
    }
    // Every item is reported as removed, last first.
    void Clear()
    {
        while (!_elementy.empty())
            Delete(Count() - 1);
    }

    void UstawObsluge(TObsluga AObsluga) { _obsluga = std::move(AObsluga); }
    // Moves on with every item added or removed, never back: what was worked
    // out from the list under one number still holds while it is the same.
    std::uint64_t Wersja() const { return _wersja; }

private:
    void Zglos(TRodzajZmiany ARodzaj, TElement *AElement)
    {
        ++_wersja;
        if (_obsluga)
            _obsluga(ARodzaj, AElement);
    }

    std::vector<TElement *> _elementy;
    TObsluga _obsluga;
    std::uint64_t _wersja = 0;
};
