#pragma once
// A Record: one row as an ordered list of (column name, value).
//
// Read back from a query, its columns are in the order the query reports them,
// named exactly as SQLite reports them (a table's declared names, case kept).
// As the input of insert/update, its order is the order of the statement's
// columns. Lookup by name is exact (case counts); a column it lacks gives no
// value: find() returns null and get() a NULL value.

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sqlite/value.h"

namespace sqlite {

class Record {
 public:
  using Entry = std::pair<std::string, Value>;

  Record() = default;
  Record(std::initializer_list<Entry> entries);

  // Replaces the value of the first column of that name, or appends one.
  void set(std::string column, Value value);
  // Appends a column even if one of that name exists (a query may report two).
  void append(std::string column, Value value);

  // The first column of exactly that name, or null.
  const Value* find(std::string_view column) const;
  Value get(std::string_view column) const;
  bool contains(std::string_view column) const { return find(column) != nullptr; }

  std::vector<std::string> columns() const;
  const std::vector<Entry>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  bool operator==(const Record&) const = default;
  std::string debugString() const;

 private:
  std::vector<Entry> entries_;
};

inline std::ostream& operator<<(std::ostream& out, const Record& r) { return out << r.debugString(); }

}  // namespace sqlite
