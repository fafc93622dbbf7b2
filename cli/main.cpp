// articlecheck-cli: checks one article from a file or standard input (or
// several files, one after another) and prints the addresses of the published articles that hold at
// least 70% of its sentences, rounded down (and at least one). See CliUsage() for options and exit
// statuses.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_bounds.h"
#include "check/check_controller.h"
#include "check/miss_chance.h"
#include "check/search_plan.h"
#include "check/segmentation.h"
#include "cli/check_summary.h"
#include "cli/cli_options.h"
#include "cli/console.h"
#include "cli/exit_status.h"
#include "cli/failure_advice.h"
#include "cli/input_text.h"
#include "cli/terminal_view.h"
#include "data/translation.h"
#include "evidence/check_json.h"
#include "evidence/check_report.h"
#include "evidence/failure_causes.h"
#include "evidence/report_index.h"
#include "settings/settings.h"
#include "storage/file_path.h"
#include "storage/memory_location.h"
#include "storage/report_file.h"

#ifndef ARTICLECHECK_VERSION
#define ARTICLECHECK_VERSION "unknown"
#endif

namespace articlecheck {
namespace {

// After a stop the threads end at their next checkpoint; this bounds the wait
// for them in case one is stuck in a call that cannot be aborted.
constexpr auto kStopGrace = std::chrono::seconds(5);

void PrintError(const std::string& message) {
  WriteText(stderr, "articlecheck-cli: " + message + "\n");
}

int UsageError(const std::string& message) {
  PrintError(message);
  WriteText(stderr, std::string(_("Try 'articlecheck-cli --help' for more information.")) + "\n");
  return kExitUsage;
}

// `--report -`: the report goes to standard output when the check ends, and
// standard output carries nothing else (the found addresses go to standard
// error instead), so that it can be sent on as one page.
bool ReportToStandardOutput(const CliOptions& options) {
  return options.report_path && *options.report_path == "-";
}

// The settings file, then the flags on top of it. False with *error for a
// file or flag the user has to fix.
bool BuildSettings(const CliOptions& options, Settings* settings, std::string* error) {
  std::string path = options.settings_path.value_or(DefaultSettingsPath());
  if (options.settings_path && !PathExists(path)) {
    *error = Format(_("%s: settings file not found"), path.c_str());
    return false;
  }
  if (!LoadSettings(path, settings, error)) return false;
  if (options.search_host) settings->search_host = *options.search_host;
  if (options.article_host) settings->article_host = *options.article_host;
  if (options.proxy) settings->proxy = *options.proxy;
  if (options.ca_file) settings->ca_file = *options.ca_file;
  if (options.budget) settings->search_budget = *options.budget;
  if (!options.own_addresses.empty()) settings->own_addresses = options.own_addresses;
  // The rule the check itself starts with (CheckController::StartCheck),
  // applied now so that the one line names where the file was given; every
  // request would fail on it.
  if (CheckCaFileReadable(settings->ca_file) != SettingProblem::kNone) {
    *error = options.ca_file ? Format(_("%s: cannot read the CA file"), settings->ca_file.c_str())
                             : Format(_("%s: cannot read the CA file named by ca_file in %s"),
                                      settings->ca_file.c_str(), path.c_str());
    return false;
  }
  if (options.cookies_file &&
      !ReadCookieFile(*options.cookies_file, &settings->cookie_list, error)) {
    return false;
  }
  return true;
}

// `name` in `folder` (both UTF-8).
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && IsFolderSeparator(folder.back())) return folder + name;
  return folder + "/" + name;
}

// What the user asked for and the settings it gives.
struct Request {
  CliOptions options;
  Settings settings;
  // The files to check in order; "-" is standard input.
  std::vector<std::string> inputs;
  bool several() const { return inputs.size() > 1; }
};

// Phase one: the flags. An exit status when the tool is done already (help,
// version, a usage error).
std::optional<int> ParseArguments(int argc, char** argv, CliOptions* options) {
  CliParseResult parsed = ParseCliOptions(Utf8Arguments(argc, argv));
  if (!parsed.ok) return UsageError(parsed.error);
  *options = parsed.options;
  if (options->help) {
    WriteText(stdout, CliUsage());
    return 0;
  }
  if (options->version) {
    WriteText(stdout, std::string("articlecheck-cli ") + ARTICLECHECK_VERSION + "\n");
    return 0;
  }
  return std::nullopt;
}

