// File systems the kernel makes up, told by the type statfs(2) reports. On
// Linux devtmpfs reports the type of tmpfs, which holds real files: the
// mount table tells the two apart by the file's device. Other systems: none
// known yet.
#include "platform/file_systems.h"

#include <QFile>

#ifdef __linux__
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#endif

namespace quilo::platform {

#ifdef __linux__
namespace {

struct PseudoType {
  unsigned long type;
  const char* name;
};

// The f_type of each file system that shows the system rather than files
// (linux/magic.h).
constexpr PseudoType kPseudoTypes[] = {
    {0x9fa0, "proc"},          {0x62656572, "sysfs"},      {0x64626720, "debugfs"},
    {0x74726163, "tracefs"},   {0x73636673, "securityfs"}, {0x27e0eb, "cgroup"},
    {0x63677270, "cgroup2"},   {0x6165676c, "pstore"},     {0xcafe4a11, "bpf"},
    {0x62656570, "configfs"},  {0x1cd1, "devpts"},         {0xde5e81e4, "efivarfs"},
    {0x65735543, "fusectl"},   {0x19800202, "mqueue"},     {0x42494e4d, "binfmt_misc"},
    {0xf97cff8c, "selinuxfs"}, {0x6e736673, "nsfs"},       {0x67596969, "rpc_pipefs"},
};
constexpr unsigned long kTmpfs = 0x01021994;

// Whether the mount of the device is devtmpfs, by /proc/self/mountinfo:
// "36 25 0:5 / /dev rw,nosuid ... - devtmpfs udev rw,...".
bool devtmpfs(dev_t device) {
  QFile table(QStringLiteral("/proc/self/mountinfo"));
  if (!table.open(QIODevice::ReadOnly)) return false;
  const QByteArray wanted = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
  // A mount table is some KiB; a bound keeps a strange one from filling memory.
  const QList<QByteArray> lines = table.read(4LL * 1024 * 1024).split('\n');
  for (const QByteArray& line : lines) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() < 3 || fields[2] != wanted) continue;
    const qsizetype dash = fields.indexOf("-");
    if (dash > 0 && dash + 1 < fields.size() && fields[dash + 1] == "devtmpfs") return true;
  }
  return false;
}

std::optional<QString> pseudo_of(const struct statfs& fs, dev_t device) {
  const auto type = static_cast<unsigned long>(fs.f_type);
  for (const PseudoType& p : kPseudoTypes)
    if (p.type == type) return QString::fromLatin1(p.name);
  if (type == kTmpfs && devtmpfs(device)) return QStringLiteral("devtmpfs");
  return std::nullopt;
}

}  // namespace

std::optional<QString> pseudo_file_system(int fd) {
  struct statfs fs {};
  struct stat st {};
  if (::fstatfs(fd, &fs) != 0 || ::fstat(fd, &st) != 0) return std::nullopt;
  return pseudo_of(fs, st.st_dev);
}

std::optional<QString> pseudo_file_system(const QByteArray& name) {
  struct statfs fs {};
  struct stat st {};
  if (::statfs(name.constData(), &fs) != 0 || ::stat(name.constData(), &st) != 0) return std::nullopt;
  return pseudo_of(fs, st.st_dev);
}

#else

std::optional<QString> pseudo_file_system(int) { return std::nullopt; }
std::optional<QString> pseudo_file_system(const QByteArray&) { return std::nullopt; }

#endif

}  // namespace quilo::platform
