#pragma once
// The element tree's nodes built from a document: the presenter's tree and the
// reports (the quantities table, the headless report command) share this one
// builder, so a report carries exactly the texts the tree shows.
#include "app/INod.h"

class QImage;
class TElementPlaszczyzna;
class TListaPunktow;

// A square crop of ABitmapa around the points, resampled into a 256 x 256
// picture; cleared (transparent) with fewer than two points. Pixels outside
// the bitmap are opaque black. (Here and not in the presenter: the report
// command builds trees too and must not pull the presenter's file flows in.)
void Miniatura256(QImage &AObraz, const QImage &ABitmapa, const TListaPunktow &APunkty);

// The nodes of the root plan's children in the document walk (each element,
// then a plan's own children), ids 1, 2, 3... in that order. The root plan
// itself gets no node. Thumbnails are cut only with AMiniatury: they cost
// more than all the texts together and a report never shows them.
TListaNodow ZbudujNodyDrzewa(TElementPlaszczyzna &APlanGlowny, bool AMiniatury);
