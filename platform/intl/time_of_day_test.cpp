#include "platform/intl/time_of_day.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::tm at(int h, int m, int s) {
  std::tm fields{};
  fields.tm_hour = h;
  fields.tm_min = m;
  fields.tm_sec = s;
  return fields;
}

TEST(TimeOfDay, HasTwoDigitFieldsOnTheTwentyFourHourClock) {
  EXPECT_EQ(intl::formatTimeOfDay(at(9, 5, 3)), "09:05:03");
  EXPECT_EQ(intl::formatTimeOfDay(at(14, 5, 3)), "14:05:03");
  EXPECT_EQ(intl::formatTimeOfDay(at(0, 0, 0)), "00:00:00");
  EXPECT_EQ(intl::formatTimeOfDay(at(23, 59, 59)), "23:59:59");
}

#ifndef _WIN32
// The time zone comes from TZ on POSIX systems, so the test can fix it.
TEST(TimeOfDay, OfAMomentIsTheLocalTimeOfTheMachinesZone) {
  auto moment = std::chrono::system_clock::from_time_t(9 * 3600 + 5 * 60 + 3);
  setenv("TZ", "UTC0", 1);
  tzset();
  EXPECT_EQ(intl::formatTimeOfDay(moment), "09:05:03");
  setenv("TZ", "XYZ-5", 1);  // five hours east of UTC
  tzset();
  EXPECT_EQ(intl::formatTimeOfDay(moment), "14:05:03");
  unsetenv("TZ");
  tzset();
}
#endif

}  // namespace
