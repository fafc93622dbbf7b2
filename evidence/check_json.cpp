/*
 * Turns a check's results into one-line JSON objects: an article line for each reported article, a
 * summary line for a finished check, or a summary for a file that could not be read. Each line
 * starts from LineStart, so "type" and then "file" come first. The remaining fields are merged
 * after them with update, which keeps insertion order in an ordered_json. GBK texts are converted
 * to UTF-8 before they enter the tree, and Dump writes the whole object without line breaks.
 */
#include "evidence/check_json.h"

#include <nlohmann/json.hpp>

#include "data/charset_codec.h"
#include "evidence/failure_causes.h"

namespace articlecheck {
namespace {

using json = nlohmann::ordered_json;

std::string Dump(const json& value) {
  // A byte that is not UTF-8 cannot come out of GbkToUtf8, but the dump must
  // never throw on the way out.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The share of an article's sentences that were matched: 7 of 10 gives 0.7. When there are no
// sentences it returns 0 instead of dividing by zero.
double Similarity(size_t matched, int sentences) {
  return sentences > 0 ? static_cast<double>(matched) / sentences : 0.0;
}

// {name: count} for the causes counted, the names in alphabetical order.
nlohmann::json CountsByName(const FailureCounts& counts) {
  // This is a plain nlohmann::json, not the ordered alias. Its object keys stay sorted, which is
  // where the alphabetical order comes from.
  nlohmann::json out = nlohmann::json::object();
  // The loop starts at 1, so the cause with value 0 is never listed. Causes counted zero times are
  // left out, so a check without failures gets {}.
  for (int i = 1; i < kFailureCauseCount; ++i) {
    if (counts.by_cause[i] > 0) {
      out[std::string(FailureCauseName(static_cast<FailureCause>(i)))] = counts.by_cause[i];
    }
  }
  return out;
}

// {"type": type, "file": file} (no "file" when it is empty), for the fields
// to follow.
json LineStart(std::string_view type, std::string_view file) {
  json line = {{"type", type}};
  if (!file.empty()) line["file"] = std::string(file);
  return line;
}

}  // namespace

// kNoSentences shares "not_found" with kNotFound. The return after the switch covers a value
// outside the enumerators.
std::string_view VerdictName(CheckVerdict verdict) {
  switch (verdict) {
    case CheckVerdict::kFound:
      return "found";
    case CheckVerdict::kNotFound:
    case CheckVerdict::kNoSentences:
      return "not_found";
    case CheckVerdict::kInconclusive:
      return "inconclusive";
    case CheckVerdict::kStopped:
      return "interrupted";
  }
  return "inconclusive";
}

std::string ArticleJsonLine(const ReportedArticle& article, std::string_view file) {
  json line = LineStart("article", file);
  // "matched" is the article's own count, while "held" and "similarity" use the size of
  // matched_sentences. update appends all of these after "type" and "file".
  line.update(json{{"url", GbkToUtf8(article.url)},
                   {"matched", article.matched},
                   {"held", article.matched_sentences.size()},
                   {"sentences", article.sentences},
                   {"threshold", article.threshold},
                   {"title", GbkToUtf8(article.title)},
                   {"similarity", Similarity(article.matched_sentences.size(), article.sentences)},
                   {"matched_sentences", article.matched_sentences}});
  return Dump(line);
}

std::string SummaryJsonLine(const CheckOutcome& outcome, std::string_view file) {
  // This is used when the outcome has no ledger, so every list below comes out empty and every
  // ledger count keeps its default.
  const CheckLedger empty;
  const CheckLedger& ledger = outcome.ledger ? *outcome.ledger : empty;
  const CheckProgress& f = outcome.figures;
  // The URLs are converted once and indexed like ledger.articles. Each sentence's found_in indices
  // can then be turned into addresses without converting again.
  std::vector<std::string> urls;
  urls.reserve(ledger.articles.size());
  for (const LedgerArticle& article : ledger.articles) urls.push_back(GbkToUtf8(article.url));

  json sentences = json::array();
  for (const LedgerSentence& sentence : ledger.sentences) {
    json entry = {{"number", sentence.number},
                  {"text", GbkToUtf8(sentence.text)},
                  {"search", SearchStateName(sentence.search)}};
    // A "cause" key is written only for a failed search. Other states carry none at all.
    if (sentence.search == SearchState::kFailed) {
      entry["cause"] = FailureCauseName(sentence.cause);
    }
    json found_in = json::array();
    for (int index : sentence.found_in) found_in.push_back(urls[index]);
    entry["found_in"] = std::move(found_in);
    sentences.push_back(std::move(entry));
  }

  json articles = json::array();
  for (size_t i = 0; i < ledger.articles.size(); ++i) {
    const LedgerArticle& article = ledger.articles[i];
    json entry = {{"url", urls[i]},
                  {"title", GbkToUtf8(article.title)},
                  {"download", DownloadStateName(article.download)}};
    if (article.download == DownloadState::kFailed)
      entry["cause"] = FailureCauseName(article.cause);
    entry["matched_sentences"] = article.matched_sentences;
    // Here the similarity comes from the ledger. The article line instead computes its own from
    // matched_sentences and sentences.
    entry["similarity"] = ledger.Similarity(article);
    entry["reached_threshold"] = article.reached_threshold;
    articles.push_back(std::move(entry));
  }

  // "cause" is null when MainFailureCause yields kNone, and "miss_chance" is null when the ledger
  // holds no value, so scripts can test both for null.
  const FailureCause cause = MainFailureCause(outcome);
  json line = LineStart("summary", file);
  line.update(
      json{{"verdict", VerdictName(outcome.verdict)},
           {"sentences", std::move(sentences)},
           {"articles", std::move(articles)},
           {"requests", f.requests},
           {"threshold", ledger.threshold},
           {"skipped_articles", ledger.skipped_articles},
           {"too_short", ledger.too_short},
           {"cause", cause == FailureCause::kNone ? json(nullptr)
                                                  : json(std::string(FailureCauseName(cause)))},
           {"searched", f.searched},
           {"search_failed", f.search_failed},
           {"not_searched", f.not_searched},
           {"articles_compared", f.articles_compared},
           {"articles_failed", f.articles_failed},
           {"reported", f.reported},
           {"budget", f.budget},
           {"skipped_by_budget", f.skipped_by_budget},
           {"miss_chance", ledger.miss_chance ? json(*ledger.miss_chance) : json(nullptr)},
           {"search_failures", json(CountsByName(f.search_failures))},
           {"article_failures", json(CountsByName(f.article_failures))}});
  // Only a check that had own addresses says how many entries they took.
  if (ledger.own_addresses > 0) line["own_left_out"] = ledger.own_left_out;
  return Dump(line);
}

std::string UnreadableJsonLine(std::string_view file, std::string_view error) {
  json line = LineStart("summary", file);
  line["verdict"] = "unreadable";
  line["error"] = std::string(error);
  return Dump(line);
}

}  // namespace articlecheck
