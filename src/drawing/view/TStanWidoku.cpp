/*
 * Gives each view its own preview state, passes the view to a visitor, and clears the raw pointers
 * to an element together with their point or edge indices before that element is freed.
 */
#include "drawing/view/TStanWidoku.h"

TStanWidoku::TStanWidoku() : StanPodgladu(std::make_unique<TStanPodgladu>()) {}

TStanWidoku::~TStanWidoku() = default;

void TStanWidoku::Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik)
{
    AWizytator.OdwiedzStanWidoku(*this, AWynik);
}

void TStanWidoku::ZapomnijElement(const TElement *AElement)
{
    if (!AElement)
        return;
    if (Zaznaczony == AElement)
        Zaznaczony = nullptr;
    if (ElementPunktu == AElement) {
        ElementPunktu = nullptr;
        IndeksPunktu = -1;
    }
    if (ElementKrawedzi == AElement) {
        ElementKrawedzi = nullptr;
        KrawedzPoczatek = -1;
        KrawedzKoniec = -1;
    }
}
