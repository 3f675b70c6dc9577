#pragma once
// Element editors turn pointer and key events into changes of one element's
// points: while a new element is drawn they append points (the last one always
// follows the pointer), afterwards they drag a point or an edge. The controller
// owns at most one editor, forwards every event to it and learns from two
// notifications when the editing is finished or cancelled.
//
// TEdytorElementu holds what every editor shares: the event handling by the
// view state's phase (0 idle, 1 drawing, 2 dragging a point, 3 dragging an
// edge), appending and moving points, the parallel edge move and the snapping
// to horizontal, vertical and diagonal directions while Ctrl is held. The
// editors of the individual element classes live in TEdytoryElementow.h.
#include "geometry/TPoint2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TElement;
class TStanWidoku;

// A notification to the controller; it takes no arguments.
using TPowiadomienie = std::function<void()>;

// Key codes the editors react to (the controller passes these values).
inline constexpr int KlawiszTab = 9;
inline constexpr int KlawiszEnter = 13;
inline constexpr int KlawiszCtrl = 17;
inline constexpr int KlawiszEsc = 27;

// Button codes of a press.
inline constexpr std::uint8_t PrzyciskLewy = 0;
inline constexpr std::uint8_t PrzyciskPrawy = 1;
inline constexpr std::uint8_t PrzyciskSrodkowy = 2;

// Phases of the view state (TStanWidoku::Tryb).
inline constexpr std::uint8_t TrybBezczynny = 0;
inline constexpr std::uint8_t TrybTworzenie = 1;
inline constexpr std::uint8_t TrybPunkt = 2;
inline constexpr std::uint8_t TrybKrawedz = 3;

// What the controller sees of an editor. Editors are shared objects
// (PEdytorElementu); the controller drops its reference when it is notified.
class IEdytorElementu
{
public:
    virtual ~IEdytorElementu() = default;

    // Mouse button press at a screen point; button 0 left, 1 right, 2 middle.
    // The controller sets the view state's button flags and PunktWcisniecia first.
    virtual void OnWcisnieto(TPoint2 APunkt, std::uint8_t APrzycisk) = 0;
    // Release, before the controller clears its button flags.
    virtual void OnPuszczono(TPoint2 APunkt) = 0;
    virtual void OnRuch(TPoint2 APunkt) = 0;
    // Key press (Enter, Esc).
    virtual void OnKlawisz(int AKlawisz) = 0;
    virtual void OnKlawiszWcisniety(int AKlawisz) = 0;
    virtual void OnKlawiszPuszczony(int AKlawisz) = 0;
    // Set once, after creation. A notification never set is skipped.
    virtual void UstawOnZakonczono(TPowiadomienie AOnZakonczono) = 0;
    virtual void UstawOnAnulowano(TPowiadomienie AOnAnulowano) = 0;
};

using PEdytorElementu = std::shared_ptr<IEdytorElementu>;

class TEdytorElementu : public IEdytorElementu, public std::enable_shared_from_this<TEdytorElementu>
{
public:
    // Borrows both: the editor owns nothing.
    TEdytorElementu(TStanWidoku &AStanWidoku, TElement &AElement);
    ~TEdytorElementu() override = default;
    TEdytorElementu(const TEdytorElementu &) = delete;
    TEdytorElementu &operator=(const TEdytorElementu &) = delete;

    virtual TPoint2 PodajPunkt(int AIndeks) const;
    // Fixes the moving point and starts a new one at the press position; the
    // first press puts two points there.
    virtual void DodajPunktWcisniecia();
    virtual void PrzesunOstatniPunkt();
    // Puts point AIndeks at the pointer; indices outside the element are ignored.
    virtual void PrzesunPunkt(int AIndeks);
    // Moves the dragged edge parallel so that its line passes through the pointer.
    virtual void PrzesunKrawedz();
    // Drops the moving point, returns to idle and tells the controller.
    virtual void Zakoncz();
    virtual void UsunOstatni();
    virtual void Anuluj();
    // Right press while drawing: the last placed point is taken back; with a
    // single point left the drawing is cancelled.
    virtual void Cofnij();

    void OnWcisnieto(TPoint2 APunkt, std::uint8_t APrzycisk) override;
    void OnPuszczono(TPoint2 APunkt) override;
    void OnRuch(TPoint2 APunkt) override;
    void OnKlawisz(int AKlawisz) override;
    void OnKlawiszWcisniety(int AKlawisz) override;
    void OnKlawiszPuszczony(int AKlawisz) override;
    void UstawOnZakonczono(TPowiadomienie AOnZakonczono) override;
    void UstawOnAnulowano(TPowiadomienie AOnAnulowano) override;

    // The pointer AKursor snapped, while Ctrl is held, to the direction of the
    // nearer neighbour (horizontal, vertical or diagonal) or, when both
    // neighbours are about equally near (within ATolerancja), to the corner
    // their axes form. Without Ctrl AKursor comes back unchanged.
    TPoint2 PrzyciagnijDoOsi(TPoint2 A, TPoint2 B, double ATolerancja, TPoint2 AKursor) const;

    TElement &Element() const { return *_element; }
    TStanWidoku &StanWidoku() const { return *_stanWidoku; }
    bool CzyCtrl() const { return _ctrl; }

    // A press, a drag of more than this many screen pixels on either axis and
    // a release place a point just as a second click would.
    static constexpr float ProgPrzeciagniecia = 30.0f;

protected:
    // A screen point in the drawing coordinates of the view.
    TPoint2 Swiat(TPoint2 AEkran) const;
    // The pointer in drawing coordinates.
    TPoint2 Kursor() const { return Swiat(_punktKursora); }
    // Zoom of the view: screen pixels per drawing unit.
    double Zoom() const;
    int LiczbaPunktow() const;
    // Keeps the editor alive for the rest of an event even when the
    // controller drops its reference inside a notification.
    std::shared_ptr<TEdytorElementu> Zatrzymaj() { return weak_from_this().lock(); }
    void Powiadom(const TPowiadomienie &APowiadomienie) const;
    // Moves point AIndeks to the pointer, snapped (while Ctrl is held) against
    // both its neighbours, wrapping round the ends of the list.
    void PrzesunDoKursoraMiedzySasiadami(int AIndeks);
    // The dragged edge's two point indices; false when either is not a point
    // of the element (nothing to move then).
    bool KrawedzPrzeciagana(int &OPoczatek, int &OKoniec) const;
    // Enter finishes a figure being drawn once it holds at least AMinimum points,
    // the one following the pointer included; during a drag it does nothing (the
    // last point is a real corner then). Answers whether the key was Enter.
    bool EnterKonczy(int AKlawisz, int AMinimum);
    // Gives every point that differs from APrzed (or is new) the uncertainty
    // of a click at the view's present zoom.
    void OznaczPrzesuniete(const std::vector<TPoint2> &APrzed);

    TPoint2 _punktWcisniecia;
    TPoint2 _punktKursora;
    std::uint8_t _przycisk = PrzyciskLewy;
    TStanWidoku *_stanWidoku;
    TPowiadomienie _onZakonczono;
    TPowiadomienie _onAnulowano;
    TElement *_element;
    bool _ctrl = false;
};
