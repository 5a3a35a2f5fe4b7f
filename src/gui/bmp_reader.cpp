// Reading uncompressed 24-bit BMP files straight into 32-bit pixels.
#include "gui/bmp_reader.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace quilo {
namespace {

constexpr qint64 kFileHeaderBytes = 14;
constexpr qint64 kInfoHeaderBytes = 40;
// Qt's reader refuses pictures larger than its allocation limit; those go to
// it, so that the refusal stays its own.
constexpr qint64 kLargestPictureBytes = 256LL * 1024 * 1024;
constexpr qint64 kBlockBytes = 64LL * 1024;

std::uint32_t u32(const uchar* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t u16(const uchar* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::int32_t i32(const uchar* p) { return std::int32_t(u32(p)); }

}  // namespace

QImage read_rgb24_bmp(const QString& path, std::optional<QRgb> key, QImage (*make)(QSize, QImage::Format)) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
  uchar header[kFileHeaderBytes + kInfoHeaderBytes];
  if (file.read(reinterpret_cast<char*>(header), sizeof header) != qint64(sizeof header)) return {};
  if (header[0] != 'B' || header[1] != 'M') return {};
  const qint64 offset = u32(header + 10);
  const uchar* info = header + kFileHeaderBytes;
  const qint64 info_size = u32(info);
  const qint64 width = i32(info + 4);
  const qint64 signed_height = i32(info + 8);
  if (info_size < kInfoHeaderBytes || u16(info + 12) != 1 || u16(info + 14) != 24 || u32(info + 16) != 0)
    return {};
  const qint64 height = std::abs(signed_height);
  if (width <= 0 || height <= 0 || width * height * 4 > kLargestPictureBytes) return {};
  const qint64 stride = (width * 3 + 3) / 4 * 4;
  if (offset < kFileHeaderBytes + info_size || offset + stride * height > file.size() || !file.seek(offset))
    return {};

  const QSize size{int(width), int(height)};
  const QImage::Format format = key ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  QImage image = make ? make(size, format) : QImage(size, format);
  if (image.isNull()) return {};
  // Read a block of rows at a time into one small buffer: a mapping of the
  // file would end the program should the file be cut short meanwhile.
  const qint64 rows_a_block = std::max<qint64>(1, kBlockBytes / stride);
  QByteArray block(rows_a_block * stride, Qt::Uninitialized);
  for (qint64 row = 0; row < height; row += rows_a_block) {
    const qint64 rows = std::min(rows_a_block, height - row);
    if (file.read(block.data(), rows * stride) != rows * stride) return {};
    for (qint64 i = 0; i < rows; ++i) {
      const qint64 y = signed_height > 0 ? height - 1 - (row + i) : row + i;
      const auto* src = reinterpret_cast<const uchar*>(block.constData()) + i * stride;
      auto* dst = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
      for (qint64 x = 0; x < width; ++x, src += 3) {
        const QRgb pixel = 0xff000000u | src[2] << 16 | src[1] << 8 | src[0];
        dst[x] = key && pixel == *key ? 0 : pixel;
      }
    }
  }
  // The resolution the file names, as Qt's reader keeps it.
  const std::int32_t x_dots = i32(info + 24), y_dots = i32(info + 28);
  if (x_dots > 0) image.setDotsPerMeterX(x_dots);
  if (y_dots > 0) image.setDotsPerMeterY(y_dots);
  return image;
}

}  // namespace quilo
