// Reading uncompressed 24-bit BMP files straight into 32-bit pixels.
#include "gui/bmp_reader.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace quilo {
namespace {

constexpr qint64 kFileHeaderBytes = 14;
constexpr qint64 kInfoHeaderBytes = 40;
// Qt's reader refuses pictures larger than its allocation limit; those go to
// it, so that the refusal stays its own.
constexpr qint64 kLargestPictureBytes = 256LL * 1024 * 1024;

std::uint32_t u32(const uchar* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t u16(const uchar* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::int32_t i32(const uchar* p) { return std::int32_t(u32(p)); }

}  // namespace

QImage read_rgb24_bmp(const QString& path, std::optional<QRgb> key) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
  const qint64 size = file.size();
  if (size < kFileHeaderBytes + kInfoHeaderBytes) return {};
  // Mapped, not copied: the page cache holds the file already.
  const uchar* data = file.map(0, size);
  QByteArray copy;
  if (!data) {
    copy = file.read(size);
    if (copy.size() != size) return {};
    data = reinterpret_cast<const uchar*>(copy.constData());
  }
  if (data[0] != 'B' || data[1] != 'M') return {};
  const qint64 offset = u32(data + 10);
  const uchar* info = data + kFileHeaderBytes;
  const qint64 info_size = u32(info);
  const qint64 width = i32(info + 4);
  const qint64 signed_height = i32(info + 8);
  if (info_size < kInfoHeaderBytes || u16(info + 12) != 1 || u16(info + 14) != 24 || u32(info + 16) != 0)
    return {};
  const qint64 height = std::abs(signed_height);
  if (width <= 0 || height <= 0 || width * height * 4 > kLargestPictureBytes) return {};
  const qint64 stride = (width * 3 + 3) / 4 * 4;
  if (offset < kFileHeaderBytes + info_size || offset + stride * height > size) return {};

  QImage image(int(width), int(height), key ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (image.isNull()) return {};
  const bool bottom_up = signed_height > 0;
  for (qint64 y = 0; y < height; ++y) {
    const uchar* src = data + offset + (bottom_up ? height - 1 - y : y) * stride;
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
    for (qint64 x = 0; x < width; ++x, src += 3) dst[x] = 0xff000000u | src[2] << 16 | src[1] << 8 | src[0];
    if (key) {
      for (qint64 x = 0; x < width; ++x)
        if (dst[x] == *key) dst[x] = 0;
    }
  }
  // The resolution the file names, as Qt's reader keeps it.
  const std::int32_t x_dots = i32(info + 24), y_dots = i32(info + 28);
  if (x_dots > 0) image.setDotsPerMeterX(x_dots);
  if (y_dots > 0) image.setDotsPerMeterY(y_dots);
  return image;
}

}  // namespace quilo
