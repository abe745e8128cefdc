#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "platform/memory/large_blocks.h"

namespace memory {

void* detail::mapLargeBlock() {
  // Twice the size, then the unaligned ends are given back: a transparent
  // huge page needs a 2 MiB-aligned range.
  const size_t span = 2 * kLargeBlockBytes;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kLargeBlockBytes - 1) & ~(uintptr_t{kLargeBlockBytes} - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const uintptr_t end = aligned + kLargeBlockBytes;
  if (start + span > end) munmap(reinterpret_cast<void*>(end), start + span - end);
  void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  // Only advice: where huge pages are off, the block works in small ones.
  madvise(block, kLargeBlockBytes, MADV_HUGEPAGE);
#endif
  return block;
}

void detail::unmapLargeBlock(void* block) noexcept {
  munmap(block, kLargeBlockBytes);
}

}  // namespace memory
