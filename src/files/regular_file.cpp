#include "files/regular_file.h"

#include "platform/file_ops.h"
#include "platform/file_systems.h"

#include <QFileInfo>

#include <algorithm>

namespace quilo {

OpenRefusal open_regular_file(QFile& file, const QString& path, qint64 max_bytes) {
  // Opened without waiting: opening a pipe for reading would otherwise wait
  // for a writer.
  platform::File opened = platform::open_to_read(QFile::encodeName(path));
  if (!opened.is_open())
    return platform::SystemError::last().kind() == platform::SystemError::Kind::Missing
               ? OpenRefusal::Missing
               : OpenRefusal::Unreadable;
  const auto status = platform::file_status(opened.descriptor());
  if (!status) return OpenRefusal::Unreadable;
  if (status->kind != platform::FileKind::Regular) return OpenRefusal::NotRegular;
  if (platform::pseudo_file_system(opened.descriptor())) return OpenRefusal::Pseudo;
  if (status->size > max_bytes) return OpenRefusal::TooLarge;
  platform::allow_waiting(opened.descriptor());
  // The file takes the descriptor over and closes it.
  return file.open(opened.release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)
             ? OpenRefusal::None
             : OpenRefusal::Unreadable;
}

QString pseudo_file_reason(const QString& system, Use use) {
  return use == Use::Write
             ? QStringLiteral(
                   "システムの状態を表す特殊なファイル（%1）のため、書き込めません。"
                   "書き込むとシステムの設定が変わることがあります。")
                   .arg(system)
             : QStringLiteral("システムの状態を表す特殊なファイル（%1）のため、読み込みません。").arg(system);
}

std::optional<QString> pseudo_file_refusal(const QString& path, Use use) {
  const QFileInfo info(path);
  // A file that is not there yet would be made in its folder.
  const QString where = info.exists() ? info.absoluteFilePath() : info.absolutePath();
  const auto system = platform::pseudo_file_system(QFile::encodeName(where));
  if (!system) return std::nullopt;
  return pseudo_file_reason(*system, use);
}

bool read_bounded(QFile& file, qint64 max_bytes, QByteArray& bytes) {
  // Read as large as the file is now and a byte more, then on in doubling
  // steps while it has grown, never past max_bytes + 1: a buffer of max_bytes
  // for every small file would be taken from the system and given back at
  // each read.
  bytes.clear();
  qint64 want = std::clamp(file.size() - file.pos(), qint64(0), max_bytes) + 1;
  for (;;) {
    const QByteArray part = file.read(want);
    bytes += part;
    if (part.size() < want || bytes.size() > max_bytes) break;
    want = std::min(qint64(bytes.size()), max_bytes + 1 - bytes.size());
  }
  return file.error() == QFileDevice::NoError && bytes.size() <= max_bytes;
}

}  // namespace quilo
