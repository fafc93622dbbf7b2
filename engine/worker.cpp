#include "engine/worker.h"

#include <string>
#include <vector>

#include "data/json_document.h"
#include "data/translation.h"
#include "engine/run_state.h"
#include "engine/search_requests.h"
#include "engine/sentence_matcher.h"
#include "engine/thread_kit.h"
#include "engine/wait.h"

namespace articlecheck {

// "检测相似度70%以上的文章中……"
const char kSearchingStatus[] =
    "\xBC\xEC\xB2\xE2\xCF\xE0\xCB\xC6\xB6\xC8"
    "70%"
    "\xD2\xD4\xC9\xCF\xB5\xC4\xCE\xC4\xD5\xC2\xD6\xD0\xA1\xAD\xA1\xAD";
// "检测成功，双击查看相似文章……"
const char kFoundStatus[] =
    "\xBC\xEC\xB2\xE2\xB3\xC9\xB9\xA6\xA3\xAC\xCB\xAB\xBB\xF7\xB2\xE9\xBF\xB4\xCF\xE0\xCB\xC6\xCE"
    "\xC4\xD5\xC2\xA1\xAD\xA1\xAD";

namespace {

// The value the reported addresses map to; nothing reads it.
constexpr int kReportedMark = 66;

// Gives back the worker's place however the routine is left. A worker that
// runs to its end does so under the lock (Finish); one that is stopped on
// the way cannot wait for the lock any more, and the count is an atomic.
class WorkerExit {
 public:
  explicit WorkerExit(CheckRun& run) : run_(run) {}
  ~WorkerExit() {
    if (!place_returned_) run_.RunningCount.fetch_sub(1);
    run_.ThreadEnded();
  }
  void Finish() {
    LockHolder hold(run_.state().RunLock);
    run_.RunningCount.fetch_sub(1);
    place_returned_ = true;
  }

 private:
  CheckRun& run_;
  bool place_returned_ = false;
};

// The report step: lists `url` unless this process listed it before. Holds
// the lock for the whole step so that the address check, the row, the status
// text and the flag form one unit.
void Report(CheckRun& run, const Text& url, int matched, int sentence_count) {
  RunState& state = run.state();
  LockHolder hold(state.RunLock);
  if (!state.ReportedUrls.emplace(url, kReportedMark).second) {
    run.CountAlreadyListed();
    run.NotifyProgress();
    return;
  }
  ReportedArticle article;
  article.url = url;
  article.matched = matched;
  article.sentences = sentence_count;
  article.threshold = run.MatchThreshold.load();
  run.CallView([&](CheckView& view) {
    int row = view.AddRow();
    view.SetItemText(row, 0, url);
    view.SetStatusText(1, kFoundStatus);
  });
  run.FoundFlag.store(1);
  run.CountReported();
  run.CallView([&](CheckView& view) { view.OnArticleReported(article); });
  run.NotifyProgress();
}

// Finds the check's sentences in `page` and reports the page at `url` once
// MatchThreshold of them were found. The page is read once, in one stretch
// under the lock; the count then goes through the sentences in order, so the
// report comes at the same sentence as with one search per sentence, and a
// sentence that appears twice in the text counts twice.
void Compare(CheckRun& run, SentenceMatcher::Scratch& scratch, std::vector<char>& found,
             const Text& url, const Text& page) {
  const int sentence_count = run.SentenceCount.load();
  {
    LockHolder hold(run.state().RunLock);
    run.sentence_matcher().FindSentences(page, scratch, &found);
  }
  int match_count = 0;
  for (int j = 1; j <= sentence_count; ++j) {
    if (j <= static_cast<int>(found.size()) && found[j - 1]) {
      ++match_count;
      if (match_count >= run.MatchThreshold.load()) {
        Report(run, url, match_count, sentence_count);
        return;
      }
    }
    PumpPendingInput();
  }
}

// Phase one: writes the searching status and takes the worker's sentence
// (the empty text for a number outside the check's sentences).
Text TakeSentence(CheckRun& run, int sentence_number) {
  LockHolder hold(run.state().RunLock);
  run.CallView([](CheckView& view) { view.SetStatusText(1, kSearchingStatus); });
  const TextList& sentences = run.sentences();
  if (sentence_number >= 1 && sentence_number <= static_cast<int>(sentences.size())) {
    return sentences[sentence_number - 1];
  }
  return Text();
}

// Why a request gave nothing to work with: the exchange's own failure, a
// status outside 2xx, or a body that is not what was asked for (`usable`
// false, described by `unusable`). kNone when it gave something.
RequestError AnswerError(const RequestStatus& status, bool usable, const char* unusable) {
  if (status.error.cause != FailureCause::kNone) return status.error;
  if (!IsSuccessStatus(status.http_status)) {
    return {FailureCause::kHttpErrorStatus, "HTTP status " + std::to_string(status.http_status)};
  }
  if (!usable) return {FailureCause::kUnexpectedAnswer, unusable};
  return {};
}

// Phase two: the search page (for its lid token), then the result list, read
// into `document`. Counts the search as answered when the list came with a
// success status and holds "data.list" as an array, even an empty one.
void Search(CheckRun& run, const RequestContext& context, const Text& sentence,
            JsonDocument& document) {
  Text page = SearchPageRequest(context, sentence);
  PumpPendingInput();  // a stop aborted the transfer: its empty page means nothing
  Text lid = ExtractLid(page);

  RequestStatus list_status;
  Text list = ResultListRequest(context, sentence, lid, &list_status);
  PumpPendingInput();
  bool parsed = document.Parse(list);
  run.CountSearch(AnswerError(list_status, parsed && IsResultList(document),
                              _("the answer is not a result list")));
  run.NotifyProgress();
}

// Phase three: downloads every article address of the result list and
// compares it, until one is reported (by this worker or another).
void CompareResults(CheckRun& run, const RequestContext& context, const JsonDocument& document) {
  const int result_count = ResultCount(document);
  SentenceMatcher::Scratch scratch(run.sentence_matcher());
  std::vector<char> found;
  for (int i = 1; i <= result_count; ++i) {
    Text url = ResultUrl(document, i - 1);
    if (!IsArticleUrl(url, run.article_marker())) continue;

    RequestStatus article_status;
    Text article = ArticlePageRequest(context, url, &article_status);
    PumpPendingInput();
    run.CountArticle(AnswerError(article_status, !article.empty(), _("the article page is empty")));
    run.NotifyProgress();

    Compare(run, scratch, found, url, article);
    if (run.FoundFlag.load() != 0) break;
    PumpPendingInput();
  }
}

}  // namespace

void Worker(const std::shared_ptr<CheckRun>& run, int sentence_number) {
  WorkerExit exit(*run);
  JsonDocument document;

  if (run->FoundFlag.load() == 0) {
    const Text sentence = TakeSentence(*run, sentence_number);

    RequestContext context;
    context.settings = &run->settings();
    context.stop = CurrentStopToken();
    context.requests = run->request_counter();
    context.fetch = run->fetch();

    Search(*run, context, sentence, document);
    CompareResults(*run, context, document);
  }

  exit.Finish();
  document.Destroy();
}

}  // namespace articlecheck
