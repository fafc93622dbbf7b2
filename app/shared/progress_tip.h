// How far a running check is, for the status bar's tooltip while it runs,
// the same in every front end. UTF-16; pure functions, any thread may call.
#ifndef ARTICLECHECK_APP_SHARED_PROGRESS_TIP_H_
#define ARTICLECHECK_APP_SHARED_PROGRESS_TIP_H_

#include <string>

#include "check/check_outcome.h"

namespace articlecheck {

// "已检索 s/N 句，已比对文章 a 篇": the sentences whose search ended
// (answered, from the memory or failed) of all the text's sentences, and the
// article pages compared (downloaded, from the memory or from another
// worker's download). "" before the check knows its sentences.
std::u16string ProgressTipText(const CheckProgress& progress);

// The share of the check's sentences whose search ended, 0 to 100 (whole
// per cent, rounded down), for a progress bar; 0 when the text has none.
int ProgressPercent(const CheckProgress& progress);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_PROGRESS_TIP_H_
