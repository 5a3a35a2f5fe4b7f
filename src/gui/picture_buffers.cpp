// The buffers of the large pictures: taken from the system, two kept.
#include "gui/picture_buffers.h"

#include "platform/memory.h"

#include <algorithm>
#include <mutex>

namespace quilo::picture_buffers {
namespace {

// Pictures from this size up (a window-sized background is about 2 MB; the
// lamps and buttons stay on the heap).
constexpr std::size_t kLarge = std::size_t(1) << 20;
// The buffer's own length sits before its pixels, which start on a
// cache line.
constexpr std::size_t kHeader = 64;

// Two are kept: while one picture takes the place of another, the window
// still holds the one going, and the next is already being decoded.
constexpr int kKept = 2;

struct Pool {
  std::mutex mutex;
  void* kept[kKept] = {};  // the most recently let go first
  int in_use = 0;
};

std::size_t bytes_of(void* buffer) { return buffer ? *static_cast<std::size_t*>(buffer) : 0; }

// Never destroyed: an image may outlive everything else.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

void give_back(void* buffer) {
  Pool& p = pool();
  void* oldest = nullptr;
  {
    const std::lock_guard<std::mutex> lock(p.mutex);
    --p.in_use;
    oldest = p.kept[kKept - 1];
    std::copy_backward(p.kept, p.kept + kKept - 1, p.kept + kKept);
    p.kept[0] = buffer;
  }
  platform::unmap_memory(oldest, bytes_of(oldest));
}

}  // namespace

QImage make(QSize size, QImage::Format format) {
  const qsizetype line = qsizetype(size.width()) * 4;
  const std::size_t pixels = std::size_t(line) * std::size_t(size.height());
  if (size.isEmpty() || pixels < kLarge) return QImage(size, format);
  const std::size_t bytes = kHeader + pixels;
  Pool& p = pool();
  void* buffer = nullptr;
  {
    const std::lock_guard<std::mutex> lock(p.mutex);
    void** const end = p.kept + kKept;
    void** const same = std::find_if(p.kept, end, [&](void* b) { return b && bytes_of(b) == bytes; });
    if (same != end) {
      buffer = *same;
      std::rotate(same, same + 1, end);  // the others keep their order
      end[-1] = nullptr;
    }
    ++p.in_use;
  }
  if (!buffer) buffer = platform::map_memory(bytes);
  if (!buffer) {
    const std::lock_guard<std::mutex> lock(p.mutex);
    --p.in_use;
    return {};
  }
  *static_cast<std::size_t*>(buffer) = bytes;
  return QImage(static_cast<uchar*>(buffer) + kHeader, size.width(), size.height(), line, format, give_back,
                buffer);
}

Counts counts() {
  Pool& p = pool();
  const std::lock_guard<std::mutex> lock(p.mutex);
  return {p.in_use, int(std::count_if(p.kept, p.kept + kKept, [](void* b) { return b != nullptr; }))};
}

}  // namespace quilo::picture_buffers
