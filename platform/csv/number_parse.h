#pragma once
// Recognition of numbers in unquoted CSV fields.

#include <optional>
#include <string_view>

#include "platform/csv/csv_value.h"

namespace csv {

// The number a field's text reads as, once white space at both ends is
// removed: first an integer (optional sign, then decimal digits or "0x"/"0X"
// and hexadecimal digits, within the signed 64-bit range), otherwise a
// floating-point number (optional sign, then a decimal number with optional
// fraction and exponent, or "NaN" or "Infinity"). Nothing when it reads as
// neither.
std::optional<Value> parseNumber(std::string_view text);

// The text without Unicode white space at its two ends (UTF-8).
std::string_view trimWhiteSpace(std::string_view text);

}  // namespace csv
