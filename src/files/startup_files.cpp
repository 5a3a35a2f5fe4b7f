#include "files/startup_files.h"

#include "files/append_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quilo {
namespace {

// The file's identity, following links; nullopt when there is no such file.
std::optional<platform::FileId> identity(const QString& path) {
  const auto st = platform::file_status(QFile::encodeName(path), platform::Links::Follow);
  if (!st) return std::nullopt;
  return st->id;
}

// Links a name may go through before it counts as a loop, as the system counts.
constexpr int kMaxLinks = 40;

}  // namespace

QString resolved_location(const QString& path) {
  QFileInfo info(QDir::current().absoluteFilePath(path));
  for (int n = 0; n < kMaxLinks && info.isSymLink(); ++n) info.setFile(info.symLinkTarget());
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') +
                         info.fileName());
}

void StartupFiles::remember(const QString& name, Role role) {
  entries_.push_back({name, role, resolved_location(name), identity(name)});
}

const StartupFiles::Entry* StartupFiles::find(const QString& path, std::optional<platform::FileId> opened,
                                              bool history) const {
  const auto id = opened ? opened : identity(path);
  const QString place = resolved_location(path);
  for (const Entry& e : entries_) {
    if (!history && e.role == Role::History) continue;
    if (id && (e.id == id || identity(e.location) == id)) return &e;
    if (place == e.location || place == resolved_location(e.location)) return &e;
  }
  return nullptr;
}

std::optional<QString> StartupFiles::journal_refusal(const QString& path) const {
  // The records there are obeyed at the next start: nothing else goes in.
  const QString journal = append_journal_folder();
  const QString place = resolved_location(path);
  const QString folder = QFileInfo(place).absolutePath();
  const auto folder_id = identity(folder);
  const auto journal_id = identity(journal);
  const bool inside = resolved_location(journal) == folder || (folder_id && folder_id == journal_id);
  if (!inside) return std::nullopt;
  return QStringLiteral(
             "%1 は書きかけの出力を記録するフォルダーです。書き込むと次の起動で出力ファイルを正しく"
             "直せなくなるため、書き込み先にはできません。別の場所を指定して下さい。")
      .arg(QDir::toNativeSeparators(journal));
}

bool StartupFiles::read_at_start(const QString& path) const {
  const Entry* e = find(path, std::nullopt, false);
  return e && e->role == Role::Table;
}

namespace {

QString refusal_text(const QString& name, StartupFiles::Role role) {
  // A table with lines added would break every later start; a history file
  // written over would lose every entered result.
  if (role == StartupFiles::Role::History)
    return QStringLiteral(
               "%1 は成績を記録しているファイルです。書き込むと成績が失われるため、"
               "書き込み先にはできません。別のファイル名を指定して下さい。")
        .arg(QFileInfo(name).fileName());
  return QStringLiteral(
             "%1 は起動時に読み込む参照用のファイルです。書き込むと次から正しく"
             "起動できなくなるため、出力先にはできません。別のファイル名を"
             "指定して下さい。")
      .arg(name);
}

}  // namespace

std::optional<QString> StartupFiles::refusal(const QString& path,
                                             std::optional<platform::FileId> opened) const {
  if (const Entry* e = find(path, opened, true)) return refusal_text(e->name, e->role);
  return journal_refusal(path);
}

std::optional<QString> StartupFiles::refusal_for_history(const QString& path) const {
  if (const Entry* e = find(path, std::nullopt, false)) return refusal_text(e->name, e->role);
  return journal_refusal(path);
}

}  // namespace quilo
