/*
 * Turns decimal text that is already known to be valid into a double with std::from_chars. It
 * strips the sign itself. When from_chars reports the value out of range, it picks infinity or
 * zero from the power of ten of the first significant digit.
 */
#include "platform/intl/number_read.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace intl {

namespace {

// The power of ten of the first significant digit; very negative for zero.
long long decimalMagnitude(std::string_view s) {
  size_t ePos = s.find_first_of("eE");
  std::string_view mantissa = s.substr(0, ePos);
  long long exponent = 0;
  if (ePos != std::string_view::npos) {
    size_t i = ePos + 1;
    bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // The exponent is capped at 1e9, so a very long run of exponent digits cannot overflow long
    // long while still deciding the sign of the magnitude.
    for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000000LL);
    if (negative) exponent = -exponent;
  }
  size_t point = mantissa.find('.');
  if (point == std::string_view::npos) point = mantissa.size();
  size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return std::numeric_limits<long long>::min();
  // For "123.4", point is 3 and first is 0, giving 2. For "0.004", first is 4 and point is 1,
  // giving -3.
  long long position = first < point ? static_cast<long long>(point - first - 1)
                                      : -static_cast<long long>(first - point);
  return position + exponent;
}

}  // namespace

double readDecimal(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  double value = 0;
  auto result = std::from_chars(s.data(), s.data() + s.size(), value);
  if (result.ec == std::errc::result_out_of_range)
    value = decimalMagnitude(s) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}

}  // namespace intl
