/*
 * Each sentence is mapped to a distinct pattern id, and its answer is read from a per-pattern
 * found flag. FindSentences fills those flags with the one-pass Scan and, when Scan stops early or
 * has no scanner, with one search per pattern not yet found.
 */
#include "check/sentence_matcher.h"

#include <unordered_map>

#include "data/pattern_finder.h"

namespace articlecheck {

SentenceMatcher::SentenceMatcher(const TextList& sentences, bool one_pass) {
  std::unordered_map<std::string_view, unsigned> ids;
  sentence_pattern_.reserve(sentences.size());
  for (const Text& sentence : sentences) {
    if (sentence.empty()) {
      sentence_pattern_.push_back(kNoPattern);
      continue;
    }
    // The map's keys view the caller's sentences, which live through the constructor; patterns_
    // keeps copies. For {"a", "", "b", "a"} this gives patterns_ {"a", "b"} and sentence_pattern_
    // {0, kNoPattern, 1, 0}.
    auto [it, added] = ids.emplace(sentence, static_cast<unsigned>(patterns_.size()));
    if (added) patterns_.push_back(sentence);
    sentence_pattern_.push_back(it->second);
  }
  if (!patterns_.empty() && one_pass) BuildScanner();
}

void SentenceMatcher::SearchEach(std::string_view page, Scratch& scratch) const {
  for (size_t id = 0; id < patterns_.size(); ++id) {
    // Patterns that a partial scan already found are not searched again.
    if (scratch.found_[id]) continue;
    PatternFinder finder(patterns_[id], /*ignore_case=*/false);
    scratch.found_[id] = finder.Find(page, 0) != PatternFinder::kNotFound;
  }
}

void SentenceMatcher::FindSentences(std::string_view page, Scratch& scratch,
                                    std::vector<char>* found) const {
  // The scratch is reused from page to page, so its flags are cleared for each page.
  scratch.found_.assign(patterns_.size(), 0);
  if (!Scan(page, scratch)) SearchEach(page, scratch);
  found->resize(sentence_pattern_.size());
  for (size_t i = 0; i < sentence_pattern_.size(); ++i) {
    const unsigned id = sentence_pattern_[i];
    (*found)[i] = id != kNoPattern && scratch.found_[id];
  }
}

}  // namespace articlecheck
