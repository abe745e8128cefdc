/*
 * Checks number texts against exact expected strings. Then checks that each double's text reads
 * back through std::from_chars to the same value, with the whole text consumed.
 */
#include "platform/intl/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

TEST(IntegerText, IsTheDecimalDigitsWithAMinusWhenNegative) {
  EXPECT_EQ(intl::integerText(0), "0");
  EXPECT_EQ(intl::integerText(12345), "12345");
  EXPECT_EQ(intl::integerText(-31), "-31");
  // These are the int64_t extremes; INT64_MIN has one digit more in magnitude than any positive
  // value.
  EXPECT_EQ(intl::integerText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(intl::integerText(std::numeric_limits<int64_t>::max()), "9223372036854775807");
}

struct DoubleCase {
  double value;
  const char* text;
};

TEST(DoubleText, IsTheShortestFormWithAFractionPart) {
  // The cases straddle the plain-notation bounds: 1e-6 and 1e20 stay plain, while 1e-7 and 1e21
  // switch to exponent form.
  const DoubleCase cases[] = {
      {1000.0, "1000.0"},
      {1.5, "1.5"},
      {-1.5, "-1.5"},
      {0.1, "0.1"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {12.0, "12.0"},
      {1.0 / 3.0, "0.3333333333333333"},
      {123.456, "123.456"},
      {0.000001, "0.000001"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {1e20, "100000000000000000000.0"},
      {1e21, "1e+21"},
      {12345678901234567890.0, "12345678901234567000.0"},
      {5e-324, "5e-324"},
      {DBL_MAX, "1.7976931348623157e+308"},
      {std::nan(""), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(intl::doubleText(c.value), c.text) << c.text;
}

TEST(DoubleText, ReadsBackAsTheSameNumber) {
  // The values include ones whose shortest text needs 17 digits, the smallest normal and subnormal
  // doubles, and a value just below the 1e21 switch to exponent form.
  const double values[] = {0.1, 0.2 + 0.1, 2.0 / 3.0, 1e-6, 9.999999999999999e20, 1e21, 4.35e-10,
                           123456.789e10, -2.2250738585072014e-308, DBL_MIN, DBL_MAX, 5e-324};
  for (double v : values) {
    std::string text = intl::doubleText(v);
    double back = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(r.ec, std::errc()) << text;
    // A pointer at the end shows the whole text was read, not just a leading part of it.
    EXPECT_EQ(r.ptr, text.data() + text.size()) << text;
    EXPECT_EQ(back, v) << text;
  }
}

}  // namespace
