#pragma once
// The frames of a drawing window: a full frame draws the whole scene, a quick
// frame shows the last full frame moved onto the new view. A wheel step or a
// levelling turn changes only how the drawing is looked at, yet a full frame
// after it resamples the picture and rasterises every fill anew, which takes
// longer than a frame may. So while the view keeps changing the last full
// frame is drawn through the map from its view to the new one at once, and
// the full frame follows when the view has rested for a moment.
//
// A frame with nothing changed at all (the pointer moved over the drawing)
// shows the last full frame again as it is.
//
// An edit with the view unchanged (a corner moved, a figure deleted or put
// back, renamed, recoloured, selected) repaints only the part of the last
// full frame where the figures changed: their boxes before and after, with
// their labels' room, drawn through the whole scene in order, so that
// whatever lies over them there is drawn again too. The labels there keep the
// colours the last frame gave them, but for the changed figures'. A change
// that other figures' values follow (an opening, a calibration, a checked
// ruler, a plan) is drawn in full.
//
// A quick frame never shows an edit late: the full frame is kept together
// with a key of everything the scene draws apart from the view (points,
// colours, names, flags, selection, options, hover, the picture itself), and
// any difference of that key gives a full frame at once. Quick frames always
// start from the last full frame, so a run of them does not lose quality.
#include <QColor>
#include <QImage>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class IZegar;
class QPainter;
class TElement;
class TKontrolerStanu;

class TKlatkiSceny
{
public:
    // How long the view stays still before the full frame replaces quick ones.
    static constexpr std::int64_t SpoczynekNs = 130'000'000;
    // A larger zoom change since the full frame would show it too blurred or
    // too coarse: the frame is drawn in full.
    static constexpr double NajwiekszaZmianaSkali = 4.0;

    // The controller's scene; time from AZegar (the frame loop's clock).
    TKlatkiSceny(TKontrolerStanu &AKontroler, std::shared_ptr<IZegar> AZegar);

    // The frame onto APlotno over ARozmiar pixels from its origin, painted
    // straight onto device pixels (a painter moved, and scaled alike both
    // ways, as a high-density window's is; any other is always drawn in
    // full). The frame starts from ATlo. Answers the clock time at which the
    // full frame is due after a quick one, 0 after a full frame.
    std::int64_t Rysuj(QPainter &APlotno, QSize ARozmiar, const QColor &ATlo);
    // The next frame is drawn in full.
    void Zapomnij();

    std::int64_t LiczbaPelnych() const { return _pelne; }
    std::int64_t LiczbaSzybkich() const { return _szybkie; }
    // Frames that showed the last full frame again, nothing having changed.
    std::int64_t LiczbaPowtorzonych() const { return _powtorzone; }
    // Frames that repainted only the parts where something changed, the box
    // of the device pixels the last of them repainted and how many it did.
    std::int64_t LiczbaCzesciowych() const { return _czesciowe; }
    QRect OstatniaCzesc() const { return _ostatniaCzesc; }
    std::int64_t OstatniePole() const { return _ostatniePole; }

    // Everything the scene of the current view draws apart from the view's
    // zoom, pan and rotation, hashed; 0 without a drawing.
    static std::uint64_t KluczSceny(const TKontrolerStanu &AKontroler);
    // Picture pixels to screen pixels in the current view (its rotation
    // included); the identity without a drawing.
    static QTransform MapowanieWidoku(const TKontrolerStanu &AKontroler);

private:
    // What the scene drew of one element: the hash of everything its drawing
    // and labels read, the box of its points and centre in picture pixels,
    // the length of its name, and whether other figures' values follow it.
    struct TSlad
    {
        const TElement *Element = nullptr;
        std::uint64_t Klucz = 0;
        float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, CX = 0, CY = 0;
        int DlugoscNazwy = 0;
        bool Wplywowy = false;
    };
    // The key of the scene, its part that is not one figure's (AOgolny) and,
    // given OSlady, each figure's trace in the order drawn.
    static std::uint64_t Zbierz(const TKontrolerStanu &AKontroler, std::uint64_t &OOgolny,
                                std::vector<TSlad> *OSlady);
    // The parts of the frame (device pixels) to repaint for the change from
    // the last full frame's traces to these, and the elements whose labels
    // move; false when the change needs the whole frame.
    bool Zmiany(const std::vector<TSlad> &ASlady, double ASkala, QPointF AUlamek,
                std::vector<QRect> &OObszary, std::unordered_set<const TElement *> &OZmienione) const;
    // That part of the last full frame painted again.
    void RysujCzesc(const QRect &AObszar, QPointF AUlamek,
                    const std::unordered_set<const TElement *> &AZmienione, const QColor &ATlo);
    bool CzyPasuje(std::uint64_t AKlucz, const QTransform &AMapowanie, QSize ARozmiar) const;

    TKontrolerStanu &_kontroler;
    std::shared_ptr<IZegar> _zegar;
    // The last full frame, the view it was drawn in and its key.
    QImage _obraz;
    QTransform _mapowanie;
    // The fraction of a device pixel the window starts at, the frame's image
    // starting on the pixel before.
    QPointF _ulamek;
    std::uint64_t _klucz = 0;
    std::uint64_t _kluczOgolny = 0;
    std::vector<TSlad> _slady;
    std::vector<TSlad> _noweSlady;
    QRect _ostatniaCzesc;
    std::int64_t _ostatniePole = 0;
    std::int64_t _czesciowe = 0;
    // The view of the last frame and since when it has been unchanged.
    QTransform _ostatnieMapowanie;
    std::int64_t _odKiedy = 0;
    std::int64_t _pelne = 0;
    std::int64_t _szybkie = 0;
    std::int64_t _powtorzone = 0;
};
