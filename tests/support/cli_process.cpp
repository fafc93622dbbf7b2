/*
 * Runs the command-line tool as a child through posix_spawn, with its three standard streams bound
 * to files in a private temporary folder and its environment rebuilt around that folder. The
 * constructor writes the input file, notes the start time and spawns. Poll reaps without blocking
 * through wait4, and Collect then records status, elapsed time, peak memory and both outputs.
 * Finish polls every 10 ms until the child ends or the limit passes, and kills it at the limit.
 * The destructor kills any child not yet reaped and removes the folder.
 */
#include "tests/support/cli_process.h"
#include "tests/support/test_files.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace articlecheck {
std::string CliProcess::MakeTempDir() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/cli-run-XXXXXX";
  // mkdtemp fills in the XXXXXX of pattern in place; on failure the empty result makes the
  // constructor skip the spawn.
  return ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

pid_t SpawnCli(const std::vector<std::string>& args, const std::string& dir,
               const std::vector<std::string>& env, long address_space_kb) {
  std::vector<std::string> argv_strings = {ARTICLECHECK_CLI_BIN};
  if (address_space_kb > 0) {
    // The limit is set in the child alone: "$0" is the tool, "$@" its args.
    argv_strings = {"/bin/sh", "-c",
                    "ulimit -v " + std::to_string(address_space_kb) + " && exec \"$0\" \"$@\"",
                    ARTICLECHECK_CLI_BIN};
  }
  // In the shell form these follow the tool's path, so they become "$@" and reach the tool
  // unchanged.
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers point into argv_strings' own buffers, so that vector must stay alive and
  // unchanged until posix_spawn has run.
  for (std::string& arg : argv_strings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // The variables that choose the language, the settings folder and the
  // cache folder (the memory of earlier checks) come from the test rather
  // than from the machine.
  const auto chosen_here = [](const std::string& entry) {
    for (const char* name :
         {"XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="}) {
      if (entry.rfind(name, 0) == 0) return true;
    }
    return false;
  };
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!chosen_here(*e)) env_strings.push_back(*e);
  }
  env_strings.push_back("XDG_CONFIG_HOME=" + dir);
  env_strings.push_back("XDG_CACHE_HOME=" + dir);
  env_strings.push_back("LANG=C");
  for (const std::string& entry : env) {
    // The C library reads the first entry of a name: the test's replaces ours.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env_strings, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    env_strings.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : env_strings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is the file the constructor wrote; both outputs are created owner-only and
  // truncated.
  posix_spawn_file_actions_addopen(&actions, 0, (dir + "/stdin").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (dir + "/stdout").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (dir + "/stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so argv[0] must already be a full path.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

CliProcess::CliProcess(const std::vector<std::string>& args, const std::string& input,
                       const std::vector<std::string>& env, long address_space_kb)
    : dir_(MakeTempDir()) {
  if (dir_.empty()) return;
  std::ofstream(dir_ + "/stdin", std::ios::binary) << input;
  start_ = std::chrono::steady_clock::now();
  pid_ = SpawnCli(args, dir_, env, address_space_kb);
}

CliProcess::~CliProcess() {
  // A child that Poll has not reaped, or that Finish has not already killed, is still running and
  // must not outlive its folder.
  if (pid_ > 0 && !result_.ended) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

void CliProcess::Collect(int wait_status, long max_rss_kb) {
  result_.ended = true;
  result_.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start_);
  // A death by signal 9 becomes status 137, the same number a shell reports.
  result_.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  result_.max_rss_kb = max_rss_kb;
  result_.out = ReadFile(dir_ + "/stdout");
  result_.err = ReadFile(dir_ + "/stderr");
}

bool CliProcess::Poll() {
  if (result_.ended) return true;
  if (pid_ <= 0) return false;
  int wait_status = 0;
  rusage usage{};
  // wait4 returns 0 while the child runs and -1 on error; either way the result stays unfinished.
  if (::wait4(pid_, &wait_status, WNOHANG, &usage) != pid_) return false;
  Collect(wait_status, usage.ru_maxrss);
  return true;
}

const CliRun& CliProcess::Finish(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (pid_ > 0 && !Poll()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      // Outputs are still read for diagnosis, but ended stays false and status stays -1; clearing
      // pid_ stops later Poll calls and the destructor from touching the reaped id.
      result_.out = ReadFile(dir_ + "/stdout");
      result_.err = ReadFile(dir_ + "/stderr");
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return result_;
}

}  // namespace articlecheck
