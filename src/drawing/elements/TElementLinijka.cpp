/*
 * Draws and measures two-point rulers, compares them with stated lengths, and adds a calibration
 * and a levelling kind on top. A plain ruler takes its length from the nearest plan's scales;
 * OdchylkaSprawdzenia sets that against the stated length, and SprawdzeniaPlanu tallies the
 * results for one plan. The calibration ruler reuses the base drawing with its own colour and
 * names. The levelling ruler depends on order: PrzeliczCel derives the angle and the target point,
 * KrokAnimacji moves the animated angle, and Rysuj and CzyZawiera read the results, so PrzeliczCel
 * has to run after the points change.
 */
#include "drawing/elements/TElementLinijka.h"

#include <QCoreApplication>

#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/TStanWidoku.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TRysowanieHelpers.h"
#include "geometry/TStanPodgladu.h"
#include "render/TRysownikElementow.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

using H = TRysowanieHelpers;

constexpr long double Pi = 3.14159265358979323846264338327950288L;

// Both ends belong to the range, so neighbouring ranges share their boundary and the order of the
// tests decides which one takes it.
bool W(long double AWartosc, long double AOd, long double ADo)
{
    return AWartosc >= AOd && AWartosc <= ADo;
}

// Zoom usable as a divisor: a zero zoom is taken as the smallest one the view knows.
double Zoom(double ASkala)
{
    return std::fabs(ASkala) <= 0.000001 ? 0.000001 : ASkala;
}

} // namespace

// ---------------------------------------------------------------- ruler

TElementLinijka::TElementLinijka(TElement *ARodzic) : TElementLinijka(ARodzic, true) {}

// Without ANumeruj the name shows the current counter but does not use it up: at 5, the next
// numbered element still gets 5.
TElementLinijka::TElementLinijka(TElement *ARodzic, bool ANumeruj) : TElement(ARodzic)
{
    _kolor = 0xFFFF0080u;
    // A new ruler is named in the user's language; a stored name is read over it as stored.
    _nazwa = QCoreApplication::translate("TElementLinijka", "Linijka #%1")
                 .arg(ANumeruj ? PobierzNumer() : LicznikElementow());
}

void TElementLinijka::Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik)
{
    AWizytator.OdwiedzLinijke(*this, AWynik);
}

void TElementLinijka::Rysuj(TRysownikElementow &ARysownik, bool, TTrybRysowania ATryb)
{
    if (_punkty->Count() < 2)
        return;
    TPoint2 p0 = _punkty->Items(0);
    TPoint2 p1 = _punkty->Items(1);
    if (ATryb == TR_DoRodzica) {
        p0 = Przeksztalcenie().ZBnaA(p0);
        p1 = Przeksztalcenie().ZBnaA(p1);
    } else if (ATryb == TR_DoPlanu) {
        p0 = Przeksztalcenie().ZAnaB(p0);
        p1 = Przeksztalcenie().ZAnaB(p1);
    }
    ARysownik.RysujLinie(p0, p1, _kolor);

    // Arrowheads and ticks keep their screen size: shape units are pixels of
    // the zoom of the plan's own view.
    double z = 1.0;
    // Without a plan the zoom stays 1, so the shapes are then sized in drawing units.
    if (const TElementPlaszczyzna *plan = ZwrocPlaszczyzne())
        z = Zoom(plan->StanWidoku().StanPodgladu->Skala);
    const double l = H::Odleglosc(p0, p1);
    double c = 1, s = 1;
    // Coincident ends have no direction, and dividing by their distance would give NaN
    // coordinates.
    if (l > 0) {
        c = (static_cast<double>(p1.X) - p0.X) / l;
        s = (static_cast<double>(p1.Y) - p0.Y) / l;
    }
    // Here x runs along the ruler and y across it, both in pixels from the given end. The offset
    // is turned to the ruler's direction and then divided by the zoom: at zoom 2, y = 15 lies 7.5
    // units from the end.
    const auto umiesc = [&](TPoint2 AKoniec, double x, double y) {
        return TPoint2{static_cast<float>(AKoniec.X + (c * x - s * y) / z),
                       static_cast<float>(AKoniec.Y + (s * x + c * y) / z)};
    };
    // Short rulers get their arrowheads outside the ends.
    const double u = l > 34.0 / z ? 1.0 : -1.0;
    // Two heads of 15 pixels need 30, so the limit of 34 leaves a small gap between them. At zoom
    // 2 the limit is 17 units; below it u is -1 and the bases move beyond the ends, with the tips
    // still on them.
    ARysownik.WypelnijWielokat(
        TListaPunktow{umiesc(p1, -15 * u, 5), umiesc(p1, 0, 0), umiesc(p1, -15 * u, -5)}, _kolor);
    ARysownik.WypelnijWielokat(TListaPunktow{umiesc(p0, 15 * u, 5), umiesc(p0, 0, 0), umiesc(p0, 15 * u, -5)},
                               _kolor);
    ARysownik.RysujLinie(umiesc(p1, 0, 15), umiesc(p1, 0, -15), _kolor);
    ARysownik.RysujLinie(umiesc(p0, 0, 15), umiesc(p0, 0, -15), _kolor);
}

