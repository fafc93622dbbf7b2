// A TCP port on 127.0.0.1 that takes connections and never answers: the
// system completes each connection in the listening socket's queue, which is
// never read. A client's request goes out and its answer never comes, the way
// a stalled server behaves. One file per platform.
#ifndef ARTICLECHECK_TESTS_SUPPORT_SILENT_LISTENER_H_
#define ARTICLECHECK_TESTS_SUPPORT_SILENT_LISTENER_H_

#include <cstdint>

namespace articlecheck {

class SilentListener {
 public:
  // Listens on a free port; port() is 0 when that failed.
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  int port() const { return port_; }
  // The listening socket, for a server built on it that does take the
  // connections (tests/support/refusing_proxy.h); -1 when listening failed.
  std::intptr_t socket() const { return socket_; }

 private:
  std::intptr_t socket_ = -1;
  int port_ = 0;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_SILENT_LISTENER_H_
