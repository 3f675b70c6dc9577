#pragma once
// The quantities table: one row for every row of the element tree, in the
// tree's walk order, with the tree's numbers and formulas. The CSV and JSON
// writers and the PDF report print it, each formatting the numbers its own way.
#include "app/INod.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class TElementPlaszczyzna;

struct TWierszZestawienia
{
    int Id = 0;
    int IdRodzica = 0; // 0: lies in the root plan
    int Glebokosc = 0; // 0 for the root plan's children
    TRodzajElementu Rodzaj = TRodzajElementu::Wielokat;
    QString Nazwa;
    // What the tree shows in "Pole/Długość": the area of an area element, the
    // length of anything else, as measured, and its description (formula).
    double Wartosc = 0;
    QString Opis;
    // Only area elements have a perimeter of their own; for the others the
    // length already is the value.
    std::optional<double> Obwod;
    QString OpisObwodu;
    QString Jednostka; // of Wartosc: "m2" or "m"
    bool Odejmowany = false;
    // The plan the element is measured in has both calibration rulers.
    bool PlanSkalibrowany = false;
    // A measuring ruler's scale check: the length the drawing states and the
    // measured one's deviation from it in %.
    std::optional<double> WymiarPodany;
    std::optional<double> Odchylka;
    // One sigma of Wartosc (docs/niepewnosc.md), and whether it exceeds the
    // user's threshold of the value: a row to measure again.
    std::optional<double> Niepewnosc;
    bool Niepewny = false;
    // One sigma of Obwod (an area element's or a plan's perimeter).
    std::optional<double> NiepewnoscObwodu;
    // The name of the project's sheet the row lies on.
    QString Arkusz;
    // The derived quantities: the height typed and the wall area (m2) with
    // its formula and sigma (an opening's own width × height, marked), the
    // depth typed and the volume (m3); empty without them.
    std::optional<double> WysokoscScian;
    std::optional<double> PoleScian;
    QString OpisScian;
    std::optional<double> NiepewnoscScian;
    bool OtworSciany = false;
    std::optional<double> Grubosc;
    std::optional<double> Objetosc;
    QString OpisObjetosci;
    std::optional<double> NiepewnoscObjetosci;

    bool operator==(const TWierszZestawienia &) const = default;
};

using TZestawienie = QList<TWierszZestawienia>;

// The kind as users read it ("Plan", "Wielokąt", "Linijka kalibracyjna"...).
QString NazwaRodzaju(TRodzajElementu ARodzaj);

// The relative uncertainty above which a row is marked, unless the user sets another.
inline constexpr double DomyslnyProgNiepewnosci = 0.01;

// The rows of the nodes and their children, depth first; rows whose one
// sigma exceeds AProg of their value are marked.
TZestawienie Zestawienie(const TListaNodow &ANody, double AProg = DomyslnyProgNiepewnosci);
// The same from the document itself: the tree's nodes are built without thumbnails.
TZestawienie Zestawienie(TElementPlaszczyzna &APlanGlowny, double AProg = DomyslnyProgNiepewnosci);

// Sums printed under the table: areas of the polygons and rectangles that are not
// subtracted (the net areas already take the openings off; plans are the sheets
// the figures lie on, not quantities), and lengths of the measuring rulers and
// polylines (calibration and levelling rulers are tools, not quantities).
struct TSumyZestawienia
{
    double Pole = 0;
    double Dlugosc = 0;
    // Counts' pieces, wall areas (openings already taken off, so the
    // openings' own rows are not added) and volumes.
    double Sztuki = 0;
    double Sciany = 0;
    double Objetosc = 0;
};
TSumyZestawienia Sumy(const TZestawienie &AZestawienie);

// ';'-separated UTF-8 with a byte-order mark, a header line, CRLF line ends
// (the uncertainty and its mark, the derived quantities' columns, then the sheet);
// numbers with the default locale's decimal separator and no grouping, so a
// spreadsheet in the user's language reads them as numbers.
// The column names, the kind names and "tak"/"nie" are a stable interface for
// scripts, Polish whatever the desktop's language; with AAngielskieNazwy they
// are the stable English ones instead ("Kind", "Rectangle", "yes").
QByteArray ZestawienieCSV(const TZestawienie &AZestawienie, bool AAngielskieNazwy = false);
// {"projekt": name, "elementy": [...], "sumy", "arkusze": [{"nazwa", "sumy"}]} in
// UTF-8 without a byte-order mark, each element naming its "arkusz";
// numbers as JSON numbers, texts as the tree shows them.
QByteArray ZestawienieJSON(const TZestawienie &AZestawienie, const QString &ANazwaProjektu);
