#pragma once
// Straightening: the picture of a plan's own view is resampled from the
// picture of the view the plan is drawn in, so the plan's quadrilateral shows
// as an axis-aligned rectangle.
#include <QImage>

class TPrzeksztalceniaMacierzowe;

// Builds the AW x AH straightened picture. Every pixel (x, y) is taken from the
// source pixel found by mapping (x, y) from plan space to the parent space
// (ZBnaA of APrzeksztalcenie), turning the result about the origin by
// -ARotacja when ARotacja is not 0 (the parent view's levelling rotation), and
// rounding both coordinates to the nearest integer, halves to even
// (nearest-neighbour sampling). Pixels whose source lies outside the picture,
// and pixels on the transform's vanishing line (no image there), are opaque
// black 0xFF000000.
//
// The result has the source's format when that is RGB32, ARGB32 or
// ARGB32_Premultiplied (pixels are copied as they are), ARGB32 otherwise.
// A size that is not positive gives a null image. Rows are spread over
// AWatkow threads (the calling one included; 0: one for each core); the
// result is the same as pixel-by-pixel mapping, whatever the split.
QImage WyprostujBitmape(const QImage &AZrodlo, long double ARotacja,
                        const TPrzeksztalceniaMacierzowe &APrzeksztalcenie, int AW, int AH, int AWatkow = 0);
