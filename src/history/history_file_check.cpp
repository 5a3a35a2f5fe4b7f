// What a history file is, found before anything writes to it: its first
// bytes, then its tables through read-only connections that neither write,
// checkpoint nor make a file (the file alone as it lies when it has no log;
// with its log through the shared memory opened read-only; a log without
// shared memory on a private copy).
#include "history/history_store.h"

#include "history/schema_objects.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

#include <atomic>

namespace quilo {
namespace {

// The first 16 bytes of every SQLite database file.
constexpr char kSqliteHeader[16] = "SQLite format 3";

// SQLite's primary result codes for a file that is damaged or no database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

// What one look at a database shows.
enum class View {
  Empty,       // no tables
  Own,         // the history's tables
  Other,       // tables of something else
  Unreadable,  // its schema cannot be read: damaged
  Failed,      // it could not be looked at (no access, locked)
};

struct Look {
  View view = View::Failed;
  qint64 version = 0;
  qint64 application_id = 0;
  QStringList objects;   // its tables, indexes, triggers and views (see schema_objects)
  bool sound = true;     // the quick check passed, when asked for
  bool checked = false;  // the quick check ran
  QString error;
};

bool is_damage(const QSqlError& e) {
  bool ok = false;
  const int code = e.nativeErrorCode().toInt(&ok) & 0xFF;
  return ok && (code == kSqliteCorrupt || code == kSqliteNotADatabase);
}

// The file as a read-only SQLite URI with the given parameters.
QString read_only_uri(const QString& file, const char* parameters) {
  return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro") +
         QLatin1String(parameters);
}

// The schema objects, the application id and the schema version of a database.
bool read_schema(QSqlDatabase& db, QSqlError& error, Look& look) {
  const auto objects = schema_objects(db, error);
  if (!objects) return false;
  look.objects = *objects;
  QSqlQuery q(db);
  for (const auto& [pragma, value] :
       {std::pair{"application_id", &look.application_id}, std::pair{"user_version", &look.version}}) {
    if (!q.exec(QStringLiteral("PRAGMA ") + QLatin1String(pragma)) || !q.next()) {
      error = q.lastError();
      return false;
    }
    *value = q.value(0).toLongLong();
  }
  return true;
}

// How long a check of the whole file holds: a file checked within this many
// days is not read whole again at every start.
constexpr int kCheckDays = 7;

Look look_at(const QString& uri, bool check, const QDate& today = {}) {
  static std::atomic<int> counter{0};
  const QString name = QStringLiteral("quilo-history-look-%1").arg(++counter);
  Look look;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    QSqlQuery q(db);
    auto failed = [&](const QSqlError& e) {
      look.view = is_damage(e) ? View::Unreadable : View::Failed;
      look.error = e.text();
    };
    if (!db.open()) {
      failed(db.lastError());
    } else if (QSqlError error; !read_schema(db, error, look)) {
      failed(error);
    } else {
      QStringList tables;
      for (const QString& o : look.objects)
        if (o.startsWith(QLatin1String("table "))) tables << o.section(QLatin1Char(' '), 1, 1);
      // Another program's application id makes any file its own, even an empty one.
      const bool no_other_id =
          look.application_id == 0 || look.application_id == HistoryStore::kApplicationId;
      const bool own =
          no_other_id && look.version > 0 && tables.contains(QLatin1String("runs")) &&
          tables.contains(QLatin1String("bets")) &&
          (tables.contains(QLatin1String("results")) || tables.contains(QLatin1String("race_results")));
      look.view = !no_other_id ? View::Other : tables.isEmpty() ? View::Empty : own ? View::Own : View::Other;
      if (check && own && today.isValid() && tables.contains(QLatin1String("meta")) &&
          q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'checked'")) && q.next()) {
        const QDate last = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        if (last.isValid() && last.daysTo(today) >= 0 && last.daysTo(today) < kCheckDays) check = false;
      }
      look.checked = check && look.view != View::Other;
      // The check reads every page; its first line names what is wrong.
      if (check && look.view != View::Other) {
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()) {
          failed(q.lastError());
        } else if (q.value(0).toString() != QLatin1String("ok")) {
          look.sound = false;
          look.error = q.value(0).toString();
        }
      }
    }
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return look;
}

// A log without its shared memory cannot be read read-only in place: the
// file and the log are read from copies, so that nothing is made beside them.
Look look_at_copy(const QString& file, bool file_present, const QDate& today) {
  QTemporaryDir dir;
  const QString copy = dir.filePath(QStringLiteral("history"));
  const bool copied = file_present ? QFile::copy(file, copy) : QFile(copy).open(QIODevice::WriteOnly);
  if (!dir.isValid() || !copied || !QFile::copy(file + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
    return {.view = View::Failed, .error = QStringLiteral("一時ファイルを作れません")};
  return look_at(read_only_uri(copy, ""), true, today);
}

}  // namespace

HistoryStore::Kind HistoryStore::inspect(const QString& file, int latest, const QDate& today) {
  const QFileInfo info(file);
  const QFileInfo log(file + QStringLiteral("-wal"));
  const bool empty = !info.exists() || info.size() == 0;
  const bool logged = log.exists() && log.size() > 0;
  if (empty && !logged) return Kind::Missing;
  if (!empty) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
      error_ = f.errorString();
      return Kind::Unreadable;
    }
    if (f.read(sizeof kSqliteHeader) != QByteArray(kSqliteHeader, sizeof kSqliteHeader))
      return Kind::NotDatabase;
  }
  // The database as SQLite would see it: the file with its log replayed.
  Look seen;
  if (!logged)
    seen = look_at(read_only_uri(file, "&immutable=1"), true, today);
  else if (QFileInfo::exists(file + QStringLiteral("-shm")))
    seen = look_at(read_only_uri(file, "&readonly_shm=1"), true, today);
  else
    seen = look_at_copy(file, !empty, today);
  error_ = seen.error;
  checked_ = seen.checked && seen.sound;
  if (seen.view == View::Failed) return Kind::Unreadable;
  if (seen.view == View::Own || seen.view == View::Empty) {
    if (!seen.sound) return Kind::Damaged;
    if (seen.version > latest) return Kind::Newer;
    // A trigger, a view or a table the program did not make would run or
    // be kept with every record: such a file is no history of the program's.
    if (seen.view == View::Own) {
      const QStringList extra = foreign_objects(seen.objects, expected_objects(int(seen.version)));
      if (!extra.isEmpty()) {
        error_ = extra.join(QStringLiteral("、"));
        return Kind::NotOurs;
      }
    }
    return Kind::Own;
  }
  // Someone else's tables, or none that can be read. The file alone tells a
  // history spoilt by a log that is not its own from another database.
  const Look alone = !logged ? seen
                     : empty ? Look{.view = View::Empty}
                             : look_at(read_only_uri(file, "&immutable=1"), false);
  switch (alone.view) {
    case View::Own:
    case View::Unreadable:
      return Kind::Damaged;
    case View::Other:
      return Kind::OtherDatabase;
    case View::Empty:
      return seen.view == View::Other ? Kind::OtherDatabase : Kind::Damaged;
    case View::Failed:
      error_ = alone.error;
      return Kind::Unreadable;
  }
  return Kind::Unreadable;
}

}  // namespace quilo
