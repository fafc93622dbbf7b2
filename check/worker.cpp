#include "check/worker.h"

#include <algorithm>
#include <new>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "check/article_address.h"
#include "check/check_bounds.h"
#include "check/own_address.h"
#include "check/run_state.h"
#include "check/search_requests.h"
#include "check/sentence_matcher.h"
#include "data/json_document.h"
#include "data/translation.h"
#include "threads/stop_link.h"
#include "threads/thread_kit.h"
#include "threads/wait.h"
#include "web/article_title.h"

namespace articlecheck {

namespace {

// Gives back the worker's place however the routine is left. A worker that
// runs to its end does so under the lock (Finish); one that is stopped on
// the way cannot wait for the lock any more, and the count is an atomic.
class WorkerExit {
 public:
  explicit WorkerExit(CheckRun& run) : run_(run) {}
  ~WorkerExit() {
    if (!place_returned_) run_.state().places.GiveBack();
    run_.ThreadEnded();
  }
  void Finish() {
    LockHolder hold(run_.state().RunLock);
    run_.state().places.GiveBack();
    place_returned_ = true;
  }

 private:
  CheckRun& run_;
  bool place_returned_ = false;
};

// The report step: lists the article unless this process listed its address
// before; either way the check has its answer and searches no further (a
// listed address is listed once, but searching on could only find what is
// known). Holds the lock for the whole step so that the address check, the
// listed article and the flag form one unit; `article` is filled before.
void Report(CheckRun& run, const ReportedArticle& article) {
  LockHolder hold(run.state().RunLock);
  if (!run.state().ReportedUrls.insert(article.url).second) {
    run.FoundFlag.store(1);
    run.CountAlreadyListed();
    run.NotifyProgress();
    return;
  }
  run.CallView([&](CheckEvents& view) { view.OnArticleListed(article); });
  run.FoundFlag.store(1);
  run.CountReported();
  run.NotifyProgress();
}

// Finds the check's sentences in `page`, read once. Without the lock: the
// matcher is only read once the sentences are stored, and the scratch is
// this worker's own. Workers compare their pages side by side; what
// decides the verdict (the report step) still runs as one unit under the
// lock.
SentenceHits Match(CheckRun& run, SentenceMatcher::Scratch& scratch, const Text& page) {
  SentenceHits hits;
  run.sentence_matcher().FindSentences(page, scratch, &hits);
  return hits;
}

// Reports the page at `url` once MatchThreshold of the check's sentences
// were found in it. The count goes through the sentences in order, so the
// report comes at the same sentence as with one search per sentence, and a
// sentence that appears twice in the text counts twice. The same hits give
// the same report whether this worker downloaded the page, another did, or
// an earlier check.
void Judge(CheckRun& run, const Text& url, const SentenceHits& hits) {
  const int sentence_count = run.SentenceCount.load();
  int match_count = 0;
  for (int j = 1; j <= sentence_count; ++j) {
    if (j <= static_cast<int>(hits.size()) && hits[j - 1]) {
      ++match_count;
      if (match_count >= run.MatchThreshold.load()) {
        ReportedArticle article;
        article.url = url;
        article.matched = match_count;
        article.sentences = sentence_count;
        article.threshold = run.MatchThreshold.load();
        // Whoever compared the page recorded its title before settling it.
        article.title = run.ledger_recorder().TitleOf(url);
        for (size_t i = 0; i < hits.size(); ++i) {
          if (hits[i]) article.matched_sentences.push_back(static_cast<int>(i) + 1);
        }
        Report(run, article);
        return;
      }
    }
    PumpPendingInput();
  }
}

// Phase one: tells that the search begins and takes the worker's sentence
// (the empty text for a number outside the check's sentences). The flag is
// read again under the lock: a worker that waited here while another one
// reported tells nothing, so that no searching text follows the found one.
Text TakeSentence(CheckRun& run, int sentence_number) {
  LockHolder hold(run.state().RunLock);
  if (run.FoundFlag.load() == 0) {
    run.CallView([&](CheckEvents& view) { view.OnSentenceSearching(sentence_number); });
  }
  const TextList& sentences = run.sentences();
  if (sentence_number >= 1 && sentence_number <= static_cast<int>(sentences.size())) {
    return sentences[sentence_number - 1];
  }
  return Text();
}

// Why a request gave nothing to work with: the exchange's own failure, a
// status outside 2xx, or a body that is not what was asked for (`usable`
// false, described by `unusable`). kNone when it gave something.
RequestError AnswerError(const RequestStatus& status, bool usable, const std::string& unusable) {
  if (status.error.cause != FailureCause::kNone) return status.error;
  if (!IsSuccessStatus(status.http_status)) {
    return {FailureCause::kHttpErrorStatus, "HTTP status " + std::to_string(status.http_status),
            status.host};
  }
  if (!usable) return {FailureCause::kUnexpectedAnswer, unusable, status.host};
  return {};
}

// True for an address this check downloads: an article page of the article
// host that may be requested. An address that would never be requested is
// passed over like one that is no article address, not counted as a failed
// download.
bool IsWantedArticle(const CheckRun& run, const Text& url) {
  return IsArticleUrl(url, run.settings().article_host) && IsFetchableUrl(url);
}

// The article addresses of a parsed result list, in the list's order: the
// first kMaxArticlesPerList distinct ones. The ones after them are counted
// as skipped.
TextList ArticleUrls(CheckRun& run, const JsonDocument& document) {
  TextList urls;
  int skipped = 0;
  const int result_count = ResultCount(document);
  for (int i = 1; i <= result_count; ++i) {
    Text url = ResultUrl(document, i - 1);
    if (!IsWantedArticle(run, url)) continue;
    // Named twice in one list, it is still one page.
    if (std::find(urls.begin(), urls.end(), url) != urls.end()) continue;
    if (static_cast<int>(urls.size()) == kMaxArticlesPerList) {
      ++skipped;
      continue;
    }
    urls.push_back(std::move(url));
  }
  run.CountSkipped(skipped);
  return urls;
}

// Leaves the writer's own pages (own_addresses) out of `urls`, counting
// them: a result list keeps them, so that the memory of earlier checks
// answers the same whatever the setting says later.
void LeaveOutOwn(CheckRun& run, TextList& urls) {
  const std::vector<std::string>& own = run.settings().own_addresses;
  if (own.empty()) return;
  const auto left_out =
      std::erase_if(urls, [&own](const Text& url) { return IsOwnAddress(url, own); });
  run.CountOwn(static_cast<int>(left_out));
}

// True, after telling the check, when `status` is the search service's
// verification answer.
bool AskedForVerification(CheckRun& run, const RequestStatus& status) {
  if (status.error.cause != FailureCause::kVerificationRequired) return false;
  run.Halt(FailureCause::kVerificationRequired);
  return true;
}

// Counts and records a search that failed before its result list was asked
// for; `sent` when a request went out for it (the network rule counts those).
void FailSearch(CheckRun& run, int sentence_number, const RequestError& error, bool sent) {
  run.CountSearch(error);
  run.RecordSearch(sentence_number, SearchState::kFailed, error.cause);
  if (sent) run.NoteSearchEnd(error.cause);
  run.NotifyProgress();
}

// True when the check stopped searching while this request was under way
// and the request was abandoned for it.
bool Abandoned(const CheckRun& run, const RequestStatus& status) {
  return status.error.cause == FailureCause::kStopped && run.halted();
}

// Phase two: the article addresses of the sentence's result list, from the
// memory of earlier checks when it answered this sentence, else from the
// search page (for its lid token) and the result list. Counts the search as
// answered when the list came with a success status and holds "data.list"
// as an array, even an empty one; only an answered search is remembered.
// Once the check has stopped searching (CheckRun::Halt: the search service
// asked for a verification, the first searches all failed on the network, or
// memory ran out), no further search request goes out: a search not finished
// by then is abandoned and stays uncounted, as a sentence never searched.
// `context.stop` also ends at that stop.
TextList Search(CheckRun& run, const RequestContext& context, int sentence_number,
                const Text& sentence, JsonDocument& document) {
  TextList urls;
  if (run.halted()) return urls;
  if (run.memory().FindSearch(sentence_number, &urls)) {
    // Kept by an earlier check, perhaps under an older address rule: what
    // is downloaded now passes today's.
    std::erase_if(urls, [&run](const Text& url) { return !IsWantedArticle(run, url); });
    LeaveOutOwn(run, urls);
    run.CountRememberedSearch();
    run.RecordResults(sentence_number, urls);
    run.RecordSearch(sentence_number, SearchState::kMemory);
    run.NotifyProgress();
    return urls;
  }
  // A sentence too long to search is not sent: it fails on its own.
  if (RequestError error = CheckSearchableSentence(sentence_number, sentence);
      error.cause != FailureCause::kNone) {
    FailSearch(run, sentence_number, error, false);
    return urls;
  }
  RequestStatus page_status;
  Text page = SearchPageRequest(context, sentence, &page_status);
  PumpPendingInput();  // a stop aborted the transfer: its empty page means nothing
  if (AskedForVerification(run, page_status)) {
    run.CountSearch(page_status.error);
    run.NotifyProgress();
    return urls;
  }
  if (run.halted()) return urls;
  Text lid = ExtractLid(page);
  // A search page that failed, or whose lid no service gives, ends the
  // search with its own cause: a result list asked for with no lid (or
  // that lid) would only be refused, and its refusal named instead.
  if (RequestError error = AnswerError(
          page_status, lid.size() <= kMaxLidBytes,
          Format(_("the search page's lid token is %zu bytes long; at most %zu are taken"),
                 lid.size(), kMaxLidBytes));
      error.cause != FailureCause::kNone) {
    FailSearch(run, sentence_number, error, true);
    return urls;
  }

  RequestStatus list_status;
  Text list = ResultListRequest(context, sentence, lid, &list_status);
  PumpPendingInput();
  AskedForVerification(run, list_status);
  if (Abandoned(run, list_status)) return urls;
  bool parsed = document.Parse(list);
  RequestError error = AnswerError(list_status, parsed && IsResultList(document),
                                   _("the answer is not a result list"));
  urls = ArticleUrls(run, document);
  if (error.cause == FailureCause::kNone) {
    run.memory().RememberSearch(sentence_number, urls);
    run.RecordResults(sentence_number, urls);
  }
  LeaveOutOwn(run, urls);
  run.CountSearch(error);
  run.RecordSearch(
      sentence_number,
      error.cause == FailureCause::kNone ? SearchState::kAnswered : SearchState::kFailed,
      error.cause);
  run.NoteSearchEnd(error.cause);
  run.NotifyProgress();
  return urls;
}

// How often a worker that waits for another worker's download looks again.
constexpr int kAwaitStepMs = 5;

// An address this worker met while another worker was downloading it.
struct Awaited {
  Text url;
  int attempt = 0;
};

// True when the page holding `hits` reaches MatchThreshold (and holds a
// sentence at all).
bool ReachesThreshold(CheckRun& run, const SentenceHits& hits) {
  const auto held = std::count(hits.begin(), hits.end(), 1);
  return held > 0 && held >= run.MatchThreshold.load();
}

// Downloads the page at `url`, which this worker holds in flight, compares
// it and settles it in the ledger: a page that came with success is kept as
// compared (and in the memory of earlier checks), a failed one is not, so
// the next worker to meet it tries again. A failed download is never
// compared, whatever its answer held: an error page that quotes the text is
// no published article. A page the memory knows for every sentence of the
// check is taken from there without a request. Returns the sentences the
// page holds; none for a failed download.
// nullopt when the check's downloads are all taken: the address is counted
// as skipped and given up in the ledger (a worker waiting for it compares
// nothing), never requested.
std::optional<SentenceHits> Download(CheckRun& run, const RequestContext& context,
                                     SentenceMatcher::Scratch& scratch, const Text& url) {
  SentenceHits hits;
  if (Text title; run.memory().FindArticle(url, &hits, &title)) {
    run.CountRememberedArticle();
    // The memory keeps which sentences a page holds and its title, not the
    // page.
    run.RecordArticle(url, std::move(title), DownloadState::kMemory, FailureCause::kNone, hits,
                      ReachesThreshold(run, hits));
    LockHolder hold(run.state().RunLock);
    run.ledger().Settle(url, hits);
    return hits;
  }
  if (!run.TakeDownload()) {
    run.CountSkipped(1);
    LockHolder hold(run.state().RunLock);
    run.ledger().Fail(url);
    return std::nullopt;
  }
  RequestStatus article_status;
  Text article = ArticlePageRequest(context, url, &article_status);
  PumpPendingInput();
  RequestError error =
      // An empty page with a success status was answered: it holds nothing.
      AnswerError(article_status, true, "");
  run.CountArticle(error);
  if (error.cause != FailureCause::kNone) {
    run.RecordArticle(url, Text(), DownloadState::kFailed, error.cause, hits, false);
    LockHolder hold(run.state().RunLock);
    run.ledger().Fail(url);
    return hits;
  }
  hits = Match(run, scratch, article);
  Text title = ExtractTitle(article);
  run.memory().RememberArticle(url, hits, title);
  // The comparison gave every sentence the page holds: the evidence takes
  // them from there, in one short stretch of its own lock, before the page
  // is settled for the workers waiting for it.
  run.RecordArticle(url, std::move(title), DownloadState::kOk, FailureCause::kNone, hits,
                    ReachesThreshold(run, hits));
  LockHolder hold(run.state().RunLock);
  run.ledger().Settle(url, hits);
  return hits;
}

// Phase three: compares every article address of the result list with the
// check's sentences, until one is reported (by this worker or another). Each
// address is downloaded at most once with success per check: one compared
// already is judged from its hits; one another worker is downloading is
// left for the end, when this worker collects that worker's outcome (a
// cooperative wait: a stop ends it at once).
void CompareResults(CheckRun& run, const RequestContext& context, const TextList& urls) {
  SentenceMatcher::Scratch scratch(run.sentence_matcher());
  std::vector<Awaited> awaited;
  for (const Text& url : urls) {
    // Once the check stopped searching no new download starts; one under
    // way (here or in another worker) finishes.
    if (run.halted()) return;
    SentenceHits hits;
    int attempt = 0;
    ArticleLedger::State state;
    {
      LockHolder hold(run.state().RunLock);
      state = run.ledger().Meet(url, &hits, &attempt);
    }
    if (state == ArticleLedger::State::kInFlight) {
      awaited.push_back({url, attempt});
      continue;
    }
    if (state == ArticleLedger::State::kCompared) {
      run.CountSharedArticle();
    } else if (std::optional<SentenceHits> downloaded = Download(run, context, scratch, url)) {
      hits = std::move(*downloaded);
    } else {
      continue;  // skipped
    }
    run.NotifyProgress();
    Judge(run, url, hits);
    if (run.FoundFlag.load() != 0) return;
    PumpPendingInput();
  }
  for (Awaited& wait : awaited) {
    SentenceHits hits;
    for (;;) {
      // A worker that ran out of memory may have left its download in
      // flight for good; once the check stopped nobody waits for it.
      if (run.FoundFlag.load() != 0 || run.halted()) return;
      ArticleLedger::State state;
      {
        LockHolder hold(run.state().RunLock);
        state = run.ledger().Await(wait.url, &hits, &wait.attempt);
      }
      if (state != ArticleLedger::State::kInFlight) break;
      Delay(kAwaitStepMs);
    }
    run.CountSharedArticle();
    run.NotifyProgress();
    Judge(run, wait.url, hits);
    if (run.FoundFlag.load() != 0) return;
    PumpPendingInput();
  }
}

}  // namespace

void Worker(const std::shared_ptr<CheckRun>& run, int sentence_number) {
  WorkerExit exit(*run);
  try {
    JsonDocument document;

    if (run->FoundFlag.load() == 0 && !run->halted()) {
      const Text sentence = TakeSentence(*run, sentence_number);

      RequestContext context;
      context.settings = &run->settings();
      context.stop = CurrentStopToken();
      context.requests = run->request_counter();
      context.fetch = run->fetch();

      // The search's transfers also end when the check stops searching.
      std::stop_source search_stop;
      const StopLink thread_link(CurrentStopToken(), search_stop);
      const StopLink check_link(run->search_stop(), search_stop);
      RequestContext search_context = context;
      search_context.stop = search_stop.get_token();

      const TextList urls = Search(*run, search_context, sentence_number, sentence, document);
      CompareResults(*run, context, urls);
    }

    exit.Finish();
    document.Destroy();
  } catch (const std::bad_alloc&) {
    // Unwinding gave back what this worker held, its place included (by
    // `exit`, after this). A check that lost part of its work proves
    // nothing; it ends inconclusive, and the process goes on.
    run->Halt(FailureCause::kOutOfMemory);
  }
}

}  // namespace articlecheck
