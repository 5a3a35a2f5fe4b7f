// The history file: the one class that talks to SQLite (through Qt SQL).
// Runs, their bets and the results of races live in one database file in
// write-ahead-log mode, so that several instances of the program record into
// it at once; a schema version and a list of migrations bring an older file
// up to date. Before anything writes to it, the file is looked at read-only:
// only the program's own history (or an empty or missing file) is used: the
// program's application id in the SQLite header (set on every file it
// makes, or none in a file of an older version), a schema version it knows,
// and no table, index, trigger or view it did not make. Any other file is
// left exactly as it is, and a damaged history is moved aside under a dated
// name, its logs with it, and a new one is started. Before each write the
// file at the path is looked at again: gone, a new history is started
// there; replaced by another history of the program's, that one is used;
// replaced by anything else or changed into something the program did not
// make, it is left as it is and the runs go to memory.
#pragma once

#include "history/race_result.h"
#include "history/records.h"
#include "history/summary.h"

#include "platform/file_ops.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlDatabase;

namespace quilo {

class HistoryStore {
 public:
  // The schema as steps: step n brings a file at version n-1 to version n.
  struct Migration {
    int version;
    QStringList statements;
    // Work that SQL alone cannot do, run after the statements in the same
    // transaction on the named connection; false (with `error`) undoes the step.
    bool (*fill)(const QString& connection, QString& error) = nullptr;
  };
  static const std::vector<Migration>& migrations();

  // What the store asks of the program around it.
  struct Hooks {
    // Why a file of the history (the file, its -wal, its -shm) must not be
    // used: it is one of the program's other files; nullopt when it may.
    std::function<std::optional<QString>(const QString& path)> refuse;
    // Tells the user what became of the history while the program ran (its
    // file gone, replaced, changed), in Japanese.
    std::function<void(const QString& text)> tell;
  };

  // Opens the history file at `path`, making it (and its folder) when
  // missing; an empty path keeps the history in memory. `now` names a
  // damaged file that is moved aside. Whatever happens, the store can
  // record: when the file cannot be used, the history goes to memory and
  // notice() says why. A file the user may only read is read, and nothing
  // is made beside it.
  explicit HistoryStore(const QString& path, const QDateTime& now = QDateTime::currentDateTime(),
                        const std::vector<Migration>& steps = migrations(), Hooks hooks = {});
  ~HistoryStore();
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  // The file in use; empty while the history is kept in memory.
  QString file() const { return file_; }
  // What the user should be told about the opening, in Japanese; empty when
  // all went well.
  QString notice() const { return notice_; }
  int schema_version() const;
  // Whether this opening read the file whole to check it (at most once a week).
  bool checked_at_opening() const { return checked_; }

  // Records a completed run (settled at once when its race has a result);
  // false (the error in last_error()) when the file could not take it.
  bool record(const Prediction& prediction, const QDateTime& when);
  // Every run, oldest first, each with its bets, and the results, read at
  // one moment; nullopt (the error in last_error()) when the file cannot be
  // read. A row holding a value outside its range (see plausible()) is left
  // out and counted, and so are the bets of a run left out.
  struct Contents {
    std::vector<RunRecord> runs;
    ResultsByRace results;
    int left_out = 0;
  };
  std::optional<Contents> read() const;
  int run_count() const;
  // Enters or corrects the result of a race and settles its bets.
  bool save_result(const QString& race, const RaceResult& result, const QDateTime& when);
  bool remove_result(const QString& race);
  std::optional<RaceResult> result_of(const QString& race) const;
  // Marks a run as bought (at `stake` yen a bet; nullopt: the ticket's
  // amounts) or not bought.
  bool set_bought(qint64 run, bool bought, std::optional<int> stake);
  // Removes a run and its bets: it counts nowhere any more.
  bool remove_run(qint64 run);

