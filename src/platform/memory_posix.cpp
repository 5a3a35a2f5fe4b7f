// Memory from the system on POSIX systems: private anonymous mappings, their
// pages populated by the one call where the system can.
#include "platform/memory.h"

#include <sys/mman.h>

namespace quilo::platform {

#ifdef MAP_POPULATE
constexpr int kPopulate = MAP_POPULATE;  // Linux
#else
constexpr int kPopulate = 0;
#endif

void* map_memory(std::size_t bytes) {
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | kPopulate, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

void unmap_memory(void* memory, std::size_t bytes) {
  if (memory) munmap(memory, bytes);
}

}  // namespace quilo::platform
