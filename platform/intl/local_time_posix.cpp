/*
 * Converts a time_t into the machine's local broken-down time with POSIX localtime_r.
 */
#include <time.h>

#include "platform/intl/time_of_day.h"

namespace intl {

std::tm localTime(std::time_t moment) {
  std::tm fields{};
  localtime_r(&moment, &fields);
  return fields;
}

}  // namespace intl
