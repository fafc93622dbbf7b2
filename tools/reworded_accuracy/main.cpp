// Measures the reworded comparison (check/reworded_match.h) on generated
// cases and prints, per level, article recall, false alarms and the
// sentence-level precision, recall and F1 of the reworded label:
//
//   articlecheck-reworded-accuracy SOURCE.txt.gz [tune|report|all]
//
// SOURCE is Chinese prose (the Debian Reference's Simplified Chinese text,
// tools/corpus/README.md), read through gzip. Its paragraphs that are mostly
// Chinese are grouped into articles of about kArticleSentences natural
// sentences. For each article the text is the article; the pages are a
// copy of it at each level put between two unrelated articles (about 10% of
// its sentences left out), a same-topic page (the articles next to it in
// the source) and an unrelated page (articles far from it). Levels:
//   light   punctuation changed, one or two characters changed per sentence
//   medium  synonyms swapped, function words added or dropped, clauses of a
//           sentence reordered, one character changed
//   heavy   medium, then converted to traditional characters (OpenCC
//           s2t), sentences merged with the next or split at a comma
// Article recall counts only the copies still holding 70 % of the text.
// A sentence (a segment of the text, check/segmentation.h) is truly held
// reworded when its natural sentence was kept in the copy and the page does
// not hold it byte for byte. Cases of even articles are the tuning half,
// odd ones the report half.
#include <opencc/opencc.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "check/reworded_match.h"
#include "check/segmentation.h"
#include "data/charset_codec.h"
#include "data/text.h"

namespace {

using articlecheck::SentenceHold;
using U32 = std::u32string;

constexpr int kArticleSentences = 8;

U32 Decode(const std::string& s) {
  U32 out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = s[i];
    int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (int k = 1; k < n && i + k < s.size(); ++k) c = c << 6 | (s[i + k] & 0x3F);
    out += c;
    i += n;
  }
  return out;
}

