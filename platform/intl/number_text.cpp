/*
 * Formats integers with std::to_chars. Doubles are formatted by taking to_chars' shortest
 * scientific digits and exponent and laying them out again: as plain decimal for exponents -6
 * through 20 and as d.ddde±N otherwise. NaN, infinities and both zeros are answered before any
 * formatting.
 */
#include "platform/intl/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace intl {

std::string integerText(int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string doubleText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";

  // The shortest round-trip digits come from to_chars in scientific form,
  // "d.ddde+XX"; the layout around them is ours.
  char buffer[40];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string scientific(buffer, result.ptr);

  std::string out;
  size_t pos = 0;
  if (scientific[0] == '-') {
    out.push_back('-');
    pos = 1;
  }
  size_t e = scientific.find('e');
  std::string digits;
  for (size_t i = pos; i < e; ++i)
    if (scientific[i] != '.') digits.push_back(scientific[i]);
  // atoi reads the signed exponent after 'e', so "1e+03" gives 3.
  int exponent = std::atoi(scientific.c_str() + e + 1);  // value = d.ddd * 10^exponent

  if (exponent >= -6 && exponent < 21) {
    if (exponent >= 0) {
      size_t intLen = static_cast<size_t>(exponent) + 1;
      // 1000.0 arrives as digits "1" with exponent 3, so intLen is 4 and the text is padded to
      // "1000.0". 123.456 arrives as "123456" with exponent 2 and splits into "123.456".
      if (digits.size() <= intLen) {
        out += digits;
        out.append(intLen - digits.size(), '0');
        out += ".0";
      } else {
        out += digits.substr(0, intLen);
        out += '.';
        out += digits.substr(intLen);
      }
    } else {
      // 1e-6 has exponent -6, so five zeros follow "0." before the "1".
      out += "0.";
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    }
    return out;
  }

  // The exponent is rewritten without to_chars' leading zeros, so the value 1.5e-7 is written
  // "1.5e-7", not "1.5e-07".
  out += digits.substr(0, 1);
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  out += std::to_string(std::abs(exponent));
  return out;
}

}  // namespace intl
