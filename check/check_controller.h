// CheckController: the logic behind the window's Check and Close buttons,
// independent of any user interface. It owns the process's RunState and thread
// kit; the window and the command-line tool drive it from one thread (the
// user-interface thread) and watch the check through their CheckView. That
// thread must not be one the view's callbacks run on: StartCheck,
// RetireCurrentCheck and the destructor wait for view calls in progress, so
// calling them from inside a CheckView callback would wait for itself.
#ifndef ARTICLECHECK_CHECK_CHECK_CONTROLLER_H_
#define ARTICLECHECK_CHECK_CHECK_CONTROLLER_H_

#include <chrono>
#include <vector>

#include "check/check_memory.h"
#include "check/check_run.h"
#include "check/check_view.h"
#include "check/run_state.h"
#include "check/search_requests.h"
#include "check/view_gate.h"
#include "data/text.h"
#include "settings/settings.h"

namespace articlecheck {

// Status text written when a check starts: " 正在启动多线程处理检测文本……"
// (GBK, with the leading space).
extern const char kStartingStatus[];
// Status text when the settings' CA file cannot be read and no check starts:
// "无法读取 CA 证书文件，检测没有开始：请在设置（Ctrl+,）中改正 CA 证书文件。" (GBK).
extern const char kCaFileUnreadableStatus[];

class CheckController {
 public:
  // `view` is not owned and must outlive the controller. Every request of
  // every check goes through `fetch` (the network unless a test hands in
  // canned answers). Initialises HTTP for the process.
  CheckController(CheckView* view, Settings settings, FetchFunction fetch = NetworkFetch);
  // Stops every thread of every check and joins them. No view call starts
  // once the destructor has begun, and none is in progress when it returns.
  ~CheckController();
  CheckController(const CheckController&) = delete;
  CheckController& operator=(const CheckController&) = delete;

  enum class StartResult {
    kStarted,           // the dispatcher runs; status part 1 says so
    kEmptyText,         // the view's text is "": nothing started, nothing written
    kStartFailed,       // the dispatcher thread could not be created, or memory
                        // ran out while the check was set up
    kCaFileUnreadable,  // the settings name a CA file that cannot be read
                        // (CheckCaFileReadable): nothing started, status
                        // part 1 says so
  };

  // The Check button minus the window's own work (emptying its list, the
  // reminder box). Reads view->ReadText() on the calling thread. For the
  // empty text nothing starts: a running check goes on untouched, while
  // after a finished one its sentences and worker handles are forgotten.
  // Otherwise the running check, if any, is first retired (RetireCurrentCheck)
  // and, unless the settings' CA file cannot be read, a dispatcher is started
  // that segments the text.
  StartResult StartCheck();

  // Ends the current check so that a new one can take its place: stops its
  // dispatcher and every one of its workers as the Close button does (their
  // transfers are aborted; they end at their next checkpoint, keeping their
  // places in the process's four until then), and from its return on
  // nothing of that check (no status text, row, progress or verdict)
  // reaches the view. Its handles are closed once its threads have ended.
  // Does nothing when no check was started.
  void RetireCurrentCheck();

  // True while the current check has not given its verdict yet.
  bool CheckRunning() const;

  // The Close button: terminates the current dispatcher and, only when that
  // succeeds, suspends and terminates every worker of the check and closes the
  // handles of those already ended. Nothing else changes. Returns at once;
  // the threads end at their next checkpoint (transfers are aborted), and the
  // check then finishes with kStopped unless it had already finished.
  void StopRun();

  // Blocks until the current check's dispatcher and every one of its workers
  // have ended and its verdict was given; true at once when no check was
  // started. False on time-out.
  bool WaitUntilIdle(std::chrono::milliseconds timeout);

  // The current check's shared state (zeros before the first check, and after
  // a Check that found no text); its figures reach the view through
  // OnProgress and OnCheckFinished. RunningCount is the process's: workers of
  // every check that hold a place. Call them on the thread that drives the
  // controller, like everything above.
  int FoundFlag() const;
  int StartedCount() const;
  int RunningCount() const;
  // The current check's sentences; empty until its dispatcher has cut them.
  TextList Sentences() const;
  // The current check's worker handles so far (0 for a failed start).
  std::vector<ThreadHandle> WorkerHandles() const;
  ThreadHandle DispatcherHandle() const { return state_.DispatcherHandle; }

  // Whether and where the checks started from now on use the memory of
  // earlier checks; none until this is called (a front end passes
  // DefaultMemoryPath(), tests a folder of their own).
  void SetMemory(MemoryChoice choice) { memory_ = std::move(choice); }

  // The kit of the process, for the state of individual threads.
  ThreadKit& kit() { return state_.kit; }
  const Settings& settings() const { return settings_; }
  // The settings of the checks started from now on; a check already running
  // keeps the ones it started with.
  void SetSettings(Settings settings) { settings_ = std::move(settings); }

 private:
  StartResult StartNewCheck();
  void ReapEarlierThreads();

  CheckView* view_;
  Settings settings_;
  FetchFunction fetch_;
  MemoryChoice memory_;
  ViewGate view_gate_;
  // Declared last: destroyed (threads joined) before the gate and settings.
  RunState state_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_CHECK_CONTROLLER_H_