bool TElementLinijka::CzyZawiera(TPoint2 APunkt, const TStanPodgladu &AStan) const
{
    if (_punkty->Count() != 2)
        return false;
    return H::CzyNaOdcinku(APunkt, _punkty->Items(0), _punkty->Items(1), AStan, 5.0);
}

QString TElementLinijka::ZwrocOpis() const
{
    double sx = 0, sy = 0;
    // CzyDlugoscZawsze lets a ruler show its length on a plan that is not dimensioned, but a plan
    // is still needed for the scales.
    if (_punkty->Count() != 2 || !ZwrocSkale(sx, sy) || !(CzyPlanZwymiarowany() || CzyDlugoscZawsze()))
        return OkreslWymiaryPlanu();
    return FormatN(H::DlugoscWMetrach(_punkty->Items(0), _punkty->Items(1), sy, sx));
}

QString TElementLinijka::ZwrocJednostke() const
{
    return QStringLiteral("m");
}

QString TElementLinijka::ZwrocOpisObwodu() const
{
    // The closed outline of two points holds the same edge twice and would double the length.
    return OpisObwoduOtwartego();
}

double TElementLinijka::ZwrocObwod() const
{
    return ObwodOtwarty();
}

namespace {
// Counts calls that set a stated length on any ruler in the process, so a reader can compare two
// values to notice a change. Relaxed order is enough for the number itself but does not publish
// other data to another thread.
std::atomic<std::uint64_t> g_wersjaSprawdzen{0};
} // namespace