// Phase two: the settings and a place for the report(s). An exit status on
// failure.
std::optional<int> LoadSettingsAndTarget(Request* request) {
  const CliOptions& options = request->options;
  request->inputs = options.inputs.empty() ? std::vector<std::string>{"-"} : options.inputs;
  std::string error;
  if (ReportToStandardOutput(options)) {
    if (options.json) {
      return UsageError(
          _("--report - and --json would both write to standard output; give --report a file"));
    }
    if (request->several()) {
      return UsageError(_("--report - takes one file; with several files give --report a folder"));
    }
  } else if (options.report_path && request->several()) {
    // One report per file and their index go into the folder.
    std::error_code ignored;
    if (!std::filesystem::is_directory(PathFromUtf8(*options.report_path), ignored)) {
      PrintError(Format(_("%s: with several files --report names an existing folder"),
                        options.report_path->c_str()));
      return kExitUsage;
    }
    const std::string problem = ReportPathProblem(JoinPath(*options.report_path, kReportIndexName));
    if (!problem.empty()) {
      PrintError(problem);
      return kExitUsage;
    }
  } else if (options.report_path) {
    // Found out now rather than after a check of several minutes.
    const std::string problem = ReportPathProblem(*options.report_path);
    if (!problem.empty()) {
      PrintError(problem);
      return kExitUsage;
    }
  }
  if (!BuildSettings(options, &request->settings, &error)) {
    PrintError(error);
    return kExitUsage;
  }
  return std::nullopt;
}

// Reads and decodes one input, and refuses a text whose searches would
// clearly exceed what the search service tolerates (`settings` give the
// budget) unless --force. False with *error, one line naming it.
bool ReadText(const CliOptions& options, const Settings& settings, const std::string& input,
              Text* text, std::string* error) {
  std::string bytes;
  if (input == "-" && IsTerminal(stdin) && !options.quiet) {
    // Waiting in silence would look like a hang.
    PrintError(Format(_("reading the text from the terminal: paste or type it, then press %s on "
                        "a line of its own"),
                      EndOfInputKeys()));
  }
  if (!ReadInput(input, &bytes, error)) return false;
  const std::string input_name = input == "-" ? _("standard input") : input;
  if (bytes.empty()) {
    *error = Format(_("%s: the input is empty; nothing to check"), input_name.c_str());
    return false;
  }
  if (!DecodeInput(bytes, options.encoding, input_name, text, error)) return false;
  if (!options.force) {
    // Said before the first search: past the service's limit the check would
    // end inconclusive on a verification, and keep the address blocked. A
    // budget (flag or settings file) within the limit keeps it under.
    const SearchPlan plan = PlanSearches(*text, settings);
    if (plan.ExceedsServiceLimit()) {
      *error = Format(_("%s: %d sentences would take %d searches (at least %d minutes), "
                        "clearly more than the search service tolerates from one address "
                        "(about %d); give --budget N (say 20) to search only the most telling "
                        "sentences, or --force to search them all"),
                      input_name.c_str(), plan.sentences, plan.searches, (plan.seconds + 59) / 60,
                      kServiceSearchLimit);
      return false;
    }
  }
  return true;
}

// How the check of phase three ended.
struct CheckEnd {
  CheckController::StartResult start = CheckController::StartResult::kStarted;
  int stop_status = 0;        // the exit status a stop request asked for; 0 when none came
  bool threads_ended = true;  // false when threads outlived the grace after a stop
  std::chrono::steady_clock::duration elapsed{};
};

// Phase three: runs the check until every thread of it has ended, or until a
// stop request and the grace after it.
CheckEnd RunUntilIdle(CheckController& controller, TerminalView& view,
                      StopRequests& stop_requests) {
  CheckEnd end;
  const auto started = std::chrono::steady_clock::now();
  end.start = controller.StartCheck();
  if (end.start != CheckController::StartResult::kStarted) return end;
  // Short waits, so that the tool ends soon after the check; the progress
  // line is redrawn every fifth.
  for (int wait = 1; !controller.WaitUntilIdle(std::chrono::milliseconds(0)); ++wait) {
    end.stop_status = stop_requests.Take(std::chrono::milliseconds(20));
    if (end.stop_status != 0) break;
    if (wait % 5 == 0) view.RefreshProgress();
  }
  if (end.stop_status != 0) {
    // The Close button's stop; then wait for the threads, unless a second
    // request asks to leave at once.
    controller.StopRun();
    const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    while (!controller.WaitUntilIdle(std::chrono::milliseconds(0))) {
      if (stop_requests.Take(std::chrono::milliseconds(20)) != 0 ||
          std::chrono::steady_clock::now() >= deadline) {
        end.threads_ended = false;
        break;
      }
    }
  }
  view.EndProgress();
  end.elapsed = std::chrono::steady_clock::now() - started;
  return end;
}

