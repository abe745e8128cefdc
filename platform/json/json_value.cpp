/*
 * Implements member lookup, compact serialization and display text for json::Value. write recurses
 * through arrays and objects, appending to one output string, with writeString quoting names and
 * strings. serialize starts write on an empty string, and textOf falls back to serialize for kinds
 * with no plainer form.
 */
#include "platform/json/json_value.h"

#include <cmath>
#include <cstdio>

#include "platform/intl/number_text.h"

namespace json {

const Value* Value::find(std::string_view name) const {
  if (!isObject()) return nullptr;
  // A linear scan that returns the first matching member. parse leaves each name once, but a
  // hand-built Object with repeats yields the earliest.
  for (const auto& member : asObject())
    if (member.first == name) return &member.second;
  return nullptr;
}

namespace {

void writeString(std::string& out, const std::string& text) {
  out += '"';
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          // Bytes from 0x80 up are copied unchanged, so UTF-8 passes through as it is.
          out += ch;
        }
    }
  }
  out += '"';
}

void write(std::string& out, const Value& value) {
  switch (value.kind()) {
    case Value::Kind::null: out += "null"; break;
    case Value::Kind::boolean: out += value.asBool() ? "true" : "false"; break;
    case Value::Kind::integer: out += intl::integerText(value.asInteger()); break;
    case Value::Kind::number:
      out += std::isfinite(value.asNumber()) ? intl::doubleText(value.asNumber()) : "null";
      break;
    case Value::Kind::string: writeString(out, value.asString()); break;
    case Value::Kind::array: {
      out += '[';
      bool first = true;
      for (const auto& item : value.asArray()) {
        if (!first) out += ',';
        first = false;
        write(out, item);
      }
      out += ']';
      break;
    }
    case Value::Kind::object: {
      out += '{';
      bool first = true;
      for (const auto& member : value.asObject()) {
        if (!first) out += ',';
        first = false;
        writeString(out, member.first);
        out += ':';
        write(out, member.second);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

std::string serialize(const Value& value) {
  std::string out;
  write(out, value);
  return out;
}

std::string textOf(const Value* value) {
  if (!value) return "null";
  switch (value->kind()) {
    case Value::Kind::string: return value->asString();
    // Numbers go straight to doubleText, so non-finite ones show as "NaN" or "Infinity" instead of
    // serialize's null. Integers take the default branch and come out as digits.
    case Value::Kind::number: return intl::doubleText(value->asNumber());
    default: return serialize(*value);
  }
}

}  // namespace json
