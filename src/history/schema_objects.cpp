// The schema objects of a history database, read from sqlite_master.
#include "history/schema_objects.h"

#include <QSqlQuery>
#include <QVariant>

namespace quilo {

// Each row from SQLite's schema table becomes one "type name on table" text. The backslash escapes
// the underscore, so only names that literally begin with "sqlite_" are left out; an unescaped "_"
// would match any one character.
std::optional<QStringList> schema_objects(QSqlDatabase& db, QSqlError& error) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master"
                             " WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))) {
    error = q.lastError();
    return std::nullopt;
  }
  QStringList out;
  while (q.next())
    out << QStringLiteral("%1 %2 on %3")
               .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
  // A step that fails partway ends next() early with the error set, so it is checked here and a
  // partial list is never returned as whole.
  if (q.lastError().isValid()) {
    error = q.lastError();
    return std::nullopt;
  }
  // Sorted so that two lists compare equal whatever order SQLite returns its rows in.
  out.sort();
  return out;
}

QStringList foreign_objects(const QStringList& found, const QStringList& made) {
  struct Kind {
    const char* type;
    const char* shown;
  };
  static constexpr Kind kKinds[] = {
      {"table", "テーブル"}, {"index", "索引"}, {"trigger", "トリガー"}, {"view", "ビュー"}};
  QStringList out;
  // Whole texts are compared, so an object of the same name on another table still counts as
  // foreign; for example "trigger audit on runs" missing from `made` gives "トリガー audit". A type
  // outside kKinds keeps its English word.
  for (const QString& o : found) {
    if (made.contains(o)) continue;
    const QString type = o.section(QLatin1Char(' '), 0, 0);
    QString shown = type;
    for (const Kind& k : kKinds)
      if (type == QLatin1String(k.type)) shown = QString::fromUtf8(k.shown);
    out << shown + QLatin1Char(' ') + o.section(QLatin1Char(' '), 1, 1);
  }
  return out;
}

}  // namespace quilo
