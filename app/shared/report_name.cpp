/*
 * Builds the suggested report file name from a local minute by formatting an ASCII stamp and
 * widening it byte by byte to UTF-16.
 */
#include "app/shared/report_name.h"

#include <cstdio>

namespace articlecheck {

std::u16string DefaultReportFileName(const LocalMinute& when) {
  char stamp[32];
  std::snprintf(stamp, sizeof(stamp), "%04d%02d%02d-%02d%02d", when.year, when.month, when.day,
                when.hour, when.minute);
  const std::string ascii = stamp;
  return u"检测报告-" + std::u16string(ascii.begin(), ascii.end()) + u".html";
}

}  // namespace articlecheck
