#include "platform/sqlite/row_blocks.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/sqlite/large_block_memory.h"

namespace sqlite {

namespace {

constexpr size_t kFirstBlockBytes = size_t{16} << 10;
// Room kept for a row's texts when it starts, so that most of them land in
// the same block as its values.
constexpr size_t kRowTextRoom = 512;

}  // namespace

// Values are built upwards from the start, texts are copied downwards from
// the end; the block is full where they would meet.
struct RowBlocks::Block {
  explicit Block(size_t bytes) : size(bytes), large(bytes == kLargeBlockBytes) {
    memory = large ? static_cast<char*>(allocateLargeBlock()) : new char[bytes];
    textsFrom = size;
  }
  ~Block() {
    std::destroy_n(values(), valueCount);
    if (large)
      freeLargeBlock(memory);
    else
      delete[] memory;
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  Value* values() const { return reinterpret_cast<Value*>(memory); }
  size_t room() const { return textsFrom - valueCount * sizeof(Value); }

  char* memory;
  size_t size;
  bool large;
  size_t valueCount = 0;
  size_t textsFrom;
};

RowBlocks::RowBlocks(std::shared_ptr<Record::Columns> columns)
    : columns_(std::move(columns)), nextBlockBytes_(kFirstBlockBytes) {}

void RowBlocks::startBlock(size_t atLeast) {
  size_t bytes = std::max(nextBlockBytes_, atLeast);
  // Past the large size, a row that does not fit gets a block of its own size.
  if (bytes > kLargeBlockBytes) bytes = atLeast > kLargeBlockBytes ? atLeast : kLargeBlockBytes;
  block_ = std::make_shared<Block>(bytes);
  nextBlockBytes_ = std::min(nextBlockBytes_ * 2, kLargeBlockBytes);
}

void RowBlocks::startRow() {
  const size_t valueBytes = columns_->size() * sizeof(Value);
  if (!block_ || block_->room() < valueBytes + kRowTextRoom) startBlock(valueBytes + kRowTextRoom);
  row_ = block_->values() + block_->valueCount;
  rowEnd_ = (block_->valueCount + columns_->size()) * sizeof(Value);
}

void RowBlocks::addValue(Value value) {
  // Counted as it is made, so that the block destroys exactly what it holds.
  new (block_->values() + block_->valueCount) Value(std::move(value));
  ++block_->valueCount;
}

void RowBlocks::addStored(bool text, std::string_view data) {
  const bool inBlock = data.size() > Value::kShortCapacity && data.size() <= block_->textsFrom - rowEnd_ &&
                       data.size() <= block_->size / 16;
  if (!inBlock) {
    // Short ones live inside the value; one too large for what is left of
    // the block gets a heap block of its own.
    addValue(text ? Value(data) : Value(Bytes(data.begin(), data.end())));
    return;
  }
  block_->textsFrom -= data.size();
  char* copy = block_->memory + block_->textsFrom;
  std::memcpy(copy, data.data(), data.size());
  addValue(Value::held(text, copy, data.size()));
}

Record RowBlocks::finishRow() {
  if (block_->values() + block_->valueCount != row_ + columns_->size())
    throw std::logic_error("RowBlocks: a row was finished without one value per column");
  // The row's values, owned with the whole block.
  return Record(columns_, std::shared_ptr<Value[]>(block_, row_));
}

}  // namespace sqlite
