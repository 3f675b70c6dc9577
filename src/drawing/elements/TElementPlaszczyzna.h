#pragma once
// A plan: the quadrilateral laid over a drawing where in reality a rectangle
// lies. It owns the perspective transform from its parent's space onto its own
// straightened rectangle, its calibration rulers (which give that space its
// metres), every element drawn inside it and its own view state. A plan is an
// area element too: it has a name, a colour, a subtract flag and an area.
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/elements/TListaElementow.h"

#include <functional>
#include <memory>
#include <unordered_map>

class TElementLinijkaKalibracyjna;
class TIndeksRamek;
class TNiepewnoscPlanu;
class TPrzeksztalceniaMacierzowe;
class TStanWidoku;

class TElementPlaszczyzna : public TElementWIelokat
{
public:
    explicit TElementPlaszczyzna(TElement *ARodzic);
    // Adopts the view state (the controller and the reader create every plan this way).
    TElementPlaszczyzna(TElement *ARodzic, std::unique_ptr<TStanWidoku> AStanWidoku);
    // Frees every child (nested plans and calibration rulers too), each
    // announced first, and the view state.
    ~TElementPlaszczyzna() override;

    void Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik) override;
    TRodzajElementu Rodzaj() const override { return TRodzajElementu::Plan; }
    // Parent space (A) -> plan space (B).
    TPrzeksztalceniaMacierzowe &Przeksztalcenie() const override;
    QString ZwrocNazwe() const override;
    // Mode 0: the filled quadrilateral, the grid and the red outline; mode 2:
    // the plan's rectangle and grid inside its own straightened view.
    void Rysuj(TRysownikElementow &ARysownik, bool AZaznaczony, TTrybRysowania ATryb) override;
    // Corners mapped into the plan's own space once both rulers are complete.
    PListaPunktow PunktyPomiaru() const override;

    // Current plan space -> the space the plan's current corners would give.
    TPrzeksztalceniaMacierzowe &PrzeksztalceniePodgladu() const { return *_przeksztalceniePodgladu; }
    TStanWidoku &StanWidoku() const { return *_stanWidoku; }

    // The plan's own elements in drawing order (nested plans included): the
    // child list without the calibration rulers.
    TWidokElementow Elementy() const;
    // The child list, which owns every child: the elements, then the
    // horizontal and the vertical calibration ruler. Children are added to and
    // removed from this list; an element added behind the rulers is moved in
    // front of them.
    TListaElementow &Podelementy() { return _podelementy; }
    const TListaElementow &Podelementy() const { return _podelementy; }

    TElementLinijkaKalibracyjna *LinijkaH() const { return _linijkaH; }
    TElementLinijkaKalibracyjna *LinijkaV() const { return _linijkaV; }
    // Lists a calibration ruler in its place, freeing the one there before;
    // nullptr only frees the old one. Answers the ruler now in place.
    TElementLinijkaKalibracyjna *UstawLinijkeH(std::unique_ptr<TElementLinijkaKalibracyjna> ALinijka);
    TElementLinijkaKalibracyjna *UstawLinijkeV(std::unique_ptr<TElementLinijkaKalibracyjna> ALinijka);
    // Puts the ruler (or nothing) in the slot of its axis and hands back the
    // one that was there, taken out of the list but not freed.
    std::unique_ptr<TElementLinijkaKalibracyjna>
    WymienLinijke(bool APozioma, std::unique_ptr<TElementLinijkaKalibracyjna> ALinijka);

    // Hears of every element inside the plan, at any depth, just before it is
    // freed (a nested plan after everything inside it). The owner of a root
    // plan sets it; the notices of a listed plan go on to the list above.
    void UstawObslugeUsuniec(std::function<void(TElement *)> AObsluga)
    {
        _obslugaUsuniec = std::move(AObsluga);
    }

    // Plan units to the metre along X and Y.
    double SkalaX() const;
    double SkalaY() const;
    // Both calibration rulers with values and extents on their own axes.
    bool CzyZwymiarowana() const;
    // Both calibration rulers exist with two points and a positive value each.
    bool CzyMaLinijki() const;
    // The scales agree within 10 percent; only for a dimensioned plan.
    bool CzySkaleZgodne() const;
    bool CzyMaElementy() const { return !Elementy().CzyPusta(); }

    // The subtracting area elements among the children, in list order, kept
    // between calls: every child's net area and description needs them, and
    // walking all the children again for each would make a refresh grow with
    // the square of the drawing. Gathered again whenever the child list or
    // any element's subtraction flag has changed since, so it is never stale.
    // The reference is good until the next such change. Every gathering
    // carries a new number (TListaOdejmujacych::Numer).
    const TOdejmujace &OdejmujaceDzieci() const;

    // Where OdejmujaceDzieci lie: their boxes, numbered by position in that
    // list, and each one's position. Built again when it is asked for after
    // the list was gathered again or any point list whose box it holds has
    // changed (TListaPunktow::WersjaZmian), so it is never stale; the
    // reference is good until then.
    struct TIndeksOdejmujacych
    {
        std::unique_ptr<TIndeksRamek> Ramki;
        std::unordered_map<const TElementWIelokat *, std::uint32_t> Pozycje;
    };
    const TIndeksOdejmujacych &IndeksOdejmujacych() const;

    // What the plan's calibration contributes to the uncertainty of every
    // value measured in it, kept under the corners and rulers it comes from
    // (drawing/elements/Niepewnosc.h).
    TNiepewnoscPlanu &NiepewnoscPlanu() const;

    // Children mapped from plan space out to the parent space, and back; used
    // in pairs around every change of the transform.
    void PodelementyDoA();
    void PodelementyDoB();

    // Makes the plan space isotropic from the calibration rulers (or gives it
    // the default rectangle without them) and solves the transform again.
    // With AZachowajElementy the children keep their place on the picture.
    // A corner set that has no transform is refused and nothing changes.
    void PrzeliczProporcje(bool AZachowajElementy);
    // Whether PrzeliczProporcje would succeed, asked without changing anything.
    bool CzyProporcjeMozliwe() const;

