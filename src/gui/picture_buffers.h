// The pixels of the large pictures (the window-sized backgrounds) live in
// memory taken from the system for each, not from the heap, and the last two
// let go are kept for the next: a staging's pictures, one after another, then
// neither leave the heap holding what they freed nor fault in fresh pages
// for every picture.
#pragma once

#include <QImage>
#include <QSize>

namespace quilo::picture_buffers {

// An image of SIZE and FORMAT (32 bits a pixel) on such memory when it is
// large, an ordinary one otherwise; a null image when memory is short. Its
// pixels are whatever the memory held: the caller sets every one.
QImage make(QSize size, QImage::Format format);

// Buffers that images hold now, and those kept for the next (tests).
struct Counts {
  int in_use = 0;
  int kept = 0;
};
Counts counts();

}  // namespace quilo::picture_buffers
