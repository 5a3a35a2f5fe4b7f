// Files on POSIX systems: open(2) with O_NONBLOCK and O_CLOEXEC, fstat(2),
// flock(2), fsync(2) and ftruncate(2).
#include "platform/file_ops.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace quilo::platform {
namespace {

// O_NONBLOCK lets an open of a pipe or device return at once instead of waiting; reads through the
// descriptor stay non-blocking until allow_waiting(). O_CLOEXEC closes the descriptor in any
// program started by exec. O_NOCTTY keeps an opened terminal from becoming the controlling
// terminal.
constexpr int kNoWait = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

FileStatus status_of(const struct stat& st) {
  FileStatus s;
  s.kind = S_ISREG(st.st_mode) ? FileKind::Regular : S_ISDIR(st.st_mode) ? FileKind::Folder : FileKind::Other;
  s.size = st.st_size;
  s.id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
  s.owned_by_user = st.st_uid == ::geteuid();
  // Neither the group nor others may write it: for example, 0644 counts as private and 0664 does
  // not.
  s.private_to_user = s.owned_by_user && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  return s;
}

// strerror_r comes in two forms: the GNU C library's returns the words (from
// its own table or from the buffer), the POSIX one writes them into the buffer.
[[maybe_unused]] const char* words_from(const char* words, const char*) { return words; }
[[maybe_unused]] const char* words_from(int, const char* buffer) { return buffer; }

}  // namespace

QByteArray error_words(int code) {
  char buffer[256] = {};
  return QByteArray(words_from(::strerror_r(code, buffer, sizeof buffer), buffer));
}

SystemError SystemError::last() {
  SystemError e;
  // errno must be read before any other call that can change it.
  e.code_ = errno;
  return e;
}

SystemError::Kind SystemError::kind() const {
  // A full quota (EDQUOT) and a file grown past its limit (EFBIG) count as a full disk, like
  // ENOSPC. Any code not listed here is Other.
  switch (code_) {
    case ENOENT:
      return Kind::Missing;
    case ENOTDIR:
      return Kind::NotAFolder;
    case EISDIR:
      return Kind::IsAFolder;
    case ENXIO:
      return Kind::SpecialFile;
    case EEXIST:
      return Kind::Exists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Kind::DiskFull;
    default:
      return Kind::Other;
  }
}

QString SystemError::text() const { return QString::fromLocal8Bit(error_words(code_)); }

File& File::operator=(File&& other) noexcept {
  // Without this check, a self-move would close the descriptor, then take -1 from the already
  // released file.
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

int File::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void File::close() {
  // The field is released before ::close, so a second close() or the destructor does nothing. A
  // failure of ::close is not reported.
  if (fd_ >= 0) ::close(release());
}

File open_to_read(const QByteArray& name, Links links) {
  return File(::open(name.constData(), O_RDONLY | kNoWait | (links == Links::Follow ? 0 : O_NOFOLLOW)));
}

File open_to_write(const QByteArray& name) { return File(::open(name.constData(), O_WRONLY | kNoWait)); }

File open_to_append(const QByteArray& name, bool& created) {
  const int flags = O_WRONLY | O_APPEND | kNoWait;
  created = false;
  // The file is made only when this open reports ENOENT. O_EXCL lets just one of two racing
  // programs create it; the other gets EEXIST and opens the file the first one made. The mode 0666
  // is reduced by the umask.
  int fd = ::open(name.constData(), flags);
  if (fd < 0 && errno == ENOENT) {
    // Made only when it is still missing: of two programs making it at once,
    // one makes it and the other opens it.
    fd = ::open(name.constData(), flags | O_CREAT | O_EXCL, 0666);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(name.constData(), flags);
  }
  return File(fd);
}

File create_private_file(const QByteArray& name) {
  // 0600 applies only to a file this call makes; an existing file is emptied but keeps its mode.
  return File(::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | kNoWait, 0600));
}

// Only O_NONBLOCK is cleared, and the other status flags are kept. Errors from fcntl are ignored.
void allow_waiting(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

std::optional<FileStatus> file_status(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return status_of(st);
}

std::optional<FileStatus> file_status(const QByteArray& name, Links links) {
  struct stat st {};
  // lstat reports a link itself, which status_of gives as Other.
  const int result = links == Links::Follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st);
  if (result != 0) return std::nullopt;
  return status_of(st);
}

std::optional<FileStatus> file_status(std::FILE* stream) { return file_status(::fileno(stream)); }

Lock try_lock(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
  // EINTR is reported as Busy like a lock held elsewhere, so a caller may try again.
  return errno == EWOULDBLOCK || errno == EINTR ? Lock::Busy : Lock::Failed;
}

bool write_all(int fd, const QByteArray& bytes) {
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, so the loop cannot spin without making progress.
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

bool read_at(int fd, long long offset, qsizetype size, QByteArray& bytes) {
  bytes.resize(size);
  qsizetype done = 0;
  while (done < size) {
    // pread leaves the file offset where it was. A return of 0 means the file ended short of
    // `size`, which makes the call fail.
    const ssize_t n = ::pread(fd, bytes.data() + done, size_t(size - done), off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

QByteArray read_up_to(int fd, qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    // On a non-blocking pipe EAGAIN also stops the read. For example, with size 100 and only 40
    // bytes available, 40 bytes are returned.
    if (n <= 0) break;
    done += n;
  }
  bytes.truncate(done);
  return bytes;
}

bool sync_file(int fd) { return ::fsync(fd) == 0; }

bool sync_data(int fd) { return ::fdatasync(fd) == 0; }

bool cut_back(int fd, long long size) { return ::ftruncate(fd, off_t(size)) == 0 && ::fsync(fd) == 0; }

void sync_folder(const QString& folder) {
  // O_DIRECTORY makes the open fail on anything that is not a folder. A failed open or fsync is
  // silently skipped.
  const File dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | kNoWait));
  if (dir.is_open()) ::fsync(dir.descriptor());
}

bool replace_name(const QByteArray& from, const QByteArray& to) {
  return ::rename(from.constData(), to.constData()) == 0;
}

bool remove_file(const QByteArray& name) { return ::unlink(name.constData()) == 0; }

void restrict_to_user(const QByteArray& folder) {
  struct stat st {};
  // lstat leaves a link that is named like a folder unchanged. The 07777 mask also compares the
  // setuid, setgid and sticky bits, so any mode other than exactly 0700 is reset.
  if (::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
      (st.st_mode & 07777) != 0700)
    ::chmod(folder.constData(), 0700);
}

}  // namespace quilo::platform
