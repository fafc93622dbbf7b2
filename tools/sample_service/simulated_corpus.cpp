/*
 * Turns a source text into a simulated search corpus. ProseParagraphs extracts indented, mostly
 * Chinese prose paragraphs. Build groups runs of usable paragraphs into numbered cases, makes
 * unrelated pages from the leftovers and, for some cases, a copy page holding all or part of the
 * case's sentences. Page ids are shuffled, and each case records its copy page and how many of its
 * sentences that page and the other pages hold. CaseOf answers from the sentence map that Build
 * fills.
 */
#include "tools/sample_service/simulated_corpus.h"

#include <string.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "data/charset_codec.h"
#include "tools/sample_service/code_points.h"
#include "tools/sample_service/sentence_rule.h"
#include "tools/sample_service/simulation_random.h"

namespace articlecheck::sample {
namespace {

// A case gets a copy page when its Unit() draw falls below this.
constexpr double kCopyChance = 0.6;
// The least share of a case's sentences that a middle or selection copy keeps.
constexpr double kLeastShare = 0.3;
// The least share of non-blank code points that must be Chinese for a block to count as prose.
constexpr double kProseChineseShare = 0.6;

std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

bool IsChinese(char32_t c) { return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF); }

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

std::string_view Trim(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

bool Holds(std::string_view page, std::string_view sentence) {
  // A byte substring search; the sentences searched for are at least 28 GBK bytes, so the needle
  // is never empty.
  return memmem(page.data(), page.size(), sentence.data(), sentence.size()) != nullptr;
}

// One block of lines as a prose paragraph; false when the block is no prose.
bool JoinProse(const std::vector<std::string>& lines, std::string* paragraph) {
  paragraph->clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Every line of a prose block starts with a space or tab; a single unindented line rejects the
    // whole block.
    if (lines[i].empty() || (lines[i][0] != ' ' && lines[i][0] != '\t')) return false;
    std::string_view line = Trim(lines[i]);
    if (line.empty() || std::string_view("|+$#%").find(line[0]) != std::string_view::npos) {
      return false;
    }
    // A leading "* " is dropped on the first line only.
    if (i == 0 && line.substr(0, 2) == "* ") line = Trim(line.substr(2));
    // Lines are joined with a space only when the text so far ends, or the next line begins, with
    // ASCII; two Chinese lines join directly.
    if (!paragraph->empty() && (IsAscii(paragraph->back()) || IsAscii(line.front()))) {
      *paragraph += ' ';
    }
    *paragraph += line;
  }
  if (paragraph->find_first_of("&<>\"*|") != std::string::npos) return false;
  // Only paragraphs that come back unchanged from a round trip through GBK are kept.
  if (GbkToUtf8(Utf8ToGbk(*paragraph)) != *paragraph) return false;
  std::size_t chinese = 0, visible = 0;
  ForEachCodePoint(*paragraph, [&](char32_t c) {
    if (c == ' ' || c == '\t') return;
    ++visible;
    if (IsChinese(c)) ++chinese;
  });
  // Example: 10 visible code points with 6 Chinese pass, since 6 ≥ 0.6 × 10; a paragraph with no
  // visible code point fails.
  return visible > 0 && chinese >= kProseChineseShare * visible;
}

std::vector<std::string> SentencesOf(std::string_view paragraph) {
  std::vector<std::string> sentences;
  for (const SentenceSpan& span : SentenceSpans(paragraph)) {
    sentences.emplace_back(paragraph.substr(span.begin, span.end - span.begin));
  }
  return sentences;
}

// `text` up to and with the separator after `end` (a sentence's end).
std::string_view ThroughSeparator(std::string_view text, std::size_t end) {
  // The character at `end` is the separator; its whole UTF-8 length is taken so that a wide
  // separator stays whole. At the end of the text nothing is added.
  if (end < text.size()) end += SequenceLength(text[end]);
  return text.substr(0, end);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // Empty lines are dropped.
    if (end > start) lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The body of a copy page for `copy` as its spread says.
std::vector<std::string> CopyBody(const SimulatedCase& copy, SimulationRandom& random) {
  const int n = static_cast<int>(copy.sentences.size());
  // A whole copy repeats the case's paragraphs as they are.
  if (copy.spread == CopySpread::kWhole) return copy.paragraphs;
  const double share = kLeastShare + (1.0 - kLeastShare) * random.Unit();
  // Example: 10 sentences and a draw of 0.5 give share 0.65 and k = 7; the clamp keeps k within
  // 1..n.
  const int k = std::clamp(static_cast<int>(share * n + 0.5), 1, n);
  if (copy.spread == CopySpread::kMiddle) {
    // Joining with "\n", itself a separator, cuts where the per-paragraph cuts fell, so `spans`
    // lines up one to one with copy.sentences.
    std::string text;
    for (const std::string& paragraph : copy.paragraphs) {
      if (!text.empty()) text += '\n';
      text += paragraph;
    }
    const std::vector<SentenceSpan> spans = SentenceSpans(text);
    const int first = random.Below(n - k + 1);
    const std::size_t begin = spans[first].begin;
    const std::string_view run = ThroughSeparator(text, spans[first + k - 1].end);
    // The run keeps the text between its sentences, and splitting at newlines turns it back into
    // paragraphs.
    return SplitLines(run.substr(begin));
  }
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  // This partial shuffle leaves k distinct sentence indices in order[0..k), in random order.
  for (int i = 0; i < k; ++i) std::swap(order[i], order[i + random.Below(n - i)]);
  std::vector<std::string> body;
  for (int i = 0; i < k;) {
    // Paragraphs of two to five sentences each; the last one may have fewer.
    const int group = std::min(k - i, random.Between(2, 5));
    std::string paragraph;
    for (int j = 0; j < group; ++j, ++i) {
      if (j > 0) paragraph += "\xEF\xBC\x8C";  // "，"
      paragraph += copy.sentences[order[i]];
    }
    body.push_back(paragraph + "\xE3\x80\x82");  // "。"
  }
  return body;
}

}  // namespace

const char* SpreadName(CopySpread spread) {
  switch (spread) {
    case CopySpread::kWhole:
      return "whole";
    case CopySpread::kMiddle:
      return "middle";
    case CopySpread::kSelection:
      return "selection";
    case CopySpread::kOriginal:
      break;
  }
  // kOriginal, and any value outside the enumerators, reads as "original".
  return "original";
}

std::string SimulatedCase::Text() const {
  std::string text;
  for (const std::string& paragraph : paragraphs) text += paragraph + "\n\n";
  return text;
}

std::vector<std::string> ProseParagraphs(std::string_view source) {
  std::vector<std::string> prose;
  std::vector<std::string> block;
  std::string paragraph;
  auto flush = [&] {
    if (!block.empty() && JoinProse(block, &paragraph)) prose.push_back(paragraph);
    block.clear();
  };
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string line(source.substr(start, end - start));
    std::erase(line, '\r');
    // Each of these two-byte sequences becomes one space, so Trim and the indent test treat it as
    // blank.
    for (std::size_t at = line.find("\xC2\xA0"); at != std::string::npos;
         at = line.find("\xC2\xA0", at)) {
      line.replace(at, 2, " ");
    }
    // A blank line closes the current block; a run of blank lines leaves empty blocks, which flush
    // skips.
    if (Trim(line).empty()) {
      flush();
    } else {
      block.push_back(std::move(line));
    }
    start = end + 1;
  }
  flush();
  return prose;
}

