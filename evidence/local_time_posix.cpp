// The time zone through the C library, which reads TZ and the system's zone
// files; tm_gmtoff gives the offset in force at the moment itself.
#include <time.h>

#include "evidence/local_time.h"

namespace articlecheck {

WallClock LocalWallClock(std::chrono::system_clock::time_point when) {
  const time_t seconds = std::chrono::system_clock::to_time_t(when);
  struct tm local = {};
  WallClock clock;
  if (localtime_r(&seconds, &local) == nullptr && gmtime_r(&seconds, &local) == nullptr) {
    return clock;
  }
  clock.year = local.tm_year + 1900;
  clock.month = local.tm_mon + 1;
  clock.day = local.tm_mday;
  clock.hour = local.tm_hour;
  clock.minute = local.tm_min;
  clock.second = local.tm_sec;
  clock.utc_offset_minutes = static_cast<int>(local.tm_gmtoff / 60);
  return clock;
}

}  // namespace articlecheck
