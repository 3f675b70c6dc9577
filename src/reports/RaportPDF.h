#pragma once
// The printed report: an A4 page with the current view's drawing (figures and
// labels), then the quantities table over as many pages as it needs, with the
// sums, the project's name and the date on it.
#include "reports/Zestawienie.h"

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;
class TKontrolerStanu;

// The current view fitted into an image of ARozmiar pixels, every figure
// labelled, nothing selected or highlighted. The view itself (zoom, pan,
// selection, options) is as it was afterwards. Needs the controller's renderer;
// without one, or without a drawing, the image is null.
QImage ObrazWidoku(TKontrolerStanu &AKontroler, QSize ARozmiar);

struct TDaneRaportu
{
    QString NazwaProjektu;
    QDateTime Data;
    QImage Rysunek; // may be null: the report then starts with the table
};

// Writes the PDF into an open device. EBlad when the device refuses the data.
void ZapiszRaportPDF(QIODevice &ACel, const TZestawienie &AZestawienie, const TDaneRaportu &ADane);
