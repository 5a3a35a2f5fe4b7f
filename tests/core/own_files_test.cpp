// The program's own files (its history with its -wal and -shm, its tables,
// the append journal's folder) are never the target of an output or a CSV
// export, whatever the user's name leads to at the moment of writing: a link
// made after the start, or while the user answers a question.
#include "files/append_journal.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <functional>

using namespace quilo;
using namespace quilo::test;

namespace {

// A trifecta whose ticket can be bought: it is recorded in the history.
const QString kTrifecta =
    "select Combo14 0\nselect Combo2 1\nselect Combo13 2\nselect Combo5 3\nselect Combo1 4\n"
    "select Combo3 4\ntype Text1 1.5\ntype Text2 4.0\nskip\nclick Command8\n";

QJsonObject run_and_dump(ScenarioRunner& runner, const QString& script) {
  runner.output.clear();
  EXPECT_FALSE(runner.run_script(script + "dump\n").has_value()) << script.toStdString();
  return QJsonDocument::fromJson(runner.output.value(0).toUtf8()).object();
}

}  // namespace

TEST(OwnFiles, AreToldByWhatANameLeadsToWhenItIsWritten) {
  struct Case {
    const char* what;
    const char* name;  // what the user names, in the session folder
    // Makes the name lead into one of the program's files: before the press,
    // or while the question before the write is on the screen.
    std::function<void(const QString&name, const QString&history)> before, during;
    QString told;  // a part of the refusal
    bool csv;      // through 成績's CSV export rather than the output window
  };
  const auto link_to = [](const char* suffix) {
    return [suffix](const QString& name, const QString& history) {
      QFile::remove(name);
      ASSERT_TRUE(QFile::link(history + suffix, name));
    };
  };
  const auto nothing = [](const QString&, const QString&) {};
  const QString history_told = "history.sqlite は成績を記録しているファイルです。";
  const Case cases[] = {
      {"CSV to a link made after the start", "link.csv", link_to(""), nothing, history_told, true},
      {"output to a link made after the start", "link.txt", link_to(""), nothing, history_told, false},
      {"output to a link to the history's log", "wal.txt", link_to("-wal"), nothing,
       "history.sqlite-wal は成績を記録しているファイルです。", false},
      {"output made a link while its question was asked", "late.txt", nothing, link_to(""), history_told,
       false},
      {"CSV made a link while its overwrite was asked", "late.csv",
       [](const QString& name, const QString&) {
         QFile f(name);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
       },
       link_to(""), history_told, true},
      {"output into the journal folder", "", nothing, nothing, "書きかけの出力を記録するフォルダーです。",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    const QString history = s.path("history.sqlite");
    // Named at the start, and made only by the first record.
    ScenarioRunner runner(history);
    run_and_dump(runner, kTrifecta);
    ASSERT_TRUE(QFile::exists(history));
    const QString journal = append_journal_folder();
    ASSERT_TRUE(QDir().mkpath(journal));
    const QString name = *c.name ? s.path(c.name) : journal + "/x.pending";
    c.before(name, history);
    const QByteArray before = read_file(history);
    runner.platform().on_message = [&, done = false](const QString&) mutable {
      if (!std::exchange(done, true)) c.during(name, history);
    };
    const QString press =
        c.csv ? "click Command14\ntype Form4.Text14 " + name + "\nanswer OK\nclick Form4.Command3\n"
              : "click Command10\ntype Form3.Text1 " + name + "\nanswer OK\nclick Form3.Command1\n";
    const QJsonObject d = run_and_dump(runner, press);
    const QStringList told = messages(d);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.last().contains(c.told)) << told.join("|").toStdString();
    EXPECT_EQ(read_file(history), before);
    EXPECT_EQ(d["history"].toObject()["runs"].toArray().size(), 1);
    EXPECT_FALSE(QFile::exists(journal + "/x.pending"));
  }
}

TEST(OwnFiles, NeitherATableNorTheJournalBecomesTheHistoryOrItsLog) {
  // The history's name, or its log's, leads into one of the program's other
  // files: the history goes to memory, and that file stays as it was.
  const struct {
    const char* what;
    const char* link;    // made in the session folder
    const char* target;  // what it leads to
  } cases[] = {
      {"the history's log is a link to a table", "history.sqlite-wal", "crt_1.txt"},
      {"the history's shared memory is a link to a table", "history.sqlite-shm", "waku_2.txt"},
      {"the history is a link into the journal folder", "history.sqlite", "journal/x.sqlite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    const QString journal = append_journal_folder();
    ASSERT_TRUE(QDir().mkpath(journal));
    const QString target =
        QString(c.target).startsWith("journal/") ? journal + "/x.sqlite" : s.path(c.target);
    ASSERT_TRUE(QFile::link(target, s.path(c.link)));
    const QByteArray before = read_file(target);
    ScenarioRunner runner(s.path("history.sqlite"));
    const QJsonObject d = run_and_dump(runner, kTrifecta);
    const QStringList told = messages(d);
    ASSERT_EQ(told.size(), 1) << told.join("|").toStdString();
    EXPECT_TRUE(told[0].contains("は使えません") && told[0].contains("終了すると消えます"))
        << told[0].toStdString();
    EXPECT_EQ(d["history"].toObject()["file"].toString(), "");
    EXPECT_EQ(d["history"].toObject()["runs"].toArray().size(), 1);
    EXPECT_EQ(read_file(target), before);
  }
}
