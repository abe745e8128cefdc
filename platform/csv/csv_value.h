#pragma once
// Values that pass through CSV files.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace csv {

// One parsed field: a text, or a number when its unquoted text reads as one.
using Value = std::variant<std::string, int64_t, double>;
using Row = std::vector<Value>;

// One field to write: no value (written "null"), a text, an integer, a
// floating-point number, or bytes (written "[1, 2, 3]").
using Bytes = std::vector<uint8_t>;
using Field = std::variant<std::monostate, std::string, int64_t, double, Bytes>;
using FieldRow = std::vector<Field>;

// The text of a value: a text unchanged, a number by intl's number text.
std::string textOf(const Value& value);
// The text a field is written with before any quoting.
std::string textOf(const Field& field);

}  // namespace csv
