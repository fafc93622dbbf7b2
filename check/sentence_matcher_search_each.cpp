// The Windows build has no multi-pattern scanner: every distinct sentence is
// searched on its own (SearchEach), with the same answers.
#include "check/sentence_matcher.h"

namespace articlecheck {

// Never called: no database or scratch space is ever made here.
void HsDatabaseFree::operator()(hs_database*) const {}
void HsScratchFree::operator()(hs_scratch*) const {}

bool SentenceMatcher::PlatformHasScanner() { return false; }

void SentenceMatcher::BuildScanner() {}

SentenceMatcher::Scratch::Scratch(const SentenceMatcher&) {}

bool SentenceMatcher::Scan(std::string_view, Scratch&) const { return false; }

}  // namespace articlecheck
