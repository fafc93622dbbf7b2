// One libcurl transfer run to its end on the multi interface, so that it can
// be cancelled at once from another thread and ended when the line goes
// quiet. Collects the body and the final response's header lines.
#ifndef ARTICLECHECK_WEB_TRANSFER_H_
#define ARTICLECHECK_WEB_TRANSFER_H_

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "data/bytes.h"
#include "data/text.h"

namespace articlecheck {

class Transfer {
 public:
  struct Limits {
    // No byte received or sent for this long ends the transfer; <= 0 never.
    int idle_ms = 0;
    // A body longer than this ends the transfer; <= 0 no bound.
    std::int64_t max_body_bytes = 0;
  };

  explicit Transfer(Limits limits) : limits_(limits) {}
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Points the body, header and progress callbacks of `easy` at this object.
  // False when libcurl refuses one of them.
  bool Attach(CURL* easy);

  // Runs `easy` (attached, otherwise fully set up) on `multi`, which must be
  // idle, and takes it off again before returning. CURLE_OK when the whole
  // exchange went through; CURLE_ABORTED_BY_CALLBACK when `stop` was
  // requested (before or during the transfer); CURLE_OPERATION_TIMEDOUT when
  // the line was idle too long; otherwise libcurl's own error. Stopping takes
  // effect even while the server sends nothing: at once on Linux, within
  // about 50 ms on Windows (web/transfer_stop.h).
  CURLcode Run(CURL* easy, CURLM* multi, std::stop_token stop);

  // The body of the final response (empty for a response without one).
  Bytes& body() { return body_; }
  // Header lines of the final response, without its status line and without
  // the responses of redirects that were followed.
  const std::vector<std::string>& header_lines() const { return header_lines_; }
  // The address of each response that began to arrive, in order: the first
  // request's, then each followed redirect's target; an address repeated in a
  // row (a proxy's answer before the server's) is kept once.
  std::vector<std::string>& addresses() { return addresses_; }
  // Appends the address `easy` is at now, unless it is the last one kept.
  void NoteAddress();

 private:
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static int OnProgress(void* self, curl_off_t download_total, curl_off_t download_now,
                        curl_off_t upload_total, curl_off_t upload_now);

  Limits limits_;
  CURL* easy_ = nullptr;
  Bytes body_;
  std::vector<std::string> addresses_;
  std::vector<std::string> header_lines_;
  std::size_t header_bytes_ = 0;
  curl_off_t progress_ = 0;
  std::chrono::steady_clock::time_point last_activity_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_TRANSFER_H_
