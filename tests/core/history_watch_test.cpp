// The history file under a running program and from the hands of other
// tools: removed or replaced while the program runs, given triggers, views
// or tables the program did not make, tallies spoilt, a log left by a
// session that could only read it, and races counted one way.
#include "history/history_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace quilo;

namespace {

const QDateTime kWatchTime(QDate(2010, 4, 10), QTime(9, 30, 0));

Prediction watched_run(const char* race = "11R") {
  Prediction p;
  p.command = "Command8";
  p.race = {"2010", "04", "10", "東京", race, "16頭"};
  p.odds1 = "1.5";
  p.odds2 = "4.0";
  p.chance_level = 3;
  p.bets = {{BetType::Trifecta, {5, 2, 12}, 400}, {BetType::Trifecta, {5, 7, 12}, 100}};
  p.lines = {"a", "b", "c", "d", "　"};
  return p;
}

// Runs SQL on a file as another tool would, outside the store; the first
// value of the last statement's first row.
QVariant sql(const QString& file, const QStringList& statements) {
  static int n = 0;
  const QString name = QStringLiteral("watch-test-%1").arg(++n);
  QVariant value;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open());
    QSqlQuery q(db);
    for (const QString& s : statements)
      EXPECT_TRUE(q.exec(s)) << s.toStdString() << q.lastError().text().toStdString();
    if (q.next()) value = q.value(0);
  }
  QSqlDatabase::removeDatabase(name);
  return value;
}

// A store whose messages to the user are kept.
struct Watched {
  explicit Watched(const QString& file) : store(file, kWatchTime, HistoryStore::migrations(), hooks()) {}
  HistoryStore::Hooks hooks() {
    return {{}, [this](const QString& text) { told << text; }};
  }
  QStringList told;
  HistoryStore store;
};

int runs_in(const QString& file) { return sql(file, {"SELECT COUNT(*) FROM runs"}).toInt(); }

}  // namespace

TEST(HistoryWatch, AFileRemovedOrReplacedUnderARunningProgram) {
  // The program opened the history and recorded a run; then, before its
  // next record, the user...
  struct Case {
    const char* what;
    std::function<void(const QString& file, const QString& folder)> act;
    const char* told;
    bool in_file;  // the next run goes to the file at the path (else memory)
  };
  const auto replace_with = [](std::function<void(const QString&)> make) {
    return [make](const QString& file, const QString& folder) {
      const QString other = folder + "/other.sqlite";
      make(other);
      ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()), 0);
    };
  };
  const Case cases[] = {
      {"removed the file", [](const QString& f, const QString&) { QFile::remove(f); }, "なくなっていた",
       true},
      {"removed it with its log",
       [](const QString& f, const QString&) {
         for (const char* s : {"", "-wal", "-shm"}) QFile::remove(f + s);
       },
       "なくなっていた", true},
      {"put another program's database in its place", replace_with([](const QString& f) {
         sql(f, {"CREATE TABLE notes (body TEXT)", "INSERT INTO notes VALUES ('x')"});
       }),
       "Quilo の成績ファイルではないもの", false},
      {"put a text file in its place", replace_with([](const QString& f) {
         QFile t(f);
         ASSERT_TRUE(t.open(QIODevice::WriteOnly));
         t.write("my notes\n");
       }),
       "Quilo の成績ファイルではないもの", false},
      {"put another history in its place", replace_with([](const QString& f) {
         ASSERT_TRUE(HistoryStore(f, kWatchTime).record(watched_run("1R"), kWatchTime));
       }),
       "別の成績ファイルに置き換えられていた", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString file = dir.filePath("history.sqlite");
    Watched w(file);
    ASSERT_TRUE(w.store.record(watched_run(), kWatchTime));
    c.act(file, dir.path());
    const QByteArray standing = test::read_file(file);
    ASSERT_TRUE(w.store.record(watched_run("12R"), kWatchTime)) << w.store.last_error().toStdString();
    ASSERT_EQ(w.told.size(), 1) << w.told.join("|").toStdString();
    EXPECT_TRUE(w.told[0].contains(c.told))
        << w.told[0].toStdString() << " / " << w.store.notice().toStdString();
    EXPECT_EQ(w.store.file().isEmpty(), !c.in_file);
    if (c.in_file) {
      // The file at the path takes every run from then on, and is the program's.
      ASSERT_TRUE(w.store.record(watched_run("10R"), kWatchTime));
      HistoryStore again(file, kWatchTime);
      EXPECT_EQ(again.file(), file) << again.notice().toStdString();
      EXPECT_EQ(again.races(100, nullptr)->size(), QString(c.told).contains("別の") ? 3u : 2u);
      EXPECT_EQ(sql(file, {"PRAGMA application_id"}).toLongLong(), HistoryStore::kApplicationId);
    } else {
      // Left byte for byte; the runs of the session are kept in memory.
      EXPECT_TRUE(w.told[0].contains("手を付けていません")) << w.told[0].toStdString();
      EXPECT_EQ(test::read_file(file), standing);
      EXPECT_EQ(w.store.run_count(), 1);
    }
    EXPECT_EQ(w.told.size(), 1) << "told once";
  }
}

