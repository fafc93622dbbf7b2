// Recognising the search service's verification answer: the page it sends
// instead of results once it takes the requests for a robot's, and the
// sign-in page a result list request meets once the session is gone. Such an
// answer means that further searches only prolong the block; the user has to
// pass the check in a browser and bring its session cookies over.
//
// The markers are data, kept together in VerificationMarkers, so that a
// change on the service's side is met by editing that table alone.
#ifndef ARTICLECHECK_CHECK_VERIFICATION_ANSWER_H_
#define ARTICLECHECK_CHECK_VERIFICATION_ANSWER_H_

#include <cstddef>
#include <string>
#include <vector>

#include "web/http_request.h"

namespace articlecheck {

// All texts are UTF-8, as the service sends them; they are compared byte for
// byte, except tag names and addresses' hosts, which ignore ASCII case.
struct VerificationMarkers {
  // A page whose <title> holds one of these is a verification page.
  std::vector<std::string> titles;
  // A page holding one of these texts and a <script> or <link> tag whose
  // text holds one of `check_resources` is one too, when it is no longer
  // than `notice_page_max_bytes` (the real page is about 1.5 KB; a results
  // page that merely quotes the text in a script is much larger).
  std::vector<std::string> notice_texts;
  std::vector<std::string> check_resources;
  std::size_t notice_page_max_bytes = 0;
  // A redirect chain through an address whose path holds one of
  // `redirect_paths`, or whose host begins with one of `redirect_hosts`,
  // led into the verification, whatever the final page says.
  std::vector<std::string> redirect_paths;
  std::vector<std::string> redirect_hosts;
  // A result list request that ends on an HTML page (not JSON) whose title
  // holds one of these met a sign-in page.
  std::vector<std::string> sign_in_titles;
};

// The markers of the search service the program talks to.
const VerificationMarkers& DefaultVerificationMarkers();

// The request an answer came from.
enum class SearchAnswerKind { kSearchPage, kResultList };

// True when `answer` (its Body as received, its RedirectChain) is a
// verification answer by `markers`. A failed exchange counts too when its
// redirect chain went into the verification. Looks at no other field; any
// thread may call it.
bool IsVerificationAnswer(SearchAnswerKind kind, const HttpResult& answer,
                          const VerificationMarkers& markers = DefaultVerificationMarkers());

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_VERIFICATION_ANSWER_H_
