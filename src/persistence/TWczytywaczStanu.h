#pragma once
// Rebuilds a drawing from the JSON that TZapisywaczStanu writes: the root view
// state with its plan, the plan's figures and every nested plan with its own
// view state; or one element on its own (the element clipboard). Only stored
// values come back: transforms and straightened pictures are recomputed by the
// controller afterwards.
//
// A document that is damaged (not JSON, a key missing, a value of the wrong
// type, a number that does not fit its field) fails with EBladStanu naming the
// key and where it stands; nothing half-built is left behind.
#include "errors/Wyjatki.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

class TElement;
class TElementPlaszczyzna;

WYMIARNIA_WYJATEK(EBladStanu, EBlad);

class TWczytywaczStanu
{
public:
    // Keeps the text (UTF-8, with or without a byte-order mark) for ZwrocStan.
    explicit TWczytywaczStanu(QByteArray ADane = {});
    explicit TWczytywaczStanu(const std::string &ADane) : TWczytywaczStanu(QByteArray::fromStdString(ADane))
    {
    }

    // The whole drawing. The root plan is returned because it owns everything:
    // the root view state (StanWidoku()), its figures, and the nested plans
    // among its children, each owning its own view state. The caller owns it.
    std::unique_ptr<TElementPlaszczyzna> ZwrocStan() const;

    // One element built from an already parsed element object (the kept text
    // is not used), with ARodzic as its parent but in no child list yet: the
    // caller places it. Nothing for kinds that are not single elements
    // (plans and unknown codes).
    std::unique_ptr<TElement> ZwrocElement(TElement *ARodzic, const nlohmann::ordered_json &ADane) const;

    // Nested plans deeper than this are refused: real drawings nest two or
    // three levels, and everything that walks the plans (this reader, the
    // controller's rebuild, the painter, the tree) may then recurse safely.
    // The controller refuses to draw a plan below this depth too, so every
    // drawing it saves can be read again.
    static constexpr int MaksymalneZagniezdzenie = 64;
    // The JSON text itself may nest only as deep as a drawing of that many
    // plan levels does (two levels a plan, a few more for a figure's points):
    // anything deeper is refused before a document is built from it.
    static constexpr int MaksymalneZagniezdzenieJson = 2 * MaksymalneZagniezdzenie + 16;

    // One element with more points than this is refused: hand-drawn outlines
    // have tens of points, and everything that follows a figure's outline
    // (the label's triangulation, subtraction, hit tests) grows faster than
    // its point count.
    static constexpr int MaksymalnaLiczbaPunktow = 5000;

    // A document is parsed whole before the drawing is built from it: it may
    // take at most this many bytes of memory for each byte of its text (plus
    // a megabyte), which a real drawing stays well within.
    static constexpr std::uint64_t NajwiecejPamieciNaBajt = 12;

private:
    QByteArray _dane;
};
