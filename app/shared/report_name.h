// The file name a window suggests for a check report.
#ifndef ARTICLECHECK_APP_SHARED_REPORT_NAME_H_
#define ARTICLECHECK_APP_SHARED_REPORT_NAME_H_

#include <string>

namespace articlecheck {

// A minute of the local clock.
struct LocalMinute {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
};

// "检测报告-YYYYMMDD-HHMM.html" for the report saved at `when`, so that
// reports saved on other days or at other times sort by time and do not
// replace each other.
std::u16string DefaultReportFileName(const LocalMinute& when);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_REPORT_NAME_H_