  // What the 成績 window shows, summed by the database rather than read row
  // by row, so that opening the window costs the same at any size.
  struct RaceRow {
    QString key;
    RaceInputs race;  // as its newest run showed it
    int runs = 0;
    int bets = 0;  // staked bets, once settled
    int hits = 0;
    qint64 payback = 0;
    std::optional<QString> finish;  // the result's order, once entered
  };
  // A number that changes whenever another connection (another instance of
  // the program) has written to the file; nullopt when it cannot be read.
  std::optional<qint64> data_version() const;
  // How many rows read() would leave out, counted by the database.
  std::optional<int> left_out() const;
  // The newest `limit` races (of race day, then of recording) and how many there are.
  std::optional<std::vector<RaceRow>> races(int limit, int* total) const;
  struct BetRow {
    qint64 run = 0;
    QString when, command;
    int chance_level = kNoLevel;
    bool bought = false;
    std::optional<int> bought_stake;
    Bet bet;
    std::optional<Settlement> settled;  // once the race has a result
  };
  // The bets of a race's runs, newest run first.
  std::optional<std::vector<BetRow>> race_bets(const QString& race) const;
  // The figures of a ledger over a period, one row per group, and the
  // figures of the whole period.
  std::optional<std::vector<FigureRow>> figures(Ledger ledger, Grouping grouping, const Period& period) const;
  std::optional<Figures> overall(Ledger ledger, const Period& period, std::optional<BetType> type = {}) const;
  // The settled races of a ledger (of one type or all), oldest first, into `fold`.
  bool fold_races(Ledger ledger, const Period& period, std::optional<BetType> type, RaceFold& fold) const;
  QString last_error() const { return error_; }

  // The application id of the program's history files ("Qulo").
  static constexpr int kApplicationId = 0x51756c6f;

 private:
  // What a file is, found without writing to it (history_file_check.cpp).
  enum class Kind { Missing, Own, Newer, Damaged, OtherDatabase, NotOurs, NotDatabase, Unreadable };
  Kind inspect(const QString& path, int latest, const QDate& today);
  // The schema objects ("trigger audit on runs") of a file at `version` as
  // the program makes it, from an empty database migrated in memory.
  const QStringList& expected_objects(int version);
  enum class Opening { Ready, Newer, NotMigrated, Failed };
  Opening open_file(const QString& path, bool read_only);
  // Opens the file at `path` as the constructor does.
  void open_path(const QString& path, const QDateTime& now);
  // Moves a damaged file aside with its logs; the new name, or empty.
  QString move_aside(const QString& file, const QDateTime& now);
  // Makes the file's log and shared memory writable again when a session
  // that could only read the file left them behind.
  void take_back_companions(const QString& file);
  void open_memory();
  bool migrate();
  // Notes in the file that it was checked whole today.
  void note_checked(const QDate& today);
  // What stands at the path now, looked at inside a write's transaction;
  // nullopt while it is the file opened, still the program's own.
  enum class Moved { Gone, Replaced, Changed, Newer };
  std::optional<Moved> check_file();
  // Follows the file to what stands at the path now, and tells the user.
  void move_on(Moved moved);
  // Writes in one transaction, after check_file(): all of `work` or nothing.
  bool write(const std::function<bool(QSqlDatabase&)>& work);
  void close();
  // Closes the file that was moved or removed, with the log it leaves.
  void leave_file();
  QString connection_;
  QString path_;  // the file asked for, as an absolute path; empty: memory
  QString file_;  // the file in use; empty: memory
  std::optional<platform::FileId> opened_id_;
  std::vector<platform::FileId> log_ids_;  // the file's -wal and -shm as opened
  std::optional<qint64> schema_cookie_;    // the file's schema version when last checked
  bool read_only_ = false;                 // the user may only read the file
  std::unique_ptr<QTemporaryDir> copy_;    // a private copy read instead of the file
  std::vector<Migration> steps_;
  Hooks hooks_;
  QDateTime opened_at_;
  QHash<int, QStringList> expected_;
  QString moved_detail_;  // what check_file() found changed, for the user
  QString notice_;
  bool checked_ = false;  // the opening read the file whole to check it
  mutable QString error_;
};

}  // namespace quilo
