#pragma once
// The printed report: drawing pages that show every measured figure (the whole
// picture with the figures of every plan on it, then each plan that holds
// figures in its straightened view, with a scale bar), then the quantities
// table with a subtotal per plan and a total per unit, over as many pages as
// it needs. Every text a person reads is in the program's language; the
// project's name, the date and "page x of y" are on every page.
#include "reports/Zestawienie.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

class QIODevice;
class QPainter;
class TKontrolerStanu;

// One figure of a drawing page, in the page's space (the root picture's space
// for the whole drawing, a plan's own space for its straightened view).
struct TFiguraStrony
{
    int Id = 0; // the table's row, printed as the figure's label
    QPolygonF Punkty;
    bool Zamknieta = false; // an outline (areas, plans) rather than a line
    bool Plan = false;
    bool Odejmowana = false;
    bool Znaczniki = false; // a count: each point a marker, nothing joins them
    QColor Kolor;
};

struct TStronaRysunku
{
    QString Tytul;
    QImage Obraz;                  // the page's picture; may be null
    QTransform ObrazDoPrzestrzeni; // the picture's pixels into the page's space
    QRectF Obszar;                 // what the page shows, in the page's space
    double JednostekNaMetr = 0;    // the page space's scale; 0: no scale bar
    QList<TFiguraStrony> Figury;
};

// The drawing pages of the open document: the root view with the figures of
// every plan mapped onto it, then one page for each plan that holds figures.
// What the window shows at the moment plays no part. A plan whose picture
// cannot be straightened gets its page without the picture.
// The labels' ids are the tree's plus APrzesuniecieId (the rows of the sheets
// before in the project's table); a sheet's name, when given, heads each title.
QList<TStronaRysunku> StronyRysunku(TKontrolerStanu &AKontroler, int APrzesuniecieId = 0,
                                    const QString &AArkusz = QString());

// Paints a drawing page fitted into ACel (device units of APlotno) and returns
// the boxes of its labels there: none overlaps another, none leaves ACel.
QList<QRectF> RysujStrone(QPainter &APlotno, const QRectF &ACel, const TStronaRysunku &AStrona);

// Subtotals of the table per plan the rows lie in (the root drawing first, then
// the plans in the table's order), and the project's total: areas of the
// figures that are not subtracted (their net values), lengths of measuring
// rulers and polylines, counts, wall areas and volumes. Units are never added
// together, nor walls to floors.
struct TPodsumowaniePlanu
{
    int IdPlanu = 0; // 0: the root drawing
    QString Nazwa;
    double Pole = 0;     // m2 of floor, net of openings
    double Dlugosc = 0;  // m
    double Sztuk = 0;    // szt.
    double Sciany = 0;   // m2 of walls, net of their openings
    double Objetosc = 0; // m3
    int Figur = 0;       // rows summed
    // The sheet the plan lies on. In a table of several sheets each sheet's
    // plans are followed by the sheet's own total (SumaArkusza, named by it).
    QString Arkusz;
    bool SumaArkusza = false;
};
QList<TPodsumowaniePlanu> PodsumowaniePlanow(const TZestawienie &AZestawienie);

// The kind as the report's reader reads it, in the program's language.
QString NazwaRodzajuDoDruku(TRodzajElementu ARodzaj);

struct TDaneRaportu
{
    QString NazwaProjektu;
    QDateTime Data;
    QList<TStronaRysunku> Rysunki; // may be empty: the report then is the table
};

// Writes the PDF into an open device. EBlad when the device refuses the data.
void ZapiszRaportPDF(QIODevice &ACel, const TZestawienie &AZestawienie, const TDaneRaportu &ADane);
