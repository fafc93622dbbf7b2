/*
 * Opens a loopback TCP socket, binds it to port 0 so the system picks a free port, listens, and
 * reads the chosen port back with getsockname.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/silent_listener.h"

namespace articlecheck {

SilentListener::SilentListener() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  socket_ = fd;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // A queue long enough for every connection a test makes.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 64) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // On any failure here port_ stays 0, while socket_ keeps the open descriptor for the
    // destructor to close.
    return;
  }
  port_ = ntohs(address.sin_port);
}

SilentListener::~SilentListener() {
  if (socket_ >= 0) ::close(static_cast<int>(socket_));
}

}  // namespace articlecheck
