/*
 * Terminates TLS in front of a plain HTTP backend on loopback. Listen binds a loopback port, and
 * Run accepts connections and starts a detached thread per connection that runs Serve, which
 * shakes hands, opens its own backend connection and relays bytes both ways. HeadReader picks
 * request heads out of the decrypted stream; each head goes to the observer and is filed in the
 * registry under the backend connection's local port until the relay ends. Stop makes a pipe
 * readable, which wakes every poll, then waits under the mutex until the count of open connections
 * reaches zero.
 */
#include "tools/sample_service/tls_front.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "data/ascii.h"

namespace articlecheck::sample {
namespace {

constexpr std::size_t kMaxHead = 64 * 1024;
constexpr int kHandshakeSeconds = 10;
constexpr int kWriteWaitMs = 30000;

// Finds request heads in the byte stream of one connection. Bodies are
// skipped by Content-Length; a chunked request body cannot be followed
// without decoding it, so after one the connection's later heads go
// unrecorded (our clients always send a length).
class HeadReader {
 public:
  explicit HeadReader(int connection) : connection_(connection) {}
  // Appends the bytes, then loops: it first drops the body bytes the last head still owes, then
  // takes the next complete head up to its blank line. Example: "POST … Content-Length:
  // 5\r\n\r\nhelloGET …" yields the POST head, skips "hello" even across several Feed calls, then
  // looks for the GET head.
  void Feed(const char* data, std::size_t size, std::vector<WireRequest>* heads) {
    if (lost_) return;
    buffer_.append(data, size);
    for (;;) {
      if (body_left_ > 0) {
        std::size_t skip =
            static_cast<std::size_t>(std::min<unsigned long long>(body_left_, buffer_.size()));
        buffer_.erase(0, skip);
        body_left_ -= skip;
        if (body_left_ > 0) return;
      }
      std::size_t end = buffer_.find("\r\n\r\n");
      if (end == std::string::npos) {
        // A head still unfinished past 64 KiB is given up on, so the buffer cannot grow without
        // end.
        if (buffer_.size() > kMaxHead) lost_ = true;
        return;
      }
      WireRequest request;
      request.connection = connection_;
      bool parsed = ParseWireRequest(std::string_view(buffer_).substr(0, end + 4), &request);
      buffer_.erase(0, end + 4);
      if (!parsed) {
        lost_ = true;
        return;
      }
      for (const auto& [name, value] : request.headers) {
        if (EqualsIgnoringAsciiCase(name, "Content-Length")) {
          body_left_ = std::strtoull(value.c_str(), nullptr, 10);
        } else if (EqualsIgnoringAsciiCase(name, "Transfer-Encoding")) {
          // This head is still pushed below, but no later head on the connection is recorded.
          lost_ = true;
        }
      }
      heads->push_back(std::move(request));
      if (lost_) return;
    }
  }