TEST(HistoryWatch, ObjectsTheProgramDidNotMakeMakeAFileNoHistory) {
  // A trigger planted in a history would run with every record; a view or a
  // table would be kept and read by whoever planted it.
  const struct {
    const char* what;
    const char* planted;
    const char* named;
  } objects[] = {
      {"a trigger", "CREATE TRIGGER planted AFTER INSERT ON runs BEGIN UPDATE runs SET odds1 = 'x'; END",
       "トリガー planted"},
      {"a view", "CREATE VIEW planted AS SELECT * FROM runs", "ビュー planted"},
      {"a table", "CREATE TABLE planted (x)", "テーブル planted"},
      {"an index", "CREATE INDEX planted ON bets (yen)", "索引 planted"},
  };
  for (const auto& o : objects) {
    for (bool while_running : {false, true}) {
      SCOPED_TRACE(std::string(o.what) +
                   (while_running ? ", planted while the program runs" : ", at the start"));
      QTemporaryDir dir;
      const QString file = dir.filePath("history.sqlite");
      ASSERT_TRUE(HistoryStore(file, kWatchTime).record(watched_run(), kWatchTime));
      std::optional<Watched> w;
      if (while_running) w.emplace(file);
      sql(file, {o.planted});
      const QByteArray planted = test::read_file(file);
      if (!while_running) w.emplace(file);
      ASSERT_TRUE(w->store.record(watched_run("12R"), kWatchTime));
      const QString told = while_running ? w->told.value(0) : w->store.notice();
      EXPECT_TRUE(told.contains(o.named) && told.contains("手を付けていません")) << told.toStdString();
      EXPECT_TRUE(w->store.file().isEmpty());
      EXPECT_EQ(w->store.run_count(), 1);  // the run since, in memory
      w.reset();
      EXPECT_EQ(runs_in(file), 1) << "nothing recorded into it";
      if (!while_running) {
        EXPECT_EQ(test::read_file(file), planted);
      }
      EXPECT_EQ(sql(file, {"SELECT COUNT(*) FROM runs WHERE odds1 = 'x'"}).toInt(), 0)
          << "the trigger never ran";
    }
  }
}

TEST(HistoryWatch, SpoiltTalliesCountNowhere) {
  QTemporaryDir dir;
  const QString file = dir.filePath("history.sqlite");
  RaceResult result;
  result.field = 16;
  result.finish = {{5}, {2}, {12}};
  result.payouts = {{BetType::Exacta, {5, 2}, 800},  {BetType::Trifecta, {5, 2, 12}, 5600},
                    {BetType::Bracket, {1, 3}, 450}, {BetType::Place, {5}, 120},
                    {BetType::Place, {2}, 180},      {BetType::Place, {12}, 300}};
  {
    HistoryStore store(file, kWatchTime);
    ASSERT_TRUE(store.record(watched_run(), kWatchTime));
    ASSERT_TRUE(store.save_result(race_key(watched_run().race), result, kWatchTime));
  }
  const auto figures = [&] {
    HistoryStore store(file, kWatchTime);
    return std::pair(*store.overall(Ledger::Predictions, {}), *store.left_out());
  };
  const auto [sound, none_left_out] = figures();
  ASSERT_EQ(sound.bets, 2);
  ASSERT_EQ(none_left_out, 0);
  // A row of another race with each value spoilt in turn: left out of every
  // figure, and counted.
  const char* const columns[] = {"bets",  "hits",    "refunds", "refunded",
                                 "stake", "payback", "hit_yen", "largest"};
  const char* const values[] = {"-1", "'many'", "9223372036854775807", "1.5"};
  for (const char* column : columns) {
    for (const char* value : values) {
      SCOPED_TRACE(std::string(column) + " = " + value);
      sql(file, {"DELETE FROM tallies WHERE race_key = 'spoilt'",
                 "INSERT INTO tallies SELECT 'spoilt', ledger, bet_type, chance_level, race_day, racecourse,"
                 " first_run, bets, hits, refunds, refunded, stake, payback, hit_yen, largest FROM tallies",
                 QStringLiteral("UPDATE tallies SET %1 = %2 WHERE race_key = 'spoilt'").arg(column, value)});
      const auto [spoilt, left_out] = figures();
      EXPECT_EQ(spoilt, sound);
      EXPECT_EQ(left_out, sql(file, {"SELECT COUNT(*) FROM tallies WHERE race_key = 'spoilt'"}).toInt());
    }
  }
}

