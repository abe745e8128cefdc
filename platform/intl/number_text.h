#pragma once
// The text of a number as the records and the panel finder show and write it:
//  - an integer as its decimal digits, "-" in front when negative;
//  - a floating-point number in the shortest decimal form that reads back as
//    the same number, always with a fraction part ("1000.0", "1.5"), in plain
//    notation for magnitudes from 1e-6 up to below 1e21 and in exponent form
//    ("1e+21", "1.5e-7") outside that range; "NaN", "Infinity", "-Infinity";
//    negative zero is "-0.0".
// Every text made here parses back (std::from_chars / strtod) to the same value.

#include <cstdint>
#include <string>

namespace intl {

std::string integerText(int64_t value);
std::string doubleText(double value);

}  // namespace intl
