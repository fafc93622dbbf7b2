// Moments as a person reads them: the wall-clock time of the machine's time
// zone, with that zone's offset from UTC at the moment, so that a report read
// elsewhere still says when it was made. One file per platform for the time
// zone (local_time_posix.cpp, local_time_windows.cpp). Any thread may call.
#ifndef ARTICLECHECK_EVIDENCE_LOCAL_TIME_H_
#define ARTICLECHECK_EVIDENCE_LOCAL_TIME_H_

#include <chrono>
#include <string>

namespace articlecheck {

// A date and time of day on a wall clock, and that clock's offset from UTC
// in minutes (east positive: China is +480).
struct WallClock {
  int year = 1970;
  int month = 1;   // 1 to 12
  int day = 1;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 60 (a leap second)
  int utc_offset_minutes = 0;
};

// `when` on the machine's clock, in the time zone (and summer time) in force
// at `when`. Where the zone cannot be read, UTC.
WallClock LocalWallClock(std::chrono::system_clock::time_point when);

// "2026-12-13 13:30:07 UTC+08:00" (the offset always given, "UTC+00:00" for
// UTC itself, "UTC-03:30" west of it).
std::string WallClockText(const WallClock& clock);

}  // namespace articlecheck

#endif  // ARTICLECHECK_EVIDENCE_LOCAL_TIME_H_
