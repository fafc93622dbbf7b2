// An HTTP proxy on 127.0.0.1 that refuses every request: it reads the
// request head (a CONNECT for an https address) and answers
// "403 Forbidden", as a proxy does that is not allowed to open the tunnel.
// POSIX only, like the network tests that use it.
#ifndef ARTICLECHECK_TESTS_SUPPORT_REFUSING_PROXY_H_
#define ARTICLECHECK_TESTS_SUPPORT_REFUSING_PROXY_H_

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/silent_listener.h"

namespace articlecheck {

class RefusingProxy {
 public:
  // Listens on a free port and answers on a thread of its own; port() is 0
  // when listening failed.
  RefusingProxy();
  // Stops answering and joins the thread.
  ~RefusingProxy();
  RefusingProxy(const RefusingProxy&) = delete;
  RefusingProxy& operator=(const RefusingProxy&) = delete;

  int port() const { return listener_.port(); }
  // "127.0.0.1:PORT", as a proxy setting names it.
  std::string address() const { return "127.0.0.1:" + std::to_string(port()); }
  // Request heads answered so far, and the first request line of them ("" before one).
  int answered() const { return answered_.load(); }
  std::string first_request_line() const;

 private:
  void Serve();
  void Answer(int connection);

  SilentListener listener_;  // whose connections this proxy takes and answers
  std::atomic<bool> stopping_{false};
  std::atomic<int> answered_{0};
  mutable std::mutex mutex_;
  std::string first_line_;  // under mutex_
  std::thread thread_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_REFUSING_PROXY_H_