TEST(HistoryWatch, TheRacesListedAndTheirCountAgree) {
  // A run whose race key another tool emptied to NULL (its table made
  // without the key's constraint) is one race in the list and in the count.
  QTemporaryDir dir;
  const QString file = dir.filePath("history.sqlite");
  ASSERT_TRUE(HistoryStore(file, kWatchTime).record(watched_run(), kWatchTime));
  sql(file,
      {"PRAGMA foreign_keys=OFF", "CREATE TABLE loose AS SELECT * FROM runs", "DROP TABLE runs",
       "ALTER TABLE loose RENAME TO runs", "CREATE INDEX runs_by_day ON runs (race_day)",
       "CREATE INDEX runs_by_race_day ON runs (race_key, race_day)", "UPDATE runs SET race_key = NULL"});
  HistoryStore store(file, kWatchTime);
  ASSERT_EQ(store.file(), file) << store.notice().toStdString();
  int total = -1;
  const auto races = store.races(100, &total);
  ASSERT_TRUE(races.has_value()) << store.last_error().toStdString();
  EXPECT_EQ(int(races->size()), total);
  EXPECT_EQ(total, 1);
}

namespace {

// Runs `work` in a child process as user `uid` (the test runs as root);
// its exit code, or -1.
int as_user(uid_t uid, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(100);
    ::_exit(work());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a session finds: 0 when it opened the file and recorded a run into it.
int session_records(const QString& file) {
  HistoryStore store(file, kWatchTime);
  if (store.file() != file || !store.notice().isEmpty()) return 1;
  return store.record(watched_run("12R"), kWatchTime) ? 0 : 2;
}

// 0 when a session that may only read the file sees its run, is told it
// cannot record, and leaves nothing beside the file.
int session_reads(const QString& file) {
  {
    HistoryStore store(file, kWatchTime);
    if (!store.notice().contains(QStringLiteral("書き込みが許可されていない"))) return 3;
    const auto contents = store.read();
    if (!contents || contents->runs.size() != 1) return 4;
    if (store.record(watched_run("12R"), kWatchTime)) return 5;
  }
  return QFile::exists(file + "-wal") || QFile::exists(file + "-shm") ? 6 : 0;
}

// A read-only look as an older version took it, through SQLite with no
// care for what it makes: it leaves the log and the shared memory, the
// reader's own.
int older_version_reads(const QString& file) {
  sql(QStringLiteral("file:%1?mode=ro").arg(file), {"SELECT COUNT(*) FROM runs"});
  return QFile::exists(file + "-shm") ? 0 : 7;
}

}  // namespace

TEST(HistoryWatch, ASessionThatCouldOnlyReadLeavesTheNextOneWhole) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be two other users";
  const uid_t owner = 4301, other = 4302;
  struct Case {
    const char* what;
    std::function<void(const QString& file)> read;  // the session that could only read
  };
  const Case cases[] = {
      {"the owner, with the file made read-only for a while",
       [&](const QString& f) {
         ::chmod(QFile::encodeName(f).constData(), 0444);
         EXPECT_EQ(as_user(owner, [&] { return session_reads(f); }), 0);
         ::chmod(QFile::encodeName(f).constData(), 0644);
       }},
      {"another user",
       [&](const QString& f) { EXPECT_EQ(as_user(other, [&] { return session_reads(f); }), 0); }},
      {"the owner in an older version",
       [&](const QString& f) {
         ::chmod(QFile::encodeName(f).constData(), 0444);
         EXPECT_EQ(as_user(owner, [&] { return older_version_reads(f); }), 0);
         ::chmod(QFile::encodeName(f).constData(), 0644);
       }},
      {"another user in an older version",
       [&](const QString& f) { EXPECT_EQ(as_user(other, [&] { return older_version_reads(f); }), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    const QString file = dir.filePath("history.sqlite");
    ASSERT_EQ(as_user(owner, [&] { return session_records(file); }), 0);  // made, with a first run
    c.read(file);
    // The owner's next session records at once, and so does the one after.
    EXPECT_EQ(as_user(owner, [&] { return session_records(file); }), 0);
    EXPECT_EQ(as_user(owner, [&] { return session_records(file); }), 0);
  }
}

TEST(HistoryWatch, TheUserIsToldWhatBecameOfTheHistory) {
  // Through the program: the history removed between two predictions.
  test::Session s;
  const QString file = s.path("history.sqlite");
  ScenarioRunner runner(file);
  const QString trifecta =
      "select Combo14 0\nselect Combo2 1\nselect Combo13 2\nselect Combo5 3\nselect Combo1 4\n"
      "select Combo3 4\ntype Text1 1.5\ntype Text2 4.0\nskip\nclick Command8\ndump\n";
  ASSERT_FALSE(runner.run_script(trifecta).has_value());
  QFile::remove(file);
  runner.output.clear();
  ASSERT_FALSE(runner.run_script(trifecta).has_value());
  const QJsonObject d = QJsonDocument::fromJson(runner.output.value(0).toUtf8()).object();
  EXPECT_EQ(test::messages(d), QStringList{"成績ファイル " + file +
                                           " がなくなっていたため、同じ場所に新しい成績ファイルを始めました。"
                                           "ここからの予想はそこに記録します。"});
  EXPECT_EQ(d["history"].toObject()["runs"].toArray().size(), 1);
  EXPECT_EQ(runs_in(file), 1);
}
