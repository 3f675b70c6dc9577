#pragma once
// Small pictures of what the scene paints again and again: a figure's fill, a
// label's text. Rasterising an antialiased polygon or a run of glyphs costs
// far more than copying the few thousand pixels it covers, and most frames
// repeat the previous one (the window repaints while the pointer moves, a
// label fades in, a view is panned by whole pixels). So a shape is rasterised
// once into a small transparent image for its exact place relative to the
// pixel grid and copied on later frames.
//
// The key is everything the pixels depend on (the caller's bytes: the shape's
// device coordinates relative to the image's corner, colour, font, text), so
// an entry can never show something stale: whatever changes, the key changes.
// A key seen for the first time gets no picture; only a key asked for again
// is rasterised and kept, so shapes that move on every frame (a zoom, a drag)
// are drawn directly and never rasterised twice. The least recently used
// pictures go when the kept ones exceed the byte budget. Past a smaller
// budget for pictures no recent frame used, those go too: every zoom level
// and pan of a working day leaves pictures that no later frame asks for,
// and the kept ones would otherwise fill the whole budget over the hours.
//
// User-interface thread only.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

class TPamiecRastrow
{
public:
    static constexpr std::int64_t DomyslnyBudzet = std::int64_t{48} << 20;

    // Frames a picture stays without being used, once the kept pictures
    // exceed the budget for them.
    static constexpr std::int64_t KlatekBezUzycia = 8;

    // ABudzetBajtow bounds everything kept; past ABudzetNieuzywanych the
    // pictures no frame of the last KlatekBezUzycia used are let go.
    explicit TPamiecRastrow(std::int64_t ABudzetBajtow = DomyslnyBudzet,
                            std::int64_t ABudzetNieuzywanych = DomyslnyBudzet)
        : _budzet(ABudzetBajtow), _budzetNieuzywanych(std::min(ABudzetBajtow, ABudzetNieuzywanych))
    {
    }

    // Building the key of the next Pobierz: start with Klucz(), append the parts.
    std::string &Klucz()
    {
        _klucz.clear();
        return _klucz;
    }
    template <typename T> void Dodaj(const T &AWartosc)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        _klucz.append(reinterpret_cast<const char *>(&AWartosc), sizeof(T));
    }
    void DodajTekst(const QString &ATekst)
    {
        Dodaj(static_cast<std::int64_t>(ATekst.size()));
        _klucz.append(reinterpret_cast<const char *>(ATekst.constData()),
                      static_cast<size_t>(ATekst.size()) * sizeof(QChar));
    }

    // A kept picture: the painted pixels cut down to those that are not
    // transparent, and where that part lies in the image ARysuj painted.
    struct TRaster
    {
        QImage Obraz; // null when nothing was painted at all
        QPoint Przesuniecie;
    };

    // The picture kept under the key built since Klucz(), or null. A key asked
    // for before is rasterised now: ARysuj paints on a transparent
    // premultiplied image of ARozmiar. The pointer is good until the next call.
    template <typename F> const TRaster *Pobierz(QSize ARozmiar, F &&ARysuj)
    {
        if (const auto it = _wpisy.find(_klucz); it != _wpisy.end()) {
            it->second.Uzycie = ++_zegar;
            it->second.Klatka = _klatka;
            return &it->second.Raster;
        }
        // This frame's pictures already fill the budget: the rest of it is
        // painted directly rather than rasterised only to push out pictures
        // the same frame needs.
        if (_pelnaWKlatce)
            return nullptr;
        const std::size_t skrot = std::hash<std::string>{}(_klucz);
        if (_widziane.insert(skrot).second) {
            // Shapes that keep moving fill this set quickly: let it go in bulk.
            if (_widziane.size() > 16384) {
                _widziane.clear();
                _widziane.insert(skrot);
            }
            return nullptr;
        }
        if (ARozmiar.isEmpty())
            return nullptr;
        QImage obraz(ARozmiar, QImage::Format_ARGB32_Premultiplied);
        obraz.fill(Qt::transparent);
        {
            QPainter p(&obraz);
            ARysuj(p);
        }
        return &Wstaw(obraz);
    }

    // A frame starts: pictures it asks for are kept over those of earlier
    // frames, and pictures are aged in frames. When one frame's pictures
    // exceed the budget, those that fit are kept and the rest are painted
    // directly, instead of each new picture pushing out one the frame will
    // ask for again (which made every frame rasterise all of them). Without
    // frames, the least recently used go.
    void NowaKlatka()
    {
        ++_klatka;
        _poczatekKlatki = _zegar;
        _pelnaWKlatce = false;
    }
    void Wyczysc();
    int LiczbaWpisow() const { return static_cast<int>(_wpisy.size()); }
    // Memory the kept pictures take, with their keys.
    std::int64_t Bajty() const { return _bajty; }
    // How many pictures were rasterised so far; for tests and measurements.
    std::int64_t LiczbaUtworzonych() const { return _utworzone; }

private:
    struct TWpis
    {
        TRaster Raster;
        std::int64_t Uzycie = 0;
        std::int64_t Klatka = 0; // the last frame that used it
    };

    const TRaster &Wstaw(const QImage &AObraz);
    void Zwolnij(const TWpis *AZostaw);
    void ZwolnijNieuzywane();

    std::string _klucz;
    std::unordered_map<std::string, TWpis> _wpisy;
    std::unordered_set<std::size_t> _widziane;
    std::int64_t _budzet;
    std::int64_t _budzetNieuzywanych;
    std::int64_t _bajty = 0;
    std::int64_t _klatka = 0;
    // The frame whose pictures were last looked through for unused ones: at
    // most once a frame.
    std::int64_t _przejrzana = -1;
    std::int64_t _zegar = 0;
    std::int64_t _utworzone = 0;
    // The use count at the start of the current frame (-1: no frames), and
    // whether its pictures already filled the budget.
    std::int64_t _poczatekKlatki = -1;
    bool _pelnaWKlatce = false;
    // The picture made but not kept, shown by the caller once.
    TRaster _ostatni;
};
