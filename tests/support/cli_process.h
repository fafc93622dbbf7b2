// CliProcess runs articlecheck-cli as a child process the way a user does:
// arguments, a text on standard input, both output streams captured, in a
// private temporary folder that also serves as XDG_CONFIG_HOME and
// XDG_CACHE_HOME (so no settings of the machine take part, and every run
// starts with an empty memory of earlier checks unless a test hands runs a
// cache folder to share). Several may run at once; Poll() tells
// without blocking whether one has ended.
#ifndef ARTICLECHECK_TESTS_SUPPORT_CLI_PROCESS_H_
#define ARTICLECHECK_TESTS_SUPPORT_CLI_PROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace articlecheck {

struct CliRun {
  bool ended = false;  // false while running, or when it could not start
  int status = -1;     // exit status; 128 + n when killed by signal n
  std::string out;
  std::string err;
  std::chrono::milliseconds elapsed{0};  // from start to exit
  long max_rss_kb = 0;                   // the child's peak resident memory
};

// Starts the tool with `args`, standard input from dir/stdin, standard output
// and error into dir/stdout and dir/stderr, and XDG_CONFIG_HOME and
// XDG_CACHE_HOME set to `dir` (so every run starts with an empty memory of
// earlier checks, unless `env` names a cache folder to share). The child speaks English whatever
// the machine's locale (LANG=C, the other locale variables removed) unless `env` ("NAME=value"
// entries, set last) says otherwise. With `address_space_kb` above 0 the
// tool runs with its address space limited to that many KiB (RLIMIT_AS, set
// by the shell's `ulimit -v` right before the tool replaces it). The child's
// id, or -1 when it could not start.
pid_t SpawnCli(const std::vector<std::string>& args, const std::string& dir,
               const std::vector<std::string>& env = {}, long address_space_kb = 0);

class CliProcess {
 public:
  // Starts the tool with `args`, `input` on standard input, and `env` and
  // `address_space_kb` as for SpawnCli.
  CliProcess(const std::vector<std::string>& args, const std::string& input,
             const std::vector<std::string>& env = {}, long address_space_kb = 0);
  // Kills the child when it still runs, and removes the folder.
  ~CliProcess();
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The private folder; files written there before the start are the
  // caller's (the settings file of a test, for instance).
  const std::string& dir() const { return dir_; }

  // True once the child has ended; then result() is complete.
  bool Poll();
  // Waits for the end; kills the child after `limit` (result().ended stays
  // false then).
  const CliRun& Finish(std::chrono::milliseconds limit);
  const CliRun& result() const { return result_; }

  // A private temporary folder for files a test wants to hand the tool
  // before starting it; removed by the caller.
  static std::string MakeTempDir();

 private:
  void Collect(int wait_status, long max_rss_kb);

  std::string dir_;
  pid_t pid_ = -1;
  std::chrono::steady_clock::time_point start_;
  CliRun result_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_CLI_PROCESS_H_
