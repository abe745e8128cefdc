#pragma once
// Builds the rows of one query in a few large blocks instead of a heap
// allocation for every row and every long text. The rows' values, and the
// texts and bytes that fit, sit side by side in a block; each Record keeps
// its block alive, and a block goes when the last of its rows does.
//
// Blocks start small and double up to the large block size, so a table of
// five rows costs a few kilobytes and one of 100,000 a dozen large blocks.

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/sqlite/record.h"
#include "platform/sqlite/value.h"

namespace sqlite {

class RowBlocks {
 public:
  explicit RowBlocks(std::shared_ptr<Record::Columns> columns);
  RowBlocks(const RowBlocks&) = delete;
  RowBlocks& operator=(const RowBlocks&) = delete;

  // Starts the next row. Its values are then added in column order, one
  // for each column, and the row handed out by finishRow().
  void startRow();
  void addValue(Value value);
  // Kept in the row's block when it fits, in a heap block of its own when not.
  void addText(std::string_view text) { addStored(true, text); }
  void addBytes(std::string_view bytes) { addStored(false, bytes); }
  Record finishRow();

 private:
  struct Block;
  void addStored(bool text, std::string_view data);
  void startBlock(size_t atLeast);

  std::shared_ptr<Record::Columns> columns_;
  std::shared_ptr<Block> block_;
  Value* row_ = nullptr;
  // Where the current row's values end, in bytes from the block's start:
  // its texts must leave room for the values still to come.
  size_t rowEnd_ = 0;
  size_t nextBlockBytes_;
};

}  // namespace sqlite
