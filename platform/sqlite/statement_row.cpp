#include "platform/sqlite/statement_row.h"

namespace sqlite {

StatementRow::Cell StatementRow::at(size_t column) const {
  // The value SQLite hands out here is unprotected: read only on the thread
  // that steps the statement, before the next step, as here.
  capi::sqlite3_value* value = api_.column_value(stmt_, static_cast<int>(column));
  Cell cell;
  switch (api_.value_type(value)) {
    case capi::kInteger:
      cell.type = Value::Type::Integer;
      cell.integer = api_.value_int64(value);
      break;
    case capi::kFloat:
      cell.type = Value::Type::Real;
      cell.real = api_.value_double(value);
      break;
    case capi::kText: {
      cell.type = Value::Type::Text;
      // The pointer first, then the size (SQLite's documented order).
      const auto* text = reinterpret_cast<const char*>(api_.value_text(value));
      cell.stored = {text ? text : "", static_cast<size_t>(api_.value_bytes(value))};
      break;
    }
    case capi::kBlob: {
      cell.type = Value::Type::Bytes;
      const auto* bytes = static_cast<const char*>(api_.value_blob(value));
      cell.stored = {bytes ? bytes : "", static_cast<size_t>(api_.value_bytes(value))};
      break;
    }
    default:
      break;
  }
  return cell;
}

Value StatementRow::Cell::value() const {
  switch (type) {
    case Value::Type::Integer:
      return Value(integer);
    case Value::Type::Real:
      return Value(real);
    case Value::Type::Text:
      return Value(stored);
    case Value::Type::Bytes: {
      const auto* data = reinterpret_cast<const uint8_t*>(stored.data());
      return Value(Bytes(data, data + stored.size()));
    }
    case Value::Type::Null:
      break;
  }
  return Value();
}

}  // namespace sqlite
