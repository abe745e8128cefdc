#pragma once
// A Record: one row as an ordered list of (column name, value).
//
// Read back from a query, its columns are in the order the query reports them,
// named exactly as SQLite reports them (a table's declared names, case kept).
// As the input of insert/update, its order is the order of the statement's
// columns. Lookup by name is exact (case counts); a column it lacks gives no
// value: find() returns null and get() a NULL value.
//
// The rows of one query share one list of column names, and their values sit
// in the query's row blocks (row_blocks.h), so a row costs its values and
// little more; a Record itself is one pointer. Copies of a Record share its
// values. Changing a Record (set, append) gives it values, and for append a
// list of names, of its own first; the other rows and copies keep theirs.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sqlite/value.h"

namespace sqlite {

namespace detail {
struct Row;
}

class Record {
 public:
  using Columns = std::vector<std::string>;
  // One column as iteration gives it; refers into the Record.
  using Entry = std::pair<const std::string&, const Value&>;

  Record() = default;
  Record(std::initializer_list<std::pair<std::string, Value>> entries);
  Record(const Record& other) noexcept;
  Record(Record&& other) noexcept : row_(other.row_) { other.row_ = nullptr; }
  Record& operator=(Record other) noexcept {
    std::swap(row_, other.row_);
    return *this;
  }
  ~Record();

  // Replaces the value of the first column of that name, or appends one.
  void set(std::string column, Value value);
  // Appends a column even if one of that name exists (a query may report two).
  void append(std::string column, Value value);

  // The first column of exactly that name, or null.
  const Value* find(std::string_view column) const;
  Value get(std::string_view column) const;
  bool contains(std::string_view column) const { return find(column) != nullptr; }

  const Columns& columns() const;
  std::span<const Value> values() const;
  size_t size() const { return columns().size(); }
  bool empty() const { return size() == 0; }

  class Iterator {
   public:
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const Record* record, size_t index) : record_(record), index_(index) {}
    Entry operator*() const { return {record_->columns()[index_], record_->values()[index_]}; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator was = *this;
      ++index_;
      return was;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const Record* record_ = nullptr;
    size_t index_ = 0;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  // Same columns, in the same order, with the same values.
  bool operator==(const Record& other) const;
  std::string debugString() const;

 private:
  friend class RowBlocks;
  // Adopts one count of the row's block.
  explicit Record(detail::Row* row) noexcept : row_(row) {}
  // The values, made this Record's alone first when others share them.
  Value* ownValues();

  detail::Row* row_ = nullptr;
};

inline std::ostream& operator<<(std::ostream& out, const Record& r) { return out << r.debugString(); }


}  // namespace sqlite
