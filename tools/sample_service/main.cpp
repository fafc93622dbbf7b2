// articlecheck-sample-service: a local HTTPS stand-in for the search service
// and the article platform, plus the endpoints the HTTP client's tests need.
//
// Start-up prints the listening port alone on the first stdout line and
// "ca <path>" on the second, so a parent process can connect and trust the
// service's private CA. SIGTERM or SIGINT stops it cleanly.
//
// With --log FILE every request is appended to FILE as one JSON line when its
// head arrives: {"time_ms", "connection", "method", "path", "query",
// "headers": [[name, value], ...]}, headers in the order and spelling of the
// wire, path and query still percent-encoded; "connection" numbers the TLS
// connections from 1, so requests that shared a connection can be told.
#include <httplib.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tools/sample_service/case_files.h"
#include "tools/sample_service/certificates.h"
#include "tools/sample_service/routes.h"
#include "tools/sample_service/service_options.h"
#include "tools/sample_service/service_stop.h"
#include "tools/sample_service/tls_front.h"
#include "tools/sample_service/wire_request.h"

namespace articlecheck::sample {
namespace {

const char kUsage[] =
    "usage: articlecheck-sample-service [--port N] [--cert-dir DIR] [--corpus DIR]\n"
    "         [--latency-ms N] [--results N] [--shared-results N] [--fault NAME]...\n"
    "         [--verify-after N]\n"
    "         [--simulate SOURCE [--seed N] [--cases N] [--cases-dir DIR]]\n"
    "         [--log FILE] [--cert-names NAMES]\n"
    "         [--cert FILE --key FILE --ca FILE]\n"
    "       articlecheck-sample-service --help\n"
    "The fault names and what each changes are listed at the top of\n"
    "tools/sample_service/search_routes.cpp; the corpus mode that --simulate\n"
    "switches on in tools/sample_service/simulated_corpus.h.\n";

enum class ParseOutcome { kRun, kHelp, kError };

struct CommandLine {
  ServiceOptions service;
  std::string cert_file;
  std::string key_file;
  std::string ca_file;
};

bool ParseInt(const char* text, int* out) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 1000000000) return false;
  *out = static_cast<int>(value);
  return true;
}

// kError with a message on stderr for an unknown or incomplete option; kHelp
// for --help or -h anywhere on the line.
ParseOutcome ParseCommandLine(int argc, char** argv, CommandLine* line) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      return ParseOutcome::kHelp;
    }
  }
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (i + 1 >= argc) {
      std::cerr << "missing value for " << name << "\n" << kUsage;
      return ParseOutcome::kError;
    }
    const char* value = argv[++i];
    bool ok = true;
    if (name == "--port") {
      ok = ParseInt(value, &line->service.port) && line->service.port <= 65535;
    } else if (name == "--cert-dir") {
      line->service.cert_dir = value;
    } else if (name == "--corpus") {
      line->service.corpus_dir = value;
    } else if (name == "--latency-ms") {
      ok = ParseInt(value, &line->service.latency_ms);
    } else if (name == "--results") {
      ok = ParseInt(value, &line->service.result_count);
    } else if (name == "--shared-results") {
      ok = ParseInt(value, &line->service.shared_results);
    } else if (name == "--verify-after") {
      ok = ParseInt(value, &line->service.verify_after);
    } else if (name == "--simulate") {
      line->service.simulate_source = value;
    } else if (name == "--seed") {
      int seed = 0;
      ok = ParseInt(value, &seed);
      line->service.seed = static_cast<std::uint64_t>(seed);
    } else if (name == "--cases") {
      ok = ParseInt(value, &line->service.cases) && line->service.cases >= 1;
    } else if (name == "--cases-dir") {
      line->service.cases_dir = value;
    } else if (name == "--fault") {
      line->service.faults.insert(value);
    } else if (name == "--log") {
      line->service.log_file = value;
    } else if (name == "--cert-names") {
      // The server certificate's names, e.g. "DNS:localhost" for one that an
      // address naming 127.0.0.1 does not match.
      line->service.cert_names = value;
    } else if (name == "--cert") {
      line->cert_file = value;
    } else if (name == "--key") {
      line->key_file = value;
    } else if (name == "--ca") {
      line->ca_file = value;
    } else {
      std::cerr << "unknown option " << name << "\n" << kUsage;
      return ParseOutcome::kError;
    }
    if (!ok) {
      std::cerr << "bad value for " << name << ": " << value << "\n" << kUsage;
      return ParseOutcome::kError;
    }
  }
  if (!line->service.simulate_source.empty() && !line->service.corpus_dir.empty()) {
    std::cerr << "--simulate and --corpus exclude each other\n" << kUsage;
    return ParseOutcome::kError;
  }
  bool given = !line->cert_file.empty() || !line->key_file.empty() || !line->ca_file.empty();
  if (given && (line->cert_file.empty() || line->key_file.empty() || line->ca_file.empty())) {
    std::cerr << "--cert, --key and --ca go together\n" << kUsage;
    return ParseOutcome::kError;
  }
  return ParseOutcome::kRun;
}

