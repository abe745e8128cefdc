#include "platform/memory/large_blocks.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace memory {

namespace {

// Freed blocks kept for the next read: a list read again after each change
// would otherwise fault in (and the system zero) the same megabytes every
// time. At most this many are kept; the rest go back to the system.
constexpr size_t kKeptBlocks = 8;

struct KeptBlocks {
  KeptBlocks() { blocks.reserve(kKeptBlocks); }
  std::mutex mutex;
  std::vector<void*> blocks;
};

KeptBlocks& kept() {
  // Never destroyed: rows may be freed by other objects' destructors at exit.
  static KeptBlocks* blocks = new KeptBlocks;
  return *blocks;
}

std::atomic<size_t> bytesInUse{0};

}  // namespace

void* allocateLargeBlock() {
  void* block = nullptr;
  {
    KeptBlocks& k = kept();
    std::lock_guard lock(k.mutex);
    if (!k.blocks.empty()) {
      block = k.blocks.back();
      k.blocks.pop_back();
    }
  }
  if (!block) block = detail::mapLargeBlock();
  bytesInUse += kLargeBlockBytes;
  return block;
}

void freeLargeBlock(void* block) noexcept {
  if (!block) return;
  bytesInUse -= kLargeBlockBytes;
  {
    KeptBlocks& k = kept();
    std::lock_guard lock(k.mutex);
    if (k.blocks.size() < kKeptBlocks) {
      k.blocks.push_back(block);  // reserved up front: never throws here
      return;
    }
  }
  detail::unmapLargeBlock(block);
}

size_t largeBlockBytesInUse() { return bytesInUse; }

}  // namespace memory
