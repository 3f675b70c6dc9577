#pragma once
// Figures that measure an area (polygon, rectangle; the plan derives from the
// polygon too), the subtraction of openings, and the polyline, which measures
// a length along an open chain.
#include "drawing/elements/TElement.h"

#include <QStringList>
#include <memory>
#include <vector>

class TElementWIelokat;
using PElementWIelokat = std::unique_ptr<TElementWIelokat>;
using TListaTymczasowych = std::vector<PElementWIelokat>;

// The subtracting area elements of one plan, in list order. A list the plan
// gathered carries the number of that gathering (never 0, never given twice):
// the plan knows it by it as its present list, also in a copy, and answers
// from its spatial index. A list put together otherwise, or changed, has none.
class TListaOdejmujacych
{
public:
    using const_iterator = std::vector<TElementWIelokat *>::const_iterator;
    using value_type = TElementWIelokat *;

    const_iterator begin() const { return _elementy.begin(); }
    const_iterator end() const { return _elementy.end(); }
    size_t size() const { return _elementy.size(); }
    bool empty() const { return _elementy.empty(); }
    TElementWIelokat *operator[](size_t AIndeks) const { return _elementy[AIndeks]; }
    void push_back(TElementWIelokat *AElement)
    {
        _elementy.push_back(AElement);
        _numer = 0;
    }
    void clear()
    {
        _elementy.clear();
        _numer = 0;
    }
    std::uint64_t Numer() const { return _numer; }

private:
    friend class TElementPlaszczyzna;
    std::vector<TElementWIelokat *> _elementy;
    std::uint64_t _numer = 0;
};

// Marks the constructor of the pieces that subtraction cuts out: they take no
// automatic number and no palette colour, and subtract.
struct TTymczasowy
{
};

class TElementWIelokat : public TElement
{
public:
    explicit TElementWIelokat(TElement *ARodzic);
    TElementWIelokat(TElement *ARodzic, TTymczasowy);

    void Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik) override;
    TRodzajElementu Rodzaj() const override { return TRodzajElementu::Wielokat; }
    // "Trójkąt #7" / "Wielokąt #7" while the automatic name is kept, else the name.
    QString ZwrocNazwe() const override;
    void Rysuj(TRysownikElementow &ARysownik, bool AZaznaczony, TTrybRysowania ATryb) override;
    bool CzyZawiera(TPoint2 APunkt, const TStanPodgladu &AStan) const override;
    QString ZwrocWzor() const override;
    QString ZwrocOpis() const override;

    bool OdejmujMnie() const { return _odejmujMnie; }
    void UstawOdejmujMnie(bool AOdejmuj);
    // Moves on whenever any element's subtraction flag changes (never back),
    // so that lists of subtracting elements kept aside know they are out of date.
    static std::uint64_t WersjaOdejmowania();
    const QString &DomyslnaNazwa() const { return _domyslnaNazwa; }

    // Overlap (or, with ARoznica, this element minus AInny) as new temporary
    // pieces in OWynik (cleared first). True when the two overlap at all; an overlap
    // whose difference is empty gives one empty piece. Computed in the space of
    // AInny's points: a plan cut by its own children uses its measured corners.
    bool CzescWspolna(const TElementWIelokat &AInny, TListaTymczasowych &OWynik, bool ARoznica) const;

    // The subtracting area elements among the plan's children, in list order
    // (a copy of the plan's OdejmujaceDzieci, which carries its number).
    using TOdejmujace = TListaOdejmujacych;
    static TOdejmujace Odejmujace(const TElementPlaszczyzna &APlan);

    // Net area: the gross area less every overlapping subtracted piece; 0 for
    // anything that is not an area element of a dimensioned plan.
    static double ZwrocPoleNetto(const TElement *AElement);
    // The same with the subtracting elements of the element's plan gathered
    // beforehand (Odejmujace of that plan), for callers that ask for many
    // elements of one plan at once: every element then skips the walk over
    // all its siblings.
    static double ZwrocPoleNetto(const TElement *AElement, const TOdejmujace &AOdejmujace);

    // One piece that subtraction cuts out of an element: its outline in the
    // plan space it is measured in, whether the rectangle rule measures it,
    // and that plan.
    struct TKawalekOdejmowany
    {
        TListaPunktow Punkty;
        bool Prostokat = false;
        const TElementPlaszczyzna *Plan = nullptr;
    };
    // The pieces whose areas OdejmowanePola gives, in the same order, and the
    // subtracting elements they may come from (the uncertainty of a net area
    // needs the outlines and where their corners were clicked). Empty for a
    // plan, whose pieces are not kept. The reference is good until the next
    // call on this element.
    const std::vector<TKawalekOdejmowany> &
    KawalkiOdejmowane(std::vector<TElementWIelokat *> &OKandydaci) const;

    // The colour index of the seven-colour palette that the next area element takes.
    static int IndeksPalety();
    static void UstawIndeksPalety(int AIndeks);
    static constexpr int LiczbaKolorowPalety = 7;
    static std::uint32_t KolorPalety(int AIndeks);

