/*
 * Formats a WallClock as fixed-width text with a signed offset from UTC.
 */
#include "evidence/local_time.h"

#include <cstdio>
#include <cstdlib>

namespace articlecheck {

std::string WallClockText(const WallClock& clock) {
  // The sign is printed on its own, so an offset of -210 minutes gives "-" followed by 03:30.
  const int offset = std::abs(clock.utc_offset_minutes);
  char out[64];
  std::snprintf(out, sizeof(out), "%04d-%02d-%02d %02d:%02d:%02d UTC%c%02d:%02d", clock.year,
                clock.month, clock.day, clock.hour, clock.minute, clock.second,
                clock.utc_offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return out;
}

}  // namespace articlecheck
