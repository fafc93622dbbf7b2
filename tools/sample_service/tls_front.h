// The TLS side of the sample service. It accepts HTTPS connections, and for
// each one opens a plain connection to the httplib server behind it and
// passes the bytes through both ways. On the way in it reads every request
// head, so that the request log and the echo endpoint see headers exactly as
// the client sent them (order, spelling, repeats).
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_TLS_FRONT_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_TLS_FRONT_H_

#include <openssl/ssl.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "tools/sample_service/wire_request.h"

namespace articlecheck::sample {

class TlsFront {
 public:
  // Called on a connection thread for every request head, before its bytes
  // go on to the backend.
  using HeadObserver = std::function<void(const WireRequest&)>;

  TlsFront(WireRegistry* registry, HeadObserver observer);
  ~TlsFront();
  TlsFront(const TlsFront&) = delete;
  TlsFront& operator=(const TlsFront&) = delete;

  // Loads the server certificate and key (PEM files). False with a message in
  // `*error` when they cannot be used.
  bool LoadIdentity(const std::string& cert_file, const std::string& key_file, std::string* error);
  // Listens on 127.0.0.1 at `port` (0: a free port). Returns the port, or -1.
  int Listen(int port);
  // Accepts connections until Stop(); every connection is passed to the plain
  // server at 127.0.0.1:`backend_port`.
  void Run(int backend_port);
  // Makes Run() return and ends open connections; waits for their threads.
  // Safe to call from any thread, more than once.
  void Stop();

 private:
  void Serve(int client_fd, int backend_port, int connection);
  void ConnectionEnded();

  WireRegistry* registry_;
  HeadObserver observer_;
  SSL_CTX* context_ = nullptr;
  int listen_fd_ = -1;
  int wake_fds_[2] = {-1, -1};  // a pipe whose read end wakes every poll
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable idle_;
  int open_connections_ = 0;
  int accepted_ = 0;  // connections so far; only Run() touches it
};

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_TLS_FRONT_H_
