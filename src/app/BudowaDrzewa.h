#pragma once
// The element tree's nodes built from a document: the presenter's tree and the
// reports (the quantities table, the headless report command) share this one
// builder, so a report carries exactly the texts the tree shows.
#include "app/INod.h"
#include "drawing/elements/TElementWIelokat.h"

class QImage;
class TElementPlaszczyzna;
class TListaPunktow;
struct TDaneNodu;

// A square crop of ABitmapa around the points, resampled into an ABok x ABok
// picture; cleared (transparent) with fewer than two points. Pixels outside
// the bitmap are opaque black. Reads nothing but its arguments, so it runs on
// any thread.
void MiniaturaKadru(QImage &AObraz, const QImage &ABitmapa, const TPoint2 *APunkty, int ALiczba, int ABok);
// The same at 256 x 256, the size of the preview. (Here and not in the
// presenter: the report command builds trees too and must not pull the
// presenter's file flows in.)
void Miniatura256(QImage &AObraz, const QImage &ABitmapa, const TListaPunktow &APunkty);
// What the element's thumbnail is cut from: the picture of its plan's view
// and its points; for a plan its own view's picture whole, or, until that
// view was first opened, the quadrilateral it covers in its parent's picture.
TZrodloMiniatury ZrodloMiniatury(const TElement &AElement);

// What one element's row shows, measured against AOdejmujace, the subtracting
// areas of the plan it lies in (Odejmujace of that plan). The id is left 0.
TDaneNodu DaneNodu(TElement *AElement, const TElementWIelokat::TOdejmujace &AOdejmujace);

// The plan the element lies in; the root plan for a child of the root.
TElementPlaszczyzna *PlanElementu(const TElement &AElement);

// The element's node with the nodes of everything inside it, ids 0.
PNod ZbudujNod(TElement *AElement, const TElementWIelokat::TOdejmujace &AOdejmujace);

// The nodes of the root plan's children in the document walk (each element,
// then a plan's own children), ids 1, 2, 3... in that order. The root plan
// itself gets no node. Thumbnails are made when asked for, not here.
TListaNodow ZbudujNodyDrzewa(TElementPlaszczyzna &APlanGlowny);

// Ids 1, 2, 3... in the walk order again, after rows came or went.
void PrzenumerujNody(const TListaNodow &ANody);
