// The sample article the edit box opens with, embedded in the program as a
// resource (app/win32/articlecheck.rc).
#ifndef ARTICLECHECK_APP_WIN32_SAMPLE_ARTICLE_H_
#define ARTICLECHECK_APP_WIN32_SAMPLE_ARTICLE_H_

#include <string>

namespace articlecheck {

// The resource's name, of type RCDATA: the article as UTF-8.
inline constexpr wchar_t kSampleArticleResource[] = L"SAMPLE_ARTICLE";

// The article as the edit box shows it: paragraphs separated by a blank line,
// lines ended by CR LF. Empty when the executable carries no such resource.
std::wstring SampleArticle();

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_WIN32_SAMPLE_ARTICLE_H_