// Where one file's evidence goes.
struct EvidenceTarget {
  std::string json_file;                   // "file" of its JSON lines; "" for a run of one file
  std::optional<std::string> report_path;  // its report; none without --report
};

// The evidence of a check that gave an outcome: the JSON summary line on
// standard output (with --json) and the report file (with --report). False
// when the report could not be written.
bool WriteEvidence(TerminalView& view, const CheckOutcome& outcome, const CliOptions& options,
                   const EvidenceTarget& target) {
  if (outcome.ledger == nullptr) return true;
  if (options.json) {
    view.Print(SummaryJsonLine(outcome, target.json_file));
  }
  if (!target.report_path) return true;
  if (ReportToStandardOutput(options)) {
    std::fflush(stdout);
    WriteText(stdout, RenderCheckReport(outcome.verdict, *outcome.ledger));
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
      PrintError(
          Format(_("cannot write the report to standard output (%s)"), std::strerror(errno)));
      return false;
    }
    view.Note(Format(_("report: %s"), _("standard output")));
    return true;
  }
  std::string error;
  if (!WriteFileAtomically(*target.report_path, RenderCheckReport(outcome.verdict, *outcome.ledger),
                           &error)) {
    PrintError(error);
    return false;
  }
  view.Note(Format(_("report: %s"), target.report_path->c_str()));
  return true;
}

// Phase four: the summary and the evidence; returns the exit status.
int Report(TerminalView& view, const CheckEnd& end, const Settings& settings,
           const CliOptions& options, const EvidenceTarget& target) {
  if (end.start == CheckController::StartResult::kCaFileUnreadable) {
    // The file went away after the settings were read.
    PrintError(Format(_("%s: cannot read the CA file"), settings.ca_file.c_str()));
    return kExitUsage;
  }
  if (end.start != CheckController::StartResult::kStarted) {
    PrintError(_("cannot start the check (no thread could be created)"));
    return kExitInconclusive;
  }
  std::optional<CheckOutcome> outcome = view.outcome();
  if (outcome && !outcome->memory_problem.empty()) {
    PrintError(Format(_("the check ran without the memory of earlier checks: %s"),
                      outcome->memory_problem.c_str()));
  }
  int exit_status = kExitInconclusive;
  if (end.stop_status != 0) {
    view.Note(Format("articlecheck-cli: %s", _("interrupted; the check was stopped")));
    if (outcome) {
      PrintSummary(view, *outcome, settings, end.elapsed, ReportToStandardOutput(options));
    }
    exit_status = end.stop_status;
  } else if (outcome) {
    PrintSummary(view, *outcome, settings, end.elapsed, ReportToStandardOutput(options));
    const std::string advice = FailureAdvice(*outcome, settings);
    if (!advice.empty()) PrintError(advice);
    exit_status = ExitStatusFor(outcome->verdict);
  } else {
    PrintError(_("the check ended without a verdict"));
  }
  if (outcome && !WriteEvidence(view, *outcome, options, target)) exit_status = kExitUsage;
  std::fflush(stdout);
  std::fflush(stderr);
  return exit_status;
}

// The figures of the total line of a run of several files.
struct RunTotal {
  int found = 0;
  int not_found = 0;
  int inconclusive = 0;
  int not_checked = 0;  // unreadable, stopped, or never reached after a stop

  void Add(const std::optional<CheckVerdict>& verdict) {
    if (!verdict) {
      ++not_checked;
      return;
    }
    switch (*verdict) {
      case CheckVerdict::kFound:
        ++found;
        break;
      case CheckVerdict::kNotFound:
      case CheckVerdict::kNoSentences:
        ++not_found;
        break;
      case CheckVerdict::kInconclusive:
        ++inconclusive;
        break;
      case CheckVerdict::kStopped:
        ++not_checked;
        break;
    }
  }
};

