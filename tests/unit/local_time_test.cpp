// Moments on the machine's wall clock, with the clock's offset from UTC.
#include "evidence/local_time.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <string>

namespace articlecheck {
namespace {

using namespace std::chrono;

TEST(LocalTimeTest, TextGivesTheOffsetAlways) {
  struct Case {
    WallClock clock;
    const char* text;
  };
  const Case cases[] = {
      {{2026, 12, 13, 13, 30, 7, 480}, "2026-12-13 13:30:07 UTC+08:00"},
      {{2026, 1, 2, 3, 4, 5, 0}, "2026-01-02 03:04:05 UTC+00:00"},
      {{1999, 12, 31, 23, 59, 60, -210}, "1999-12-31 23:59:60 UTC-03:30"},
      {{2027, 6, 30, 0, 0, 0, 345}, "2027-06-30 00:00:00 UTC+05:45"},
  };
  for (const Case& c : cases) EXPECT_EQ(WallClockText(c.clock), c.text);
}

// Whatever the machine's zone: the wall clock less its offset is the moment.
TEST(LocalTimeTest, ClockLessItsOffsetIsTheMoment) {
  const sys_seconds moments[] = {
      sys_days(year(2026) / 12 / 13) + hours(5) + minutes(30) + seconds(7),
      sys_days(year(2026) / 7 / 1) + hours(23), sys_days(year(2000) / 2 / 29)};
  for (const sys_seconds moment : moments) {
    const WallClock clock = LocalWallClock(moment);
    const sys_seconds back = sys_days(year(clock.year) / clock.month / clock.day) +
                             hours(clock.hour) + minutes(clock.minute) + seconds(clock.second) -
                             minutes(clock.utc_offset_minutes);
    EXPECT_EQ(back, moment) << WallClockText(clock);
  }
}

#ifndef _WIN32
// The zone comes from the environment the person set (TZ here).
TEST(LocalTimeTest, ZoneOfTheEnvironmentGivesClockAndOffset) {
  const char* saved = getenv("TZ");
  const std::string old = saved != nullptr ? saved : "";
  setenv("TZ", "CST-8", 1);
  tzset();
  const WallClock clock =
      LocalWallClock(sys_days(year(2026) / 12 / 13) + hours(20) + minutes(30) + seconds(7));
  EXPECT_EQ(WallClockText(clock), "2026-12-14 04:30:07 UTC+08:00");
  if (saved != nullptr) {
    setenv("TZ", old.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}
#endif

}  // namespace
}  // namespace articlecheck
