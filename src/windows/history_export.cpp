// The 成績 window's CSV export: the file's name and encoding, and the export.
#include "windows/history_export.h"

#include "engines/prediction_commands.h"
#include "files/output_file.h"
#include "files/regular_file.h"
#include "model/control_names.h"
#include "state/titles.h"

#include <QDir>
#include <QFileInfo>

namespace quilo {
namespace {

// An empty folder means the current working directory, so relative names resolve there.
QString folder_of(const QString& export_folder) {
  return export_folder.isEmpty() ? QDir::currentPath() : export_folder;
}

}  // namespace

QString default_csv_file(const QString& export_folder) {
  return QDir::toNativeSeparators(QDir(folder_of(export_folder)).filePath(QStringLiteral("quilo-成績.csv")));
}

void choose_csv_file(Form& form, Platform& platform, const QString& export_folder) {
  const QString folder = folder_of(export_folder);
  const QString typed = form[form4::Text14].text.trimmed();
  // absoluteFilePath keeps an absolute typed name as it is and joins a relative one to the folder.
  // With nothing typed, the dialog opens at the folder itself.
  const QString suggested =
      typed.isEmpty() ? folder : QDir(folder).absoluteFilePath(QDir::fromNativeSeparators(typed));
  // If the dialog is cancelled, the typed name stays unchanged.
  if (const auto chosen =
          platform.choose_save_file(QStringLiteral("CSVファイルの保存先"), suggested,
                                    QStringLiteral("CSVファイル (*.csv);;すべてのファイル (*)")))
    form[form4::Text14].text = QDir::toNativeSeparators(*chosen);
}

void show_csv_encoding(Form& form, CsvEncoding encoding) {
  // Exactly one of the two options ends up checked.
  form[form4::Option1].checked = encoding == CsvEncoding::Windows31J;
  form[form4::Option2].checked = encoding == CsvEncoding::Utf8WithBom;
}

bool export_history_csv(const Form& form, Platform& platform, const StartupFiles& own_files,
                        const HistoryStore& store, const QString& export_folder) {
  const QString typed = form[form4::Text14].text.trimmed();
  if (typed.isEmpty()) {
    platform.message(QStringLiteral("CSVファイルの名前を入力して下さい！"), kAppTitle, Buttons::OK);
    // True means the press was handled, even when nothing was written. Only a failed store read
    // returns false, and the caller reports that as unreadable.
    return true;
  }
  const QString path = QDir(folder_of(export_folder)).absoluteFilePath(QDir::fromNativeSeparators(typed));
  const QFileInfo info(path);
  const auto refused = [&](const QString& reason) {
    platform.message(QStringLiteral("「%1」に書き出せませんでした。\n%2").arg(path, reason), kAppTitle,
                     Buttons::OK);
    return true;
  };
  // Both refusals are checked before the overwrite question, so the user is never asked about a
  // file that would be refused anyway.
  if (auto reason = check_output_target(info.absolutePath(), info.fileName())) return refused(*reason);
  // The program's own files: its tables and this history.
  if (auto reason = own_files.refusal(path)) return refused(*reason);
  if (info.exists() &&
      platform.message(QStringLiteral("「%1」はすでにあります。\r上書きしますか？").arg(path), kAppTitle,
                       Buttons::OKCancelSafe) == Answer::Cancel)
    return true;
  // Anything other than Option2 falls back to Windows-31J.
  const CsvEncoding encoding =
      form[form4::Option2].checked ? CsvEncoding::Utf8WithBom : CsvEncoding::Windows31J;
  const auto contents = store.read();
  if (!contents) return false;
  // Passed to write_history_csv as a callback, so it can repeat the own-file refusal and add the
  // pseudo-file check for writing.
  const auto still_allowed = [&]() -> std::optional<QString> {
    if (auto reason = own_files.refusal(path)) return reason;
    return pseudo_file_refusal(path, Use::Write);
  };
  // A returned reason means nothing usable was written, and it is shown like the earlier refusals.
  if (auto reason = write_history_csv(path, contents->runs, contents->results, encoding, prediction_name,
                                      still_allowed))
    return refused(*reason);
  platform.message(QStringLiteral("成績を「%1」に書き出しました。").arg(path), kAppTitle, Buttons::OK);
  return true;
}

}  // namespace quilo
