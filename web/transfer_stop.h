// How a transfer waiting in curl_multi_poll learns that a stop was
// requested. One file per platform. On Linux a stop callback wakes the
// multi handle at once (curl_multi_wakeup), so the wait between two looks
// may be long. The Windows build's runtime (mingw-w64, GCC 12) can hang for
// good in the destructor of a stop callback that another thread is still
// running, which a transfer ending just as a stop arrives races into; there
// no callback is registered and the transfer looks at the token after every
// short wait instead.
#ifndef ARTICLECHECK_WEB_TRANSFER_STOP_H_
#define ARTICLECHECK_WEB_TRANSFER_STOP_H_

#include <curl/curl.h>

#include <memory>
#include <stop_token>

namespace articlecheck {

class TransferStop {
 public:
  // Watches `token` for the life of this object, on behalf of the transfer
  // running on `multi` (not owned; it must outlive this object).
  TransferStop(std::stop_token token, CURLM* multi);
  // After it returns, nothing reaches `multi` on this object's behalf any
  // more (a callback already running is waited for).
  ~TransferStop();
  TransferStop(const TransferStop&) = delete;
  TransferStop& operator=(const TransferStop&) = delete;

  // Whether a stop was requested. The transfer's thread only.
  bool Requested() const;

  // The longest wait in curl_multi_poll, in milliseconds, that still lets a
  // stop be seen promptly: a stop ends the transfer within about this long
  // (on Linux at once, whatever the wait).
  int LongestWaitMs() const;

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_TRANSFER_STOP_H_
