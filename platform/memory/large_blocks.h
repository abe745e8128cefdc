#pragma once
// Memory for large blocks of data built at once (a query's rows, the text
// of an export): taken from the system directly, in whole pages, and backed
// by large pages where the system offers them without asking. Such data
// fills megabytes of fresh memory; faulting that in a small page at a time
// costs more than reading the rows from SQLite (measured: 16 MiB took 60 to
// 80 ms in small pages, 1 ms in 2 MiB ones).

#include <cstddef>

namespace memory {

// The size every large block has.
inline constexpr size_t kLargeBlockBytes = size_t{2} << 20;

// A block of kLargeBlockBytes (its bytes undefined), aligned to its size
// where that lets the system back it with one large page. Freed blocks are
// kept, a few of them, for the next allocation. Throws std::bad_alloc.
void* allocateLargeBlock();
void freeLargeBlock(void* block) noexcept;

// The bytes of the large blocks allocated and not yet freed (a heap
// measurement does not see them); the few kept for reuse are not counted.
size_t largeBlockBytesInUse();

namespace detail {
// The system's part of the above (large_blocks_<system>.cpp).
void* mapLargeBlock();
void unmapLargeBlock(void* block) noexcept;
}  // namespace detail

}  // namespace memory
