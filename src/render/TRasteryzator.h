#pragma once
// Antialiased filling of small triangle sets straight into an image's pixels.
//
// A frame of a large drawing fills thousands of small polygons. Qt's raster
// engine hands the spans of every fill of more than about a hundred spans to
// its thread pool and waits for them; for a room a few dozen pixels high that
// hand-over costs several times the filling, and on one core it only adds
// switches. This fills on the calling thread: the signed area every edge
// covers in each pixel is accumulated in a small buffer over the shape's box,
// a running sum along each row gives the pixel's coverage, and the colour is
// blended source-over with it. Edges that two triangles share cancel exactly,
// so a triangulated polygon shows no seams; where triangles of the same turn
// overlap, the coverage is capped at full, which is the union a winding fill
// gives.
//
// The blend is the raster engine's own arithmetic for a solid colour, so a
// fully covered pixel comes out exactly as Qt paints it; edge pixels differ
// from Qt's by the rounding of their coverage.
#include <QImage>
#include <QPointF>
#include <QRect>

#include <cstdint>
#include <vector>

class TRasteryzator
{
public:
    // Farther than this from the area no screen shows anything; the
    // renderer leaves such shapes to the painter.
    static constexpr double NajdalszaWspolrzedna = 1e8;

    // Images whose pixels Wypelnij can write: 32-bit RGB and premultiplied ARGB.
    static bool CzyObsluguje(const QImage &AObraz);

    // Fills the union of the triangles (three points each, AIle points in
    // all, moved by APrzesuniecie onto the image's pixels) with the
    // non-premultiplied ARGB colour, within AObszar (pixels of the image).
    // Does nothing on an image it cannot write, nor for points that are not
    // finite or lie more than NajdalszaWspolrzedna pixels off the area.
    void Wypelnij(QImage &AObraz, const QPointF *APunkty, std::size_t AIle, QPointF APrzesuniecie,
                  std::uint32_t AKolor, const QRect &AObszar);

    // The same for one polygon given by its outline, closed by its last
    // point's edge back to the first: for a polygon that does not cross
    // itself, the union of its triangles with a third of their edges.
    void WypelnijWielokat(QImage &AObraz, const QPointF *APunkty, std::size_t AIle, QPointF APrzesuniecie,
                          std::uint32_t AKolor, const QRect &AObszar);

private:
    // The box of one fill: false when there is nothing to fill or the points
    // are refused.
    bool Zacznij(const QImage &AObraz, const QPointF *APunkty, std::size_t AIle, QPointF APrzesuniecie,
                 std::uint32_t AKolor, const QRect &AObszar);
    // The accumulated coverage blended onto the box's pixels; the buffer is
    // left zeroed for the next fill.
    void Nanies(QImage &AObraz, std::uint32_t AKolor);
    // Adds the signed area of the edge from A to B to the buffer of the
    // current box (coordinates relative to its corner).
    void Krawedz(double AX0, double AY0, double AX1, double AY1);
    // The part of an edge whose x lies within 0..width: the accumulation runs
    // along rows, so whatever lies left of the box counts at its first column.
    void KrawedzWPoziomie(double AX0, double AY0, double AX1, double AY1);

    QRect _obszar;
    int _w = 0;
    int _h = 0;
    // (width + 2) cells a row: the running sum may spill past the last pixel.
    std::vector<float> _pola;
};
