#pragma once
// The editors of the individual element classes: what may move, and how, when
// a ruler, a calibration ruler, a levelling ruler, a polygon, a polyline, a
// rectangle or a plan is drawn or its points and edges are dragged. A ruler
// stays a two-point segment, a calibration ruler stays level or plumb and keeps
// its plan's scale, a rectangle keeps its right angles, and a plan keeps its
// children where they are on the picture while its corners move.
#include "drawing/editors/TEdytorElementu.h"

#include <functional>

class TElementLinijka;
class TElementLinijkaKalibracyjna;
class TElementLinijkaObrotowa;
class TElementPlaszczyzna;
class TElementProstaLamana;
class TElementWIelokat;

// Finished by the second press (or a long enough drag) with exactly two points;
// Ctrl snaps the moving end to the other end's axes and diagonals.
class TEdytorElementuLinijka : public TEdytorElementu
{
public:
    TEdytorElementuLinijka(TStanWidoku &AStanWidoku, TElementLinijka &ALinijka);

    void DodajPunktWcisniecia() override;
    void PrzesunPunkt(int AIndeks) override;
    // A right press drops the ruler at once.
    void Cofnij() override;

protected:
    TElementLinijka *_linijka;
};

// The ruler editor; the target point and the sweep follow every move.
class TEdytorElementuLinijkaObrotowa : public TEdytorElementuLinijka
{
public:
    TEdytorElementuLinijkaObrotowa(TStanWidoku &AStanWidoku, TElementLinijkaObrotowa &ALinijka);

    void PrzesunPunkt(int AIndeks) override;
};

// With two points the moved end keeps the other end's Y (horizontal ruler) or
// X (vertical ruler), and in a dimensioned plan the real length follows the
// length in the drawing so that the plan's scales stay where they were.
class TEdytorElementuLinijkaKalibracyjna : public TEdytorElementuLinijka
{
public:
    TEdytorElementuLinijkaKalibracyjna(TStanWidoku &AStanWidoku, TElementLinijkaKalibracyjna &ALinijka);

    void PrzesunPunkt(int AIndeks) override;

protected:
    TElementLinijkaKalibracyjna *_linijkaKalibracyjna;
};

// Any closed outline; Enter finishes it once three points are placed. Ctrl
// snaps a point to its neighbours' axes, or within 5 screen pixels to the
// corner their axes form.
class TEdytorElementuWielokat : public TEdytorElementu
{
public:
    TEdytorElementuWielokat(TStanWidoku &AStanWidoku, TElementWIelokat &AWielokat);

    void PrzesunPunkt(int AIndeks) override;
    void OnKlawisz(int AKlawisz) override;

protected:
    TElementWIelokat *_wielokat;
};

// An open chain; Enter finishes it once two points are placed.
class TEdytorElementuProstaLamana : public TEdytorElementu
{
public:
    TEdytorElementuProstaLamana(TStanWidoku &AStanWidoku, TElementProstaLamana &ALamana);

    void PrzesunPunkt(int AIndeks) override;
    void OnKlawisz(int AKlawisz) override;
};

// Drawn in three presses: the first corner, the end of the first side, then
// anywhere on the opposite side. The first two fix the side's direction and
// length; the third only sets the depth, its distance from that side's line,
// so the far corner and the middle of the far wall give the same room. Once
// drawn, a dragged corner keeps the right angles by the rectangle's own
// constraint.
class TEdytorElementuProstokat : public TEdytorElementuWielokat
{
public:
    using TEdytorElementuWielokat::TEdytorElementuWielokat;

    void OnWcisnieto(TPoint2 APunkt, std::uint8_t APrzycisk) override;
    void DodajPunktWcisniecia() override;
    void PrzesunOstatniPunkt() override;
    void PrzesunPunkt(int AIndeks) override;
    void Cofnij() override;
    void OnKlawisz(int AKlawisz) override;

private:
    // Corners 2 and 3 on the line parallel to the first side through AGlebokosc.
    void UstawGlebokosc(TPoint2 AGlebokosc);
};

// Drawn in four presses, one a corner. Dragging a corner or an edge changes
// the plan space under the children while they keep their place on the
// picture. A move that would leave the corners without a transform (three in
// a line, two on one spot) is refused and the plan stays as it was.
class TEdytorElementuPlaszczyzna : public TEdytorElementuWielokat
{
public:
    TEdytorElementuPlaszczyzna(TStanWidoku &AStanWidoku, TElementPlaszczyzna &APlan);

    void DodajPunktWcisniecia() override;
    void PrzesunPunkt(int AIndeks) override;
    // Moves the edge parallel in the plan's own space, so that it moves
    // parallel in reality rather than on the picture.
    void PrzesunKrawedz() override;
    void OnKlawisz(int AKlawisz) override;

protected:
    TElementPlaszczyzna &Plan() const;
    bool CzyPrzeciaganie() const;
    // Runs a change of the corners; a change the plan transform refuses puts
    // the corners, the children, the transforms and the fit flag back. With
    // APrzeciaganie the children keep their place on the picture and the
    // transform is solved again from the new corners.
    void ZmienNaroza(bool APrzeciaganie, const std::function<void()> &ARuch);
    // Edge AI-AJ moved parallel in plan space so that its line passes through
    // AKursorPlanu (a plan-space point).
    void PrzesunKrawedzWPlanie(int AI, int AJ, TPoint2 AKursorPlanu);
};

// Reshapes the plan's rectangle inside the plan's own straightened view, where
// the drawing coordinates are the plan's space. It moves the plan's corners on
// the picture and previews the result through the preview transform; the plan
// transform itself is solved by the controller when the drag ends.
class TEdytorElementuPlaszczyznaWewnatrz : public TEdytorElementuPlaszczyzna
{
public:
    using TEdytorElementuPlaszczyzna::TEdytorElementuPlaszczyzna;

    void PrzesunPunkt(int AIndeks) override;
    void PrzesunKrawedz() override;

private:
    void PrzeliczPodglad();
    // Runs a change of the corners; one the preview transform refuses puts
    // the corners and the fit flag back.
    void ZmienNarozaPodgladu(const std::function<void()> &ARuch);
};
