#include "platform/csv/number_parse.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "platform/intl/number_read.h"
#include "platform/intl/number_text.h"

namespace csv {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An optional "-", then digits, with no leading zero ("-0" is no integer's
// text either); within the signed 64-bit range.
std::optional<int64_t> canonicalInteger(std::string_view s) {
  const size_t first = !s.empty() && s[0] == '-' ? 1 : 0;
  if (first == s.size()) return std::nullopt;
  for (size_t i = first; i < s.size(); ++i)
    if (!isDigit(s[i])) return std::nullopt;
  if (s[first] == '0' && (s.size() > 1)) return std::nullopt;
  int64_t value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// An optional "-", digits, an optional fraction and an optional exponent:
// the forms intl::doubleText writes and intl::readDecimal reads.
bool hasDecimalForm(std::string_view s) {
  size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
  const size_t intStart = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  if (i == intStart) return false;
  if (i < s.size() && s[i] == '.') {
    const size_t fracStart = ++i;
    while (i < s.size() && isDigit(s[i])) ++i;
    if (i == fracStart) return false;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t expStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    if (i == expStart) return false;
  }
  return i == s.size();
}

}  // namespace

std::optional<Value> canonicalNumber(std::string_view text) {
  if (auto integer = canonicalInteger(text)) return Value(*integer);
  if (!hasDecimalForm(text)) return std::nullopt;
  const double number = intl::readDecimal(text);
  // NaN and the infinities have texts of their own, but stored in SQLite
  // NaN becomes NULL: they stay texts like every other word.
  if (!std::isfinite(number) || intl::doubleText(number) != text) return std::nullopt;
  return Value(number);
}

}  // namespace csv
