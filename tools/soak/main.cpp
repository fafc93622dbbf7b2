// articlecheck-soak: many checks in a row in one process, the way the window
// runs them (a CheckController per search service, watched through a view
// without a window), against local sample services of which each misbehaves
// in its own way. Each check goes to a service picked at random with a fixed
// seed, and its verdict is compared with what that service's fault dictates.
//
// Printed: the verdicts that differed, the resident memory after the 10th
// check and at the end (as it stands and with the allocator's free pages
// returned), and the threads of the process before the first check and after
// the last. Exits 1 when a verdict differed, a check did not end, a thread
// was left behind, or memory at the end, free pages returned, exceeds memory
// after the 10th check by more than 10%.
//
//   articlecheck-soak [--checks N] [--seed N] [--latency-ms N] [--service PATH]
//                     [--warm-up 0|1]
//
// The service binary is looked for beside this program unless --service
// names it.
#include <malloc.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "check/check_controller.h"
#include "data/charset_codec.h"
#include "tests/support/headless_view.h"
#include "web/http_request.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;

// Ten sentences, and an article that holds them after an opening paragraph
// of its own.
const char kText[] =
    "山脚下那座废弃的水磨坊已经有几十年没有转动过了。"
    "村里的孩子们夏天总喜欢跑到磨坊后面的小溪里捉螃蟹。"
    "守磨坊的老人去世以后那把生锈的大铁锁再也没人打开。"
    "如今岸边的芦苇比从前高出了许多而溪水依旧清澈见底。"
    "每年春天总有几个外地来的画家在磨坊门口支起画架。"
    "他们说这里的光线在傍晚时分会变成一种很温柔的金色。"
    "镇上的文化站曾经打算把磨坊修好当作一处乡村博物馆。"
    "可是修缮的费用太高这个计划最后还是不了了之了。"
    "去年秋天一场大雨冲垮了磨坊旁边那段年久失修的石堤。"
    "村民们自己凑钱买来石料花了整整一个月才把它重新砌好。";
const char kOpening[] = "这一段写的是另一件事情，和要检测的文字没有任何关系，只是文章的开头。";

struct FaultGroup {
  const char* fault;  // "" none
  CheckVerdict expected;
};

// Faults that end a check within seconds; the ones bounded only by time-outs
// (mute, drip) would make the run last hours without telling more.
const FaultGroup kGroups[] = {
    {"", CheckVerdict::kFound},
    {"emptysearch", CheckVerdict::kInconclusive},
    {"lidnoamp", CheckVerdict::kInconclusive},
    {"nonjson", CheckVerdict::kInconclusive},
    {"deep", CheckVerdict::kInconclusive},
    {"huge", CheckVerdict::kInconclusive},
    {"hugebytes", CheckVerdict::kInconclusive},
    {"fulllist", CheckVerdict::kNotFound},
    {"manyarticles", CheckVerdict::kNotFound},
    {"notitleurl", CheckVerdict::kNotFound},
    {"emptylist", CheckVerdict::kNotFound},
    {"article500", CheckVerdict::kInconclusive},
    {"bigarticle", CheckVerdict::kInconclusive},
    {"nul", CheckVerdict::kNotFound},
    {"emoji", CheckVerdict::kFound},
    {"reset", CheckVerdict::kInconclusive},
    {"redirectloop", CheckVerdict::kInconclusive},
    {"blocked", CheckVerdict::kInconclusive},
    {"hostileurls", CheckVerdict::kInconclusive},
    {"verification", CheckVerdict::kInconclusive},
    {"verificationredirect", CheckVerdict::kInconclusive},
    {"loginlist", CheckVerdict::kInconclusive},
    {"article404full", CheckVerdict::kInconclusive},
    {"article410full", CheckVerdict::kInconclusive},
    {"article500full", CheckVerdict::kInconclusive},
    {"lookalikeurls", CheckVerdict::kNotFound},
    {"gbkarticle", CheckVerdict::kFound},
    {"gbkmeta", CheckVerdict::kFound},
    {"searchdowngrade", CheckVerdict::kInconclusive},
    {"articledowngrade", CheckVerdict::kInconclusive},
    {"searchlarge", CheckVerdict::kInconclusive},
    {"searchloop", CheckVerdict::kInconclusive},
    {"searchredirectfile", CheckVerdict::kInconclusive},
    {"searchredirectftp", CheckVerdict::kInconclusive},
    {"searchchunked", CheckVerdict::kInconclusive},
    {"searchbadlength", CheckVerdict::kInconclusive},
    {"searchlonglocation", CheckVerdict::kInconclusive},
    {"longlid", CheckVerdict::kInconclusive},
    {"articleelsewhere", CheckVerdict::kInconclusive},
    {"searchchunkedlarge", CheckVerdict::kInconclusive},
    {"articlechunkedlarge", CheckVerdict::kInconclusive},
};

