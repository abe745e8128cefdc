#pragma once
// Reading decimal numbers that a caller has already checked against its own
// grammar (an optional sign, digits with an optional fraction and exponent).

#include <string_view>

namespace intl {

// The nearest double; magnitudes beyond the range become infinite, those
// below the smallest subnormal become zero (with the text's sign), as IEEE
// rounding does.
double readDecimal(std::string_view checkedText);

}  // namespace intl
