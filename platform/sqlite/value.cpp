#include "platform/sqlite/value.h"

#include <cstdio>

namespace sqlite {

std::string Value::debugString() const {
  switch (type()) {
    case Type::Null:
      return "NULL";
    case Type::Integer:
      return std::to_string(integer());
    case Type::Real: {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.17g", real());
      return buffer;
    }
    case Type::Text: {
      std::string out = "'";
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
