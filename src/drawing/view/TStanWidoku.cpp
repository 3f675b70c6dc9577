#include "drawing/view/TStanWidoku.h"

TStanWidoku::TStanWidoku() : StanPodgladu(std::make_unique<TStanPodgladu>()) {}

TStanWidoku::~TStanWidoku() = default;

void TStanWidoku::Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik)
{
    AWizytator.OdwiedzStanWidoku(*this, AWynik);
}
