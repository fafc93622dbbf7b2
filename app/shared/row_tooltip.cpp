#include "app/shared/row_tooltip.h"

#include "app/shared/utf16_text.h"

namespace articlecheck {

std::u16string SentenceShareText(int held, int sentences) {
  // Whole numbers only: 2 * 100 * held + sentences over 2 * sentences is the
  // share rounded half up, with no floating point in between.
  const long long percent = sentences > 0 ? (200LL * held + sentences) / (2LL * sentences) : 0;
  return Utf16Number(held) + u"/" + Utf16Number(sentences) + u" 句（" + Utf16Number(percent) +
         u"%）";
}

std::u16string RowTooltipText(const ReportedArticle& article) {
  const std::u16string share =
      SentenceShareText(static_cast<int>(article.matched_sentences.size()), article.sentences);
  const std::u16string title = Utf16FromText(article.title);
  return title.empty() ? share : title + u"\n" + share;
}

}  // namespace articlecheck
