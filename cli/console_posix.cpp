#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "cli/console.h"

namespace articlecheck {
namespace {

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareStreams() { signal(SIGPIPE, SIG_IGN); }

bool IsTerminal(std::FILE* stream) { return ::isatty(fileno(stream)) == 1; }

// At the start of a line; elsewhere the first Ctrl-D hands over the line.
const char* EndOfInputKeys() { return "Ctrl-D"; }

void WriteText(std::FILE* stream, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

std::FILE* OpenForReading(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return file;
}

bool PathExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The signals are blocked before any thread starts, so every check thread
// inherits the mask and they arrive only through sigtimedwait here.
StopRequests::StopRequests() {
  sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

StopRequests::~StopRequests() = default;

int StopRequests::Take(std::chrono::milliseconds wait) {
  sigset_t signals = StopSignals();
  timespec timeout{};
  timeout.tv_sec = static_cast<time_t>(wait.count() / 1000);
  timeout.tv_nsec = static_cast<long>(wait.count() % 1000) * 1000000L;
  int signal_number = sigtimedwait(&signals, nullptr, &timeout);
  if (signal_number <= 0) return 0;
  return signal_number == SIGINT ? 130 : 128 + signal_number;
}

void ExitNow(int status) { _exit(status); }

}  // namespace articlecheck
