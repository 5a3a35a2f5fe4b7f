// Files of the file systems that only show the running system (proc, sysfs,
// devtmpfs, ...): they look regular, yet writing one changes the system and
// reading one reads its state. None becomes an output, a CSV file, the
// history or a table, and the user is told why.
#include "files/output_file.h"
#include "platform/file_systems.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <unistd.h>

using namespace quilo;
using namespace quilo::test;

namespace {

// The file system mounted at `folder` by the mount table, "" when none is.
QString mounted_at(const QString& folder) {
  for (const QByteArray& line : read_file("/proc/self/mountinfo").split('\n')) {
    const QList<QByteArray> f = line.split(' ');
    const qsizetype dash = f.indexOf("-");
    if (f.size() > 4 && f[4] == QFile::encodeName(folder) && dash > 0 && dash + 1 < f.size())
      return QString::fromLatin1(f[dash + 1]);
  }
  return {};
}

// This process's name: what a write to /proc/self/comm would change.
const QString kComm = QStringLiteral("/proc/self/comm");

}  // namespace

TEST(PseudoFiles, TheFileSystemIsToldByWhatHoldsTheFile) {
  EXPECT_EQ(platform::pseudo_file_system(QFile::encodeName(kComm)), "proc");
  EXPECT_EQ(platform::pseudo_file_system(QByteArray("/proc/sys/kernel/hostname")), "proc");
  QTemporaryDir dir;
  EXPECT_EQ(platform::pseudo_file_system(QFile::encodeName(dir.path())), std::nullopt);
  QFile comm(kComm);
  ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
  EXPECT_EQ(platform::pseudo_file_system(comm.handle()), "proc");
  // Where the machine has them mounted: sysfs, and devtmpfs, whose type
  // alone reads as that of tmpfs, which holds real files.
  const struct {
    const char* folder;
    const char* mounted;
    std::optional<QString> pseudo;
  } mounts[] = {
      {"/sys", "sysfs", "sysfs"}, {"/dev", "devtmpfs", "devtmpfs"}, {"/dev/shm", "tmpfs", std::nullopt}};
  for (const auto& m : mounts) {
    if (mounted_at(m.folder) == m.mounted) {
      EXPECT_EQ(platform::pseudo_file_system(QByteArray(m.folder)), m.pseudo) << m.folder;
    }
  }
}

TEST(PseudoFiles, AreNeitherOutputNorCsvNorHistory) {
  const QByteArray name_before = read_file(kComm);
  const QString reason = QStringLiteral(
      "システムの状態を表す特殊なファイル（proc）のため、書き込めません。書き込むとシステムの設定が変わること"
      "が"
      "あります。");
  // The output window and the CSV export, told before anything is asked.
  Session s;
  QJsonObject d = s.dump("folder /proc/self\nclick Command10\ntype Form3.Text1 comm\nclick Form3.Command1");
  EXPECT_EQ(messages(d), QStringList{"「" + kComm + "」に出力できませんでした。\n" + reason});
  d = s.dump("click Command14\ntype Form4.Text14 " + kComm + "\nclick Form4.Command3");
  EXPECT_EQ(messages(d), QStringList{"「" + kComm + "」に書き出せませんでした。\n" + reason});
  // The append itself, should the file have become one since it was checked.
  EXPECT_EQ(append_to_file(kComm, "renamed\r\n"), reason);
  EXPECT_EQ(read_file(kComm), name_before);

  // The history: left alone, kept in memory, told why.
  ScenarioRunner runner(kComm);
  ASSERT_FALSE(runner.run_script("click Command14\ndump").has_value());
  d = QJsonDocument::fromJson(runner.output.value(0).toUtf8()).object();
  EXPECT_EQ(messages(d), QStringList{"成績ファイル " + kComm + " は使えません。" + reason +
                                     "ファイルには手を付けていません。今回の予想は記録しますが、終了すると"
                                     "消えます。"});
  EXPECT_EQ(d["history"].toObject()["file"].toString(), "");
  EXPECT_EQ(read_file(kComm), name_before);
}

TEST(PseudoFiles, AreNoTables) {
  // A table that is a link to such a file: its numbers are the system's, not
  // the table's (the sequence number of sysfs would read as a whole table).
  const QString read = QStringLiteral("システムの状態を表す特殊なファイル（%1）のため、読み込みません。");
  struct Case {
    const char* target;
    const char* system;
  } cases[] = {{"/proc/self/status", "proc"}, {"/sys/kernel/uevent_seqnum", "sysfs"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    if (!QFileInfo::exists(c.target)) continue;
    Session s;
    QFile::remove(s.path("crt_3.txt"));
    ASSERT_TRUE(QFile::link(c.target, s.path("crt_3.txt")));
    EXPECT_EQ(messages(s.dump()), QStringList{"crt_3.txtに異常発生！\n" + read.arg(c.system)});
  }
}

TEST(PseudoFiles, ARegularFileOfDevtmpfsIsNoOutput) {
  if (::geteuid() != 0 || mounted_at("/dev") != "devtmpfs") GTEST_SKIP() << "needs root and a devtmpfs /dev";
  const QString path = QStringLiteral("/dev/quilo-test-%1").arg(::getpid());
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const auto refused = append_to_file(path, "entry\r\n");
  EXPECT_EQ(QFile(path).size(), 0);
  QFile::remove(path);
  ASSERT_TRUE(refused.has_value());
  EXPECT_TRUE(refused->contains("（devtmpfs）")) << refused->toStdString();
}
