#include "web/default_headers.h"

namespace articlecheck {
namespace {

// The test is a plain search of the whole block, so a name inside another
// line's value counts as present, and a name in other letter case does not.
void AppendUnlessFound(Text* block, std::string_view name, std::string_view line) {
  if (FindText(*block, name) != -1) return;
  if (!block->empty()) *block += "\r\n";
  *block += line;
}

}  // namespace

const char* HttpVerb(int method) {
  static const char* const kVerbs[] = {"GET",     "POST",   "HEAD",  "PUT",
                                       "OPTIONS", "DELETE", "TRACE", "CONNECT"};
  return method >= 0 && method <= 7 ? kVerbs[method] : kVerbs[0];
}

Text CompleteHeaderBlock(std::string_view block, std::string_view url, bool post) {
  Text completed(block);
  AppendUnlessFound(&completed, "Accept:", "Accept: */*");
  AppendUnlessFound(&completed, "Referer:", ConcatText("Referer: ", url));
  AppendUnlessFound(&completed, "Accept-Language:", "Accept-Language: zh-cn");
  AppendUnlessFound(
      &completed, "User-Agent:", "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
  if (post) {
    // A content type the caller wrote in small letters is then found, and no
    // second one is added.
    completed = ReplaceText(completed, "content-type", "Content-Type");
    AppendUnlessFound(&completed,
                      "Content-Type:", "Content-Type: application/x-www-form-urlencoded");
  }
  return completed;
}

}  // namespace articlecheck
