#pragma once
// Where Records keep their values: a block of rows that share one list of
// column names. Each row is a header (its block) followed by one Value per
// column. A query's rows fill a few blocks (row_blocks.h), their texts at
// each block's end; a Record made or changed on its own has a block of one
// row. Records count the users of their block, and the last one frees it.
// Used inside the access layer only.

#include <atomic>
#include <cstddef>
#include <memory>

#include "platform/sqlite/record.h"
#include "platform/sqlite/value.h"

namespace sqlite::detail {

struct RowBlock;

struct Row {
  RowBlock* block;
  Value* values() { return reinterpret_cast<Value*>(this + 1); }
  const Value* values() const { return reinterpret_cast<const Value*>(this + 1); }
};
static_assert(sizeof(Row) % alignof(Value) == 0, "values follow the header unpadded");

struct RowBlock {
  // A block of `bytes` (large blocks from large_blocks.h) for rows of
  // `columns`, held once by its maker. `single`: the block of one Record.
  static RowBlock* create(std::shared_ptr<Record::Columns> columns, size_t bytes, bool single);
  // A block of one row with no values made yet; `values` are copied in.
  static Row* singleRow(std::shared_ptr<Record::Columns> columns, const Value* values, size_t count);

  void addRef() noexcept { refs.fetch_add(1, std::memory_order_relaxed); }
  void release() noexcept {
    if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy();
  }
  // The bytes of one row of `columnCount` values, its header included.
  static size_t bytesOfRow(size_t columnCount) { return sizeof(Row) + columnCount * sizeof(Value); }
  size_t rowBytes() const { return bytesOfRow(columns->size()); }
  // A new row's header at the end of the rows; its values are made by the caller.
  Row* addRow();

  std::atomic<size_t> refs{1};
  std::shared_ptr<Record::Columns> columns;
  char* start = nullptr;
  size_t size = 0;
  bool large = false;
  bool single = false;
  // Rows take the bytes from the start up to `used`, texts those from
  // `textsFrom` to the end.
  size_t used = 0;
  size_t textsFrom = 0;
  // The values made so far, row after row: the ones to destroy.
  size_t valueCount = 0;

 private:
  RowBlock() = default;
  void destroy() noexcept;
};

}  // namespace sqlite::detail
