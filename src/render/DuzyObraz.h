#pragma once
// Images of a photo's size (a 60 Mpx picture is 240 MB of 32-bit pixels)
// placed in memory the kernel backs with 2 MB pages where it can. Ordinary
// allocations of that size are mapped 4 KB at a time as the pixels are first
// written, and on a virtual machine those half a million page faults cost
// about as much as decoding the JPEG itself.
#include <QImage>
#include <QSize>

// A new image of ARozmiar and AFormat with its pixels not yet set; small
// images, and systems without large pages, get an ordinary one. A null image
// if the memory cannot be had.
QImage NowyDuzyObraz(QSize ARozmiar, QImage::Format AFormat);

// From this many bytes of pixels an image is worth the large pages.
inline constexpr qint64 ProgDuzegoObrazu = qint64(8) << 20;
