#include "platform/sqlite/record.h"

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

Record::Record(std::shared_ptr<Columns> columns, std::vector<Value> values)
    : columns_(std::move(columns)), values_(std::move(values)) {
  if (values_.size() != (columns_ ? columns_->size() : 0))
    throw std::invalid_argument("Record: " + std::to_string(values_.size()) + " values for " +
                                std::to_string(columns_ ? columns_->size() : 0) + " columns");
}

const Record::Columns& Record::columns() const { return columns_ ? *columns_ : noColumns(); }

Record::Columns& Record::ownColumns() {
  // Changed in place only while this Record alone holds the list.
  if (!columns_ || columns_.use_count() > 1) columns_ = std::make_shared<Columns>(columns());
  return *columns_;
}

void Record::set(std::string column, Value value) {
  const Columns& names = columns();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == column) {
      values_[i] = std::move(value);
      return;
    }
  }
  append(std::move(column), std::move(value));
}

void Record::append(std::string column, Value value) {
  ownColumns().push_back(std::move(column));
  values_.push_back(std::move(value));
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
  return values_ == other.values_ && (columns_ == other.columns_ || columns() == other.columns());
}

std::string Record::debugString() const {
  std::string out = "{";
  const Columns& names = columns();
  for (size_t i = 0; i < values_.size(); ++i) {
    if (i) out += ", ";
    out += names[i] + ": " + values_[i].debugString();
  }
  return out + "}";
}

}  // namespace sqlite
