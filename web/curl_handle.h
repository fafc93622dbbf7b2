// Owners of libcurl handles: each frees its handle when it goes out of scope.
#ifndef ARTICLECHECK_WEB_CURL_HANDLE_H_
#define ARTICLECHECK_WEB_CURL_HANDLE_H_

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

namespace articlecheck {

struct CurlEasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct CurlMultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct CurlSlistCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlUrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
// A text libcurl handed out (curl_url_get and the like).
struct CurlTextFree {
  void operator()(char* text) const { curl_free(text); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiCleanup>;
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistCleanup>;
using CurlUrl = std::unique_ptr<CURLU, CurlUrlCleanup>;
using CurlText = std::unique_ptr<char, CurlTextFree>;

// The entries as a libcurl string list; null for no entries. `*ok` is false
// when memory ran out part way (the list is then null too).
inline CurlSlist MakeCurlSlist(const std::vector<std::string>& entries, bool* ok) {
  *ok = true;
  curl_slist* list = nullptr;
  for (const std::string& entry : entries) {
    curl_slist* longer = curl_slist_append(list, entry.c_str());
    if (longer == nullptr) {
      curl_slist_free_all(list);
      *ok = false;
      return nullptr;
    }
    list = longer;
  }
  return CurlSlist(list);
}

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_CURL_HANDLE_H_
