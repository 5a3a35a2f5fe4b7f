// Memory taken straight from the system in whole pages, and given back to it
// at once: for large buffers whose coming and going the heap would otherwise
// keep (the pictures).
#pragma once

#include <cstddef>

namespace quilo::platform {

// BYTES of zeroed memory, its pages in place at once (the caller writes them
// all, and a fault a page costs far more), or nullptr when the system has
// none to give.
void* map_memory(std::size_t bytes);
// Gives back memory map_memory() gave, with the same BYTES.
void unmap_memory(void* memory, std::size_t bytes);

}  // namespace quilo::platform
