#include "platform/sqlite/record.h"

namespace sqlite {

Record::Record(std::initializer_list<Entry> entries) {
  for (const auto& e : entries) set(e.first, e.second);
}

void Record::set(std::string column, Value value) {
  for (auto& e : entries_) {
    if (e.first == column) {
      e.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(column), std::move(value));
}

void Record::append(std::string column, Value value) { entries_.emplace_back(std::move(column), std::move(value)); }

const Value* Record::find(std::string_view column) const {
  for (const auto& e : entries_)
    if (e.first == column) return &e.second;
  return nullptr;
}

Value Record::get(std::string_view column) const {
  const Value* v = find(column);
  return v ? *v : Value();
}

std::vector<std::string> Record::columns() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& e : entries_) names.push_back(e.first);
  return names;
}

std::string Record::debugString() const {
  std::string out = "{";
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i) out += ", ";
    out += entries_[i].first + ": " + entries_[i].second.debugString();
  }
  return out + "}";
}

}  // namespace sqlite
