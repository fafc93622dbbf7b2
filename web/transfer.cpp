#include "web/transfer.h"

#include <algorithm>

#include "web/transfer_stop.h"

namespace articlecheck {
namespace {

// A server that keeps sending header lines would otherwise fill memory; real
// responses carry a few kilobytes.
constexpr std::size_t kMaxHeaderBytes = 1 << 20;

}  // namespace

bool Transfer::Attach(CURL* easy) {
  easy_ = easy;
  return curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
}

CURLcode Transfer::Run(CURL* easy, CURLM* multi, std::stop_token stop) {
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode outcome = CURLE_OK;
  {
    // Leaving this scope ends the watch, so nothing reaches the multi handle
    // on its behalf after the transfer.
    const TransferStop stop_watch(std::move(stop), multi);
    last_activity_ = std::chrono::steady_clock::now();
    for (;;) {
      if (stop_watch.Requested()) {
        outcome = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      int running = 0;
      if (curl_multi_perform(multi, &running) != CURLM_OK) {
        outcome = CURLE_SEND_ERROR;
        break;
      }
      bool done = false;
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
          outcome = message->data.result;
          done = true;
        }
      }
      if (done) break;
      if (running == 0) {
        outcome = CURLE_RECV_ERROR;
        break;
      }
      int wait_ms = stop_watch.LongestWaitMs();
      if (limits_.idle_ms > 0) {
        auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - last_activity_)
                        .count();
        if (idle >= limits_.idle_ms) {
          outcome = CURLE_OPERATION_TIMEDOUT;
          break;
        }
        wait_ms = static_cast<int>(std::min<long long>(wait_ms, limits_.idle_ms - idle));
      }
      if (curl_multi_poll(multi, nullptr, 0, std::max(wait_ms, 1), nullptr) != CURLM_OK) {
        outcome = CURLE_RECV_ERROR;
        break;
      }
    }
  }
  curl_multi_remove_handle(multi, easy);
  return outcome;
}

std::size_t Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<Transfer*>(self);
  std::size_t length = size * count;
  transfer->last_activity_ = std::chrono::steady_clock::now();
  std::int64_t bound = transfer->limits_.max_body_bytes;
  if (bound > 0 && transfer->body_.size() + length > static_cast<std::uint64_t>(bound)) {
    return 0;  // libcurl ends the transfer with a write error
  }
  // Nothing may be thrown through libcurl's C frames; running out of memory
  // ends the transfer like any refused write.
  try {
    transfer->body_.insert(transfer->body_.end(), data, data + length);
  } catch (...) {
    return 0;
  }
  return length;
}

std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<Transfer*>(self);
  std::size_t length = size * count;
  transfer->last_activity_ = std::chrono::steady_clock::now();
  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  // Every response (a redirect followed, an interim answer, a proxy's answer
  // to CONNECT) starts with its status line; only the last response counts.
  if (line.substr(0, 5) == "HTTP/") {
    transfer->NoteAddress();
    transfer->header_lines_.clear();
    transfer->header_bytes_ = 0;
    transfer->body_.clear();
    return length;
  }
  if (line.empty()) return length;
  transfer->header_bytes_ += length;
  if (transfer->header_bytes_ > kMaxHeaderBytes) return 0;
  try {
    transfer->header_lines_.emplace_back(line);
  } catch (...) {  // as in OnBody: never through libcurl
    return 0;
  }
  return length;
}

void Transfer::NoteAddress() {
  char* address = nullptr;
  if (easy_ == nullptr || curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &address) != CURLE_OK ||
      address == nullptr) {
    return;
  }
  if (addresses_.empty() || addresses_.back() != address) addresses_.emplace_back(address);
}

int Transfer::OnProgress(void* self, curl_off_t, curl_off_t download_now, curl_off_t,
                         curl_off_t upload_now) {
  // Sending a body counts as activity too; the body and header callbacks
  // cover receiving.
  auto* transfer = static_cast<Transfer*>(self);
  if (download_now + upload_now != transfer->progress_) {
    transfer->progress_ = download_now + upload_now;
    transfer->last_activity_ = std::chrono::steady_clock::now();
  }
  return 0;
}

}  // namespace articlecheck
