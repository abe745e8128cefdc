#include "platform/sqlite/row_blocks.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/memory/large_blocks.h"
#include "platform/sqlite/row_block.h"

namespace sqlite {

namespace {

// The one block taken from the heap: larger ones it would hand out as fresh
// mappings of small pages, each faulted in again at every read.
constexpr size_t kFirstBlockBytes = size_t{16} << 10;
constexpr size_t kFirstRecordChunk = 1024;
constexpr size_t kRecordsPerBlock = memory::kLargeBlockBytes / sizeof(Record);
// Room kept for a row's texts when it starts, so that most of them land in
// the same block as its values.
constexpr size_t kRowTextRoom = 512;

}  // namespace

RowBlocks::RowBlocks(std::shared_ptr<Record::Columns> columns) : columns_(std::move(columns)) {}

RowBlocks::~RowBlocks() {
  for (const Chunk& chunk : finished_) {
    std::destroy_n(chunk.records, chunk.count);
    if (chunk.capacity == kFirstRecordChunk)
      std::allocator<Record>().deallocate(chunk.records, chunk.capacity);
    else
      memory::freeLargeBlock(chunk.records);
  }
  if (block_) block_->release();
}

void RowBlocks::startBlock(size_t atLeast) {
  size_t bytes = firstBlock_ && atLeast <= kFirstBlockBytes ? kFirstBlockBytes : memory::kLargeBlockBytes;
  // A row larger than a large block gets a block of its own size.
  bytes = std::max(bytes, atLeast);
  detail::RowBlock* fresh = detail::RowBlock::create(columns_, bytes, false);
  if (block_) block_->release();
  block_ = fresh;
  firstBlock_ = false;
}

void RowBlocks::startRow() {
  const size_t rowBytes = detail::RowBlock::bytesOfRow(columns_->size());
  if (!block_ || block_->textsFrom - block_->used < rowBytes + kRowTextRoom) startBlock(rowBytes + kRowTextRoom);
  row_ = block_->addRow();
  added_ = 0;
}

void RowBlocks::addValue(Value value) {
  if (added_ == columns_->size()) throw std::logic_error("RowBlocks: more values than the row has columns");
  // Counted as it is made, so that the block destroys exactly what it holds.
  new (row_->values() + added_) Value(std::move(value));
  ++added_;
  ++block_->valueCount;
}

void RowBlocks::addStored(bool text, std::string_view data) {
  const bool inBlock = data.size() > Value::kShortCapacity && data.size() <= block_->textsFrom - block_->used &&
                       data.size() <= block_->size / 16;
  if (!inBlock) {
    // Short ones live inside the value; one too large for what is left of
    // the block gets a heap block of its own.
    addValue(text ? Value(data) : Value(Bytes(data.begin(), data.end())));
    return;
  }
  block_->textsFrom -= data.size();
  char* copy = block_->start + block_->textsFrom;
  std::memcpy(copy, data.data(), data.size());
  addValue(Value::held(text, copy, data.size()));
}

void RowBlocks::finishRow() {
  if (added_ != columns_->size()) throw std::logic_error("RowBlocks: a row was finished without one value per column");
  if (finished_.empty() || finished_.back().count == finished_.back().capacity) {
    finished_.reserve(finished_.size() + 1);  // so that the push cannot lose the memory
    if (finished_.empty())
      finished_.push_back({std::allocator<Record>().allocate(kFirstRecordChunk), kFirstRecordChunk, 0});
    else
      finished_.push_back({static_cast<Record*>(memory::allocateLargeBlock()), kRecordsPerBlock, 0});
  }
  Chunk& chunk = finished_.back();
  block_->addRef();
  new (chunk.records + chunk.count) Record(row_);
  ++chunk.count;
}

std::vector<Record> RowBlocks::takeRows() {
  size_t count = 0;
  for (const Chunk& chunk : finished_) count += chunk.count;
  std::vector<Record> rows;
  rows.reserve(count);
  for (const Chunk& chunk : finished_)
    for (size_t i = 0; i < chunk.count; ++i) rows.push_back(std::move(chunk.records[i]));
  // What is left are moved-from Records, which the destructor ends.
  return rows;
}

}  // namespace sqlite
