// articlecheck-bench-corpus: writes the input of the end-to-end benchmark
// (tools/bench.sh): a text to check and a corpus for the sample service in
// which every sentence of the text is found, yet no article holds enough of
// them to be reported, so a check searches every sentence and compares every
// article it finds.
//
// usage: articlecheck-bench-corpus DIR ARTICLES_PER_SENTENCE PAGE_KB SIZE...
//
//   DIR/textSIZE.txt    for each SIZE, a text of the first SIZE sentences
//                       (14 to 40 Chinese characters each, eight to a
//                       paragraph, UTF-8); the texts share their beginnings.
//   DIR/corpus/N.txt    the articles for the sentences of the largest text:
//                       sentences are taken kGroup at a time,
//                       and each group stands in ARTICLES_PER_SENTENCE
//                       articles, spread over filler prose that pads each
//                       article to about PAGE_KB KB of UTF-8.
//
// Every sentence thus sits in exactly ARTICLES_PER_SENTENCE articles, and an
// article holds kGroup sentences: below the 70% needed for a report in any
// text of 8 sentences or more.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kGroup = 5;
constexpr int kFirstArticleId = 2000;

std::string Utf8Of(unsigned code) {
  std::string out;
  out += static_cast<char>(0xE0 | code >> 12);
  out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
  out += static_cast<char>(0x80 | (code & 0x3F));
  return out;
}

const std::string kComma = Utf8Of(0xFF0C);  // "，"
const std::string kStop = Utf8Of(0x3002);   // "。"

// Characters of the CJK block, all of which GBK holds.
std::string Hanzi(std::mt19937& rng, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += Utf8Of(0x4E00 + rng() % (0x9FA5 - 0x4E00));
  return out;
}

bool ParseCount(const char* text, int low, int* out) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > 100000) return false;
  *out = static_cast<int>(value);
  return true;
}

bool WriteFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  int copies = 0;
  int page_kb = 0;
  std::vector<int> sizes;
  bool ok = argc >= 5 && ParseCount(argv[2], 0, &copies) && ParseCount(argv[3], 1, &page_kb);
  for (int i = 4; ok && i < argc; ++i) {
    int size = 0;
    ok = ParseCount(argv[i], 1, &size);
    sizes.push_back(size);
  }
  if (!ok) {
    std::cerr << "usage: articlecheck-bench-corpus DIR ARTICLES_PER_SENTENCE PAGE_KB SIZE...\n";
    return 2;
  }
  const int sentence_count = *std::max_element(sizes.begin(), sizes.end());
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir / "corpus", error);
  if (error) {
    std::cerr << (dir / "corpus").string() << ": " << error.message() << "\n";
    return 1;
  }

  std::mt19937 rng(2024);
  std::vector<std::string> sentences;
  for (int i = 0; i < sentence_count; ++i) sentences.push_back(Hanzi(rng, 14 + rng() % 27));
  for (int size : sizes) {
    std::string text;
    for (int i = 0; i < size; ++i) {
      text += sentences[i];
      text += (i % 8 == 7 || i + 1 == size) ? kStop + "\n\n" : kComma;
    }
    const auto path = dir / ("text" + std::to_string(size) + ".txt");
    if (!WriteFile(path, text)) {
      std::cerr << path.string() << ": cannot write\n";
      return 1;
    }
  }

  const int groups = (sentence_count + kGroup - 1) / kGroup;
  const size_t page_bytes = static_cast<size_t>(page_kb) * 1024;
  for (int copy = 0; copy < copies; ++copy) {
    for (int group = 0; group < groups; ++group) {
      const int id = kFirstArticleId + copy * groups + group;
      // A short title paragraph, then filler paragraphs with the group's
      // sentences spread among them, each sentence a clause of its own.
      std::string article = Hanzi(rng, 10) + kStop + "\n\n";
      const int first = group * kGroup;
      const int last = std::min(first + kGroup, sentence_count);
      const size_t stride = page_bytes / (last - first + 1);
      for (int s = first; s < last; ++s) {
        while (article.size() < stride * (s - first + 1)) {
          article += Hanzi(rng, 40) + kComma + Hanzi(rng, 30) + kStop + "\n\n";
        }
        article +=
            Hanzi(rng, 12) + kComma + sentences[s] + kComma + Hanzi(rng, 12) + kStop + "\n\n";
      }
      while (article.size() < page_bytes) article += Hanzi(rng, 40) + kStop + "\n\n";
      const auto path = dir / "corpus" / (std::to_string(id) + ".txt");
      if (!WriteFile(path, article)) {
        std::cerr << path.string() << ": cannot write\n";
        return 1;
      }
    }
  }
  return 0;
}
