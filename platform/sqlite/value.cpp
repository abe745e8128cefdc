/*
 * Implements the parts of Value kept out of line: long texts and bytes copied to a heap block, the
 * typed accessors, copying and moving, equality and a readable form. All texts and bytes are read
 * through stored(). For long and held kinds it takes a pointer and a 32-bit size from raw_, and
 * for short kinds the bytes inline in raw_. Only the long kinds own memory: release() frees it. A
 * copy of a held value gets storage of its own.
 */
#include "platform/sqlite/value.h"

#include <cstdio>
#include <limits>
#include <stdexcept>
#include <variant>

namespace sqlite {

// Reached from assign only when size is over 14. raw_ then holds the block's pointer at offset 0
// and the size as a uint32_t at offset sizeof(char*), which is 8 + 4 = 12 of the 14 bytes on a
// 64-bit build.
void Value::assignLong(Kind kind, const char* data, size_t size) {
  // SQLite's own limit on a value is below this.
  if (size > std::numeric_limits<uint32_t>::max()) throw std::length_error("sqlite::Value: a value of over 4 GiB");
  char* block = new char[size];
  std::memcpy(block, data, size);
  put(block);
  put(static_cast<uint32_t>(size), sizeof(char*));
  // The short kind given becomes its long kind: a 15-byte text arrives as ShortText and leaves as
  // LongText.
  kind_ = kind == Kind::ShortText ? Kind::LongText : Kind::LongBytes;
}

void Value::release() noexcept {
  if (isLong()) delete[] get<char*>();
  // Setting Null stops a second free when the destructor or a later assignment calls release
  // again.
  kind_ = Kind::Null;
}

std::string_view Value::stored() const {
  if (isLong() || isHeld()) return {get<const char*>(), get<uint32_t>(sizeof(char*))};
  return {reinterpret_cast<const char*>(raw_), shortSize_};
}

Value::Value(const Value& other) {
  if (other.isLong() || other.isHeld()) {
    const std::string_view data = other.stored();
    // Goes through assign with the short kind, so the size picks the storage again. A 20-byte held
    // or long text gets a heap block of its own, and a 10-byte held text goes inline.
    assign(other.isText() ? Kind::ShortText : Kind::ShortBytes, data.data(), data.size());
  } else {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    shortSize_ = other.shortSize_;
    kind_ = other.kind_;
  }
}

Value& Value::operator=(const Value& other) {
  // The copy is built before anything is dropped, so if assignLong throws, this value keeps its
  // old content. The move assignment then releases the old block.
  if (this != &other) *this = Value(other);
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    release();
    std::memcpy(raw_, other.raw_, sizeof raw_);
    shortSize_ = other.shortSize_;
    kind_ = other.kind_;
    // Only the kind is cleared, so the source's destructor will not free the block that now
    // belongs here.
    other.kind_ = Kind::Null;
  }
  return *this;
}

Value::Type Value::type() const {
  switch (kind_) {
    case Kind::Null:
      return Type::Null;
    case Kind::Integer:
      return Type::Integer;
    case Kind::Real:
      return Type::Real;
    case Kind::ShortText:
    case Kind::LongText:
    case Kind::HeldText:
      return Type::Text;
    case Kind::ShortBytes:
    case Kind::LongBytes:
    case Kind::HeldBytes:
      return Type::Bytes;
  }
  return Type::Null;
}

int64_t Value::integer() const {
  if (kind_ != Kind::Integer) throw std::bad_variant_access();
  return get<int64_t>();
}

double Value::real() const {
  if (kind_ != Kind::Real) throw std::bad_variant_access();
  return get<double>();
}

std::string_view Value::text() const {
  if (!isText()) throw std::bad_variant_access();
  return stored();
}

std::span<const uint8_t> Value::bytes() const {
  if (!isBytes()) throw std::bad_variant_access();
  const std::string_view data = stored();
  return {reinterpret_cast<const uint8_t*>(data.data()), data.size()};
}

bool Value::operator==(const Value& other) const {
  if (type() != other.type()) return false;
  switch (type()) {
    case Type::Null:
      return true;
    case Type::Integer:
      return integer() == other.integer();
    case Type::Real:
      return real() == other.real();
    case Type::Text:
    case Type::Bytes:
      // Content is compared through stored(), so a held, short or long text with the same bytes
      // compares equal.
      return stored() == other.stored();
  }
  return false;
}

std::string Value::debugString() const {
  switch (type()) {
    case Type::Null:
      return "NULL";
    case Type::Integer:
      return std::to_string(integer());
    case Type::Real: {
      char buffer[32];
      // 17 significant digits are enough to read the same double back.
      std::snprintf(buffer, sizeof buffer, "%.17g", real());
      return buffer;
    }
    case Type::Text: {
      std::string out = "'";
      // Quotes are doubled as in an SQL literal: it's becomes 'it''s'.
      for (char c : text()) out += c == '\'' ? std::string("''") : std::string(1, c);
      return out + "'";
    }
    case Type::Bytes: {
      static const char* digits = "0123456789abcdef";
      std::string out = "x'";
      for (uint8_t b : bytes()) {
        out += digits[b >> 4];
        out += digits[b & 15];
      }
      return out + "'";
    }
  }
  return {};
}

}  // namespace sqlite
