// Where the sentences of a check stand in the edit box's text, for
// highlighting them without touching the text.
#ifndef ARTICLECHECK_APP_SENTENCE_SPANS_H_
#define ARTICLECHECK_APP_SENTENCE_SPANS_H_

#include <QString>
#include <QStringList>
#include <vector>

namespace articlecheck {

struct SentenceSpan {
  int start = -1;  // position in the text (UTF-16 units); -1 when not there
  int length = 0;
};

// One span per sentence, in order. The sentences were cut from the text in
// order, so each one is looked for after the end of the last one found; a
// sentence the text no longer holds there (the text was edited after the
// check, or a character of it could not be held in GBK) gets start -1, and
// the next one is looked for from the same place. Linear in the text for
// sentences that are found where they were cut.
std::vector<SentenceSpan> LocateSentences(const QString& text, const QStringList& sentences);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SENTENCE_SPANS_H_
