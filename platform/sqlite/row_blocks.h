#pragma once
// Builds the rows of one query in a few blocks instead of a heap allocation
// for every row and every long text. The rows' values, and the texts and
// bytes that fit, sit side by side in a block (row_block.h); each Record
// counts as a user of its block, and a block goes when the last of its rows
// does.
//
// The first block is small, the rest are large blocks (large_blocks.h), so
// a table of five rows costs a few kilobytes and one of 100,000 a few
// large blocks. The finished Records wait in large blocks too and go into
// a list of exactly their number at the end: a growing list would move to
// fresh memory again and again.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/sqlite/record.h"
#include "platform/sqlite/value.h"

namespace sqlite {

namespace detail {
struct RowBlock;
}

class RowBlocks {
 public:
  explicit RowBlocks(std::shared_ptr<Record::Columns> columns);
  RowBlocks(const RowBlocks&) = delete;
  RowBlocks& operator=(const RowBlocks&) = delete;
  ~RowBlocks();

  // Starts the next row. Its values are then added in column order, one
  // for each column, and the row ended by finishRow().
  void startRow();
  void addValue(Value value);
  // Kept in the row's block when it fits, in a heap block of its own when not.
  void addText(std::string_view text) { addStored(true, text); }
  void addBytes(std::string_view bytes) { addStored(false, bytes); }
  void finishRow();
  // The finished rows, in order; none are left here.
  std::vector<Record> takeRows();

 private:
  void addStored(bool text, std::string_view data);
  void startBlock(size_t atLeast);

  std::shared_ptr<Record::Columns> columns_;
  detail::RowBlock* block_ = nullptr;  // one count of it is ours
  detail::Row* row_ = nullptr;
  size_t added_ = 0;  // values of the current row
  bool firstBlock_ = true;
  // The finished rows: Records made in place, in a small first chunk from
  // the heap and then in large blocks, each full but the last.
  struct Chunk {
    Record* records;
    size_t capacity;
    size_t count;
  };
  std::vector<Chunk> finished_;
};

}  // namespace sqlite
