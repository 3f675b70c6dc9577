#include "render/TPamiecRastrow.h"

#include <algorithm>
#include <vector>

void TPamiecRastrow::Wyczysc()
{
    _wpisy.clear();
    _widziane.clear();
    _bajty = 0;
    _pelnaWKlatce = false;
}

namespace {

// What an entry costs: its pixels, its key and the bookkeeping, so that
// entries with nothing painted are bounded by the budget as well.
std::int64_t Koszt(const std::string &AKlucz, const QImage &AObraz)
{
    return AObraz.sizeInBytes() + static_cast<std::int64_t>(AKlucz.size()) + 128;
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect Zajete(const QImage &AObraz)
{
    int x1 = AObraz.width(), y1 = AObraz.height(), x2 = -1, y2 = -1;
    for (int y = 0; y < AObraz.height(); ++y) {
        const auto *linia = reinterpret_cast<const QRgb *>(AObraz.constScanLine(y));
        int l = 0;
        while (l < AObraz.width() && linia[l] == 0)
            ++l;
        if (l == AObraz.width())
            continue;
        int p = AObraz.width() - 1;
        while (linia[p] == 0)
            --p;
        x1 = std::min(x1, l);
        x2 = std::max(x2, p);
        y1 = std::min(y1, y);
        y2 = y;
    }
    return x2 < 0 ? QRect() : QRect(QPoint(x1, y1), QPoint(x2, y2));
}

} // namespace

const TPamiecRastrow::TRaster &TPamiecRastrow::Wstaw(const QImage &AObraz)
{
    ++_utworzone;
    // Transparent pixels are left out: copying them would change nothing
    // and a label's picture is mostly its margins.
    TRaster raster;
    const QRect zajete = Zajete(AObraz);
    if (!zajete.isEmpty()) {
        raster.Obraz = zajete == AObraz.rect() ? AObraz : AObraz.copy(zajete);
        raster.Przesuniecie = zajete.topLeft();
    }
    const auto [it, nowy] = _wpisy.try_emplace(_klucz);
    TWpis &wpis = it->second;
    if (!nowy)
        _bajty -= Koszt(it->first, wpis.Raster.Obraz);
    _bajty += Koszt(it->first, raster.Obraz);
    wpis.Raster = std::move(raster);
    wpis.Uzycie = ++_zegar;
    wpis.Klatka = _klatka;
    if (_bajty > _budzet) {
        Zwolnij(&wpis);
        if (_bajty > _budzet) {
            // Only pictures of this frame are left: this one is not kept,
            // nor any other until the next frame. Its picture is still
            // shown once.
            _pelnaWKlatce = true;
            _ostatni = std::move(wpis.Raster);
            _bajty -= Koszt(it->first, _ostatni.Obraz);
            _wpisy.erase(it);
            return _ostatni;
        }
    } else if (_bajty > _budzetNieuzywanych && _przejrzana != _klatka) {
        ZwolnijNieuzywane();
    }
    return wpis.Raster;
}

void TPamiecRastrow::ZwolnijNieuzywane()
{
    // Down to three quarters of that budget, least recently used first; the
    // pictures of the recent frames stay, whatever they take.
    _przejrzana = _klatka;
    std::vector<std::pair<std::int64_t, const std::string *>> stare;
    for (const auto &[klucz, wpis] : _wpisy)
        if (wpis.Klatka + KlatekBezUzycia < _klatka)
            stare.emplace_back(wpis.Uzycie, &klucz);
    std::sort(stare.begin(), stare.end());
    const std::int64_t cel = _budzetNieuzywanych / 4 * 3;
    for (const auto &[uzycie, klucz] : stare) {
        if (_bajty <= cel)
            break;
        const auto it = _wpisy.find(*klucz);
        _bajty -= Koszt(it->first, it->second.Raster.Obraz);
        _wpisy.erase(it);
    }
}

void TPamiecRastrow::Zwolnij(const TWpis *AZostaw)
{
    // Down to three quarters of the budget at once, so that a full memory
    // does not sort its entries on every new picture.
    std::vector<std::pair<std::int64_t, const std::string *>> wiek;
    wiek.reserve(_wpisy.size());
    for (const auto &[klucz, wpis] : _wpisy)
        if (&wpis != AZostaw && (_poczatekKlatki < 0 || wpis.Uzycie <= _poczatekKlatki))
            wiek.emplace_back(wpis.Uzycie, &klucz);
    std::sort(wiek.begin(), wiek.end());
    const std::int64_t cel = _budzet / 4 * 3;
    for (const auto &[uzycie, klucz] : wiek) {
        if (_bajty <= cel)
            break;
        const auto it = _wpisy.find(*klucz);
        _bajty -= Koszt(it->first, it->second.Raster.Obraz);
        _wpisy.erase(it);
    }
}
