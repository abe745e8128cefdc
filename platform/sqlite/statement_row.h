#pragma once
// The row a statement has just stepped to, read in place from SQLite: its
// texts are SQLite's own buffers and stay valid only until the next step. A
// row visitor reads it without building a Record.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/sqlite/record.h"
#include "platform/sqlite/sqlite_api.h"
#include "platform/sqlite/value.h"

namespace sqlite {

class StatementRow {
 public:
  StatementRow(const capi::Api& api, capi::sqlite3_stmt* stmt, const Record::Columns& columns)
      : api_(api), stmt_(stmt), columns_(columns) {}

  // One column of the row, as SQLite holds it: only the member of its type is set.
  struct Cell {
    Value::Type type = Value::Type::Null;
    int64_t integer = 0;
    double real = 0;
    // A text's UTF-8 or the bytes, in SQLite's buffer.
    std::string_view stored;
    // The same as a Value of its own.
    Value value() const;
  };

  // The statement's column names, the same for each of its rows.
  const Record::Columns& columns() const { return columns_; }
  Cell at(size_t column) const;

 private:
  const capi::Api& api_;
  capi::sqlite3_stmt* stmt_;
  const Record::Columns& columns_;
};

// Is given each row of a query as it is stepped, on the database's worker thread.
using RowVisitor = std::function<void(const StatementRow& row)>;

}  // namespace sqlite