std::string Encode(const U32& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool Han(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }

void ReplaceAll(U32* s, const U32& from, const U32& to) {
  for (std::size_t p = s->find(from); p != U32::npos; p = s->find(from, p + to.size()))
    s->replace(p, from.size(), to);
}

const char* const kSynonyms[][2] = {
    {"因为", "由于"},   {"但是", "不过"}, {"可以", "能够"}, {"使用", "采用"}, {"需要", "必须"},
    {"如果", "假如"},   {"所以", "因此"}, {"非常", "十分"}, {"已经", "早已"}, {"例如", "比如"},
    {"通常", "一般"},   {"提供", "给出"}, {"包含", "包括"}, {"方法", "办法"}, {"问题", "难题"},
    {"重要", "关键"},   {"简单", "容易"}, {"修改", "更改"}, {"显示", "展示"}, {"创建", "建立"},
    {"删除", "移除"},   {"运行", "执行"}, {"安装", "装上"}, {"文件", "档案"}, {"用户", "使用者"},
    {"系统", "体系"},   {"不同", "各异"}, {"所有", "全部"}, {"这个", "此"},   {"这些", "这类"},
    {"一些", "若干"},   {"很多", "许多"}, {"能", "可"},     {"请", "务必"},   {"时候", "时刻"},
    {"目录", "文件夹"}, {"命令", "指令"}, {"设置", "配置"}, {"检查", "核查"}, {"得到", "获得"},
    {"可能", "也许"},   {"然后", "接着"}, {"其他", "其余"}, {"应该", "应当"}, {"允许", "准许"}};
const char32_t kFunctionWords[] = U"的了也就都还";

struct Rewriter {
  std::mt19937 rng;
  opencc_t s2t;
  bool Chance(double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; }
  int Pick(int n) { return std::uniform_int_distribution<>(0, n - 1)(rng); }

  void ChangeCharacters(U32* s, int count) {
    static const U32 kFill = U32(U"之其此该某些各每它并");
    for (int k = 0; k < count; ++k) {
      std::vector<std::size_t> places;
      for (std::size_t i = 0; i < s->size(); ++i)
        if (Han((*s)[i])) places.push_back(i);
      if (places.empty()) return;
      (*s)[places[Pick(static_cast<int>(places.size()))]] =
          kFill[Pick(static_cast<int>(kFill.size()))];
    }
  }

  void Light(U32* s) {
    ReplaceAll(s, U"，", U"、");
    if (Chance(0.5)) ReplaceAll(s, U"、", U"；");
    ChangeCharacters(s, 1 + Pick(2));
  }

  void Medium(U32* s) {
    for (const auto& pair : kSynonyms)
      if (Chance(0.8)) ReplaceAll(s, Decode(pair[0]), Decode(pair[1]));
    for (std::size_t i = 0; i < s->size(); ++i)
      if (U32(kFunctionWords).find((*s)[i]) != U32::npos && Chance(0.5)) s->erase(i--, 1);
    std::vector<std::size_t> places;
    for (std::size_t i = 1; i < s->size(); ++i)
      if (Han((*s)[i]) && Han((*s)[i - 1])) places.push_back(i);
    if (!places.empty())
      s->insert(places[Pick(static_cast<int>(places.size()))], 1, kFunctionWords[Pick(6)]);
    // clauses reordered: two neighbouring clauses of the sentence swapped
    std::vector<U32> clauses;
    U32 current;
    for (char32_t c : *s) {
      current += c;
      if (c == U'，') clauses.push_back(current), current.clear();
    }
    if (!current.empty()) clauses.push_back(current);
    if (clauses.size() >= 2 && Chance(0.6)) {
      int a = Pick(static_cast<int>(clauses.size()) - 1);
      std::swap(clauses[a], clauses[a + 1]);
      s->clear();
      for (const U32& c : clauses) *s += c;
    }
    ChangeCharacters(s, 1);
  }

  std::string Traditional(const std::string& utf8) {
    char* out = opencc_convert_utf8(s2t, utf8.data(), utf8.size());
    std::string result = out ? out : utf8;
    if (out) opencc_convert_utf8_free(out);
    return result;
  }
};

// Natural sentences of a paragraph, each with its closing mark.
std::vector<U32> NaturalSentences(const U32& paragraph) {
  std::vector<U32> out;
  U32 current;
  for (char32_t c : paragraph) {
    current += c;
    if (c == U'。' || c == U'！' || c == U'？') out.push_back(current), current.clear();
  }
  if (current.size() > 4) out.push_back(current + U"。");
  return out;
}

struct Tally {
  int cases = 0, found = 0;
  long tp = 0, fp = 0, fn = 0;
  int negatives = 0, false_alarms = 0;
};

struct Outcome {
  double share;  // verbatim or reworded
  long tp, fp, fn;
};

Outcome Judge(const articlecheck::TextList& sentences, const std::string& page,
              const std::vector<bool>& kept) {
  const auto matches = articlecheck::CompareReworded(sentences, page);
  Outcome o{0, 0, 0, 0};
  int held = 0;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    const bool verbatim_truth = articlecheck::FindText(page, sentences[i]) > 0;
    const bool reworded_truth = kept[i] && !verbatim_truth;
    const bool reworded = matches[i].hold == SentenceHold::kReworded;
    if (matches[i].hold != SentenceHold::kAbsent) ++held;
    if (reworded && reworded_truth) ++o.tp;
    if (reworded && !reworded_truth) ++o.fp;
    if (!reworded && reworded_truth) ++o.fn;
  }
  o.share = sentences.empty() ? 0 : static_cast<double>(held) / sentences.size();
  return o;
}

