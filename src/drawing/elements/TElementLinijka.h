#pragma once
// Two-point elements: the plain ruler (a measured distance drawn as a
// dimension line), the calibration ruler (a distance with a real length typed
// in by the user, giving its plan the scale) and the levelling ruler (laid
// along a line that should be level or plumb; it shows the turn that would
// make it so).
#include "drawing/elements/TElement.h"

#include <cstdint>
#include <optional>

// A scale check as users read it: "podano 5,28 m, odchyłka −0,19 %", or
// "podano 5,28 m" while the length cannot be measured; empty for no check.
QString OpisSprawdzenia(double AWymiarPodany, std::optional<double> AOdchylka);

class TElementLinijka : public TElement
{
public:
    explicit TElementLinijka(TElement *ARodzic);

    void Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik) override;
    TRodzajElementu Rodzaj() const override { return TRodzajElementu::Linijka; }
    // Dimension line with arrowheads and end ticks.
    void Rysuj(TRysownikElementow &ARysownik, bool AZaznaczony, TTrybRysowania ATryb) override;
    bool CzyZawiera(TPoint2 APunkt, const TStanPodgladu &AStan) const override;
    // The length in metres, or "określ wymiary planu".
    QString ZwrocOpis() const override;
    QString ZwrocJednostke() const override;
    QString ZwrocOpisObwodu() const override;
    double ZwrocObwod() const override;

    // Direction of P0 -> P1 in radians, [0, 2π), clockwise on the screen; 0
    // without two distinct points.
    long double Kat() const;

    // The scale check: the length the drawing states for this distance, in
    // metres; 0 when none was given. Only measuring rulers take one.
    double WymiarPodany() const { return _wymiarPodany; }
    // A stated length that is not a positive finite number clears the check.
    void UstawWymiarPodany(double AMetry);
    // Counts every change of any ruler's stated length: what was worked out
    // from the checks (a plan's narrowed calibration) is good while it stands.
    static std::uint64_t WersjaSprawdzen();
    // The measured length (unrounded) against the stated one, in % of the
    // stated: positive when the drawing measures longer. Empty without a
    // check or while the plan has no calibration.
    std::optional<double> OdchylkaSprawdzenia() const;
    // Within this deviation, either way, a check passes.
    static constexpr double DopuszczalnaOdchylka = 1.0;
    // "podano 5,28 m, odchyłka −0,19 %"; empty without a check.
    QString OpisSprawdzenia() const { return ::OpisSprawdzenia(_wymiarPodany, OdchylkaSprawdzenia()); }

protected:
    // For the calibration ruler, which takes no automatic number.
    TElementLinijka(TElement *ARodzic, bool ANumeruj);
    // Whether the length is shown even in a plan without calibration.
    virtual bool CzyDlugoscZawsze() const { return false; }

private:
    double _wymiarPodany = 0;
};

// How the scale checks of a plan's own rulers stand: how many there are and
// how many are beyond the allowed deviation.
struct TSprawdzeniaPlanu
{
    int Wszystkie = 0;
    int Nieudane = 0;
};
TSprawdzeniaPlanu SprawdzeniaPlanu(const TElementPlaszczyzna &APlan);

class TElementLinijkaKalibracyjna : public TElementLinijka
{
public:
    explicit TElementLinijkaKalibracyjna(TElement *ARodzic);

    void Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik) override;
    TRodzajElementu Rodzaj() const override { return TRodzajElementu::LinijkaKalibracyjna; }
    // "Poziom", "Pion", or empty for any other orientation code.
    QString ZwrocNazwe() const override;
    void Rysuj(TRysownikElementow &ARysownik, bool AZaznaczony, TTrybRysowania ATryb) override;

    // Real dimensions in metres: X for a horizontal ruler, Y for a vertical one.
    TPoint2 Wartosc() const { return _wartosc; }
    void UstawWartosc(TPoint2 AWartosc) { _wartosc = AWartosc; }
    // 0 horizontal, 1 vertical.
    std::uint8_t TypLinijki() const { return _typLinijki; }
    void UstawTypLinijki(std::uint8_t ATyp) { _typLinijki = ATyp; }

protected:
    bool CzyDlugoscZawsze() const override { return true; }

private:
    TPoint2 _wartosc;
    std::uint8_t _typLinijki = 0;
};

class TElementLinijkaObrotowa : public TElementLinijka
{
public:
    // ATyp: 0 to the horizontal, anything else to the vertical.
    TElementLinijkaObrotowa(TElement *ARodzic, std::uint8_t ATyp);

    void Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik) override;
    TRodzajElementu Rodzaj() const override { return TRodzajElementu::LinijkaObrotowa; }
    // The ruler, the levelled ruler and the swept sector between them.
    void Rysuj(TRysownikElementow &ARysownik, bool AZaznaczony, TTrybRysowania ATryb) override;
    bool CzyZawiera(TPoint2 APunkt, const TStanPodgladu &AStan) const override;
    // One step of the sweep from the ruler's direction to the target axis.
    void KrokAnimacji() override;

    // Recomputes the direction, the target point and the sweep from the points.
    void PrzeliczCel();

    std::uint8_t TypLinijkiObrotowej() const { return _typLinijkiObrotowej; }
    TPoint2 PunktDocelowy() const { return _punktDocelowy; }
    long double KatLinijki() const { return _kat; }
    long double KatAnimacji() const { return _katAnimacji; }

    // The sweep step: 0.3 degree.
    static constexpr long double KrokKata = 3.14159265358979323846264338327950288L / 600.0L;

private:
    std::uint8_t _typLinijkiObrotowej = 0;
    TPoint2 _punktDocelowy;
    long double _kat = 0;
    long double _katAnimacji = 0;
};