// Checks input `i` of the run (or notes why it is not checked) and fills its
// index `entry`; returns its exit status. `*stopped` is set by a stop request
// and leaves the remaining inputs unchecked. Leaves the process at once when
// a thread did not end in time.
int CheckInput(const Request& request, std::size_t i, const std::vector<std::string>& report_names,
               TerminalView& view, CheckController& controller, StopRequests& stop_requests,
               bool* stopped, ReportIndexEntry* entry) {
  const CliOptions& options = request.options;
  const bool several = request.several();
  const std::string& input = request.inputs[i];
  entry->file = input;
  EvidenceTarget target;
  if (several) {
    target.json_file = input;
    if (options.report_path) target.report_path = JoinPath(*options.report_path, report_names[i]);
  } else {
    target.report_path = options.report_path;
  }
  if (*stopped) {
    entry->problem = "未检测：运行已停止";
    return kExitFound;  // weighs nothing: a file never reached after a stop
  }
  if (several) {
    view.Note(Format(_("file %d of %d: %s"), static_cast<int>(i) + 1,
                     static_cast<int>(request.inputs.size()), input.c_str()));
    Text text;
    std::string error;
    if (!ReadText(options, request.settings, input, &text, &error)) {
      // Reported in its turn; the others are still checked.
      PrintError(error);
      if (options.json) view.Print(UnreadableJsonLine(input, error));
      entry->problem = "无法读取：" + error;
      return kExitUsage;
    }
    view.BeginText(std::move(text), input);
  }
  const CheckEnd end = RunUntilIdle(controller, view, stop_requests);
  const int status = Report(view, end, request.settings, options, target);
  if (std::optional<CheckOutcome> outcome = view.outcome()) {
    entry->verdict = outcome->verdict;
    if (target.report_path && status != kExitUsage)
      entry->report = report_names.empty() ? "" : report_names[i];
  }
  // A thread that did not end in time may hold on to the controller; the
  // process leaves without destroying it.
  if (!end.threads_ended) ExitNow(status);
  if (end.stop_status != 0) *stopped = true;
  return status;
}

// The end of a run of several files: the total line and, with --report, the
// index of the reports. Returns kExitUsage when the index could not be
// written, else kExitFound (which weighs nothing).
int EndSeveral(const Request& request, TerminalView& view,
               const std::vector<ReportIndexEntry>& index, const RunTotal& total) {
  const CliOptions& options = request.options;
  view.Note(Format(_("total: %s: %d found, %d not found, %d inconclusive, %d not checked"),
                   Format(P_("%d file", "%d files", static_cast<int>(request.inputs.size())),
                          static_cast<int>(request.inputs.size()))
                       .c_str(),
                   total.found, total.not_found, total.inconclusive, total.not_checked));
  if (!options.report_path) return kExitFound;
  std::string error;
  const std::string index_path = JoinPath(*options.report_path, kReportIndexName);
  if (!WriteFileAtomically(index_path, RenderReportIndex(index), &error)) {
    PrintError(error);
    return kExitUsage;
  }
  view.Note(Format(_("report index: %s"), index_path.c_str()));
  return kExitFound;
}

int Run(int argc, char** argv) {
  SetUpTranslation();
  // A closed pipe on standard output must not kill the check mid-way.
  PrepareStreams();

  Request request;
  if (std::optional<int> done = ParseArguments(argc, argv, &request.options)) return *done;
  if (std::optional<int> failed = LoadSettingsAndTarget(&request)) return *failed;
  const CliOptions& options = request.options;
  const bool several = request.several();

  // A run of one file reads it before anything else is set up, as the check
  // of one text always did.
  Text first_text;
  if (!several) {
    std::string error;
    if (!ReadText(options, request.settings, request.inputs.front(), &first_text, &error)) {
      PrintError(error);
      return kExitUsage;
    }
  }

  TerminalView::Output output;
  output.quiet = options.quiet;
  output.json = options.json;
  if (ReportToStandardOutput(options)) output.out = stderr;
  output.live_progress = IsTerminal(stderr);
  TerminalView view(std::move(first_text), output);

  // From here on a stop request (SIGINT, SIGTERM, Ctrl-C) stops the check
  // instead of the process; it is taken on this thread. (While the input is
  // read it still ends the process at once.)
  StopRequests stop_requests;

  // One controller for every file: the memory of earlier checks, the places
  // of the workers and the spacing of the searches are the run's.
  CheckController controller(&view, request.settings);
  controller.SetMemory({DefaultMemoryPath(), !options.fresh});

  const std::vector<std::string> report_names =
      several && options.report_path ? ReportFileNames(request.inputs) : std::vector<std::string>{};
  std::vector<ReportIndexEntry> index;
  RunTotal total;
  int exit_status = kExitFound;
  bool stopped = false;
  for (std::size_t i = 0; i < request.inputs.size(); ++i) {
    ReportIndexEntry entry;
    const int status =
        CheckInput(request, i, report_names, view, controller, stop_requests, &stopped, &entry);
    total.Add(entry.verdict);
    exit_status = WorseExitStatus(exit_status, status);
    index.push_back(std::move(entry));
    if (!several) return status;
  }
  exit_status = WorseExitStatus(exit_status, EndSeveral(request, view, index, total));
  std::fflush(stdout);
  std::fflush(stderr);
  return exit_status;
}

}  // namespace
}  // namespace articlecheck

int main(int argc, char** argv) { return articlecheck::Run(argc, argv); }
