/*
 * Runs a proxy that refuses every request, on a SilentListener's socket. One serving thread
 * accepts connections one at a time, reads each request head, answers a fixed 403 and closes the
 * connection. The destructor sets stopping_, which both the accept loop and the head reader check
 * at least every kPollMs, then joins.
 */
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/refusing_proxy.h"

namespace articlecheck {
namespace {

// Request heads are a few hundred bytes; a longer one is answered as it is.
constexpr std::size_t kMaxHead = 64 * 1024;
// How often the serving thread looks whether it should stop.
constexpr int kPollMs = 50;

}  // namespace

RefusingProxy::RefusingProxy() {
  // With no port there is no thread, so the destructor's joinable check skips the join.
  if (listener_.port() > 0) thread_ = std::thread([this] { Serve(); });
}

RefusingProxy::~RefusingProxy() {
  stopping_.store(true);
  if (thread_.joinable()) thread_.join();
}

std::string RefusingProxy::first_request_line() const {
  std::lock_guard lock(mutex_);
  return first_line_;
}

void RefusingProxy::Serve() {
  const int socket = static_cast<int>(listener_.socket());
  while (!stopping_.load()) {
    pollfd ready = {socket, POLLIN, 0};
    // A timed poll rather than a blocking accept lets the loop notice stopping_ within about 50
    // ms.
    if (::poll(&ready, 1, kPollMs) <= 0) continue;
    const int connection = ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    ::close(connection);
  }
}

void RefusingProxy::Answer(int connection) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead &&
         !stopping_.load()) {
    pollfd ready = {connection, POLLIN, 0};
    if (::poll(&ready, 1, kPollMs) <= 0) continue;
    const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    // A peer that closes or fails before a full head gets no answer and is not counted.
    if (got <= 0) return;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  {
    std::lock_guard lock(mutex_);
    // Only the first head is kept; with no CRLF in it, find gives npos and the whole head is kept.
    if (first_line_.empty()) first_line_ = head.substr(0, head.find("\r\n"));
  }
  static const char kRefusal[] =
      "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  ::send(connection, kRefusal, sizeof kRefusal - 1, MSG_NOSIGNAL);
  // Counted after the send, so a test that sees the count rise knows the refusal has been handed
  // to the socket.
  answered_.fetch_add(1);
}

}  // namespace articlecheck
