#include "platform/sqlite/record.h"

#include <algorithm>
#include <stdexcept>

namespace sqlite {

namespace {

const Record::Columns& noColumns() {
  static const Record::Columns none;
  return none;
}

}  // namespace

Record::Record(std::initializer_list<std::pair<std::string, Value>> entries) {
  for (const auto& e : entries) set(e.first, e.second);
}

Record::Record(std::shared_ptr<Columns> columns, std::shared_ptr<Value[]> values)
    : columns_(std::move(columns)), values_(std::move(values)) {
  if (!values_ && size() > 0) throw std::invalid_argument("Record: no values for " + std::to_string(size()) + " columns");
}

const Record::Columns& Record::columns() const { return columns_ ? *columns_ : noColumns(); }

Record::Columns& Record::ownColumns() {
  // Changed in place only while this Record alone holds the list.
  if (!columns_ || columns_.use_count() > 1) columns_ = std::make_shared<Columns>(columns());
  return *columns_;
}

Value* Record::ownValues() {
  // A query's row counts its whole block here, so it is copied even when no
  // other Record shares the row itself; rows are small.
  if (values_.use_count() > 1) {
    auto own = std::make_shared<Value[]>(size());
    std::copy_n(values_.get(), size(), own.get());
    values_ = std::move(own);
  }
  return values_.get();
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
  const size_t n = size();
  // Copies, never moves: a query's values may point into its block.
  auto grown = std::make_shared<Value[]>(n + 1);
  std::copy_n(values_.get(), n, grown.get());
  grown[n] = std::move(value);
  ownColumns().push_back(std::move(column));
  values_ = std::move(grown);
}

const Value* Record::find(std::string_view column) const {
  const Columns& names = columns();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == column) return &values_[i];
  return nullptr;
}

Value Record::get(std::string_view column) const {
  const Value* v = find(column);
  return v ? *v : Value();
}

bool Record::operator==(const Record& other) const {
  if (!(columns_ == other.columns_ || columns() == other.columns())) return false;
  return std::equal(values().begin(), values().end(), other.values().begin(), other.values().end());
}

std::string Record::debugString() const {
  std::string out = "{";
  const Columns& names = columns();
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += ", ";
    out += names[i] + ": " + values_[i].debugString();
  }
  return out + "}";
}

}  // namespace sqlite