void Print(const char* name, const Tally& t, bool copies) {
  const double p = t.tp + t.fp ? 100.0 * t.tp / (t.tp + t.fp) : 100.0;
  const double r = t.tp + t.fn ? 100.0 * t.tp / (t.tp + t.fn) : 0.0;
  const double f = p + r > 0 ? 2 * p * r / (p + r) : 0;
  if (copies)
    std::printf(
        "  %-10s cases %4d  article recall %6.2f %%  sentences P %6.2f %%  R %6.2f %%  F1 %6.2f "
        "%%\n",
        name, t.cases, 100.0 * t.found / t.cases, p, r, f);
  else
    std::printf("  %-10s cases %4d  false alarms %6.2f %% (%d)  reworded labels %ld\n", name,
                t.negatives, 100.0 * t.false_alarms / t.negatives, t.false_alarms, t.fp);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SOURCE.txt.gz [tune|report|all]\n", argv[0]);
    return 2;
  }
  const std::string half = argc > 2 ? argv[2] : "report";
  std::string raw;
  {
    const std::string command = "gzip -dc '" + std::string(argv[1]) + "'";
    FILE* in = popen(command.c_str(), "r");
    if (!in) return 1;
    char buffer[65536];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, in)) > 0;) raw.append(buffer, n);
    if (pclose(in) != 0 || raw.empty()) {
      std::fprintf(stderr, "cannot read %s\n", argv[1]);
      return 1;
    }
  }
  // paragraphs that are mostly Chinese prose
  std::vector<std::vector<U32>> articles(1);
  {
    const U32 text = Decode(raw);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find(U"\n\n", start);
      if (end == U32::npos) end = text.size();
      U32 paragraph = text.substr(start, end - start);
      start = end + 2;
      // lines are indented and wrapped: joined without their indentation
      U32 joined;
      bool line_start = true;
      for (char32_t c : paragraph) {
        if (c == U'\n')
          line_start = true;
        else if (!(line_start && c == U' '))
          joined += c, line_start = false;
      }
      paragraph = joined;
      int han = 0;
      for (char32_t c : paragraph) han += Han(c);
      if (paragraph.find(U'|') != U32::npos || han < 30 ||
          han * 10 < static_cast<int>(paragraph.size()) * 4)
        continue;
      for (U32& s : NaturalSentences(paragraph)) {
        articles.back().push_back(s);
        if (static_cast<int>(articles.back().size()) >= kArticleSentences) articles.emplace_back();
      }
    }
    articles.pop_back();
  }

  Rewriter rw{std::mt19937(23), opencc_open("s2t.json")};
  if (rw.s2t == reinterpret_cast<opencc_t>(-1)) return 1;
  const char* level_names[] = {"light", "medium", "heavy"};
  Tally levels[3], same_topic, unrelated;
  const int n = static_cast<int>(articles.size());
  for (int a = 0; a < n; ++a) {
    const bool tuning = a % 2 == 0;
    if ((half == "tune" && !tuning) || (half == "report" && tuning)) continue;
    std::string original;
    for (const U32& s : articles[a]) original += Encode(s);
    const std::string text = articlecheck::Utf8ToGbk(original);
    const articlecheck::TextList sentences = articlecheck::SegmentText(text);
    if (sentences.size() < 5) continue;
    auto article_text = [&](int k) {
      std::string out;
      for (const U32& s : articles[(k % n + n) % n]) out += Encode(s);
      return out;
    };
    const std::string before = article_text(a + n / 3), after = article_text(a + 2 * n / 3);
    for (int level = 0; level < 3; ++level) {
      // which natural sentence each segment comes from: segments never
      // cross a sentence's closing mark
      std::vector<bool> keep_sentence(articles[a].size());
      for (std::size_t s = 0; s < keep_sentence.size(); ++s) keep_sentence[s] = !rw.Chance(0.1);
      std::vector<bool> kept;
      for (std::size_t s = 0; s < articles[a].size(); ++s) {
        const auto pieces =
            articlecheck::SegmentText(articlecheck::Utf8ToGbk(Encode(articles[a][s])));
        kept.insert(kept.end(), pieces.size(), keep_sentence[s]);
      }
      if (kept.size() != sentences.size()) continue;
      std::string copy;
      for (std::size_t s = 0; s < articles[a].size(); ++s) {
        if (!keep_sentence[s]) continue;
        U32 sentence = articles[a][s];
        if (level == 0) rw.Light(&sentence);
        if (level >= 1) rw.Medium(&sentence);
        if (level == 2) {
          if (rw.Chance(0.3) && !sentence.empty()) sentence.back() = U'，';  // merged
          if (rw.Chance(0.3)) {  // split at the first comma
            const std::size_t comma = sentence.find(U'，');
            if (comma != U32::npos) sentence[comma] = U'。';
          }
        }
        copy += Encode(sentence);
      }
      if (level == 2) copy = rw.Traditional(copy);
      const std::string page = articlecheck::Utf8ToGbk(before + copy + after);
      const Outcome o = Judge(sentences, page, kept);
      Tally& t = levels[level];
      // article recall counts the copies that truly hold the threshold's
      // share (leaving sentences out may take a copy below it)
      int truly = 0;
      for (bool k : kept) truly += k;
      if (truly * 10 >= static_cast<int>(kept.size()) * 7) {
        ++t.cases;
        t.found += o.share >= 0.7;
      }
      t.tp += o.tp, t.fp += o.fp, t.fn += o.fn;
    }
    const std::vector<bool> none(sentences.size(), false);
    {
      const std::string page = articlecheck::Utf8ToGbk(article_text(a - 2) + article_text(a - 1) +
                                                       article_text(a + 1) + article_text(a + 2));
      const Outcome o = Judge(sentences, page, none);
      ++same_topic.negatives;
      same_topic.false_alarms += o.share >= 0.7;
      same_topic.fp += o.fp;
    }
    {
      const std::string page = articlecheck::Utf8ToGbk(before + after);
      const Outcome o = Judge(sentences, page, none);
      ++unrelated.negatives;
      unrelated.false_alarms += o.share >= 0.7;
      unrelated.fp += o.fp;
    }
  }
  opencc_close(rw.s2t);
  std::printf(
      "reworded comparison, %s half (articles of %d sentences, %d articles in the source)\n",
      half.c_str(), kArticleSentences, n);
  for (int level = 0; level < 3; ++level) Print(level_names[level], levels[level], true);
  Print("same-topic", same_topic, false);
  Print("unrelated", unrelated, false);
  return 0;
}
