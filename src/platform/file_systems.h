// File systems that hold no files but show the running system as if they
// did (proc, sysfs, devtmpfs, debugfs, ...): a "file" there looks regular,
// yet writing it changes the system (/proc/sys/kernel/hostname renames the
// machine) and reading it reads the system's state, so the program uses none
// of them as the user's files.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quilo::platform {

// The name of such a file system ("proc", "sysfs", ...) when the open file
// lies on one; nullopt on a file system that keeps files, or when it cannot
// be told.
std::optional<QString> pseudo_file_system(int fd);
// The same for the file or folder at `name`, links followed.
std::optional<QString> pseudo_file_system(const QByteArray& name);

}  // namespace quilo::platform
