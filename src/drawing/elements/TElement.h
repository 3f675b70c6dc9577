#pragma once
// The common base of every figure on a drawing: plans, rulers, polygons,
// rectangles and polylines. An element holds its points in the space of its
// parent plan; lengths and areas are measured there and divided by that plan's
// scales (plan units to the metre). An element is owned by its parent plan's
// child list (TListaElementow), which alone frees it and announces it first.
#include "geometry/TListaPunktow.h"
#include "geometry/TPoint2.h"
#include "geometry/TWizytator.h"

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <vector>

class TElementPlaszczyzna;
class TListaElementow;
class TPrzeksztalceniaMacierzowe;
class TRysownikElementow;
class TStanPodgladu;

// How Rysuj places the points: as stored, from the element's plan space out to
// the plan's parent space, or from the parent space into the plan space (a plan
// drawn inside its own straightened view).
enum TTrybRysowania : int {
    TR_Wprost = 0,
    TR_DoRodzica = 1,
    TR_DoPlanu = 2,
};

// The kind of an element, as every report and the tree name it. Asked of the
// element itself rather than told apart by its class.
enum class TRodzajElementu : std::uint8_t {
    Plan,
    Wielokat,
    Prostokat,
    Lamana,
    Linijka,
    LinijkaKalibracyjna,
    LinijkaObrotowa,
    Licznik,
};

// Shown instead of a value while the plan has no usable calibration.
inline QString OkreslWymiaryPlanu()
{
    return QCoreApplication::translate("TElement", "określ wymiary planu");
}
// A plan's own row and label while it has no usable calibration: said
// plainly, never as a value of nought.
inline QString PlanBezWymiarow()
{
    return QCoreApplication::translate("TElement", "Plan bez wymiarów");
}

// A measured value together with the formula text that gives it.
struct TWynikPola
{
    double Wartosc = 0.0;
    QString Wzor;
};

class TElement : public TWizytowalny
{
public:
    explicit TElement(TElement *ARodzic);
    ~TElement() override;
    TElement(const TElement &) = delete;
    TElement &operator=(const TElement &) = delete;

    // The mapping from the parent plan's parent space onto the parent plan's
    // space; a plan answers its own. Fails when the parent is not a plan.
    virtual TPrzeksztalceniaMacierzowe &Przeksztalcenie() const;
    // The name shown to users.
    virtual QString ZwrocNazwe() const;
    virtual TRodzajElementu Rodzaj() const = 0;
    virtual void Rysuj(TRysownikElementow &ARysownik, bool AZaznaczony, TTrybRysowania ATryb) = 0;
    // Handles at every point.
    virtual void RysujPunkty(TRysownikElementow &ARysownik);
    // The handle of one point, green; the index must be a point of the element.
    virtual void RysujPunkt(TRysownikElementow &ARysownik, int AIndeks, bool AWypelniony);
    virtual void UstawPunkt(int AIndeks, TPoint2 APunkt);
    // Whether the screen point hits the figure.
    virtual bool CzyZawiera(TPoint2 APunkt, const TStanPodgladu &AStan) const = 0;
    // Whether the screen point hits an edge of the closed outline; the first
    // edge hit is returned as its two point indices.
    virtual bool CzyNaKrawedzi(TPoint2 APunkt, const TStanPodgladu &AStan, int &OPoczatek,
                               int &OKoniec) const;
    virtual void DodajPunkt(TPoint2 APunkt);
    virtual void UsunOstatniPunkt();
    // Formula text of the gross value.
    virtual QString ZwrocWzor() const;
    // Description of the measured value (the element tree shows it).
    virtual QString ZwrocOpis() const;
    virtual QString ZwrocJednostke() const;
    // Gross area in square metres by the area rule.
    virtual double ZwrocPole() const;
    // Perimeter as a sum of edge lengths, and its value: each edge rounded to
    // the centimetre before it is added.
    virtual QString ZwrocOpisObwodu() const;
    virtual double ZwrocObwod() const;
    virtual void KrokAnimacji();
    // Mean of the points; (0, 0) for an element without points.
    virtual TPoint2 ZwrocSrodek() const;

    TElement *Rodzic() const { return _rodzic; }
    // The list that owns the element; null while it is in no list.
    TListaElementow *Lista() const { return _lista; }
    // Re-parenting is for the clipboard and the reader; the lists of the old and
    // the new plan are the caller's business.
    void UstawRodzica(TElement *ARodzic) { _rodzic = ARodzic; }
    // The nearest plan from the element upwards, the element itself included.
    TElementPlaszczyzna *ZwrocPlaszczyzne() const;
    // The plan whose space the element's points are in: the nearest plan
    // strictly above it.
    TElementPlaszczyzna *PlanPrzestrzeni() const;

