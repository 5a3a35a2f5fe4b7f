// The program's own files: the ones it reads at start-up (the reference
// tables and the teaching file), the history file it keeps with its -wal and
// -shm, and the folder of the append journal. Neither the output window, nor
// the history's CSV export, nor the history itself ever writes into one of
// them, whatever spelling, link or folder the user reaches it by, and
// whatever links were made since the start: each check looks at what the
// names lead to at that moment.
#pragma once

#include "platform/file_ops.h"

#include <QString>

#include <optional>
#include <vector>

namespace quilo {

class StartupFiles {
 public:
  enum class Role { Table, History };
  // Remembers a file named relative to the current folder, present or not.
  void remember(const QString& name, Role role = Role::Table);
  // Why `path` must not be written to, for the user, when it is one of the
  // program's files: the same file by device and inode (as it was when
  // remembered, or as its name leads now), the same place once every link
  // is followed, or a file in the journal folder. `opened`: the identity of
  // the file the writer holds open at `path`, which decides over the name.
  std::optional<QString> refusal(const QString& path, std::optional<platform::FileId> opened = {}) const;
  // The same for a file of the history itself: only the tables, the teaching
  // file and the journal folder count.
  std::optional<QString> refusal_for_history(const QString& path) const;
  // Whether `path` is one of the files read at start-up (a table or the
  // teaching file), by the same identity.
  bool read_at_start(const QString& path) const;

 private:
  struct Entry {
    QString name;  // as the program opens it: "crt_1.txt"
    Role role = Role::Table;
    QString location;                    // its place: the real folder and the name
    std::optional<platform::FileId> id;  // none when the file is missing
  };
  // The remembered file `path` is, of the roles asked for; nullptr for none.
  const Entry* find(const QString& path, std::optional<platform::FileId> opened, bool history) const;
  std::optional<QString> journal_refusal(const QString& path) const;

  std::vector<Entry> entries_;
};

// Where a path leads: its folder with every link resolved, and its name,
// itself followed when it is a link (also to a file that is not there yet).
QString resolved_location(const QString& path);

}  // namespace quilo
