/*
 * Writes hours, minutes and seconds as zero-padded two-digit fields. The time_point overload first
 * converts the moment to local time through localTime.
 */
#include "platform/intl/time_of_day.h"

#include <cstdio>

namespace intl {

std::string formatTimeOfDay(const std::tm& fields) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", fields.tm_hour, fields.tm_min, fields.tm_sec);
  return text;
}

std::string formatTimeOfDay(std::chrono::system_clock::time_point moment) {
  return formatTimeOfDay(localTime(std::chrono::system_clock::to_time_t(moment)));
}

}  // namespace intl
