#pragma once
// One view of the drawing: its picture, its plan, the selection and the
// interaction phase, with the preview state (zoom, pan, rotation) it is looked
// at through. Every plan owns the view state of its straightened view; the
// root plan owns the root view's. A plain record: the controller drives it.
#include "geometry/TPoint2.h"
#include "geometry/TStanPodgladu.h"
#include "geometry/TWizytator.h"

#include <QImage>
#include <cstdint>
#include <memory>

class TElement;
class TElementPlaszczyzna;

class TStanWidoku : public TWizytowalny
{
public:
    TStanWidoku();
    ~TStanWidoku() override;
    TStanWidoku(const TStanWidoku &) = delete;
    TStanWidoku &operator=(const TStanWidoku &) = delete;

    void Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik) override;
    // The element is about to be freed: the selection and a drag of it are
    // dropped (the phase is the controller's business).
    void ZapomnijElement(const TElement *AElement);

    // Zoom, pan and rotation of this view; owned, never null.
    std::unique_ptr<TStanPodgladu> StanPodgladu;
    // 0 idle, 1 creating, 2 dragging a point, 3 dragging an edge.
    std::uint8_t Tryb = 0;
    TElement *Zaznaczony = nullptr;
    // Which pointer buttons are down.
    std::uint8_t LewyWcisniety = 0;
    std::uint8_t PrawyWcisniety = 0;
    std::uint8_t SrodkowyWcisniety = 0;
    // Screen point of the last press.
    TPoint2 PunktWcisniecia;
    // This view's picture (the loaded picture, or the straightened one of a plan).
    QImage Bitmapa;
    // The element whose point is dragged, the point's index (-1 none) and the
    // drag offset accumulated since the drag started.
    TElement *ElementPunktu = nullptr;
    int IndeksPunktu = -1;
    TPoint2 PrzesunieciePunktu;
    // The dragged edge: its two point indices and the element.
    int KrawedzPoczatek = -1;
    int KrawedzKoniec = -1;
    TElement *ElementKrawedzi = nullptr;
    // The view's plan; not owned (the plan owns this view state).
    TElementPlaszczyzna *Plaszczyzna = nullptr;
    // Grid spacing in metres for this view.
    double GestoscSiatki = 1.0;
};