private:
    // The rectangle PrzeliczProporcje gives the plan; AZLinijek tells whether
    // the rulers gave it (else it is the default one of the corners, which
    // may refuse them).
    PListaPunktow ProstokatProporcji(bool &AZLinijek) const;
    // True when ANowyProstokat is the rectangle in force and the corners solve
    // onto it to exactly the mapping in force.
    bool CzyBezZmian(const TListaPunktow &ANowyProstokat) const;
    void PrzyZmianiePodelementow(TRodzajZmiany ARodzaj, TElement *AElement);
    TElementLinijkaKalibracyjna *UstawLinijke(TElementLinijkaKalibracyjna *&ASlot,
                                              std::unique_ptr<TElementLinijkaKalibracyjna> ALinijka,
                                              int APozycja);
    void RysujSiatke(TRysownikElementow &ARysownik, TTrybRysowania ATryb);

    std::unique_ptr<TPrzeksztalceniaMacierzowe> _przeksztalcenie;
    std::unique_ptr<TPrzeksztalceniaMacierzowe> _przeksztalceniePodgladu;
    std::unique_ptr<TStanWidoku> _stanWidoku;
    std::function<void(TElement *)> _obslugaUsuniec;
    // Declared after the view state, so that it goes first: the children's
    // notices still find the view state whole.
    TListaElementow _podelementy;
    // The rulers in place: members of the child list, never owned here.
    TElementLinijkaKalibracyjna *_linijkaH = nullptr;
    TElementLinijkaKalibracyjna *_linijkaV = nullptr;
    // OdejmujaceDzieci and what it was gathered under: the child list's and
    // the subtraction flags' change numbers.
    mutable TOdejmujace _odejmujace;
    mutable bool _odejmujaceZebrane = false;
    mutable std::uint64_t _odejmujaceWersjaListy = 0;
    mutable std::uint64_t _odejmujaceWersjaFlag = 0;
    // IndeksOdejmujacych and what it was built under: the list's number and
    // the point lists' change count.
    mutable TIndeksOdejmujacych _indeks;
    mutable std::uint64_t _indeksNumerListy = 0;
    mutable std::uint64_t _indeksWersjaPunktow = 0;
    mutable std::unique_ptr<TNiepewnoscPlanu> _niepewnosc;
};

// The element as a plan, or null.
inline TElementPlaszczyzna *JakoPlan(TElement *AElement)
{
    return dynamic_cast<TElementPlaszczyzna *>(AElement);
}
