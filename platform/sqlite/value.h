#pragma once
// One SQLite value: null, a 64-bit integer, a real, a UTF-8 text or bytes.
// Values read back are of the type SQLite holds; values bound are passed as
// the type they have here.
//
// A Value takes 16 bytes: texts and byte strings of up to 14 bytes live
// inside it, longer ones in one heap block of exactly their size. A table
// read whole is mostly short texts, so its values cost little more than
// their text. The values of a query's rows may instead point into the block
// that holds those rows (see row_blocks.h); a copy of such a value has its
// own text again.

#include <concepts>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>  // std::bad_variant_access
#include <vector>

namespace sqlite {

using Bytes = std::vector<uint8_t>;

class Value {
 public:
  enum class Type { Null, Integer, Real, Text, Bytes };

  Value() noexcept {}
  Value(std::nullptr_t) noexcept {}
  template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>)
  Value(I v) noexcept : kind_(Kind::Integer) {
    put(static_cast<int64_t>(v));
  }
  Value(bool) = delete;  // SQLite has no booleans: say 0 or 1
  Value(double v) noexcept : kind_(Kind::Real) { put(v); }
  Value(std::string_view v) { assign(Kind::ShortText, v.data(), v.size()); }
  Value(const std::string& v) : Value(std::string_view(v)) {}
  Value(const char* v) : Value(std::string_view(v)) {}
  Value(const sqlite::Bytes& v) { assign(Kind::ShortBytes, reinterpret_cast<const char*>(v.data()), v.size()); }

  Value(const Value& other);
  Value(Value&& other) noexcept : shortSize_(other.shortSize_), kind_(other.kind_) {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    other.kind_ = Kind::Null;  // the heap block, if any, is ours now
  }
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value() {
    if (isLong()) release();
  }

  Type type() const;
  bool isNull() const { return type() == Type::Null; }
  bool isInteger() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isText() const { return type() == Type::Text; }
  bool isBytes() const { return type() == Type::Bytes; }

  // Each throws std::bad_variant_access when the value is of another type.
  // The text and the bytes refer into the Value and live as long as it.
  int64_t integer() const;
  double real() const;
  std::string_view text() const;
  std::span<const uint8_t> bytes() const;

  bool operator==(const Value& other) const;

  // A readable form for messages and test output: NULL, 42, 1.5, 'text', x'0aff'.
  std::string debugString() const;

 private:
  enum class Kind : uint8_t { Null, Integer, Real, ShortText, LongText, ShortBytes, LongBytes, HeldText, HeldBytes };
  static constexpr size_t kShortCapacity = 14;

  // A text or bytes that stay where they are, in memory that outlives the
  // value and everything moved out of it: only a row block makes these, and
  // it never lets one be moved out.
  friend class RowBlocks;
  static Value held(bool text, const char* data, size_t size) noexcept {
    Value v;
    v.put(data);
    v.put(static_cast<uint32_t>(size), sizeof(char*));
    v.kind_ = text ? Kind::HeldText : Kind::HeldBytes;
    return v;
  }

  // `kind` is ShortText or ShortBytes; becomes the Long one when `size` does
  // not fit. The short case is inline: a table read whole is mostly that.
  void assign(Kind kind, const char* data, size_t size) {
    if (size > kShortCapacity) return assignLong(kind, data, size);
    if (size) std::memcpy(raw_, data, size);
    shortSize_ = static_cast<uint8_t>(size);
    kind_ = kind;
  }
  void assignLong(Kind kind, const char* data, size_t size);
  void release() noexcept;
  bool isLong() const { return kind_ == Kind::LongText || kind_ == Kind::LongBytes; }
  bool isHeld() const { return kind_ == Kind::HeldText || kind_ == Kind::HeldBytes; }
  std::string_view stored() const;

  // What raw_ holds, by kind: an int64_t or a double; the short text or
  // bytes themselves (shortSize_ of them); or the long ones' heap block (a
  // pointer) and its size (a uint32_t after it), and so for the held ones.
  // Read and written by memcpy.
  template <class T>
  void put(T v, size_t at = 0) noexcept {
    std::memcpy(raw_ + at, &v, sizeof v);
  }
  template <class T>
  T get(size_t at = 0) const noexcept {
    T v;
    std::memcpy(&v, raw_ + at, sizeof v);
    return v;
  }

  alignas(8) unsigned char raw_[kShortCapacity] = {};
  uint8_t shortSize_ = 0;
  Kind kind_ = Kind::Null;
};

static_assert(sizeof(Value) == 16);

inline std::ostream& operator<<(std::ostream& out, const Value& v) { return out << v.debugString(); }

}  // namespace sqlite