const char* VerdictName(CheckVerdict verdict) {
  switch (verdict) {
    case CheckVerdict::kFound:
      return "found";
    case CheckVerdict::kNotFound:
      return "not found";
    case CheckVerdict::kInconclusive:
      return "inconclusive";
    case CheckVerdict::kNoSentences:
      return "no sentences";
    case CheckVerdict::kStopped:
      return "stopped";
  }
  return "?";
}

// A sample service as a child process; stopped with SIGTERM when destroyed.
class Service {
 public:
  Service(const std::string& binary, const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return;
    std::vector<std::string> strings = {binary};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    // The service ends with this program, however it ends.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(127);
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // "PORT\nca PATH\n"
    std::string lines;
    char c;
    while (std::count(lines.begin(), lines.end(), '\n') < 2 && ::read(out[0], &c, 1) == 1) {
      lines += c;
    }
    ::close(out[0]);
    const std::size_t first = lines.find('\n');
    if (pid_ <= 0 || first == std::string::npos || lines.compare(first + 1, 3, "ca ") != 0) return;
    port_ = std::atoi(lines.substr(0, first).c_str());
    ca_file_ = lines.substr(first + 4, lines.size() - first - 5);
  }
  ~Service() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  bool started() const { return port_ > 0; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  const std::string& ca_file() const { return ca_file_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string ca_file_;
};

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Resident memory after the allocator gave its free pages back. Without
// this the figure mostly shows the allocator warming up: per-thread arenas
// and a threshold for mapping large blocks that grows after the first large
// page was freed keep freed memory resident, and the 10th check comes before
// that settles.
long LiveResidentKb() {
  ::malloc_trim(0);
  return ResidentKb();
}

int ThreadCount() {
  int count = 0;
  std::error_code ec;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task", ec)) ++count;
  return count;
}

std::string Option(int argc, char** argv, const std::string& name, const std::string& fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (name == argv[i]) return argv[i + 1];
  }
  return fallback;
}

int Run(int argc, char** argv) {
  const int checks = std::atoi(Option(argc, argv, "--checks", "200").c_str());
  const unsigned seed = static_cast<unsigned>(std::atoi(Option(argc, argv, "--seed", "1").c_str()));
  const std::string latency = Option(argc, argv, "--latency-ms", "5");
  const std::string service_binary = Option(
      argc, argv, "--service",
      (fs::read_symlink("/proc/self/exe").parent_path() / "articlecheck-sample-service").string());
  if (checks < 10) {
    std::cerr << "articlecheck-soak: --checks must be at least 10\n";
    return 2;
  }
  // The allocator raises its threshold for mapping a block of its own each
  // time such a block is freed, after which the pages of several MiB that the
  // faults send land in the heap and stay there in pieces: resident memory
  // would then move by tens of MiB with the order of the checks, which hides
  // what this run looks for (memory a check keeps). A fixed threshold keeps
  // large blocks mapped and given back when freed.
  ::mallopt(M_MMAP_THRESHOLD, 1 << 20);

  std::string corpus = (fs::temp_directory_path() / "articlecheck-soak-XXXXXX").string();
  if (::mkdtemp(corpus.data()) == nullptr) {
    std::cerr << "articlecheck-soak: cannot create a corpus folder\n";
    return 2;
  }
  std::ofstream(corpus + "/21.txt", std::ios::binary) << kOpening << "\n\n" << kText << "\n";

  HttpGlobalInit();
  std::vector<std::unique_ptr<Service>> services;
  std::vector<std::unique_ptr<HeadlessView>> views;
  std::vector<std::unique_ptr<CheckController>> controllers;
  for (const FaultGroup& group : kGroups) {
    std::vector<std::string> args = {"--corpus", corpus, "--latency-ms", latency, "--results", "4"};
    if (*group.fault != '\0') args.insert(args.end(), {"--fault", group.fault});
    // Certificates inside the corpus folder, so they go with it.
    const std::string cert_dir = corpus + "/certificates-" + std::to_string(services.size());
    fs::create_directory(cert_dir);
    args.insert(args.end(), {"--cert-dir", cert_dir});
    services.push_back(std::make_unique<Service>(service_binary, args));
    if (!services.back()->started()) {
      std::cerr << "articlecheck-soak: cannot start " << service_binary << "\n";
      fs::remove_all(corpus);
      return 2;
    }
    Settings settings;
    settings.search_host = settings.article_host = services.back()->host();
    settings.ca_file = services.back()->ca_file();
    views.push_back(std::make_unique<HeadlessView>(Utf8ToGbk(kText)));
    controllers.push_back(std::make_unique<CheckController>(views.back().get(), settings));
  }

  // Two checks per service before the counted ones: the first checks that
  // parse a large result list or compare many pages grow the allocator's
  // per-thread arenas, which then stay at that size. Measured from the 10th
  // check without this round the figure shows that warming up (it levels off
  // after some 30 checks), not a leak.
  const int threads_before = ThreadCount();
  int mismatches = 0, hangs = 0;
  auto run_check = [&](int g, const std::string& name) {
    CheckController& controller = *controllers[g];
    const char* fault = *kGroups[g].fault ? kGroups[g].fault : "no fault";
    if (controller.StartCheck() != CheckController::StartResult::kStarted ||
        !controller.WaitUntilIdle(std::chrono::minutes(3))) {
      ++hangs;
      controller.StopRun();
      controller.WaitUntilIdle(std::chrono::seconds(10));
      std::cout << name << " (" << fault << "): did not end\n";
      return;
    }
    const CheckVerdict verdict = views[g]->outcome().verdict;
    if (verdict != kGroups[g].expected) {
      ++mismatches;
      std::cout << name << " (" << fault << "): " << VerdictName(verdict) << ", expected "
                << VerdictName(kGroups[g].expected) << "\n";
    }
  };
  const bool warm_up = Option(argc, argv, "--warm-up", "1") != "0";
  if (warm_up) {
    for (int round = 0; round < 2; ++round) {
      for (std::size_t g = 0; g < std::size(kGroups); ++g) {
        run_check(static_cast<int>(g), "warm-up check");
      }
    }
  }

  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kGroups)) - 1);
  long resident_after_10 = 0, live_after_10 = 0;
  std::vector<int> per_group(std::size(kGroups), 0);
  const auto started = std::chrono::steady_clock::now();
  for (int i = 1; i <= checks; ++i) {
    const int g = pick(random);
    ++per_group[g];
    run_check(g, "check " + std::to_string(i));
    if (i == 10) {
      resident_after_10 = ResidentKb();
      live_after_10 = LiveResidentKb();
    }
    if (i % 20 == 0) {
      std::cout << "after " << i << " checks: resident " << ResidentKb() / 1024 << " MiB, "
                << ThreadCount() << " threads\n"
                << std::flush;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const long resident_end = ResidentKb();
  const long live_end = LiveResidentKb();
  const int threads_after = ThreadCount();

  std::printf("checks:                 %d in %.1f s (seed %u, %zu fault groups%s)\n", checks,
              seconds, seed, std::size(kGroups), warm_up ? ", after two warm-up checks each" : "");
  for (std::size_t g = 0; g < std::size(kGroups); ++g) {
    std::printf("  %-14s %3d checks, expected %s\n", *kGroups[g].fault ? kGroups[g].fault : "none",
                per_group[g], VerdictName(kGroups[g].expected));
  }
  std::printf("verdict mismatches:     %d\n", mismatches);
  std::printf("checks that did not end: %d\n", hangs);
  std::printf("resident after check 10: %ld KiB, %ld KiB with free heap returned\n",
              resident_after_10, live_after_10);
  std::printf(
      "resident at the end:     %ld KiB (%+.1f%%), %ld KiB with free heap returned (%+.1f%%)\n",
      resident_end, 100.0 * (resident_end - resident_after_10) / resident_after_10, live_end,
      100.0 * (live_end - live_after_10) / live_after_10);
  std::printf("threads before / after:  %d / %d\n", threads_before, threads_after);

  const bool memory_ok = live_end <= live_after_10 * 11 / 10;
  const bool ok = mismatches == 0 && hangs == 0 && threads_after <= threads_before && memory_ok;
  std::printf("%s\n", ok ? "soak: passed" : "soak: FAILED");

  controllers.clear();
  services.clear();
  fs::remove_all(corpus);
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace articlecheck

int main(int argc, char** argv) { return articlecheck::Run(argc, argv); }
