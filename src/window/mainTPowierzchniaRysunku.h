#pragma once
// The drawing surface: the part of the main window right of the element tree
// and below the ribbon. It paints the controller's scene with a QPainter and
// is repainted by the frame loop only when something changed or animates, so
// an idle program arms no timer at all. Its own coordinates are the drawing
// area's: (0, 0) is its top-left corner, which is where the controller puts
// the picture's origin. Pointer and keys are routed by the main window.
#include "document/TKlatkiSceny.h"
#include "render/TPetlaRysowania.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class TKontrolerStanu;

class TPowierzchniaRysunku : public QWidget
{
    Q_OBJECT
public:
    explicit TPowierzchniaRysunku(QWidget *AParent = nullptr);

    // Not owned; null paints the background only.
    void UstawKontroler(TKontrolerStanu *AKontroler);
    // Full and quick frames of the scene; null without a controller.
    TKlatkiSceny *Klatki() const { return _klatki.get(); }
    TPetlaRysowania &Petla() { return _petla; }
    // After an unhandled error: the background only, for good.
    void Zatrzymaj();
    bool CzyZatrzymana() const { return _petla.CzyZatrzymana(); }
    // Frames painted so far (the scene drawn or not).
    std::int64_t LiczbaNamalowanych() const { return _namalowane; }
    // The keyboard's drawing cursor, drawn over the scene; none hides it.
    void UstawKursorKlawiatury(std::optional<QPointF> AKursor);
    std::optional<QPointF> KursorKlawiatury() const { return _kursorKlawiatury; }
    // Called once, after the first frame that showed a drawing.
    void UstawOnPierwszyRysunek(std::function<void()> AOn) { _onPierwszyRysunek = std::move(AOn); }

signals:
    void ZmienionoRozmiar();

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    TKontrolerStanu *_kontroler = nullptr;
    TPetlaRysowania _petla;
    std::unique_ptr<TKlatkiSceny> _klatki;
    std::int64_t _namalowane = 0;
    std::function<void()> _onPierwszyRysunek;
    std::optional<QPointF> _kursorKlawiatury;
};
