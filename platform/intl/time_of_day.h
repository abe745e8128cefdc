#pragma once
// The time of day in the fixed pattern "HH:mm:ss": hours on the 24-hour clock,
// minutes and seconds, two digits each, separated by colons ("09:05:03").
// The pattern has no words, so its text is the same in every locale.

#include <chrono>
#include <ctime>
#include <string>

namespace intl {

// From broken-down time fields (only tm_hour, tm_min and tm_sec are read).
std::string formatTimeOfDay(const std::tm& fields);

// The moment as local time of the machine's time zone.
std::string formatTimeOfDay(std::chrono::system_clock::time_point moment);

// The machine's local time for a moment (the C library's localtime, made
// thread-safe per platform).
std::tm localTime(std::time_t moment);

}  // namespace intl
