/*
 * Decides whether a search answer is the service's verification or sign-in page by the markers in
 * VerificationMarkers. The redirect chain is tried first, then the body, but only when it looks
 * like HTML: its title, a small notice page that loads a check resource, and, for result list
 * requests, a sign-in title. Texts are compared byte for byte; tag names and host prefixes ignore
 * ASCII case.
 */
#include "check/verification_answer.h"

#include <string_view>

#include "data/ascii.h"

namespace articlecheck {
namespace {

// Position of `needle` in `text` ignoring ASCII case, from `from`; npos when
// absent.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from = 0) {
  // Returns the first match at or after `from`. An empty needle gives `from` whenever it lies
  // within the text.
  if (needle.size() > text.size()) return std::string_view::npos;
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    size_t j = 0;
    while (j < needle.size() && AsciiLower(static_cast<unsigned char>(text[i + j])) ==
                                    AsciiLower(static_cast<unsigned char>(needle[j]))) {
      ++j;
    }
    if (j == needle.size()) return i;
  }
  return std::string_view::npos;
}

bool HoldsAny(std::string_view text, const std::vector<std::string>& needles) {
  for (const std::string& needle : needles) {
    // Empty needles are skipped, since an empty string would be found in every text.
    if (!needle.empty() && text.find(needle) != std::string_view::npos) return true;
  }
  return false;
}

// The text of the first <title> element; "" when there is none.
std::string_view TitleOf(std::string_view page) {
  // The title starts after the first '>' following the tag, so attributes are passed over. With no
  // closing tag, the title runs to the end of the page.
  size_t open = FindNoCase(page, "<title");
  if (open == std::string_view::npos) return {};
  size_t start = page.find('>', open);
  if (start == std::string_view::npos) return {};
  ++start;
  size_t end = FindNoCase(page, "</title", start);
  if (end == std::string_view::npos) end = page.size();
  return page.substr(start, end - start);
}

// Some <script ...> or <link ...> tag of `page` holds one of `resources`.
bool LoadsAny(std::string_view page, const std::vector<std::string>& resources) {
  // Each tag's text runs from its '<' to the next '>', or to the end of the page, so its src or
  // href attribute is included in what is searched.
  for (std::string_view tag : {std::string_view("<script"), std::string_view("<link")}) {
    for (size_t at = FindNoCase(page, tag); at != std::string_view::npos;
         at = FindNoCase(page, tag, at + tag.size())) {
      size_t end = page.find('>', at);
      if (end == std::string_view::npos) end = page.size();
      if (HoldsAny(page.substr(at, end - at), resources)) return true;
    }
  }
  return false;
}

bool LooksLikeHtml(std::string_view body) {
  size_t first = body.find_first_not_of(" \t\r\n");
  // A UTF-8 byte order mark may come first.
  if (first != std::string_view::npos && body.compare(first, 3, "\xEF\xBB\xBF") == 0) {
    first = body.find_first_not_of(" \t\r\n", first + 3);
  }
  // An empty or all-whitespace body is not HTML.
  return first != std::string_view::npos && body[first] == '<';
}

struct AddressParts {
  std::string_view host;  // without user and port
  std::string_view path;  // from the first '/' after the host, query excluded
};

AddressParts Split(std::string_view address) {
  AddressParts parts;
  size_t scheme = address.find("://");
  if (scheme == std::string_view::npos) return parts;
  std::string_view rest = address.substr(scheme + 3);
  size_t authority_end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authority_end);
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  parts.host = authority.substr(0, authority.find(':'));
  if (authority_end != std::string_view::npos && rest[authority_end] == '/') {
    std::string_view path = rest.substr(authority_end);
    parts.path = path.substr(0, path.find_first_of("?#"));
  }
  return parts;
}

// A single address anywhere in the chain is enough.
bool LedIntoVerification(const std::vector<Text>& chain, const VerificationMarkers& markers) {
  for (const Text& address : chain) {
    AddressParts parts = Split(address);
    if (HoldsAny(parts.path, markers.redirect_paths)) return true;
    for (const std::string& prefix : markers.redirect_hosts) {
      if (!prefix.empty() && StartsWithIgnoringAsciiCase(parts.host, prefix)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

const VerificationMarkers& DefaultVerificationMarkers() {
  // The table is built once, on first use; later calls return the same object.
  static const VerificationMarkers markers = [] {
    VerificationMarkers m;
    m.titles = {"百度安全验证"};
    m.notice_texts = {"网络不给力，请稍后重试"};
    m.check_resources = {"/static/captcha/", "captcha", "wappass.", "/static/machine/", "mkdjump"};
    m.notice_page_max_bytes = 64 * 1024;
    m.redirect_paths = {"/static/captcha/"};
    m.redirect_hosts = {"wappass."};
    m.sign_in_titles = {"登录"};
    return m;
  }();
  return markers;
}

bool IsVerificationAnswer(SearchAnswerKind kind, const HttpResult& answer,
                          const VerificationMarkers& markers) {
  // The chain is checked before the body, so a failed exchange with an empty body still counts
  // when it was redirected into the check.
  if (LedIntoVerification(answer.RedirectChain, markers)) return true;
  std::string_view body(reinterpret_cast<const char*>(answer.Body.data()), answer.Body.size());
  // A body that is not HTML, such as a JSON result list, is not tested against the page markers.
  if (!LooksLikeHtml(body)) return false;
  std::string_view title = TitleOf(body);
  if (HoldsAny(title, markers.titles)) return true;
  // The size limit keeps a large results page that only quotes the notice text from matching.
  if (body.size() <= markers.notice_page_max_bytes && HoldsAny(body, markers.notice_texts) &&
      LoadsAny(body, markers.check_resources)) {
    return true;
  }
  // The sign-in title is a verification answer only for a result list request, which should have
  // returned a list rather than an HTML page.
  return kind == SearchAnswerKind::kResultList && HoldsAny(title, markers.sign_in_titles);
}

}  // namespace articlecheck
