#include "platform/sqlite/statement_row.h"

namespace sqlite {

StatementRow::Cell StatementRow::at(size_t column) const {
  const int c = static_cast<int>(column);
  Cell cell;
  switch (api_.column_type(stmt_, c)) {
    case capi::kInteger:
      cell.type = Value::Type::Integer;
      cell.integer = api_.column_int64(stmt_, c);
      break;
    case capi::kFloat:
      cell.type = Value::Type::Real;
      cell.real = api_.column_double(stmt_, c);
      break;
    case capi::kText: {
      cell.type = Value::Type::Text;
      // The pointer first, then the size (SQLite's documented order).
      const auto* text = reinterpret_cast<const char*>(api_.column_text(stmt_, c));
      cell.stored = {text ? text : "", static_cast<size_t>(api_.column_bytes(stmt_, c))};
      break;
    }
    case capi::kBlob: {
      cell.type = Value::Type::Bytes;
      const auto* bytes = static_cast<const char*>(api_.column_blob(stmt_, c));
      cell.stored = {bytes ? bytes : "", static_cast<size_t>(api_.column_bytes(stmt_, c))};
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
