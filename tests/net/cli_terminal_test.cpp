// articlecheck-cli with a terminal on its standard streams, as a person who
// types or pastes the text runs it: it says how to end the input, and one
// end-of-input key ends it.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/cli_process.h"

namespace articlecheck {
namespace {

using namespace std::chrono_literals;

// The tool on the far side of a pseudo-terminal: everything it writes is read
// from `master`, everything written there is typed to it.
class TerminalCli {
 public:
  explicit TerminalCli(const std::string& dir) {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      setenv("LANG", "C", 1);
      unsetenv("LC_ALL");
      unsetenv("LANGUAGE");
      setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
      setenv("XDG_CACHE_HOME", dir.c_str(), 1);
      // Nowhere to connect to: the text below holds no sentence to search.
      execl(ARTICLECHECK_CLI_BIN, "articlecheck-cli", "--search-host", "127.0.0.1:9",
            "--article-host", "127.0.0.1:9", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TerminalCli() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0 && master_ >= 0; }

  // Reads what the tool wrote until `wanted` shows up or `limit` passes.
  bool ReadUntil(const std::string& wanted, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (screen_.find(wanted) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[512];
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) return screen_.find(wanted) != std::string::npos;
      screen_.append(buffer, static_cast<size_t>(got));
    }
    return true;
  }

  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // The exit status once the tool ended by itself within `limit`; -1 when it
  // still waits (it is killed then).
  int Wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      ReadUntil("\x01never", 20ms);  // keeps the terminal drained
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
    }
    return -1;
  }

  const std::string& screen() const { return screen_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  std::string screen_;
};

TEST(CliTerminalTest, SaysHowToEndTheTextAndOneEndOfInputEndsIt) {
  const std::string dir = CliProcess::MakeTempDir();
  {
    TerminalCli cli(dir);
    ASSERT_TRUE(cli.started());
    ASSERT_TRUE(cli.ReadUntil("press Ctrl-D on a line of its own", 20s)) << cli.screen();
    cli.Type("short line.\n");
    cli.Type("\x04");  // one Ctrl-D at the start of a line
    // Exit 1: the text holds no sentence long enough to search.
    EXPECT_EQ(cli.Wait(20s), 1) << "a second Ctrl-D must not be needed; screen:\n" << cli.screen();
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace articlecheck