void TElementLinijka::UstawWymiarPodany(double AMetry)
{
    // Zero means that no length is stated; NaN, infinity and negative values end up there too. The
    // version moves on even if the value stays the same.
    _wymiarPodany = std::isfinite(AMetry) && AMetry > 0 ? AMetry : 0;
    g_wersjaSprawdzen.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t TElementLinijka::WersjaSprawdzen()
{
    return g_wersjaSprawdzen.load(std::memory_order_relaxed);
}

// Percentage by which the measured length differs from the stated one, positive when the measured
// one is longer: 4.10 m against 4.00 m gives 2.5. No value means that it cannot be compared, which
// is different from a deviation of 0. The first test also keeps zero out of the division.
std::optional<double> TElementLinijka::OdchylkaSprawdzenia() const
{
    double sx = 0, sy = 0;
    if (_wymiarPodany <= 0 || _punkty->Count() != 2 || !ZwrocSkale(sx, sy) || !CzyPlanZwymiarowany())
        return std::nullopt;
    const double zmierzony = H::DlugoscWMetrach(_punkty->Items(0), _punkty->Items(1), sy, sx);
    if (!std::isfinite(zmierzony))
        return std::nullopt;
    return (zmierzony - _wymiarPodany) / _wymiarPodany * 100.0;
}

QString OpisSprawdzenia(double AWymiarPodany, std::optional<double> AOdchylka)
{
    if (AWymiarPodany <= 0)
        return {};
    const QString podano =
        QCoreApplication::translate("TElementLinijka", "podano %1 m").arg(FormatN(AWymiarPodany));
    if (!AOdchylka)
        return podano;
    // A signed figure with a real minus sign, as a printed table shows it.
    QString liczba = FormatN(std::fabs(*AOdchylka));
    // The minus is left out when the figure prints as nought, so a tiny negative deviation does
    // not read as minus zero.
    if (*AOdchylka < 0 && liczba != FormatN(0.0))
        liczba.prepend(QChar(0x2212));
    return QCoreApplication::translate("TElementLinijka", "%1, odchyłka %2 %").arg(podano, liczba);
}

TSprawdzeniaPlanu SprawdzeniaPlanu(const TElementPlaszczyzna &APlan)
{
    TSprawdzeniaPlanu wynik;
    // Goes through the plan's own list only, without descending into nested plans. The test of
    // Rodzaj is also what justifies the static_cast.
    for (const TElement *e : APlan.Podelementy()) {
        if (e->Rodzaj() != TRodzajElementu::Linijka)
            continue;
        const auto *linijka = static_cast<const TElementLinijka *>(e);
        if (linijka->WymiarPodany() <= 0)
            continue;
        // A ruler that cannot be compared counts here but not among the failed ones. A deviation
        // exactly at the limit passes.
        ++wynik.Wszystkie;
        const std::optional<double> odchylka = linijka->OdchylkaSprawdzenia();
        if (odchylka && std::fabs(*odchylka) > TElementLinijka::DopuszczalnaOdchylka)
            ++wynik.Nieudane;
    }
    return wynik;
}

// Angle from the first point to the second in radians, from 0 towards a full turn, growing from +X
// to +Y. The arcsine covers only the half with dx >= 0, so the other half is mirrored: (-3, -3)
// gives -Pi/4 and then 5Pi/4. Straight along -Y the result is 3Pi/2. Fewer than two points or
// coincident ends give 0.
long double TElementLinijka::Kat() const
{
    if (_punkty->Count() < 2)
        return 0;
    const TPoint2 p0 = _punkty->Items(0);
    const TPoint2 p1 = _punkty->Items(1);
    if (p0 == p1)
        return 0;
    const long double dx = static_cast<long double>(p1.X) - p0.X;
    const long double dy = static_cast<long double>(p1.Y) - p0.Y;
    const long double l = std::sqrt(dx * dx + dy * dy);
    if (l == 0)
        return 0;
    // Clamped: rounding must not push the sine a hair beyond 1.
    const long double a = std::asin(std::clamp(dy / l, -1.0L, 1.0L));
    if (dx < 0)
        return Pi - a;
    if (a < 0)
        return a + 2 * Pi;
    return a;
}

// ---------------------------------------------------------------- calibration ruler

TElementLinijkaKalibracyjna::TElementLinijkaKalibracyjna(TElement *ARodzic) : TElementLinijka(ARodzic, false)
{
}

void TElementLinijkaKalibracyjna::Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik)
{
    AWizytator.OdwiedzLinijkeKalibracyjna(*this, AWynik);
}

QString TElementLinijkaKalibracyjna::ZwrocNazwe() const
{
    // The name follows from the ruler's type and the stored _nazwa is ignored; a type other than 0
    // or 1 has an empty name.
    switch (_typLinijki) {
    case 0:
        return QStringLiteral("Poziom");
    case 1:
        return QStringLiteral("Pion");
    default:
        return {};
    }
}

void TElementLinijkaKalibracyjna::Rysuj(TRysownikElementow &ARysownik, bool AZaznaczony, TTrybRysowania ATryb)
{
    // Calibration rulers are always cyan, whatever colour was stored.
    _kolor = 0xFF00FFFFu;
    // The base draws with _kolor, so the colour has to be set first. It stays in the element after
    // drawing.
    TElementLinijka::Rysuj(ARysownik, AZaznaczony, ATryb);
}

