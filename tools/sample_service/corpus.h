// The articles the sample service publishes, read once at start-up from a
// folder of UTF-8 text files.
//
// File names give the article ids: "<N>.txt" is article N (N a positive
// decimal number), and "sample_article.txt" is article 1001
// (kSampleArticleId). Other files are ignored. Inside a file, paragraphs are
// separated by blank lines; the lines of one paragraph are joined without a
// separator (Chinese prose has no spaces between words) and CR bytes are
// dropped, so LF and CR LF files read the same.
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_CORPUS_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_CORPUS_H_

#include <string>
#include <string_view>
#include <vector>

namespace articlecheck::sample {

inline constexpr int kSampleArticleId = 1001;

struct CorpusArticle {
  int id = 0;
  std::string title;                    // UTF-8, from the first paragraph
  std::vector<std::string> paragraphs;  // UTF-8, never empty strings
  std::string text;                     // the paragraphs joined by "\n"
};

// An article of these paragraphs (UTF-8, none empty): its title is the
// first clause of the first paragraph, at most 24 characters.
CorpusArticle MakeArticle(int id, std::vector<std::string> paragraphs);

class Corpus {
 public:
  // A corpus of these articles (ids distinct), kept by id.
  static Corpus FromArticles(std::vector<CorpusArticle> articles);

  // Reads every article file of `dir`. An empty `dir` gives an empty corpus.
  // On an unreadable folder or file returns an empty corpus and writes the
  // reason into `*error`; otherwise `*error` is left empty.
  static Corpus Load(const std::string& dir, std::string* error);

  // The article with that id; nullptr when there is none.
  const CorpusArticle* Find(int id) const;

  // The articles whose text contains `word` (exact UTF-8 bytes), shortest
  // text first and by id among equal lengths, the way a search ranks a short
  // page that holds the phrase above a long one. An empty word matches none.
  std::vector<const CorpusArticle*> Containing(std::string_view word) const;

  const std::vector<CorpusArticle>& articles() const { return articles_; }

 private:
  std::vector<CorpusArticle> articles_;  // by id
};

// Splits a file's content into paragraphs as described above.
std::vector<std::string> SplitParagraphs(std::string_view content);

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_CORPUS_H_
