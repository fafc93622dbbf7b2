// ServiceProcess runs the local HTTPS sample service (articlecheck-sample-
// service) as a real child process for a test, and stops it again.
//
// The service listens on 127.0.0.1 on a free port chosen at start-up, with a
// certificate signed by a private CA made for this run; trust ca_file() (for
// HttpRequest: HttpOptions::CaFile) to talk to it. Every request it receives
// is logged; LoggedRequests() reads the log back with headers exactly as they
// came over the wire.
//
// One service per test binary is the usual pattern; starting takes some tens
// of milliseconds. Either register an environment:
//
//   ServiceEnvironment* const service_env = AddServiceEnvironment();
//   TEST(Foo, Bar) { HttpOptions options; options.Url = service_env->service().base_url() +
//   "/echo"; ... }
//
// or start one per fixture / test:
//
//   ServiceProcess service({"--latency-ms", "200"});
//   ASSERT_TRUE(service.started()) << service.error();
//
// The child is stopped (SIGTERM, then SIGKILL after a grace period) when the
// object is destroyed, also when the test failed. It also receives SIGTERM
// when the thread that started it ends or the test process dies, so start it
// from the test's main thread (tests and environments run there).
#ifndef ARTICLECHECK_TESTS_SUPPORT_SERVICE_PROCESS_H_
#define ARTICLECHECK_TESTS_SUPPORT_SERVICE_PROCESS_H_

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace articlecheck {

// One request as the service logged it when its head arrived.
struct LoggedRequest {
  std::int64_t time_ms = 0;  // arrival, milliseconds since the Unix epoch
  int connection = 0;        // the TLS connection it came on, numbered from 1
  std::string method;
  std::string path;   // still percent-encoded, without the query
  std::string query;  // after "?", still percent-encoded; "" when none
  // Header names and values in wire order and spelling, repeats kept.
  std::vector<std::pair<std::string, std::string>> headers;

  // Values of every header with exactly this name (case-sensitive), in order.
  std::vector<std::string> HeaderValues(std::string_view name) const;
};

class ServiceProcess {
 public:
  // Starts the service binary with `extra_args` (its options: --corpus DIR,
  // --latency-ms N, --results N, --fault NAME, ...; see the service's usage)
  // and waits up to `startup_timeout` for it to report its port. Unless given
  // in `extra_args`, --log and --cert-dir point into a private temporary
  // folder that is removed again on destruction. Check started().
  explicit ServiceProcess(std::vector<std::string> extra_args = {},
                          std::chrono::milliseconds startup_timeout = std::chrono::seconds(20));
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // True once the service reported its port and is running.
  bool started() const { return port_ > 0; }
  // Why starting failed (with the service's own error output); "" when fine.
  const std::string& error() const { return error_; }

  int port() const { return port_; }
  std::string host() const;                                  // "127.0.0.1:PORT"
  std::string base_url() const;                              // "https://127.0.0.1:PORT"
  const std::string& ca_file() const { return ca_file_; }    // PEM of the service's CA
  const std::string& log_file() const { return log_file_; }  // JSON lines, one per request
  pid_t pid() const { return pid_; }

  // The requests logged so far, oldest first, starting at the `from`-th
  // (0-based). A request is logged before it is answered, so every request a
  // test has had an answer to is in the list. Empty when there is no log.
  std::vector<LoggedRequest> LoggedRequests(std::size_t from = 0) const;
  // The number of requests logged so far: take it before a step and pass it
  // to LoggedRequests() to see only that step's requests.
  std::size_t LoggedCount() const { return LoggedRequests().size(); }

  // Stops the service now (idempotent): SIGTERM, SIGKILL after `grace`.
  // Returns the exit status as waitpid gives it, or -1 when not running.
  int Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

 private:
  void Start(std::vector<std::string> args, std::chrono::milliseconds timeout);
  std::string ReadErrorOutput() const;

  pid_t pid_ = -1;
  int port_ = 0;
  std::string error_;
  std::string temp_dir_;  // owned temporary folder; "" none
  std::string ca_file_;
  std::string log_file_;
  std::string error_file_;
};

// A gtest environment holding one service for the whole test binary. Its
// SetUp fails (and the binary's tests are skipped) when the service cannot
// start.
class ServiceEnvironment : public ::testing::Environment {
 public:
  explicit ServiceEnvironment(std::vector<std::string> extra_args = {})
      : extra_args_(std::move(extra_args)) {}
  void SetUp() override;
  void TearDown() override;
  // Valid between SetUp and TearDown.
  ServiceProcess& service() { return *service_; }

 private:
  std::vector<std::string> extra_args_;
  std::unique_ptr<ServiceProcess> service_;
};

// Registers a ServiceEnvironment with gtest (which owns it) and returns it.
// Call it at namespace scope in a test file:
//   ServiceEnvironment* const service_env = AddServiceEnvironment();
ServiceEnvironment* AddServiceEnvironment(std::vector<std::string> extra_args = {});

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_SERVICE_PROCESS_H_
