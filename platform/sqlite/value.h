#pragma once
// One SQLite value: null, a 64-bit integer, a real, a UTF-8 text or bytes.
// Values read back are of the type SQLite holds; values bound are passed as
// the type they have here.

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sqlite {

using Bytes = std::vector<uint8_t>;

class Value {
 public:
  enum class Type { Null, Integer, Real, Text, Bytes };
  using Storage = std::variant<std::monostate, int64_t, double, std::string, sqlite::Bytes>;

  Value() = default;
  Value(std::nullptr_t) {}
  template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>)
  Value(I v) : storage_(static_cast<int64_t>(v)) {}
  Value(bool) = delete;  // SQLite has no booleans: say 0 or 1
  Value(double v) : storage_(v) {}
  Value(std::string v) : storage_(std::move(v)) {}
  Value(std::string_view v) : storage_(std::string(v)) {}
  Value(const char* v) : storage_(std::string(v)) {}
  Value(sqlite::Bytes v) : storage_(std::move(v)) {}

  Type type() const { return static_cast<Type>(storage_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isInteger() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isText() const { return type() == Type::Text; }
  bool isBytes() const { return type() == Type::Bytes; }

  // Each throws std::bad_variant_access when the value is of another type.
  int64_t integer() const { return std::get<int64_t>(storage_); }
  double real() const { return std::get<double>(storage_); }
  const std::string& text() const { return std::get<std::string>(storage_); }
  const sqlite::Bytes& bytes() const { return std::get<sqlite::Bytes>(storage_); }

  const Storage& storage() const { return storage_; }
  bool operator==(const Value&) const = default;

  // A readable form for messages and test output: NULL, 42, 1.5, 'text', x'0aff'.
  std::string debugString() const;

 private:
  Storage storage_;
};

inline std::ostream& operator<<(std::ostream& out, const Value& v) { return out << v.debugString(); }

}  // namespace sqlite
