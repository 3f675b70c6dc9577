#pragma once
// One sheet of a project as the controller keeps it while another is shown:
// the root plan with everything on it, its stack of views and its picture
// copy. The shown sheet's parts live in the controller itself; its entry here
// holds only the description.
#include "persistence/PlikiRobocze.h"
#include "persistence/TWmr.h"

#include <cstdint>
#include <memory>
#include <vector>

class TElement;
class TElementPlaszczyzna;
class TStanWidoku;

struct TArkusz
{
    // Identifies the sheet for the undo steps made on it; never reused.
    std::uint64_t Id = 0;
    TOpisArkusza Opis;
    std::unique_ptr<TElementPlaszczyzna> Plan;
    std::vector<TStanWidoku *> Stany;
    std::unique_ptr<TPlikZBlokada> Obraz;
    bool Jpg = false;
    std::vector<TElement *> Animowane;
    // The view was fitted into the drawing area once; a sheet shown for the
    // first time is fitted then.
    bool Dopasowany = false;
};