// ---------------------------------------------------------------- levelling ruler

TElementLinijkaObrotowa::TElementLinijkaObrotowa(TElement *ARodzic, std::uint8_t ATyp)
    : TElementLinijka(ARodzic), _typLinijkiObrotowej(ATyp)
{
    _kolor = 0xFFFF0000u;
    // The ruler base took the number just now; the name is formed from the
    // same one (not read back out of the base's name, which is translated).
    const int numer = LicznikElementow() - 1;
    _nazwa = (ATyp != 0 ? QCoreApplication::translate("TElementLinijka", "Do pionu #%1")
                        : QCoreApplication::translate("TElementLinijka", "Do poziomu #%1"))
                 .arg(numer);
}

void TElementLinijkaObrotowa::Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik)
{
    AWizytator.OdwiedzLinijkeObrotowa(*this, AWynik);
}

void TElementLinijkaObrotowa::PrzeliczCel()
{
    // Returns with the earlier angle and target unchanged, since coincident ends define no
    // direction.
    if (_punkty->Count() != 2 || _punkty->Items(0) == _punkty->Items(1))
        return;
    const TPoint2 p0 = _punkty->Items(0);
    const TPoint2 v = _punkty->Items(1) - p0;
    _kat = Kat();
    long double obrot;
    // Turns to the nearer end of the axis, so the ruler is not flipped over. Levelling to the
    // horizontal, 170 degrees turns by 10 to 180, and 350 turns by -350 to 0. To the vertical, 80
    // turns by 10 to 90, and 200 turns by 70 to 270.
    if (_typLinijkiObrotowej == 0)
        obrot = (W(_kat, 3 * Pi / 2, 2 * Pi) || W(_kat, 0, Pi / 2)) ? -_kat : Pi - _kat;
    else
        obrot = W(_kat, 0, Pi) ? Pi / 2 - _kat : 3 * Pi / 2 - _kat;
    // Only the vector is turned, about the origin, and then added to p0: the first point stays put
    // and the length is kept.
    _punktDocelowy = p0 + H::Obroc(v, {0.0f, 0.0f}, static_cast<double>(obrot));
    // A new target restarts the animation from the ruler's own angle.
    _katAnimacji = _kat;
}

void TElementLinijkaObrotowa::KrokAnimacji()
{
    if (_punkty->Count() != 2)
        return;
    const long double a = _kat;
    // The reference writes straight into _katAnimacji. In each quarter it moves from the ruler's
    // angle towards the axis and jumps back once it has passed it: a vertical ruler at 80 degrees
    // climbs to 90 and starts again at 80. A ruler already on its axis oversteps at once and is
    // put back, so it stands still.
    long double &w = _katAnimacji;
    const long double d = KrokKata;
    if (_typLinijkiObrotowej != 0) {
        if (W(a, 0, Pi / 2)) {
            w += d;
            if (w > Pi / 2)
                w = a;
        } else if (W(a, Pi / 2, Pi)) {
            w -= d;
            if (w < Pi / 2)
                w = a;
        } else if (W(a, Pi, 3 * Pi / 2)) {
            w += d;
            if (w > 3 * Pi / 2)
                w = a;
        } else {
            w -= d;
            if (w < 3 * Pi / 2)
                w = a;
        }
    } else {
        if (W(a, 0, Pi / 2)) {
            w -= d;
            if (w < 0)
                w = a;
        } else if (W(a, Pi / 2, Pi)) {
            w += d;
            if (w > Pi)
                w = a;
        } else if (W(a, Pi, 3 * Pi / 2)) {
            w -= d;
            if (w < Pi)
                w = a;
        } else {
            // The end here is 2Pi rather than 0, so the angle can rise from 350 to 360 degrees
            // without wrapping.
            w += d;
            if (w > 2 * Pi)
                w = a;
        }
    }
}

