/*
 * Reads a folder of article files into CorpusArticles, each split into paragraphs, given a title
 * and joined into one text, and keeps them sorted by id so Find can binary-search. Load maps each
 * file name to an id, splits the content with SplitParagraphs and builds the article with
 * MakeArticle; FromArticles takes articles that are already built. Containing scans every article
 * for a byte substring.
 */
#include "tools/sample_service/corpus.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace articlecheck::sample {
namespace {

// The id a file name stands for; 0 when the file is not an article.
int IdForFileName(const std::string& name) {
  if (name == "sample_article.txt") return kSampleArticleId;
  const std::string suffix = ".txt";
  if (name.size() <= suffix.size() ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return 0;
  }
  std::string digits = name.substr(0, name.size() - suffix.size());
  // Leading zeros are refused, so "007.txt" is not article 7 and each id has one spelling; nine
  // digits at most keep stoi within int.
  if (digits.empty() || digits.size() > 9 || digits[0] == '0') return 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  }
  return std::stoi(digits);
}

// The first clause of the first paragraph, cut at the first Chinese comma or
// full stop, at most 24 characters: short enough for a result title.
std::string TitleFrom(const std::string& paragraph) {
  static const char* const kStops[] = {"\xEF\xBC\x8C", "\xE3\x80\x82", "\xEF\xBC\x9A"};
  std::size_t end = paragraph.size();
  // find gives npos for a missing stop, so min keeps the earliest stop found, or the whole
  // paragraph when none occurs.
  for (const char* stop : kStops) end = std::min(end, paragraph.find(stop));
  std::string clause = paragraph.substr(0, end);
  std::size_t chars = 0;
  for (std::size_t i = 0; i < clause.size(); ++i) {
    // Only lead bytes (not 10xxxxxx) are counted, so the cut falls before the 25th character's
    // first byte and never splits one; 30 three-byte characters yield the first 72 bytes.
    if ((static_cast<unsigned char>(clause[i]) & 0xC0) != 0x80 && ++chars > 24) {
      return clause.substr(0, i);
    }
  }
  return clause;
}

}  // namespace

std::vector<std::string> SplitParagraphs(std::string_view content) {
  std::vector<std::string> paragraphs;
  std::string current;
  std::size_t pos = 0;
  // Using <= also handles a last line without a newline; a trailing newline yields one final empty
  // line, which flushes the paragraph.
  while (pos <= content.size()) {
    std::size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    std::string line(content.substr(pos, end - pos));
    std::erase(line, '\r');
    // Lines holding only spaces or tabs count as blank; runs of blank lines produce no empty
    // paragraphs.
    bool blank = line.find_first_not_of(" \t") == std::string::npos;
    if (blank) {
      if (!current.empty()) paragraphs.push_back(std::move(current));
      current.clear();
    } else {
      current += line;
    }
    pos = end + 1;
  }
  if (!current.empty()) paragraphs.push_back(std::move(current));
  return paragraphs;
}

CorpusArticle MakeArticle(int id, std::vector<std::string> paragraphs) {
  CorpusArticle article;
  article.id = id;
  article.paragraphs = std::move(paragraphs);
  if (!article.paragraphs.empty()) article.title = TitleFrom(article.paragraphs.front());
  for (const std::string& paragraph : article.paragraphs) {
    if (!article.text.empty()) article.text += '\n';
    article.text += paragraph;
  }
  return article;
}

Corpus Corpus::FromArticles(std::vector<CorpusArticle> articles) {
  Corpus corpus;
  corpus.articles_ = std::move(articles);
  std::sort(corpus.articles_.begin(), corpus.articles_.end(),
            [](const CorpusArticle& a, const CorpusArticle& b) { return a.id < b.id; });
  return corpus;
}

Corpus Corpus::Load(const std::string& dir, std::string* error) {
  error->clear();
  Corpus corpus;
  if (dir.empty()) return corpus;
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) {
    *error = "cannot read the corpus folder " + dir + ": " + ec.message();
    return Corpus();
  }
  for (const auto& entry : it) {
    int id = IdForFileName(entry.path().filename().string());
    // The id is checked first, so other names are skipped without a status lookup; is_regular_file
    // follows symlinks.
    if (id == 0 || !entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // A file that failed to open leaves `in` failed, which turns into an error here.
    if (!in) {
      *error = "cannot read the corpus file " + entry.path().string();
      return Corpus();
    }
    std::vector<std::string> paragraphs = SplitParagraphs(content.str());
    // A file holding only blank lines is skipped.
    if (paragraphs.empty()) continue;
    corpus.articles_.push_back(MakeArticle(id, std::move(paragraphs)));
  }
  // directory_iterator yields entries in no set order, so sorting is required for Find.
  std::sort(corpus.articles_.begin(), corpus.articles_.end(),
            [](const CorpusArticle& a, const CorpusArticle& b) { return a.id < b.id; });
  return corpus;
}

const CorpusArticle* Corpus::Find(int id) const {
  auto at =
      std::lower_bound(articles_.begin(), articles_.end(), id,
                       [](const CorpusArticle& article, int key) { return article.id < key; });
  // lower_bound finds the first id not below the key, and an equality check tells a hit from a
  // neighbour.
  return at != articles_.end() && at->id == id ? &*at : nullptr;
}

std::vector<const CorpusArticle*> Corpus::Containing(std::string_view word) const {
  std::vector<const CorpusArticle*> found;
  if (word.empty()) return found;
  for (const CorpusArticle& article : articles_) {
    if (article.text.find(word) != std::string::npos) found.push_back(&article);
  }
  // articles_ is sorted by id, so stable_sort keeps id order among texts of equal length.
  std::stable_sort(found.begin(), found.end(), [](const CorpusArticle* a, const CorpusArticle* b) {
    return a->text.size() < b->text.size();
  });
  return found;
}

}  // namespace articlecheck::sample
