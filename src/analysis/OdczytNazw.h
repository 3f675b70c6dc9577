#pragma once
// A room's name read from its label: the text drawn inside the room's
// outline on the straightened picture, read by OCR (Tesseract, Polish and
// English). Only the outline's inside is read, so the neighbours' labels and
// the walls' dimensions never name a room. The name is the label's first line
// of words (letters, not figures: "SALON" rather than "27,00 m²"); a label that
// cannot be read gives an empty name, and the room keeps its default one.
//
// Without Tesseract at build time the names are always empty
// (CzyOdczytNazwDostepny says so). A reader is slow to start (it loads its
// language data), so one reads every room of a search; it is used on one
// thread at a time.
#include "geometry/TPoint2.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

bool CzyOdczytNazwDostepny();

class TOdczytNazw
{
public:
    TOdczytNazw();
    ~TOdczytNazw();
    TOdczytNazw(const TOdczytNazw &) = delete;
    TOdczytNazw &operator=(const TOdczytNazw &) = delete;

    // The name on the label inside AObrys (picture pixels), or empty.
    QString Odczytaj(const QImage &AObraz, const std::vector<TPoint2> &AObrys, double APikseliNaMetr);

private:
    struct TDane;
    std::unique_ptr<TDane> _dane;
};