// The drawing mode is ignored: points and target are drawn as stored, without the plan's
// transform.
void TElementLinijkaObrotowa::Rysuj(TRysownikElementow &ARysownik, bool, TTrybRysowania)
{
    if (_punkty->Count() < 2)
        return;
    const TPoint2 p0 = _punkty->Items(0);
    const TPoint2 p1 = _punkty->Items(1);
    ARysownik.RysujLinie(p0, p1, _kolor);
    // PrzeliczCel skips coincident ends, so the target may still belong to earlier points and is
    // not drawn.
    if (p0 == p1)
        return;
    const double l = H::Odleglosc(p1, p0);
    ARysownik.RysujLinie(p0, _punktDocelowy, _kolor);

    // The sector takes angles counter-clockwise with Y up.
    long double od, doKata;
    // Stored angles grow towards +Y, so they are mirrored for the sector: a vertical ruler at 60
    // degrees gives limits of 270 and 300.
    if (_typLinijkiObrotowej != 0) {
        od = W(_kat, Pi, 2 * Pi) ? Pi / 2 : 3 * Pi / 2;
        doKata = 2 * Pi - _kat;
    } else if (W(_kat, 1.57L, 3 * Pi / 2)) {
        od = Pi;
        doKata = 2 * Pi - _kat;
    } else if (_kat > Pi) {
        od = 0;
        doKata = 2 * Pi - _kat;
    } else {
        // The negative end keeps the limits close together: a ruler at 30 degrees gives 0 and -30,
        // not 0 and 330.
        od = 0;
        doKata = -_kat;
    }
    const auto r = static_cast<float>(l);
    ARysownik.RysujWycinek(p0, {r, r}, static_cast<double>(od), static_cast<double>(doKata));

    if (p1 != _punktDocelowy) {
        // Picks which way the small triangle points. A vertical ruler at 45 degrees gives true:
        // its base is at y -5 and its tip at 2, towards growing angles, as KrokAnimacji moves
        // there.
        const bool flaga = _typLinijkiObrotowej != 0 ? (W(_kat, Pi, 3 * Pi / 2) || W(_kat, 0, Pi / 2))
                                                     : (W(_kat, Pi / 2, Pi) || W(_kat, 3 * Pi / 2, 2 * Pi));
        const double z = Zoom(ARysownik.Podglad() ? ARysownik.Podglad()->Skala : 1.0);
        // The triangle is built at angle 0, at the ruler's length from p0, and then turned about
        // p0 by the animated angle, so it travels along the arc.
        const TPoint2 b{static_cast<float>(p0.X + l), p0.Y};
        const double k = flaga ? -5 : 5;
        const double m = flaga ? 2 : -2;
        const auto obroc = [&](double x, double y) {
            const TPoint2 q{static_cast<float>(b.X + x / z), static_cast<float>(b.Y + y / z)};
            return H::Obroc(q, p0, static_cast<double>(_katAnimacji));
        };
        ARysownik.WypelnijWielokat(TListaPunktow{obroc(-5, k), obroc(5, k), obroc(0, m)}, 0xFF009900u);
    }
}

bool TElementLinijkaObrotowa::CzyZawiera(TPoint2 APunkt, const TStanPodgladu &AStan) const
{
    if (_punkty->Count() < 2)
        return false;
    // The triangle is in image coordinates, so the screen point is converted for it, while
    // CzyNaOdcinku gets the screen point together with the view. For a ruler already on its axis
    // the triangle has no area, and the segment test, with twice the reach of a plain ruler, still
    // catches it.
    const TPoint2 p = AStan.EkranDoObrazu(APunkt);
    const TTrojkat t{_punkty->Items(0), _punkty->Items(1), _punktDocelowy};
    return H::CzyWTrojkacie(t, p) ||
           H::CzyNaOdcinku(APunkt, _punkty->Items(0), _punkty->Items(1), AStan, 10.0);
}
