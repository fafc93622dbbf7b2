#include "evidence/check_json.h"

#include <nlohmann/json.hpp>

#include "data/charset_codec.h"

namespace articlecheck {
namespace {

using json = nlohmann::ordered_json;

std::string Dump(const json& value) {
  // A byte that is not UTF-8 cannot come out of GbkToUtf8, but the dump must
  // never throw on the way out.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

double Similarity(size_t matched, int sentences) {
  return sentences > 0 ? static_cast<double>(matched) / sentences : 0.0;
}

}  // namespace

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

std::string ArticleJsonLine(const ReportedArticle& article) {
  json line = {{"type", "article"},
               {"url", GbkToUtf8(article.url)},
               {"matched", article.matched},
               {"held", article.matched_sentences.size()},
               {"sentences", article.sentences},
               {"threshold", article.threshold},
               {"title", GbkToUtf8(article.title)},
               {"similarity", Similarity(article.matched_sentences.size(), article.sentences)},
               {"matched_sentences", article.matched_sentences}};
  return Dump(line);
}

std::string SummaryJsonLine(CheckVerdict verdict, const CheckLedger& ledger, int requests) {
  std::vector<std::string> urls;
  urls.reserve(ledger.articles.size());
  for (const LedgerArticle& article : ledger.articles) urls.push_back(GbkToUtf8(article.url));

  json sentences = json::array();
  for (const LedgerSentence& sentence : ledger.sentences) {
    json entry = {{"number", sentence.number},
                  {"text", GbkToUtf8(sentence.text)},
                  {"search", SearchStateName(sentence.search)}};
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
    entry["similarity"] = ledger.Similarity(article);
    entry["reached_threshold"] = article.reached_threshold;
    articles.push_back(std::move(entry));
  }

  json line = {{"type", "summary"},
               {"verdict", VerdictName(verdict)},
               {"sentences", std::move(sentences)},
               {"articles", std::move(articles)},
               {"requests", requests},
               {"threshold", ledger.threshold},
               {"skipped_articles", ledger.skipped_articles},
               {"too_short", ledger.too_short}};
  return Dump(line);
}

}  // namespace articlecheck
