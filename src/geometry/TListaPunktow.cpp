/*
 * Keeps a figure's points and, only once some point departs from the default, a parallel vector of
 * one sigma per point. Edits check their index first, change both vectors in step and end in
 * Zmieniono, which drops the cached box and mark. Ramka and Znacznik work those out again on
 * demand and flag the list as looked at. The next edit of a flagged list then moves a program-wide
 * counter, which WersjaZmian reads.
 */
#include "geometry/TListaPunktow.h"

#include <QCoreApplication>

#include "errors/Wyjatki.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
std::atomic<std::uint64_t> GZnaczniki{0};
std::atomic<std::uint64_t> GZmiany{0};
} // namespace

// AGranica is exclusive. Insert passes Count() + 1, so index 3 of a three-point list appends there
// but is refused by the other methods.
void TListaPunktow::SprawdzIndeks(int AIndeks, int AGranica) const
{
    if (AIndeks < 0 || AIndeks >= AGranica)
        throw EBlad(
            QCoreApplication::translate("TListaPunktow", "Indeks %1 poza listą punktów (liczba punktów: %2)")
                .arg(AIndeks)
                .arg(Count()));
}

TPoint2 TListaPunktow::Items(int AIndeks) const
{
    SprawdzIndeks(AIndeks, Count());
    return _punkty[static_cast<size_t>(AIndeks)];
}

void TListaPunktow::UstawItem(int AIndeks, TPoint2 APunkt)
{
    SprawdzIndeks(AIndeks, Count());
    _punkty[static_cast<size_t>(AIndeks)] = APunkt;
    // Counts as a change even when the new point equals the old one, unlike the sigma setters,
    // which return early.
    Zmieniono();
}

void TListaPunktow::Insert(int AIndeks, TPoint2 APunkt)
{
    SprawdzIndeks(AIndeks, Count() + 1);
    _punkty.insert(_punkty.begin() + AIndeks, APunkt);
    if (!_niepewnosci.empty())
        _niepewnosci.insert(_niepewnosci.begin() + AIndeks, NiepewnoscDomyslna);
    Zmieniono();
}

void TListaPunktow::Delete(int AIndeks)
{
    SprawdzIndeks(AIndeks, Count());
    _punkty.erase(_punkty.begin() + AIndeks);
    if (!_niepewnosci.empty())
        _niepewnosci.erase(_niepewnosci.begin() + AIndeks);
    Zmieniono();
}

void TListaPunktow::AddRange(const TListaPunktow &AInna)
{
    // Copy first: the other list may be this one.
    const std::vector<TPoint2> kopia = AInna._punkty;
    const std::vector<float> niepewnosci = AInna._niepewnosci;
    if (!_niepewnosci.empty() || !niepewnosci.empty()) {
        // Must run before the points are appended, since it pads to the old count: two points
        // without numbers joined by three with them give two defaults, then the three.
        _niepewnosci.resize(_punkty.size(), NiepewnoscDomyslna);
        if (niepewnosci.empty())
            _niepewnosci.insert(_niepewnosci.end(), kopia.size(), NiepewnoscDomyslna);
        else
            _niepewnosci.insert(_niepewnosci.end(), niepewnosci.begin(), niepewnosci.end());
    }
    _punkty.insert(_punkty.end(), kopia.begin(), kopia.end());
    Zmieniono();
}

void TListaPunktow::Reverse()
{
    std::reverse(_punkty.begin(), _punkty.end());
    std::reverse(_niepewnosci.begin(), _niepewnosci.end());
    Zmieniono();
}

// The NaN test has to come first, because std::clamp would hand a NaN back. Infinities end at the
// bounds: minus infinity gives 0.25, plus infinity 1e6.
float TListaPunktow::Granica(float ASigma)
{
    // Not a number says nothing of the click: the default. Finer than the
    // floor is the floor.
    if (std::isnan(ASigma))
        return NiepewnoscDomyslna;
    return std::clamp(ASigma, NiepewnoscMinimalna, 1e6f);
}

float TListaPunktow::Niepewnosc(int AIndeks) const
{
    SprawdzIndeks(AIndeks, Count());
    return _niepewnosci.empty() ? NiepewnoscDomyslna : _niepewnosci[static_cast<size_t>(AIndeks)];
}

void TListaPunktow::UstawNiepewnosc(int AIndeks, float ASigma)
{
    SprawdzIndeks(AIndeks, Count());
    const float sigma = Granica(ASigma);
    if (_niepewnosci.empty()) {
        // A default set on a list without numbers changes nothing, so no vector is allocated and
        // the mark survives.
        if (sigma == NiepewnoscDomyslna)
            return;
        _niepewnosci.assign(_punkty.size(), NiepewnoscDomyslna);
    }
    if (_niepewnosci[static_cast<size_t>(AIndeks)] == sigma)
        return;
    _niepewnosci[static_cast<size_t>(AIndeks)] = sigma;
    Zmieniono();
}

void TListaPunktow::UstawNiepewnosci(std::vector<float> ANiepewnosci)
{
    if (!ANiepewnosci.empty() && ANiepewnosci.size() != _punkty.size())
        throw EBlad(
            QCoreApplication::translate("TListaPunktow", "Niepewności punktów: %1 liczb na %2 punktów")
                .arg(ANiepewnosci.size())
                .arg(_punkty.size()));
    // Bounded before the comparison below, so 0.1 given again for a stored 0.25 is no change.
    for (float &s : ANiepewnosci)
        s = Granica(s);
    // All at the default is the same as none kept.
    if (std::all_of(ANiepewnosci.begin(), ANiepewnosci.end(),
                    [](float s) { return s == NiepewnoscDomyslna; }))
        ANiepewnosci.clear();
    if (ANiepewnosci == _niepewnosci)
        return;
    _niepewnosci = std::move(ANiepewnosci);
    Zmieniono();
}

int TListaPunktow::IndexOf(TPoint2 APunkt) const
{
    const auto it = std::find(_punkty.begin(), _punkty.end(), APunkt);
    return it == _punkty.end() ? -1 : static_cast<int>(it - _punkty.begin());
}

bool TListaPunktow::Ramka(TRamkaPunktow &ORamka) const
{
    // Seen even when empty: a list that gains its first points must move
    // WersjaZmian too, or an index that left it out would stay in force.
    _ogladana = true;
    if (_punkty.empty())
        return false;
    if (!_ramkaAktualna) {
        const TPoint2 &p0 = _punkty.front();
        // Starts from the first point, not from zeros, which would pull the origin into the box of
        // points lying at 100 to 200.
        TRamkaPunktow r{p0.X, p0.Y, p0.X, p0.Y};
        for (const TPoint2 &p : _punkty) {
            r.MinX = std::min(r.MinX, p.X);
            r.MaxX = std::max(r.MaxX, p.X);
            r.MinY = std::min(r.MinY, p.Y);
            r.MaxY = std::max(r.MaxY, p.Y);
        }
        _ramka = r;
        _ramkaAktualna = true;
    }
    ORamka = _ramka;
    return true;
}

std::uint64_t TListaPunktow::Znacznik() const
{
    _ogladana = true;
    // fetch_add returns the old value, so the first mark is 1 and 0 stays free to mean none given
    // yet.
    if (_znacznik == 0)
        _znacznik = GZnaczniki.fetch_add(1, std::memory_order_relaxed) + 1;
    return _znacznik;
}

// Reached from Zmieniono only for a looked-at list, so two edits with no look between them count
// once.
void TListaPunktow::ZglosZmiane()
{
    GZmiany.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t TListaPunktow::WersjaZmian()
{
    return GZmiany.load(std::memory_order_relaxed);
}
