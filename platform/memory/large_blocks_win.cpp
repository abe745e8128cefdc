#include <windows.h>

#include <new>

#include "platform/memory/large_blocks.h"

namespace memory {

// Large pages on Windows need a privilege a user does not have by default,
// so these are ordinary committed pages.
void* detail::mapLargeBlock() {
  void* block = VirtualAlloc(nullptr, kLargeBlockBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!block) throw std::bad_alloc();
  return block;
}

void detail::unmapLargeBlock(void* block) noexcept {
  VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace memory
