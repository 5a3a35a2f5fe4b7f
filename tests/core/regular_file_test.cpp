// A bounded read takes the whole file up to its limit and refuses one past
// it: a file read as large as it is, one that grew after it was opened, and
// a pipe, whose size is not known (read in steps).
#include "files/regular_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <unistd.h>

using namespace quilo;

TEST(RegularFile, ABoundedReadTakesTheWholeFileUpToItsLimit) {
  constexpr qint64 kLimit = 100;
  enum class Source { File, Pipe };
  const struct {
    Source source;
    qint64 size_at_open, added_after;
    bool read;
  } cases[] = {
      {Source::File, 0, 0, true},    {Source::File, 1, 0, true},    {Source::File, 100, 0, true},
      {Source::File, 101, 0, false}, {Source::File, 10, 90, true},  {Source::File, 10, 91, false},
      {Source::Pipe, 0, 0, true},    {Source::Pipe, 1, 0, true},    {Source::Pipe, 37, 0, true},
      {Source::Pipe, 100, 0, true},  {Source::Pipe, 101, 0, false}, {Source::Pipe, 1000, 0, false},
  };
  for (const auto& c : cases) {
    const qint64 size = c.size_at_open + c.added_after;
    SCOPED_TRACE(testing::Message() << (c.source == Source::Pipe ? "pipe of " : "file of ") << c.size_at_open
                                    << " bytes, " << c.added_after << " added after it was opened");
    QByteArray content;
    for (qint64 i = 0; i < size; ++i) content += char('a' + i % 26);
    QTemporaryDir dir;
    QFile file, writer(dir.filePath("f.txt"));
    if (c.source == Source::File) {
      ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
      writer.write(content.left(c.size_at_open));
      writer.flush();
      ASSERT_EQ(open_regular_file(file, writer.fileName(), kLimit + 1000), OpenRefusal::None);
      writer.write(content.mid(c.size_at_open));
      writer.flush();
    } else {
      int ends[2];
      ASSERT_EQ(::pipe(ends), 0);
      ASSERT_EQ(::write(ends[1], content.constData(), size_t(size)), ssize_t(size));
      ::close(ends[1]);
      ASSERT_TRUE(file.open(ends[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    }
    QByteArray bytes;
    EXPECT_EQ(read_bounded(file, kLimit, bytes), c.read);
    if (c.read) {
      EXPECT_EQ(bytes, content);
    }
  }
}
