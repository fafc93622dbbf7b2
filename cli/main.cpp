// articlecheck-cli: checks one article from a file or standard input and
// prints the addresses of the published articles that hold at least 70% of
// its sentences. See kCliUsage for options and exit statuses.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/input_text.h"
#include "cli/terminal_view.h"
#include "engine/check_controller.h"
#include "engine/settings.h"
#include "web/http_request.h"

#ifndef ARTICLECHECK_VERSION
#define ARTICLECHECK_VERSION "unknown"
#endif

namespace articlecheck {
namespace {

constexpr int kExitFound = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInconclusive = 3;
constexpr int kExitInterrupted = 130;

// After a stop the threads end at their next checkpoint; this bounds the wait
// for them in case one is stuck in a call that cannot be aborted.
constexpr auto kStopGrace = std::chrono::seconds(5);

void PrintError(const std::string& message) {
  std::fprintf(stderr, "articlecheck-cli: %s\n", message.c_str());
}

int UsageError(const std::string& message) {
  PrintError(message);
  std::fprintf(stderr, "Try 'articlecheck-cli --help' for more information.\n");
  return kExitUsage;
}

// The settings file, then the flags on top of it. False with *error for a
// file or flag the user has to fix.
bool BuildSettings(const CliOptions& options, Settings* settings, std::string* error) {
  std::string path = options.settings_path.value_or(DefaultSettingsPath());
  if (options.settings_path && ::access(path.c_str(), F_OK) != 0) {
    *error = path + ": settings file not found";
    return false;
  }
  if (!LoadSettings(path, settings, error)) return false;
  if (options.search_host) settings->search_host = *options.search_host;
  if (options.article_host) settings->article_host = *options.article_host;
  if (options.proxy) settings->proxy = *options.proxy;
  if (options.ca_file) {
    if (::access(options.ca_file->c_str(), R_OK) != 0) {
      *error = *options.ca_file + ": cannot read the CA file";
      return false;
    }
    settings->ca_file = *options.ca_file;
  }
  if (options.cookies_file &&
      !ReadCookieFile(*options.cookies_file, &settings->cookie_list, error)) {
    return false;
  }
  return true;
}

std::string Seconds(std::chrono::steady_clock::duration elapsed) {
  char out[32];
  std::snprintf(out, sizeof(out), "%.1f s", std::chrono::duration<double>(elapsed).count());
  return out;
}

void PrintSummary(TerminalView& view, const CheckOutcome& outcome,
                  std::chrono::steady_clock::duration elapsed) {
  const CheckProgress& f = outcome.figures;
  switch (outcome.verdict) {
    case CheckVerdict::kFound:
      view.Note("verdict: found (" + std::to_string(f.reported) + " article" +
                (f.reported == 1 ? "" : "s") + " listed on standard output)");
      break;
    case CheckVerdict::kNotFound:
      view.Note("verdict: not found: no published article holds 70% of the sentences");
      break;
    case CheckVerdict::kInconclusive:
      view.Note("verdict: inconclusive: nothing was found, but " + std::to_string(f.search_failed) +
                " of " + std::to_string(f.handed_out) + " searches and " +
                std::to_string(f.articles_failed) +
                " article downloads failed (the search service may be refusing automated "
                "requests, or the network is down); try again later");
      break;
    case CheckVerdict::kNoSentences:
      view.Note(
          "note: the text has no sentence of at least 14 Chinese characters (28 bytes) "
          "between punctuation marks or line breaks, so nothing was searched");
      return;
    case CheckVerdict::kStopped:
      view.Note("verdict: stopped before the check ended");
      break;
  }
  view.Note("sentences: " + std::to_string(f.sentences) + " (an article must hold " +
            std::to_string(f.threshold) + ")");
  view.Note("searches: " + std::to_string(f.handed_out) + " handed out, " +
            std::to_string(f.searched) + " searched, " + std::to_string(f.search_failed) +
            " failed");
  view.Note("articles: " + std::to_string(f.articles_compared) + " compared, " +
            std::to_string(f.articles_failed) + " failed");
  view.Note("requests: " + std::to_string(f.requests));
  view.Note("elapsed: " + Seconds(elapsed));
}

int ExitStatusFor(CheckVerdict verdict) {
  switch (verdict) {
    case CheckVerdict::kFound:
      return kExitFound;
    case CheckVerdict::kNotFound:
    case CheckVerdict::kNoSentences:
      return kExitNotFound;
    case CheckVerdict::kInconclusive:
      return kExitInconclusive;
    case CheckVerdict::kStopped:
      return kExitInterrupted;
  }
  return kExitInconclusive;
}

// Waits for a stop signal for up to `wait`; the signal number, or 0.
int TakeStopSignal(const sigset_t& signals, std::chrono::milliseconds wait) {
  timespec timeout{};
  timeout.tv_sec = static_cast<time_t>(wait.count() / 1000);
  timeout.tv_nsec = static_cast<long>(wait.count() % 1000) * 1000000L;
  int signal_number = sigtimedwait(&signals, nullptr, &timeout);
  return signal_number > 0 ? signal_number : 0;
}

int Run(int argc, char** argv) {
  // A closed pipe on standard output must not kill the check mid-way.
  signal(SIGPIPE, SIG_IGN);

  CliParseResult parsed = ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok) return UsageError(parsed.error);
  const CliOptions& options = parsed.options;
  if (options.help) {
    std::fputs(kCliUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("articlecheck-cli %s\n", ARTICLECHECK_VERSION);
    return 0;
  }

  std::string error;
  Settings settings;
  if (!BuildSettings(options, &settings, &error)) {
    PrintError(error);
    return kExitUsage;
  }

  std::string bytes;
  if (!ReadInput(options.input, &bytes, &error)) {
    PrintError(error);
    return kExitUsage;
  }
  const std::string input_name = options.input == "-" ? "standard input" : options.input;
  if (bytes.empty()) {
    PrintError(input_name + ": the input is empty; nothing to check");
    return kExitUsage;
  }
  Text text;
  if (!DecodeInput(bytes, options.encoding, input_name, &text, &error)) {
    PrintError(error);
    return kExitUsage;
  }

  TerminalView::Output output;
  output.quiet = options.quiet;
  output.json = options.json;
  output.live_progress = ::isatty(STDERR_FILENO) == 1;
  TerminalView view(std::move(text), output);

  // From here on SIGINT and SIGTERM stop the check instead of the process:
  // they are taken with sigtimedwait on this thread, and blocked before any
  // thread starts so that every check thread inherits the mask. (While the
  // input is read they still end the process at once.)
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  HttpGlobalInit();
  int exit_status = kExitInconclusive;
  int stop_signal = 0;
  bool threads_ended = true;
  {
    CheckController controller(&view, settings);
    const auto started = std::chrono::steady_clock::now();
    if (controller.StartCheck() != CheckController::StartResult::kStarted) {
      PrintError("cannot start the check (no thread could be created)");
      return kExitInconclusive;
    }
    while (!controller.WaitUntilIdle(std::chrono::milliseconds(0))) {
      stop_signal = TakeStopSignal(stop_signals, std::chrono::milliseconds(100));
      if (stop_signal != 0) break;
      view.RefreshProgress();
    }
    if (stop_signal != 0) {
      // The Close button's stop; then wait for the threads, unless a second
      // signal asks to leave at once.
      controller.StopRun();
      const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
      while (!controller.WaitUntilIdle(std::chrono::milliseconds(0))) {
        if (TakeStopSignal(stop_signals, std::chrono::milliseconds(20)) != 0 ||
            std::chrono::steady_clock::now() >= deadline) {
          threads_ended = false;
          break;
        }
      }
    }
    view.EndProgress();
    const auto elapsed = std::chrono::steady_clock::now() - started;
    std::optional<CheckOutcome> outcome = view.outcome();
    if (stop_signal != 0) {
      view.Note("articlecheck-cli: interrupted; the check was stopped");
      if (outcome) PrintSummary(view, *outcome, elapsed);
      exit_status = stop_signal == SIGINT ? kExitInterrupted : 128 + stop_signal;
    } else if (outcome) {
      PrintSummary(view, *outcome, elapsed);
      exit_status = ExitStatusFor(outcome->verdict);
    } else {
      PrintError("the check ended without a verdict");
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // A thread that did not end in time may hold on to the controller; the
    // process leaves without destroying it.
    if (!threads_ended) _exit(exit_status);
  }
  return exit_status;
}

}  // namespace
}  // namespace articlecheck

int main(int argc, char** argv) { return articlecheck::Run(argc, argv); }