// One JSON object per line; the mutex keeps lines of concurrent requests whole.
class RequestLog {
 public:
  bool Open(const std::string& path) {
    if (path.empty()) return true;
    out_.open(path, std::ios::app);
    return out_.is_open();
  }
  void Write(const WireRequest& request) {
    if (!out_.is_open()) return;
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : request.headers) headers.push_back({name, value});
    auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::json entry = {
        {"time_ms", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()},
        {"connection", request.connection},
        {"method", request.method},
        {"path", request.path},
        {"query", request.query},
        {"headers", headers}};
    std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard<std::mutex> lock(mutex_);
    out_ << line << "\n";
    out_.flush();
  }

 private:
  std::mutex mutex_;
  std::ofstream out_;
};

std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                        "/articlecheck-service-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

int Run(int argc, char** argv) {
  CommandLine line;
  switch (ParseCommandLine(argc, argv, &line)) {
    case ParseOutcome::kHelp:
      std::cout << kUsage;
      return 0;
    case ParseOutcome::kError:
      return 2;
    case ParseOutcome::kRun:
      break;
  }
  ServiceOptions& options = line.service;

  // Signals are taken by a dedicated thread with sigwait, so stopping the
  // server happens in ordinary code. Blocked before any thread starts so that
  // every thread inherits the mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  if (line.cert_file.empty()) {
    if (options.cert_dir.empty()) options.cert_dir = MakeTempDir();
    if (options.cert_dir.empty()) {
      std::cerr << "cannot create a temporary certificate folder\n";
      return 1;
    }
    std::string error;
    CertificateFiles files = GenerateCertificates(
        options.cert_dir,
        options.cert_names.empty() ? kDefaultCertificateNames : options.cert_names, &error);
    if (files.ca.empty()) {
      std::cerr << error << "\n";
      return 1;
    }
    line.cert_file = files.cert;
    line.key_file = files.key;
    line.ca_file = files.ca;
  }

  std::shared_ptr<Simulation> simulation;
  if (!options.simulate_source.empty()) {
    std::string error;
    simulation = Simulation::Start(options.simulate_source, {options.seed, options.cases}, &error);
    if (simulation == nullptr ||
        (!options.cases_dir.empty() &&
         !WriteCaseFiles(options.cases_dir, simulation->corpus(), simulation->search(), &error))) {
      std::cerr << error << "\n";
      return 1;
    }
  }

  RequestLog log;
  if (!log.Open(options.log_file)) {
    std::cerr << "cannot open the log file " << options.log_file << "\n";
    return 1;
  }

  // TLS is ended by the front, which passes plain bytes on to the httplib
  // server on a private loopback port and records every request head.
  WireRegistry registry;
  TlsFront front(&registry, [&log](const WireRequest& request) { log.Write(request); });
  std::string error;
  if (!front.LoadIdentity(line.cert_file, line.key_file, &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  int port = front.Listen(options.port);
  if (port <= 0) {
    std::cerr << "cannot listen on 127.0.0.1 port " << options.port << "\n";
    return 1;
  }

  httplib::Server server;
  // Slow endpoints hold a thread each; a roomy pool keeps them from starving
  // the quick ones.
  server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  server.set_tcp_nodelay(true);
  // Large request bodies are welcome (the HTTP client's tests send some).
  server.set_payload_max_length(256u << 20);
  const int latency_ms = options.latency_ms;
  server.set_pre_routing_handler(
      [&registry, latency_ms](const httplib::Request& request, httplib::Response&) {
        thread_local WireRequest wire;
        SetCurrentWireRequest(registry.Pop(request.remote_port, &wire) ? &wire : nullptr);
        if (latency_ms > 0) SleepUnlessStopping(latency_ms);
        return httplib::Server::HandlerResponse::Unhandled;
      });
  AddHttpTestRoutes(server, options);
  AddSearchRoutes(server, options, simulation);
  int backend_port = server.bind_to_any_port("127.0.0.1");
  if (backend_port <= 0) {
    std::cerr << "cannot listen on a loopback port for the backend\n";
    return 1;
  }
  std::thread backend([&server] { server.listen_after_bind(); });
  // The server's stop() does nothing until its accept loop has begun, so a
  // stop that came right after start-up would leave the loop running for
  // ever. Start-up is only reported once the loop runs.
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  std::printf("%d\nca %s\n", port, line.ca_file.c_str());
  std::fflush(stdout);

  std::thread waiter([&front, &stop_signals] {
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    MarkServiceStopping();
    front.Stop();
  });
  front.Run(backend_port);
  // Run() also returns when accepting fails for good; wake the waiter then.
  if (!ServiceStopping()) kill(getpid(), SIGTERM);
  waiter.join();
  server.stop();
  backend.join();
  return 0;
}

}  // namespace
}  // namespace articlecheck::sample

int main(int argc, char** argv) { return articlecheck::sample::Run(argc, argv); }
