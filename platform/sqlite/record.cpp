/*
 * Implements Record on top of reference-counted row blocks. A copy shares the row and adds one to
 * its block's count, and the destructor drops that count. Reads go through columns() and values(),
 * which give empty results for a Record without a row. Writes copy only when needed: set
 * overwrites in place once ownValues has made a private single-row block, while append always
 * builds a new block one column wider.
 */
#include "platform/sqlite/record.h"

#include <algorithm>
#include <new>

#include "platform/sqlite/row_block.h"

namespace sqlite {

namespace {

const Record::Columns& noColumns() {
  // A shared empty list lets columns() return a reference even when there is no row.
  static const Record::Columns none;
  return none;
}

}  // namespace

Record::Record(std::initializer_list<std::pair<std::string, Value>> entries) {
  for (const auto& e : entries) set(e.first, e.second);
}

Record::Record(const Record& other) noexcept : row_(other.row_) {
  if (row_) row_->block->addRef();
}

Record::~Record() {
  if (row_) row_->block->release();
}

const Record::Columns& Record::columns() const { return row_ ? *row_->block->columns : noColumns(); }

std::span<const Value> Record::values() const {
  if (!row_) return {};
  return {row_->values(), size()};
}

Value* Record::ownValues() {
  // A query's row shares its block with the other rows, so it is copied
  // even when no other Record holds the row itself; rows are small.
  if (!row_->block->single || row_->block->refs.load(std::memory_order_acquire) > 1) {
    detail::Row* own = detail::RowBlock::singleRow(row_->block->columns, row_->values(), size());
    // The new block holds its own copies of the values, so this Record's count on the old block is
    // dropped.
    row_->block->release();
    row_ = own;
  }
  return row_->values();
}

void Record::set(std::string column, Value value) {
  const Columns& names = columns();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == column) {
      ownValues()[i] = std::move(value);
      return;
    }
  }
  append(std::move(column), std::move(value));
}

void Record::append(std::string column, Value value) {
  auto names = std::make_shared<Columns>(columns());
  names->push_back(std::move(column));
  // Copies, never moves: a query's values may point into its block.
  detail::Row* grown = detail::RowBlock::singleRow(std::move(names), values().data(), size());
  // The new value goes right after the copied ones and is counted, so that the block destroys it
  // later.
  new (grown->values() + size()) Value(std::move(value));
  ++grown->block->valueCount;
  if (row_) row_->block->release();
  row_ = grown;
}

const Value* Record::find(std::string_view column) const {
  const Columns& names = columns();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == column) return &row_->values()[i];
  return nullptr;
}

Value Record::get(std::string_view column) const {
  const Value* v = find(column);
  return v ? *v : Value();
}

bool Record::operator==(const Record& other) const {
  // Equal row pointers skip the name check, which also makes two empty Records equal. Otherwise
  // the names must match in order before the values are compared.
  if (!(row_ == other.row_ || columns() == other.columns())) return false;
  return std::equal(values().begin(), values().end(), other.values().begin(), other.values().end());
}

std::string Record::debugString() const {
  std::string out = "{";
  const Columns& names = columns();
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += ", ";
    out += names[i] + ": " + row_->values()[i].debugString();
  }
  return out + "}";
}

}  // namespace sqlite
