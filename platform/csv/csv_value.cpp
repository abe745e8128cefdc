/*
 * Turns a parsed Value or a Field to be written into its text. A text passes through unchanged and
 * a number goes through intl's number text, while a Field also covers the null marker and byte
 * lists.
 */
#include "platform/csv/csv_value.h"

#include "platform/intl/number_text.h"

namespace csv {

std::string textOf(const Value& value) {
  if (auto* text = std::get_if<std::string>(&value)) return *text;
  if (auto* integer = std::get_if<int64_t>(&value)) return intl::integerText(*integer);
  return intl::doubleText(std::get<double>(value));
}

std::string textOf(const Field& field) {
  struct Visitor {
    // No value is written as the word null, the same bytes a field holding the text "null" gets.
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(int64_t integer) const { return intl::integerText(integer); }
    std::string operator()(double number) const { return intl::doubleText(number); }
    // Bytes are written as decimal numbers in brackets, e.g. {1, 2, 255} gives "[1, 2, 255]". With
    // two or more bytes the commas make the writer quote the field.
    std::string operator()(const Bytes& bytes) const {
      std::string out = "[";
      for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ", ";
        out += std::to_string(bytes[i]);
      }
      return out + "]";
    }
  };
  return std::visit(Visitor{}, field);
}

}  // namespace csv
