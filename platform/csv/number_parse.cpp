#include "platform/csv/number_parse.h"

#include "platform/intl/number_read.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace csv {

namespace {

bool isWhiteSpace(uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

// The code point starting at `pos` and its length; a malformed sequence counts
// as one non-white byte.
uint32_t codePointAt(std::string_view s, size_t pos, size_t& length) {
  unsigned char b = static_cast<unsigned char>(s[pos]);
  length = 1;
  if (b < 0x80) return b;
  size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  if (need == 0 || pos + need > s.size()) return 0xFFFD;
  uint32_t c = b & (0x3F >> (need - 1));
  for (size_t i = 1; i < need; ++i) {
    unsigned char next = static_cast<unsigned char>(s[pos + i]);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (next & 0x3F);
  }
  length = need;
  return c;
}

// Start of the code point that ends right before `end`.
size_t codePointBefore(std::string_view s, size_t end) {
  size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  return start;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<int64_t> parseInteger(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  unsigned base = 10;
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
  uint64_t magnitude = 0;
  for (char c : s) {
    int digit = base == 16 ? hexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) return std::nullopt;
    if (magnitude > (limit - static_cast<uint64_t>(digit)) / base) return std::nullopt;
    magnitude = magnitude * base + static_cast<uint64_t>(digit);
  }
  if (!negative) return static_cast<int64_t>(magnitude);
  return magnitude == (uint64_t(1) << 63) ? std::numeric_limits<int64_t>::min()
                                           : -static_cast<int64_t>(magnitude);
}

std::optional<double> parseDouble(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (s == "Infinity")
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

  // Check the grammar ourselves: from_chars would also take "inf", hex floats
  // and a prefix of the text.
  size_t i = 0, intDigits = 0, fracDigits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++intDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;

  double value = intl::readDecimal(s);
  return negative ? -value : value;
}

}  // namespace

std::string_view trimWhiteSpace(std::string_view text) {
  size_t start = 0, end = text.size();
  while (start < end) {
    size_t length;
    if (!isWhiteSpace(codePointAt(text, start, length))) break;
    start += length;
  }
  while (end > start) {
    size_t from = codePointBefore(text, end);
    size_t length;
    uint32_t c = codePointAt(text, from, length);
    if (from + length != end || !isWhiteSpace(c)) break;
    end = from;
  }
  return text.substr(start, end - start);
}

std::optional<Value> parseNumber(std::string_view text) {
  std::string_view trimmed = trimWhiteSpace(text);
  if (trimmed.empty()) return std::nullopt;
  if (auto integer = parseInteger(trimmed)) return Value(*integer);
  if (auto number = parseDouble(trimmed)) return Value(*number);
  return std::nullopt;
}

}  // namespace csv
