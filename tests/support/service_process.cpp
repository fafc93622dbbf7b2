/*
 * Starts the sample service as a child process and takes its port and CA path from the first two
 * lines of its standard output. By default its log and certificates go into a new temporary
 * folder. Start prepares argv, a pipe and an error file before fork, then reads the pipe until it
 * has two lines, the pipe closes or the timeout passes. On failure it builds error_ from the exit
 * status and both outputs. Stop and the destructor end the child.
 */
#include "tests/support/service_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace articlecheck {
namespace {

// Only whole arguments match. `value` is set only when the name has a following argument.
bool HasOption(const std::vector<std::string>& args, std::string_view name,
               std::string* value = nullptr) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == name) {
      if (value != nullptr && i + 1 < args.size()) *value = args[i + 1];
      return true;
    }
  }
  return false;
}

// Uses TMPDIR when it is set and not empty. mkdtemp fills in the XXXXXX and creates the folder, so
// "" means that failed.
std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                        "/articlecheck-test-service-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

std::string DescribeStatus(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
  return "ended";
}

}  // namespace

std::vector<std::string> LoggedRequest::HeaderValues(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [header, value] : headers) {
    if (header == name) values.push_back(value);
  }
  return values;
}

ServiceProcess::ServiceProcess(std::vector<std::string> extra_args,
                               std::chrono::milliseconds startup_timeout) {
  Start(std::move(extra_args), startup_timeout);
  // A child that ran but never reported a port is still killed and reaped here. Stop returns at
  // once when there is no child.
  if (!started()) Stop();
}

ServiceProcess::~ServiceProcess() {
  // The child is ended before its folder is removed, because it writes its log there.
  Stop();
  if (!temp_dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(temp_dir_, ignored);
  }
}

std::string ServiceProcess::host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string ServiceProcess::base_url() const { return "https://" + host(); }

void ServiceProcess::Start(std::vector<std::string> args, std::chrono::milliseconds timeout) {
  temp_dir_ = MakeTempDir();
  if (temp_dir_.empty()) {
    error_ = "cannot create a temporary folder for the sample service";
    return;
  }
  // A --log path given by the caller is kept as log_file_, so LoggedRequests reads the caller's
  // file.
  if (!HasOption(args, "--log", &log_file_)) {
    log_file_ = temp_dir_ + "/requests.jsonl";
    args.insert(args.end(), {"--log", log_file_});
  }
  if (!HasOption(args, "--cert-dir") && !HasOption(args, "--cert")) {
    std::string cert_dir = temp_dir_ + "/certs";
    std::filesystem::create_directory(cert_dir);
    args.insert(args.end(), {"--cert-dir", cert_dir});
  }
  error_file_ = temp_dir_ + "/service.err";

  // Everything the child needs is prepared before fork: between fork and exec
  // only async-signal-safe calls are allowed.
  const char* binary = ARTICLECHECK_SERVICE_BIN;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary));
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int out_pipe[2];
  // O_CLOEXEC keeps both pipe ends out of the exec'd service. The stdout copy made by dup2
  // survives, because dup2 clears the flag on the copy.
  if (pipe2(out_pipe, O_CLOEXEC) != 0) {
    error_ = "cannot create a pipe for the sample service";
    return;
  }
  int error_fd = open(error_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The service must not outlive the test process, even one that crashed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the test process died before prctl took effect, the child already has a new parent and
    // would never get the signal, so it quits.
    if (getppid() != parent) _exit(126);
    // An ignored signal stays ignored across exec. Resetting both signals lets SIGTERM and Ctrl-C
    // end the service.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    dup2(out_pipe[1], STDOUT_FILENO);
    if (error_fd >= 0) dup2(error_fd, STDERR_FILENO);
    execv(binary, argv.data());
    _exit(127);
  }
  // The parent closes its write end, so the read below sees end-of-file once the child's stdout
  // closes.
  close(out_pipe[1]);
  if (error_fd >= 0) close(error_fd);
  if (pid_ < 0) {
    close(out_pipe[0]);
    error_ = "cannot start the sample service: fork failed";
    return;
  }

  // The first line is the port, the second "ca <path>".
  std::string output;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  bool closed = false;
  // Stops at two newlines, end-of-file or the deadline. Each poll gets only the time still left.
  while (std::count(output.begin(), output.end(), '\n') < 2 && !closed) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fd{out_pipe[0], POLLIN, 0};
    int ready = poll(&fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    ssize_t got = read(out_pipe[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) closed = true;
    if (got > 0) output.append(buffer, static_cast<std::size_t>(got));
  }
  close(out_pipe[0]);

  std::istringstream lines(output);
  std::string port_line, ca_line;
  std::getline(lines, port_line);
  std::getline(lines, ca_line);
  int port = std::atoi(port_line.c_str());
  // lines.good() holds only when the ca line ended in a newline, so a half-written path is
  // rejected. For example, "40123\nca /t/ca.pem\n" gives port 40123 and ca file /t/ca.pem.
  if (port > 0 && port < 65536 && ca_line.rfind("ca ", 0) == 0 && lines.good()) {
    port_ = port;
    ca_file_ = ca_line.substr(3);
    return;
  }
  int status = 0;
  std::string what;
  // Output closed means the service is ending: give it until the deadline to
  // do so, so that its exit status can be reported.
  pid_t ended = waitpid(pid_, &status, WNOHANG);
  // Only after end-of-file is the child waited for, in 5 ms steps, so that its exit status can
  // appear in error_.
  while (closed && ended == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ended = waitpid(pid_, &status, WNOHANG);
  }
  if (ended == pid_) {
    pid_ = -1;
    what = DescribeStatus(status);
  } else {
    what = closed ? "closed its output"
                  : "did not report its port within " + std::to_string(timeout.count()) + " ms";
  }
  error_ = std::string("sample service ") + binary + " " + what + "; output: \"" + output +
           "\"; error output: \"" + ReadErrorOutput() + "\"";
}