 private:
  int connection_;
  std::string buffer_;
  // Body bytes of the last head not yet seen.
  unsigned long long body_left_ = 0;
  // Once set, stays set for the connection, and Feed ignores everything after.
  bool lost_ = false;
};

bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; send may take only
    // part, hence the loop.
    ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// Waits until `fd` is ready for `events` or the wake pipe fires.
bool WaitFor(int fd, short events, int wake_fd, int timeout_ms) {
  pollfd fds[2] = {{fd, events, 0}, {wake_fd, POLLIN, 0}};
  int ready = poll(fds, 2, timeout_ms);
  // False on timeout, on a poll error, or on any event on the wake pipe, even when fd is ready
  // too.
  return ready > 0 && fds[1].revents == 0;
}

// Writes everything through TLS on a non-blocking socket.
bool TlsWriteAll(SSL* ssl, int fd, int wake_fd, const char* data, std::size_t size) {
  while (size > 0) {
    // Pieces of at most 1 MiB keep the length within int; partial writes come back as smaller
    // counts.
    int written = SSL_write(ssl, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
      continue;
    }
    int error = SSL_get_error(ssl, written);
    short events = error == SSL_ERROR_WANT_WRITE  ? POLLOUT
                   : error == SSL_ERROR_WANT_READ ? POLLIN
                                                  : 0;
    if (events == 0 || !WaitFor(fd, events, wake_fd, kWriteWaitMs)) return false;
  }
  return true;
}

// Both legs pass small writes straight on; with Nagle's algorithm and delayed
// acknowledgements every exchange would stall for tens of milliseconds.
void SetNoDelay(int fd) {
  int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

void SetTimeouts(int fd, int seconds) {
  timeval tv{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

int ConnectBackend(int port, int* local_port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  SetNoDelay(fd);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  sockaddr_in local{};
  socklen_t length = sizeof local;
  getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
  *local_port = ntohs(local.sin_port);
  return fd;
}

}  // namespace

TlsFront::TlsFront(WireRegistry* registry, HeadObserver observer)
    : registry_(registry), observer_(std::move(observer)) {
  // On failure both ends stay -1, and LoadIdentity then reports failure.
  if (pipe2(wake_fds_, O_CLOEXEC) != 0) wake_fds_[0] = wake_fds_[1] = -1;
}

TlsFront::~TlsFront() {
  // Stop must come first: it waits for every Serve thread, and those threads still use the wake
  // pipe and context_.
  Stop();
  if (listen_fd_ >= 0) close(listen_fd_);
  for (int fd : wake_fds_) {
    if (fd >= 0) close(fd);
  }
  SSL_CTX_free(context_);
}

bool TlsFront::LoadIdentity(const std::string& cert_file, const std::string& key_file,
                            std::string* error) {
  context_ = SSL_CTX_new(TLS_server_method());
  if (context_ == nullptr || wake_fds_[0] < 0) {
    *error = "cannot create the TLS context";
    return false;
  }
  SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
  // Partial writes let SSL_write return after sending part of a piece, and a moving buffer lets a
  // retried write pass TlsWriteAll's advanced pointer.
  SSL_CTX_set_mode(context_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (SSL_CTX_use_certificate_chain_file(context_, cert_file.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context_, key_file.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(context_) != 1) {
    *error = "cannot load the certificate " + cert_file + " and key " + key_file;
    return false;
  }
  return true;
}

int TlsFront::Listen(int port) {
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) return -1;
  int yes = 1;
  setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  // Loopback only. Port 0 lets the system choose one, which getsockname reads back and Listen
  // returns.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listen_fd_, 128) != 0) {
    // On failure listen_fd_ stays open; the destructor closes it.
    return -1;
  }
  socklen_t length = sizeof address;
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

void TlsFront::Run(int backend_port) {
  while (!stopping_.load()) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fds_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The wake pipe ends the loop even when a connection is waiting.
    if (fds[1].revents != 0) return;
    if (fds[0].revents == 0) continue;
    int client_fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client_fd < 0) continue;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Counted before the thread starts, so Stop cannot see zero while a connection is about to
      // be served.
      ++open_connections_;
    }
    int connection = ++accepted_;
    std::thread([this, client_fd, backend_port, connection] {
      Serve(client_fd, backend_port, connection);
      ConnectionEnded();
    }).detach();
  }
}

void TlsFront::Stop() {
  if (!stopping_.exchange(true) && wake_fds_[1] >= 0) {
    // The byte is never read, so the pipe stays readable for every poll.
    char byte = 1;
    if (write(wake_fds_[1], &byte, 1) != 1) {
    }
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // A second call skips the write and only waits.
  idle_.wait(lock, [this] { return open_connections_ == 0; });
}

void TlsFront::ConnectionEnded() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (--open_connections_ == 0) idle_.notify_all();
}

void TlsFront::Serve(int client_fd, int backend_port, int connection) {
  SSL* ssl = SSL_new(context_);
  int backend_port_local = 0;
  int backend_fd = -1;
  SetNoDelay(client_fd);
  // The handshake blocks, bounded by these 10-second socket timeouts, so a silent client cannot
  // hold the thread for ever.
  SetTimeouts(client_fd, kHandshakeSeconds);
  if (ssl != nullptr && SSL_set_fd(ssl, client_fd) == 1 && SSL_accept(ssl) == 1) {
    // The registry is keyed by this local port, which is the peer port the backend sees for this
    // connection.
    backend_fd = ConnectBackend(backend_port, &backend_port_local);
  }
  if (backend_fd >= 0) {
    // From here poll does the waiting, so the timeouts are cleared and the socket made
    // non-blocking.
    SetTimeouts(client_fd, 0);
    fcntl(client_fd, F_SETFL, fcntl(client_fd, F_GETFL) | O_NONBLOCK);
    HeadReader reader(connection);
    std::vector<char> buffer(64 * 1024);
    std::vector<WireRequest> heads;
    bool open = true;
    while (open) {
      pollfd fds[3] = {{client_fd, POLLIN, 0}, {backend_fd, POLLIN, 0}, {wake_fds_[0], POLLIN, 0}};
      // Records OpenSSL has already decrypted do not show on the socket, so poll must not block
      // while any are pending.
      int timeout = SSL_pending(ssl) > 0 ? 0 : -1;
      if (poll(fds, 3, timeout) < 0 && errno != EINTR) break;
      if (fds[2].revents != 0) break;
      if (fds[0].revents != 0 || SSL_pending(ssl) > 0) {
        int got = SSL_read(ssl, buffer.data(), static_cast<int>(buffer.size()));
        if (got > 0) {
          heads.clear();
          // Heads are filed before their bytes reach the backend, so a record is in the registry
          // by the time the backend reads that request.
          reader.Feed(buffer.data(), static_cast<std::size_t>(got), &heads);
          for (WireRequest& head : heads) {
            if (observer_) observer_(head);
            registry_->Push(backend_port_local, std::move(head));
          }
          open = SendAll(backend_fd, buffer.data(), static_cast<std::size_t>(got));
        } else {
          int error = SSL_get_error(ssl, got);
          // WANT_READ or WANT_WRITE only means no full record has arrived yet; a close or any
          // other error ends the relay.
          open = error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
        }
      }
      if (open && fds[1].revents != 0) {
        ssize_t got = recv(backend_fd, buffer.data(), buffer.size(), 0);
        if (got > 0) {
          // The backend's bytes are written out in full, waiting up to 30 s whenever the client
          // stalls, before the next poll.
          open = TlsWriteAll(ssl, client_fd, wake_fds_[0], buffer.data(),
                             static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
          // The backend ended the connection (possibly in mid-body, on
          // purpose): end the TLS connection the same way.
          SSL_shutdown(ssl);
          open = false;
        }
      }
    }
    // Drops this connection's entry before the local port can be reused.
    registry_->Forget(backend_port_local);
    close(backend_fd);
  }
  SSL_free(ssl);
  ERR_clear_error();
  close(client_fd);
}

}  // namespace articlecheck::sample
