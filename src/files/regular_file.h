// Opening the files the program reads (the tables, the teaching file, an
// output file to print) so that no name can make it wait for ever or fill its
// memory: only a regular file opens, without waiting on a pipe or a device,
// and only up to a size far above any real use.
#pragma once

#include <QFile>
#include <QString>

#include <optional>

namespace quilo {

// The largest files read: about 150 times the largest table, 500 times the
// teaching file, and some 40,000 output entries to print.
constexpr qint64 kMaxTableFileBytes = 4LL * 1024 * 1024;
constexpr qint64 kMaxTeachingFileBytes = 1024LL * 1024;
constexpr qint64 kMaxPrintedFileBytes = 8LL * 1024 * 1024;

enum class OpenRefusal { None, Missing, NotRegular, Pseudo, TooLarge, Unreadable };

// Opens `path` for reading into `file` when it is a regular file (links are
// followed) of at most max_bytes. A pipe, a device or a folder is refused
// without opening it for reading in a way that could wait; so is a file of
// a file system that only shows the system (proc, sysfs, ...).
OpenRefusal open_regular_file(QFile& file, const QString& path, qint64 max_bytes);

// Why the file at `path` (or, when there is none, the folder it would be made
// in) is no file of the user's: it lies on a file system that shows the
// system (proc, sysfs, devtmpfs, ...; see platform/file_systems.h), for the
// user, as a reason not to write (or read) it; nullopt otherwise.
enum class Use { Read, Write };
std::optional<QString> pseudo_file_refusal(const QString& path, Use use);
// The reason given for a file found on such a file system (`system`: its name).
QString pseudo_file_reason(const QString& system, Use use);

// Reads at most max_bytes of an open file; false when the file holds more
// (it grew after it was opened) or a read failed.
bool read_bounded(QFile& file, qint64 max_bytes, QByteArray& bytes);

}  // namespace quilo
