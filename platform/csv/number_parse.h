#pragma once
// Recognition of numbers in unquoted CSV fields.

#include <optional>
#include <string_view>

#include "platform/csv/csv_value.h"

namespace csv {

// The number whose own text (intl's number text) is exactly `text`: an
// integer in the signed 64-bit range written as its decimal digits ("0",
// "12", "-5"), or a finite floating-point number in its shortest form with
// a fraction part ("1.5", "1000.0", "-0.0", "1e+21"). Anything else is no
// number, so reading it as one would change it: "0012", "+5", "-0", " 42 ",
// "1e3", "0x1F", "1.50", "12345678901234567890", "NaN", "Infinity".
std::optional<Value> canonicalNumber(std::string_view text);

}  // namespace csv