bool SimulatedCorpus::Build(std::string_view source, const SimulationOptions& options,
                            SimulatedCorpus* out, std::string* error) {
  *out = SimulatedCorpus();
  error->clear();
  const std::vector<std::string> prose = ProseParagraphs(source);
  const int count = static_cast<int>(prose.size());
  std::vector<std::vector<std::string>> sentences(count);
  for (int i = 0; i < count; ++i) sentences[i] = SentencesOf(prose[i]);
  if (count == 0 || options.cases < 1) {
    *error = "the source holds no prose paragraph";
    return false;
  }

  // A paragraph may go into a case when none of its sentences occurs in any
  // other paragraph (boilerplate such as a repeated warning does), so that
  // no page but a copy can hold a case's sentence.
  std::unordered_map<std::string_view, int> paragraphs_holding;
  for (int i = 0; i < count; ++i) {
    // A sentence repeated within one paragraph counts once for that paragraph.
    std::unordered_set<std::string_view> own(sentences[i].begin(), sentences[i].end());
    for (std::string_view s : own) ++paragraphs_holding[s];
  }
  std::vector<char> usable(count, 1);
  for (int i = 0; i < count; ++i) {
    for (const std::string& s : sentences[i]) {
      // Only exact sentence matches count: a paragraph is unusable when any of its sentences
      // appears in another paragraph.
      if (paragraphs_holding[s] > 1) usable[i] = 0;
    }
  }

  SimulationRandom random(options.seed);
  // Cases take usable paragraphs going round the source once from a place
  // the seed picks, skipping the others.
  std::unordered_set<std::string> claimed;
  std::vector<char> in_case(count, 0);
  auto holds_claimed = [&](int i) {
    return std::any_of(sentences[i].begin(), sentences[i].end(),
                       [&](const std::string& s) { return claimed.count(s) != 0; });
  };
  // walked counts every paragraph visited, skipped ones included; once it reaches count the walk
  // has gone round once, so no paragraph is visited twice.
  int at = random.Below(count);
  int walked = 0;
  for (int number = 1; number <= options.cases; ++number) {
    const int wanted = random.Between(kMinCaseSentences, kMaxCaseSentences);
    std::vector<int> run;
    int total = 0;
    // Usable paragraphs are taken in a row, wrapping at the end, until their sentences reach
    // `wanted`.
    while (total < wanted) {
      if (walked >= count) {
        *error = "the source's prose suffices for " + std::to_string(number - 1) + " of " +
                 std::to_string(options.cases) + " cases";
        return false;
      }
      const int i = at;
      at = (at + 1) % count;
      ++walked;
      if (!usable[i]) continue;
      run.push_back(i);
      total += static_cast<int>(sentences[i].size());
    }
    SimulatedCase the_case;
    the_case.number = number;
    for (int i : run) {
      in_case[i] = 1;
      the_case.paragraphs.push_back(prose[i]);
    }
    // The last paragraph ends right after the case's last sentence.
    const int keep = wanted - (total - static_cast<int>(sentences[run.back()].size()));
    const std::vector<SentenceSpan> spans = SentenceSpans(prose[run.back()]);
    the_case.paragraphs.back() = ThroughSeparator(prose[run.back()], spans[keep - 1].end);
    for (const std::string& paragraph : the_case.paragraphs) {
      for (std::string& s : SentencesOf(paragraph)) the_case.sentences.push_back(std::move(s));
    }
    for (const std::string& s : the_case.sentences) claimed.insert(s);
    out->cases_.push_back(std::move(the_case));
    // One to three paragraphs after each case are skipped and counted in walked.
    const int gap = random.Between(1, 3);
    at = (at + gap) % count;
    walked += gap;
  }

  // Unrelated prose: every paragraph no case took and holding no case's
  // sentence, in source order.
  std::vector<int> pool;
  for (int i = 0; i < count; ++i) {
    if (!in_case[i] && !holds_claimed(i)) pool.push_back(i);
  }
  std::vector<std::vector<std::string>> bodies;
  for (std::size_t i = 0; i < pool.size();) {
    // Each unrelated page takes 3 to 10 consecutive pool paragraphs; the last page may have fewer.
    const std::size_t size = std::min<std::size_t>(pool.size() - i, random.Between(3, 10));
    std::vector<std::string> body;
    for (std::size_t j = 0; j < size; ++j) body.push_back(prose[pool[i + j]]);
    bodies.push_back(std::move(body));
    i += size;
  }
  auto some_prose = [&](std::vector<std::string>* page) {
    // Zero to two random pool paragraphs, which may repeat, go on each side of a copy; none when
    // the pool is empty.
    const int paragraphs = pool.empty() ? 0 : random.Between(0, 2);
    for (int j = 0; j < paragraphs; ++j) page->push_back(prose[pool[random.Below(pool.size())]]);
  };
  // Copies come after the unrelated pages; their index in `bodies`.
  std::vector<int> copy_body(out->cases_.size(), -1);
  for (SimulatedCase& the_case : out->cases_) {
    if (random.Unit() >= kCopyChance) continue;
    the_case.spread = static_cast<CopySpread>(random.Between(1, 3));
    std::vector<std::string> page;
    some_prose(&page);
    for (std::string& paragraph : CopyBody(the_case, random)) page.push_back(std::move(paragraph));
    some_prose(&page);
    // Case numbers run from 1 in order, so number − 1 indexes copy_body.
    copy_body[the_case.number - 1] = static_cast<int>(bodies.size());
    bodies.push_back(std::move(page));
  }

  // Ids in a shuffled order.
  const int pages = static_cast<int>(bodies.size());
  std::vector<int> id_of(pages);
  for (int i = 0; i < pages; ++i) id_of[i] = kFirstPageId + i;
  // Shuffles the ids. pages_[i] still holds bodies[i] until the sort below, and the held and stray
  // counts depend on that.
  for (int i = pages - 1; i > 0; --i) std::swap(id_of[i], id_of[random.Below(i + 1)]);
  for (int i = 0; i < pages; ++i) out->pages_.push_back(MakeArticle(id_of[i], bodies[i]));

  for (SimulatedCase& the_case : out->cases_) {
    const int body = copy_body[the_case.number - 1];
    if (body >= 0) the_case.page_id = id_of[body];
    for (const std::string& s : the_case.sentences) {
      // emplace keeps the case first stored for a sentence.
      out->case_of_sentence_.emplace(s, the_case.number);
      bool stray = false;
      for (int i = 0; i < pages; ++i) {
        // This is a substring search, so a selection copy, which joins its sentences with its own
        // separators, still holds each of them.
        if (!Holds(out->pages_[i].text, s)) continue;
        if (i == body) {
          ++the_case.held;
        } else {
          stray = true;
        }
      }
      // held counts the case's sentences found in its own copy page; stray counts those found in
      // any other page, once per sentence.
      if (stray) ++the_case.stray;
    }
  }
  // The sort by id must come after the lookups by index above.
  std::sort(out->pages_.begin(), out->pages_.end(),
            [](const CorpusArticle& a, const CorpusArticle& b) { return a.id < b.id; });
  return true;
}

int SimulatedCorpus::CaseOf(std::string_view sentence) const {
  auto found = case_of_sentence_.find(std::string(sentence));
  // 0 means no case, since case numbers start at 1.
  return found == case_of_sentence_.end() ? 0 : found->second;
}

}  // namespace articlecheck::sample
