// The tooltip of a listed article's row: which article it is and how much of
// the text it holds, the same in every front end. UTF-16; pure functions,
// any thread may call.
#ifndef ARTICLECHECK_APP_SHARED_ROW_TOOLTIP_H_
#define ARTICLECHECK_APP_SHARED_ROW_TOOLTIP_H_

#include <string>

#include "check/check_outcome.h"

namespace articlecheck {

// "n/N 句（x%）": `held` of the text's `sentences` sentences, the share
// rounded to a whole per cent (halves up); 0% when the text has none.
std::u16string SentenceShareText(int held, int sentences);

// The article's title on the first line and its share (SentenceShareText of
// every sentence it holds) on the second; only the share when it has no
// title. Plain text: a window that renders markup in tooltips must escape
// the title, which comes from a web page.
std::u16string RowTooltipText(const ReportedArticle& article);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_ROW_TOOLTIP_H_