protected:
    // For subclasses that form their own names from the same number.
    int NumerAutomatyczny() const { return _numer; }
    // The area rule of every piece that the split subtracting areas cut out
    // of this element, in order; without AOdejmujace those of the element's
    // plan are gathered here.
    // Without AZWzorem the rules' texts are left empty (see RegulaPola).
    std::vector<TWynikPola> OdejmowanePola(const TOdejmujace *AOdejmujace = nullptr,
                                           bool AZWzorem = true) const;
    // One subtracting area: either an element of the plan or a piece owned here.
    struct TObszar
    {
        TElementWIelokat *Element = nullptr;
        PElementWIelokat Wlasny;
    };
    // The subtracting areas among AOdejmujace that overlap this element, split
    // so that no two of them overlap.
    std::vector<TObszar> PodzielOdejmowane(const TOdejmujace &AOdejmujace) const;
    // The subtracting elements among AOdejmujace that may overlap this one, in
    // order: those after it when it subtracts itself, and (for anything but a
    // plan) only those whose box meets its own. When AOdejmujace is the
    // present list of this element's plan, the plan's spatial index finds
    // them; any other list is walked.
    void Kandydaci(const TOdejmujace &AOdejmujace, std::vector<TElementWIelokat *> &OKandydaci) const;

    QString _domyslnaNazwa;
    bool _odejmujMnie = false;

private:
    TElementWIelokat(TElement *ARodzic, int ANumer, bool AOdejmujMnie, std::uint32_t AKolor);
    static std::uint32_t NastepnyKolorPalety();
    static double PoleNetto(const TElement *AElement, const TOdejmujace *AOdejmujace);
    // The kept pieces cut out by AOdejmujace (worked out again when their key
    // changed) and the candidates they were cut from.
    const std::vector<TKawalekOdejmowany> &Kawalki(const TOdejmujace &AOdejmujace,
                                                   std::vector<TElementWIelokat *> &OKandydaci) const;
    int _numer = 0;

    // The pieces OdejmowanePola cut out last time, kept because every label
    // and every refresh asks again and clipping is the costly part. Kept under
    // everything the outlines come from: this element's points and, for every
    // candidate subtracting element, which one, its points, its kind and the
    // plan whose space the pieces stand in. Any change gives another key, so
    // a kept outline is never stale; scales are applied afresh at every call.
    mutable std::vector<std::uint64_t> _kluczKawalkow;
    mutable std::vector<TKawalekOdejmowany> _kawalki;
};

class TElementProstokat : public TElementWIelokat
{
public:
    explicit TElementProstokat(TElement *ARodzic);
    TElementProstokat(TElement *ARodzic, TTymczasowy);

    void Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik) override;
    TRodzajElementu Rodzaj() const override { return TRodzajElementu::Prostokat; }
    QString ZwrocNazwe() const override;
    // Keeps the corners a rectangle in plan space while one of them is dragged.
    void UstawPunkt(int AIndeks, TPoint2 APunkt) override;

    // Side lengths in metres, rounded to the centimetre: P0-P1 and P0-P3 (0
    // unless the rectangle has its four corners).
    double ZwrocWysokosc() const;
    double ZwrocSzerokosc() const;

private:
    // The side from corner 0 to corner AIndeks.
    double Bok(int AIndeks) const;
};

class TElementProstaLamana : public TElement
{
public:
    explicit TElementProstaLamana(TElement *ARodzic);

    void Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik) override;
    TRodzajElementu Rodzaj() const override { return TRodzajElementu::Lamana; }
    void Rysuj(TRysownikElementow &ARysownik, bool AZaznaczony, TTrybRysowania ATryb) override;
    bool CzyZawiera(TPoint2 APunkt, const TStanPodgladu &AStan) const override;
    // Segment lengths joined with " + ".
    QString ZwrocOpis() const override;
    QString ZwrocJednostke() const override;
    QString ZwrocOpisObwodu() const override;
    // The length of the chain (no closing edge).
    double ZwrocObwod() const override;
};
