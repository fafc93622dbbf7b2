// The cases of a simulated corpus written out for a benchmark or a test to
// check: one text file per case and a table of what each truly is.
//
//   DIR/case-NNN.txt  the case's text, UTF-8, paragraphs between blank lines
//   DIR/truth.tsv     a header line, then one tab-separated line per case:
//     case         the case's number
//     file         its text's file name
//     sentences    the sentences a check cuts it into
//     threshold    how many of them an article must hold to be reported
//                  (70 %, rounded down, at least 1)
//     spread       original, whole, middle or selection
//     page         the copy's address path ("/s?id=N"), "-" for an original
//     held         the sentences of the text the copy holds (0 for an original)
//     share        held / sentences, three decimals
//     stray        sentences of the text held by a page other than its copy
//     chance       the mean return chance of its sentences (simulated_search.h)
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_CASE_FILES_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_CASE_FILES_H_

#include <string>

#include "tools/sample_service/simulated_corpus.h"
#include "tools/sample_service/simulated_search.h"

namespace articlecheck::sample {

// Writes the files into `dir` (created when missing). False with the reason
// in *error when a file cannot be written.
bool WriteCaseFiles(const std::string& dir, const SimulatedCorpus& corpus,
                    const SimulatedSearch& search, std::string* error);

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_CASE_FILES_H_
