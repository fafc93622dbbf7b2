/*
 * Turns a check's progress counters into the status bar's tooltip text and a whole per cent,
 * counting a sentence as done once its search answered or failed.
 */
#include "app/shared/progress_tip.h"

#include <algorithm>

#include "app/shared/utf16_text.h"

namespace articlecheck {
namespace {

// A remembered search counts among `searched` already; a failed one does not.
int SentencesDone(const CheckProgress& progress) {
  // Capped at the sentence count, so neither the tooltip nor the percentage can pass the total.
  return std::min(progress.searched + progress.search_failed, progress.sentences);
}

}  // namespace

std::u16string ProgressTipText(const CheckProgress& progress) {
  if (progress.sentences <= 0) return u"";
  const int articles =
      progress.articles_compared + progress.articles_remembered + progress.articles_shared;
  return u"已检索 " + Utf16Number(SentencesDone(progress)) + u"/" +
         Utf16Number(progress.sentences) + u" 句，已比对文章 " + Utf16Number(articles) + u" 篇";
}

int ProgressPercent(const CheckProgress& progress) {
  if (progress.sentences <= 0) return 0;
  // Rounds down; for example, 7 done of 9 gives 700 / 9 = 77.
  return static_cast<int>(100LL * SentencesDone(progress) / progress.sentences);
}

}  // namespace articlecheck
