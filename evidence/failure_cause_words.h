// Failure causes in a few Chinese words, for what the window and the report
// show a person.
#ifndef ARTICLECHECK_EVIDENCE_FAILURE_CAUSE_WORDS_H_
#define ARTICLECHECK_EVIDENCE_FAILURE_CAUSE_WORDS_H_

#include <string_view>

#include "web/failure_cause.h"

namespace articlecheck {

// A few words (UTF-8) for `cause`: "服务器响应超时", ... `search` tells a search
// request from an article download, whose error answers mean different
// things. "" for kNone and kCount.
std::string_view FailureCauseChineseWords(FailureCause cause, bool search);

}  // namespace articlecheck

#endif  // ARTICLECHECK_EVIDENCE_FAILURE_CAUSE_WORDS_H_
