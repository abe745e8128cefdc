/*
 * Checks that ScaleToDpi, given the factor from ScaleFactorForDpi, scales window units at common
 * DPIs, positive and negative values, and truncates toward zero.
 */
#include "host/dpi_scaling.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One case: the monitor DPI, a value in 96-DPI units and the pixel count it must become.
struct ScalingCase {
  uint32_t dpi;
  int32_t value;
  int32_t expected;
};

class DpiScaling : public testing::TestWithParam<ScalingCase> {};

// Goes through both functions, as the window does, so an error in the factor and an error in the
// rounding both show here.
TEST_P(DpiScaling, ScalesAValueByDpiOver96AndTruncatesTowardZero) {
  const ScalingCase& c = GetParam();
  EXPECT_EQ(ScaleToDpi(c.value, ScaleFactorForDpi(c.dpi)), c.expected) << c.value << " at " << c.dpi << " DPI";
}

// At 144 DPI the factor 1.5 gives exact results (10 becomes 15), so no truncation is involved.
INSTANTIATE_TEST_SUITE_P(MainWindowRectangle, DpiScaling,
                         testing::Values(
                             // 96 DPI: exactly what was given.
                             ScalingCase{96, 10, 10}, ScalingCase{96, 1280, 1280}, ScalingCase{96, 720, 720},
                             // 120 DPI: 12.5 truncated to 12.
                             ScalingCase{120, 10, 12}, ScalingCase{120, 1280, 1600}, ScalingCase{120, 720, 900},
                             ScalingCase{144, 10, 15}, ScalingCase{144, 1280, 1920}, ScalingCase{144, 720, 1080},
                             // 168 DPI: 17.5 truncated to 17.
                             ScalingCase{168, 10, 17}, ScalingCase{168, 1280, 2240}, ScalingCase{168, 720, 1260},
                             // Negative coordinates truncate toward zero, not down.
                             ScalingCase{120, -10, -12}, ScalingCase{168, -10, -17}, ScalingCase{144, -1, -1},
                             ScalingCase{96, -10, -10}),
                         [](const testing::TestParamInfo<ScalingCase>& info) {
                           const ScalingCase& c = info.param;
                           // Test names allow no '-', so a negative value is spelled out: {120,
                           // -10, -12} becomes At120DpiMinus10.
                           return "At" + std::to_string(c.dpi) + "Dpi" + (c.value < 0 ? "Minus" : "") +
                                  std::to_string(c.value < 0 ? -c.value : c.value);
                         });

}  // namespace
