/*
 * Creates, fills and frees row blocks. create allocates the bytes and starts the block with one
 * reference, and addRow hands out row headers from the front. destroy, reached through release,
 * destroys the values made so far and returns the memory to the place it came from.
 */
#include "platform/sqlite/row_block.h"

#include <algorithm>
#include <new>

#include "platform/memory/large_blocks.h"

namespace sqlite::detail {

RowBlock* RowBlock::create(std::shared_ptr<Record::Columns> columns, size_t bytes, bool single) {
  auto* block = new RowBlock;
  block->columns = std::move(columns);
  block->size = bytes;
  // Only a block of exactly the large size comes from the large-block pool; any other size uses
  // new[].
  block->large = bytes == memory::kLargeBlockBytes;
  block->single = single;
  try {
    block->start = block->large ? static_cast<char*>(memory::allocateLargeBlock()) : new char[bytes];
  } catch (...) {
    // If allocation fails, the half-made block is deleted and the error is passed on.
    delete block;
    throw;
  }
  // Texts are stored downward from the end, so an empty text area starts at the block's size.
  block->textsFrom = bytes;
  return block;
}

Row* RowBlock::singleRow(std::shared_ptr<Record::Columns> columns, const Value* values, size_t count) {
  const size_t bytes = bytesOfRow(columns->size());
  RowBlock* block = create(std::move(columns), bytes, true);
  Row* row = block->addRow();
  try {
    for (size_t i = 0; i < count; ++i) {
      new (row->values() + i) Value(values[i]);
      ++block->valueCount;
    }
  } catch (...) {
    // A failed copy releases the block, which destroys only the valueCount values already made.
    block->release();
    throw;
  }
  return row;
}

Row* RowBlock::addRow() {
  auto* row = reinterpret_cast<Row*>(start + used);
  row->block = this;
  used += rowBytes();
  return row;
}

void RowBlock::destroy() noexcept {
  const size_t perRow = columns->size();
  size_t remaining = valueCount;
  // Values are destroyed row by row, and a partly filled last row has fewer than perRow. For
  // example, 7 values with 3 columns are destroyed as 3, then 3, then 1.
  for (char* at = start; remaining > 0; at += rowBytes()) {
    const size_t made = std::min(perRow, remaining);
    std::destroy_n(reinterpret_cast<Row*>(at)->values(), made);
    remaining -= made;
  }
  if (large)
    memory::freeLargeBlock(start);
  else
    delete[] start;
  delete this;
}

}  // namespace sqlite::detail
