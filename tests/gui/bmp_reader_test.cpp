// The direct BMP reader gives the very pixels of Qt's reader for every
// picture it takes (row padding, top-down rows, longer headers, the shipped
// pictures) and leaves every other file to Qt's reader. Its keying is tested
// through the picture cache.
#include "gui/bmp_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

using namespace quilo;

namespace {

struct BmpShape {
  int width;
  int height;  // negative: rows stored top-down
  int info_size = 40;
  int bits = 24;
  int compression = 0;
};

// A BMP file of the given shape whose pixels all differ, written byte by byte.
QByteArray bmp_file(const BmpShape& s) {
  const int rows = std::abs(s.height), stride = (s.width * s.bits / 8 + 3) / 4 * 4;
  const int offset = 14 + s.info_size;
  QByteArray f(offset + stride * rows, '\0');
  auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, f.data() + at); };
  auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, f.data() + at); };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, quint32(f.size()));
  put32(10, quint32(offset));
  put32(14, quint32(s.info_size));
  put32(18, quint32(s.width));
  put32(22, quint32(s.height));
  put16(26, 1);
  put16(28, quint16(s.bits));
  put32(30, quint32(s.compression));
  put32(38, 2835);
  put32(42, 3780);
  for (int r = 0; r < rows; ++r)
    for (int x = 0; x < s.width * s.bits / 8; ++x) f[offset + r * stride + x] = char(r * 31 + x * 7 + 1);
  return f;
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QFile f(dir.filePath(name));
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
  return f.fileName();
}

QImage by_qt(const QString& path) {
  QImageReader reader(path, "bmp");
  return reader.read().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(BmpReader, SamePixelsAsQtsReader) {
  QTemporaryDir dir;
  const BmpShape shapes[] = {{1, 1},  {2, 3},  {3, 2},      {4, 4},     {5, 3},
                             {7, -4}, {6, -1}, {5, 2, 108}, {3, 3, 124}};
  for (const BmpShape& s : shapes) {
    const QString name = QStringLiteral("%1x%2_%3.bmp").arg(s.width).arg(s.height).arg(s.info_size);
    const QString path = write(dir, name, bmp_file(s));
    const QImage mine = read_rgb24_bmp(path);
    ASSERT_FALSE(mine.isNull()) << qPrintable(name);
    EXPECT_EQ(mine.format(), QImage::Format_RGB32) << qPrintable(name);
    EXPECT_EQ(mine, by_qt(path)) << qPrintable(name);
    EXPECT_EQ(mine.dotsPerMeterX(), 2835) << qPrintable(name);
    EXPECT_EQ(mine.dotsPerMeterY(), 3780) << qPrintable(name);
  }
}

// Every BMP the program ships is taken by the direct reader, and reads as
// Qt's reader reads it.
TEST(BmpReader, EveryShippedPicture) {
  const QDir gf(QFileInfo(QStringLiteral(QUILO_BINARY)).absolutePath() + "/GF");
  const QStringList files = gf.entryList({"*.bmp"}, QDir::Files);
  ASSERT_FALSE(files.isEmpty()) << qPrintable(gf.path());
  for (const QString& file : files) {
    const QImage mine = read_rgb24_bmp(gf.filePath(file));
    ASSERT_FALSE(mine.isNull()) << qPrintable(file);
    EXPECT_EQ(mine, by_qt(gf.filePath(file))) << qPrintable(file);
  }
}

// Files of another kind, and short or damaged ones, are left to Qt's reader.
TEST(BmpReader, LeavesEveryOtherFileToQt) {
  QTemporaryDir dir;
  QByteArray short_rows = bmp_file({4, 4});
  short_rows.chop(1);
  QByteArray early_pixels = bmp_file({4, 4});
  qToLittleEndian<quint32>(20, early_pixels.data() + 10);
  QByteArray not_bmp = bmp_file({4, 4});
  not_bmp[0] = 'X';
  const std::pair<const char*, QByteArray> cases[] = {
      {"8bit.bmp", bmp_file({4, 4, 40, 8})},
      {"32bit.bmp", bmp_file({4, 4, 40, 32})},
      {"rle.bmp", bmp_file({4, 4, 40, 24, 1})},
      {"core_header.bmp", bmp_file({4, 4, 12})},
      {"no_width.bmp", bmp_file({0, 4})},
      {"no_height.bmp", bmp_file({4, 0})},
      {"huge.bmp", bmp_file({1, 1}).replace(18, 8, QByteArray::fromHex("0000010000000100"))},
      {"short_rows.bmp", short_rows},
      {"early_pixels.bmp", early_pixels},
      {"not_bmp.bmp", not_bmp},
      {"tiny.bmp", QByteArray("BM")},
      {"empty.bmp", QByteArray()},
  };
  for (const auto& [name, bytes] : cases) {
    const QString path = write(dir, name, bytes);
    ASSERT_FALSE(path.isEmpty()) << name;
    EXPECT_TRUE(read_rgb24_bmp(path).isNull()) << name;
  }
  EXPECT_TRUE(read_rgb24_bmp(dir.filePath("missing.bmp")).isNull());
  EXPECT_TRUE(read_rgb24_bmp(dir.path()).isNull());
}
