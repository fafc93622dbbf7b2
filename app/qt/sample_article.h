// The sample article the edit box opens with, embedded in the program.
#ifndef ARTICLECHECK_APP_QT_SAMPLE_ARTICLE_H_
#define ARTICLECHECK_APP_QT_SAMPLE_ARTICLE_H_

#include <QString>

namespace articlecheck {

// The article as the edit box shows it: paragraphs separated by a blank line,
// lines ended by "\n". Empty if the embedded copy cannot be read.
QString SampleArticle();

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_QT_SAMPLE_ARTICLE_H_
