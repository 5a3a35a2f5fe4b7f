// The schema objects of a history database (its tables, indexes, triggers
// and views), as the checks of what a file is compare them. Used only
// inside the history, beside Qt SQL.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

#include <optional>

namespace quilo {

// Each object as "type name on table" ("trigger audit on runs"), sorted; the
// ones SQLite keeps for itself (sqlite_...) left out. nullopt, with the
// error, when the schema cannot be read.
std::optional<QStringList> schema_objects(QSqlDatabase& db, QSqlError& error);

// Objects of `found` that `made` lacks, for the user: "トリガー audit".
QStringList foreign_objects(const QStringList& found, const QStringList& made);

}  // namespace quilo
