// A direct reader for the pictures the program ships: uncompressed 24-bit
// BMP files. Qt's own reader takes each of their pixels through its general
// colour-mask conversion, which made decoding the largest part of start-up
// and of a staging's picture change.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace quilo {

// The picture in PATH as Format_RGB32, the same pixels as Qt's reader gives;
// with KEY, pixels of that colour become see-through and the picture is
// Format_ARGB32_Premultiplied. A null image for a file this reader does not
// take (another kind of BMP, a short or damaged file, a missing one): the
// caller reads it with Qt's reader, which also words the error. MAKE, when
// given, makes the image the pixels go into.
QImage read_rgb24_bmp(const QString& path, std::optional<QRgb> key = std::nullopt,
                      QImage (*make)(QSize, QImage::Format) = nullptr);

}  // namespace quilo
