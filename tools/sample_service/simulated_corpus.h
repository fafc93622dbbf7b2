// The corpus of the search simulation (--simulate): texts to check, each
// one a case whose truth is known, and the pages of a simulated web, all
// made from a source of Chinese prose and a seed.
//
// The source is UTF-8 text laid out as a book in text form (the Debian
// Reference's text edition, see tools/corpus/README.md): paragraphs between
// blank lines, body lines indented, headings at the left margin, long lines
// wrapped. A paragraph is prose when every line is indented, no line begins
// with "|", "+", "$", "#" or "%" (tables and commands), at least 60 % of its
// characters other than spaces are Chinese, and it holds none of & < > " *
// | (which a page would escape or a check would cut at) and nothing GBK
// lacks. Wrapped lines are joined without a separator, or with one space
// where either side of the break is ASCII; no-break spaces become spaces
// and a leading "* " bullet is dropped.
//
// Cases: each the prose paragraphs met going on through the source from a
// place the seed picks, until they hold 30 to 120 sentences
// (sentence_rule.h), cut right after the last one. A paragraph any of whose
// sentences occurs in another paragraph of the source (a repeated warning,
// say) is passed over, so no page but a copy holds a case's sentence; no two
// cases share a paragraph. About 60 % of the cases
// are copies: one page holds the text
//   whole      every sentence, between paragraphs of unrelated prose;
//   middle     a run of consecutive sentences, 30 to 100 % of them, cut
//              from the text as it stands, between unrelated prose;
//   selection  30 to 100 % of the sentences, shuffled, joined into
//              paragraphs of two to five by "，" and closed by "。".
// The others are originals, held by no page.
// Unrelated pages: the prose no case uses, three to ten consecutive
// paragraphs a page. Page ids are 2001 on, in an order that says nothing
// about what a page is.
//
// The same source, seed and case count give the same corpus on every
// platform (no standard distribution is used).
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SIMULATED_CORPUS_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SIMULATED_CORPUS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/sample_service/corpus.h"

namespace articlecheck::sample {

inline constexpr int kMinCaseSentences = 30;
inline constexpr int kMaxCaseSentences = 120;
inline constexpr int kFirstPageId = 2001;

struct SimulationOptions {
  std::uint64_t seed = 1;
  int cases = 10;  // at least 1
};

enum class CopySpread { kOriginal, kWhole, kMiddle, kSelection };

// "original", "whole", "middle", "selection".
const char* SpreadName(CopySpread spread);

struct SimulatedCase {
  int number = 0;                       // 1, 2, ...
  std::vector<std::string> paragraphs;  // UTF-8, the text's paragraphs
  std::vector<std::string> sentences;   // the text's sentences in order
  CopySpread spread = CopySpread::kOriginal;
  int page_id = 0;  // the copy's page; 0 for an original
  int held = 0;     // sentences of the text (each occurrence) the copy holds
  // Sentences of the text that some page other than its copy holds
  // (0 by construction; kept so that a reader can see it).
  int stray = 0;

  // The text as a file holds it: the paragraphs separated by blank lines.
  std::string Text() const;
};

class SimulatedCorpus {
 public:
  // Builds the corpus; false with the reason in *error when the source holds
  // too little prose for that many cases.
  static bool Build(std::string_view source, const SimulationOptions& options, SimulatedCorpus* out,
                    std::string* error);

  const std::vector<SimulatedCase>& cases() const { return cases_; }
  // Every page: copies and unrelated prose.
  const std::vector<CorpusArticle>& pages() const { return pages_; }

  // The number of the case whose text has this sentence; 0 for none.
  int CaseOf(std::string_view sentence) const;

 private:
  std::vector<SimulatedCase> cases_;
  std::vector<CorpusArticle> pages_;
  std::unordered_map<std::string, int> case_of_sentence_;
};

// The prose paragraphs of `source` as described above, in source order.
std::vector<std::string> ProseParagraphs(std::string_view source);

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SIMULATED_CORPUS_H_
