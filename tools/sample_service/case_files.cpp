/*
 * Writes each simulated case's text to its own numbered file and builds the truth table in memory,
 * one tab-separated row per case, writing it as truth.tsv after all case files. A case's chance is
 * the mean of search.ReturnChance over its sentences. A failed write stops at once and leaves the
 * files already written in place.
 */
#include "tools/sample_service/case_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace articlecheck::sample {
namespace {

std::string CaseFileName(int number) {
  char name[32];
  // Pads to three digits, so case 7 becomes "case-007.txt"; numbers of 1000 and up just make the
  // name longer.
  std::snprintf(name, sizeof(name), "case-%03d.txt", number);
  return name;
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.*f", decimals, value);
  return text;
}

bool WriteFile(const std::filesystem::path& path, const std::string& content, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  // The stream is checked after close(), so a failure while flushing the last bytes also counts.
  if (!out) {
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool WriteCaseFiles(const std::string& dir, const SimulatedCorpus& corpus,
                    const SimulatedSearch& search, std::string* error) {
  error->clear();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    *error = "cannot create " + dir + ": " + ec.message();
    return false;
  }
  std::ostringstream truth;
  truth << "case\tfile\tsentences\tthreshold\tspread\tpage\theld\tshare\tstray\tchance\n";
  for (const SimulatedCase& the_case : corpus.cases()) {
    const std::string file = CaseFileName(the_case.number);
    if (!WriteFile(std::filesystem::path(dir) / file, the_case.Text(), error)) return false;
    const int n = static_cast<int>(the_case.sentences.size());
    double chance = 0;
    for (const std::string& sentence : the_case.sentences) chance += search.ReturnChance(sentence);
    // Threshold uses integer division, so 9 sentences give 6 and 1 sentence gives max(1, 0) = 1;
    // share and chance fall back to 0 for a case without sentences instead of dividing by zero.
    truth << the_case.number << '\t' << file << '\t' << n << '\t' << std::max(1, n * 7 / 10) << '\t'
          << SpreadName(the_case.spread) << '\t'
          << (the_case.page_id > 0 ? "/s?id=" + std::to_string(the_case.page_id) : "-") << '\t'
          << the_case.held << '\t' << Fixed(n > 0 ? double(the_case.held) / n : 0, 3) << '\t'
          << the_case.stray << '\t' << Fixed(n > 0 ? chance / n : 0, 3) << '\n';
  }
  return WriteFile(std::filesystem::path(dir) / "truth.tsv", truth.str(), error);
}

}  // namespace articlecheck::sample