    // The points the element is measured by. Plans with complete calibration
    // rulers measure their corners mapped into their own plan space.
    virtual PListaPunktow PunktyPomiaru() const { return _punkty; }
    // The area rule applied to PunktyPomiaru with the scales of the element's plan.
    TWynikPola RegulaPola(bool AZWzorem = true) const;
    // The area rule on any outline: triangle, rectangle/parallelogram (also for
    // every rectangle by class) or shoelace.
    // Without AZWzorem the rule's text is left empty: a net area needs the
    // value only, and formatting costs more than the arithmetic.
    static TWynikPola RegulaPola(const TListaPunktow &APunkty, bool AProstokat,
                                 const TElementPlaszczyzna *APlan, bool AZWzorem = true);

    std::uint32_t Kolor() const { return _kolor; }
    void UstawKolor(std::uint32_t AKolor) { _kolor = AKolor; }
    // The stored name (ZwrocNazwe is what users see).
    const QString &Nazwa() const { return _nazwa; }
    virtual void UstawNazwe(const QString &ANazwa) { _nazwa = ANazwa; }
    std::uint8_t Przezroczystosc() const { return _przezroczystosc; }
    void UstawPrzezroczystosc(std::uint8_t AAlfa) { _przezroczystosc = AAlfa; }
    // The point list itself: editors, readers and the controller change it in place.
    const PListaPunktow &Punkty() const { return _punkty; }
    int LiczbaPunktow() const { return _punkty->Count(); }

    // Scales of the element's plan, or false when there is no plan.
    bool ZwrocSkale(double &OSkalaX, double &OSkalaY) const;

    // What the user types for a figure to derive more quantities from it
    // (drawing/elements/WartosciPochodne.h): the height of the walls along
    // it and the depth of an area, in metres to the millimetre, 0 for none
    // (anything that is not a positive finite number clears it); and, for a
    // ruler or a polyline drawn along a wall, that it is an opening there.
    double WysokoscScian() const { return _wysokoscScian; }
    void UstawWysokoscScian(double AMetry) { _wysokoscScian = WymiarWpisany(AMetry); }
    double Grubosc() const { return _grubosc; }
    void UstawGrubosc(double AMetry) { _grubosc = WymiarWpisany(AMetry); }
    bool OdejmujOdScian() const { return _odejmujOdScian; }
    void UstawOdejmujOdScian(bool AOdejmuj) { _odejmujOdScian = AOdejmuj; }
    // A typed size as it is kept: to the millimetre, 0 for nothing usable.
    static double WymiarWpisany(double AMetry);
    // All three from another element (one that takes this one's place).
    void PrzejmijWymiaryPochodne(const TElement &AInny)
    {
        _wysokoscScian = AInny._wysokoscScian;
        _grubosc = AInny._grubosc;
        _odejmujOdScian = AInny._odejmujOdScian;
    }

    // The process-wide automatic number: the next element takes it.
    static int LicznikElementow();
    static void UstawLicznikElementow(int AWartosc);

protected:
    // Takes the current automatic number and moves the counter on.
    static int PobierzNumer();

    // The element's plan exists and is dimensioned.
    bool CzyPlanZwymiarowany() const;
    // Open-path perimeter (rulers, polylines): no closing edge.
    QString OpisObwoduOtwartego() const;
    double ObwodOtwarty() const;
    // Edge lengths in metres in point order: of the closed outline of
    // PunktyPomiaru, the closing edge first, or of the open chain of the
    // points. False while the plan is not dimensioned.
    bool DlugosciKrawedzi(bool AZamkniety, std::vector<double> &ODlugosci) const;
    // The lengths joined with " + ", and their sum with each rounded to the
    // centimetre before it is added.
    static QString OpisDlugosci(const std::vector<double> &ADlugosci);
    static double SumaDlugosci(const std::vector<double> &ADlugosci);
    // Points copied and mapped for the drawing mode with the element's plan transform.
    PListaPunktow PunktyDoRysowania(TTrybRysowania ATryb) const;

    std::uint32_t _kolor = 0x00FF0000u;
    QString _nazwa;
    std::uint8_t _przezroczystosc = 153;
    PListaPunktow _punkty;
    TElement *_rodzic = nullptr;
    double _wysokoscScian = 0;
    double _grubosc = 0;
    bool _odejmujOdScian = false;

private:
    friend class TListaElementow;
    TListaElementow *_lista = nullptr;
};

// Colour with its alpha byte replaced.
constexpr std::uint32_t ZAlfa(std::uint32_t AKolor, std::uint8_t AAlfa)
{
    return (AKolor & 0x00FFFFFFu) | (static_cast<std::uint32_t>(AAlfa) << 24);
}

// Four points whose every corner is a right angle in metres, measured with the
// scales of the element's plan; false without a plan.
bool CzyProstokat(const TElement &AElement);
