#pragma once
// The ordered list that owns a plan's children. Every element lives in
// exactly one list (or in a std::unique_ptr on its way into one) and is freed
// only by the list, so there is one place where an element ends: the list's
// removal notice. It goes to the handler with the element still whole, after
// the element has left the list and, for a plan, after everything inside it
// has been announced and freed; anyone keeping a pointer to an element hears
// of its end there (through the plans above it, up to the owner of the root
// plan).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

class TElement;

enum TRodzajZmiany {
    // The element has just been listed.
    TRZ_Dodany,
    // The element has left this list and is about to be freed.
    TRZ_Usuniety,
    // An element further down, inside a plan of this list, is about to be freed.
    TRZ_UsunietyGlebiej,
};

class TListaElementow
{
public:
    using TObsluga = std::function<void(TRodzajZmiany, TElement *)>;
    using TElementy = std::vector<std::unique_ptr<TElement>>;

    // Walks the list handing out plain pointers; the list keeps ownership.
    class TIterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = TElement *;
        using difference_type = std::ptrdiff_t;
        using pointer = TElement *const *;
        using reference = TElement *;

        TIterator() = default;
        explicit TIterator(TElementy::const_iterator AIt) : _it(AIt) {}
        TElement *operator*() const { return _it->get(); }
        TElement *operator[](difference_type N) const { return _it[N].get(); }
        TIterator &operator++()
        {
            ++_it;
            return *this;
        }
        TIterator operator++(int) { return TIterator(_it++); }
        TIterator &operator--()
        {
            --_it;
            return *this;
        }
        TIterator operator--(int) { return TIterator(_it--); }
        TIterator &operator+=(difference_type N)
        {
            _it += N;
            return *this;
        }
        TIterator &operator-=(difference_type N)
        {
            _it -= N;
            return *this;
        }
        friend TIterator operator+(TIterator A, difference_type N) { return A += N; }
        friend TIterator operator+(difference_type N, TIterator A) { return A += N; }
        friend TIterator operator-(TIterator A, difference_type N) { return A -= N; }
        friend difference_type operator-(const TIterator &A, const TIterator &B) { return A._it - B._it; }
        friend bool operator==(const TIterator &A, const TIterator &B) { return A._it == B._it; }
        friend auto operator<=>(const TIterator &A, const TIterator &B) { return A._it <=> B._it; }

    private:
        TElementy::const_iterator _it;
    };

    TListaElementow() = default;
    // Frees what is left without telling anyone: the owner empties the list
    // with Clear first when the ends must be heard.
    ~TListaElementow();
    TListaElementow(const TListaElementow &) = delete;
    TListaElementow &operator=(const TListaElementow &) = delete;

    int Count() const { return static_cast<int>(_elementy.size()); }
    bool CzyPusta() const { return _elementy.empty(); }
    TElement *operator[](int AIndeks) const { return _elementy.at(static_cast<size_t>(AIndeks)).get(); }
    int IndexOf(const TElement *AElement) const;
    bool Contains(const TElement *AElement) const { return IndexOf(AElement) >= 0; }
    TIterator begin() const { return TIterator(_elementy.begin()); }
    TIterator end() const { return TIterator(_elementy.end()); }
    // A snapshot, for walks that may change the list on the way.
    std::vector<TElement *> Kopia() const { return {begin(), end()}; }

    // Takes the element over and answers it. An element can be listed once
    // only: one already held by a list is refused with an error and left to
    // its list.
    TElement *Add(std::unique_ptr<TElement> AElement) { return Insert(Count(), std::move(AElement)); }
    template <class T> T *Add(std::unique_ptr<T> AElement)
    {
        T *wynik = AElement.get();
        Add(std::unique_ptr<TElement>(std::move(AElement)));
        return wynik;
    }
    // At the position, clamped to 0 .. Count.
    TElement *Insert(int AIndeks, std::unique_ptr<TElement> AElement);
    // Frees the element and answers its former position, or -1 (and nothing
    // happens) when the list does not hold it.
    int Remove(const TElement *AElement);
    // Frees the element at the position.
    void Delete(int AIndeks);
    // Takes the element out of the list without freeing it and hands it to the
    // caller (an undo step keeps it to put it back later). Everyone hears of
    // it as of an element freed: for a plan, everything inside it first, then
    // the plan; what the plan holds stays in it. Null when the list does not
    // hold the element.
    std::unique_ptr<TElement> Wyjmij(const TElement *AElement);
    // Frees every element, last first.
    void Clear();
    // Moves an element to another position; nothing is added or freed.
    void Move(int AZ, int ADo);

    void UstawObsluge(TObsluga AObsluga) { _obsluga = std::move(AObsluga); }
    // A plan of this list reports an element inside it about to be freed, so
    // that the notice goes on upwards.
    void ZglosUsuniecieGlebiej(TElement *AElement)
    {
        if (_obsluga)
            _obsluga(TRZ_UsunietyGlebiej, AElement);
    }
    // Moves on with every item added, removed or moved, never back: what was
    // worked out from the list under one number still holds while it is the
    // same.
    std::uint64_t Wersja() const { return _wersja; }

private:
    void Zglos(TRodzajZmiany ARodzaj, TElement *AElement)
    {
        if (_obsluga)
            _obsluga(ARodzaj, AElement);
    }

    TElementy _elementy;
    TObsluga _obsluga;
    std::uint64_t _wersja = 0;
};

// A read-only run of a list from its start: the plan's figures without its
// calibration rulers.
class TWidokElementow
{
public:
    TWidokElementow(const TListaElementow &ALista, int ACount) : _lista(&ALista), _count(ACount) {}

    int Count() const { return _count; }
    bool CzyPusta() const { return _count == 0; }
    TElement *operator[](int AIndeks) const;
    int IndexOf(const TElement *AElement) const
    {
        const int i = _lista->IndexOf(AElement);
        return i < _count ? i : -1;
    }
    bool Contains(const TElement *AElement) const { return IndexOf(AElement) >= 0; }
    TListaElementow::TIterator begin() const { return _lista->begin(); }
    TListaElementow::TIterator end() const { return _lista->begin() + _count; }
    std::vector<TElement *> Kopia() const { return {begin(), end()}; }

private:
    const TListaElementow *_lista;
    int _count;
};
