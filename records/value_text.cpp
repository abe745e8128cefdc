/*
 * Turns SQLite values into CSV fields so the screen's texts come from csv::textOf. A null pointer,
 * as given for a lacking column, and NULL both become the empty monostate field.
 */
#include "records/value_text.h"

namespace app {

csv::Field fieldOf(const sqlite::Value* value) {
  if (value == nullptr) return std::monostate{};
  switch (value->type()) {
    case sqlite::Value::Type::Null:
      return std::monostate{};
    case sqlite::Value::Type::Integer:
      return value->integer();
    case sqlite::Value::Type::Real:
      return value->real();
    case sqlite::Value::Type::Text:
      return std::string(value->text());
    case sqlite::Value::Type::Bytes:
      return csv::Bytes(value->bytes().begin(), value->bytes().end());
  }
  // Reached only for a type outside the switch's five cases.
  return std::monostate{};
}

std::string textOf(const sqlite::Value& value) { return csv::textOf(fieldOf(&value)); }

std::string columnText(const sqlite::Record& record, std::string_view column) {
  return csv::textOf(fieldOf(record.find(column)));
}

}  // namespace app