std::string ServiceProcess::ReadErrorOutput() const {
  std::ifstream in(error_file_);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// After SIGTERM, checks every 5 ms whether the child has exited. Past `grace` it sends SIGKILL and
// waits without limit. A waitpid error other than EINTR also ends the wait.
int ServiceProcess::Stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0) return -1;
  int status = 0;
  kill(pid_, SIGTERM);
  auto deadline = std::chrono::steady_clock::now() + grace;
  for (;;) {
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
  return status;
}

// `from` counts only lines that parse as JSON objects, which are the same ones LoggedCount counts,
// so an earlier count lines up with this list. Missing fields keep their defaults, and header
// pairs that are not two strings are dropped.
std::vector<LoggedRequest> ServiceProcess::LoggedRequests(std::size_t from) const {
  std::vector<LoggedRequest> requests;
  std::ifstream in(log_file_);
  std::string line;
  std::size_t index = 0;
  while (std::getline(in, line)) {
    // A line still being written has no newline yet and does not parse.
    nlohmann::json entry = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!entry.is_object()) continue;
    if (index++ < from) continue;
    LoggedRequest request;
    request.time_ms = entry.value("time_ms", std::int64_t{0});
    request.connection = entry.value("connection", 0);
    request.method = entry.value("method", "");
    request.path = entry.value("path", "");
    request.query = entry.value("query", "");
    if (entry.contains("headers") && entry["headers"].is_array()) {
      for (const auto& pair : entry["headers"]) {
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()) {
          request.headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
        }
      }
    }
    requests.push_back(std::move(request));
  }
  return requests;
}

void ServiceEnvironment::SetUp() {
  service_ = std::make_unique<ServiceProcess>(extra_args_);
  ASSERT_TRUE(service_->started()) << service_->error();
}

void ServiceEnvironment::TearDown() { service_.reset(); }

// gtest owns registered environments and deletes them itself, so the caller keeps the pointer but
// never deletes it.
ServiceEnvironment* AddServiceEnvironment(std::vector<std::string> extra_args) {
  auto* environment = new ServiceEnvironment(std::move(extra_args));
  ::testing::AddGlobalTestEnvironment(environment);
  return environment;
}

}  // namespace articlecheck
