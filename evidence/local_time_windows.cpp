// The time zone through the system's own rules for the moment (summer time
// included); the offset is the difference of the two clocks.
#include <windows.h>

#include "evidence/local_time.h"

namespace articlecheck {
namespace {

// 100-nanosecond steps between 1601-01-01 (FILETIME's start) and 1970-01-01.
constexpr long long kUnixEpochInFileTime = 116444736000000000LL;

long long FileTimeValue(const FILETIME& time) {
  return static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime);
}

}  // namespace

WallClock LocalWallClock(std::chrono::system_clock::time_point when) {
  const long long seconds =
      std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
  const unsigned long long ticks =
      static_cast<unsigned long long>(seconds * 10000000LL + kUnixEpochInFileTime);
  FILETIME utc_file = {static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc = {};
  SYSTEMTIME local = {};
  FILETIME local_file = {};
  WallClock clock;
  if (!FileTimeToSystemTime(&utc_file, &utc)) return clock;
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) ||
      !SystemTimeToFileTime(&local, &local_file)) {
    local = utc;
    local_file = utc_file;
  }
  clock.year = local.wYear;
  clock.month = local.wMonth;
  clock.day = local.wDay;
  clock.hour = local.wHour;
  clock.minute = local.wMinute;
  clock.second = local.wSecond;
  clock.utc_offset_minutes =
      static_cast<int>((FileTimeValue(local_file) - FileTimeValue(utc_file)) / 600000000LL);
  return clock;
}

}  // namespace articlecheck
