#include "check/check_controller.h"

#include <algorithm>
#include <new>
#include <thread>

#include "check/dispatcher.h"
#include "web/http_request.h"

namespace articlecheck {

CheckController::CheckController(CheckEvents* view, Settings settings, FetchFunction fetch)
    : view_(view), settings_(std::move(settings)), fetch_(std::move(fetch)), view_gate_(view) {
  HttpGlobalInit();
}

CheckController::~CheckController() {
  // Views may be half torn down once their owner's destructor runs, so the
  // threads lose the view before they are stopped.
  view_gate_.Close();
  state_.kit.StopAll();
  state_.kit.JoinAll();
}

void CheckController::ReapEarlierThreads() {
  std::vector<ThreadHandle> still_running;
  for (ThreadHandle handle : state_.earlier_handles) {
    if (state_.kit.ThreadState(handle) == ThreadStatus::kRunning) {
      still_running.push_back(handle);
    } else {
      state_.kit.CloseThread(handle);  // false for one the stop sequence closed
    }
  }
  state_.earlier_handles = std::move(still_running);
}

bool CheckController::CheckRunning() const {
  return state_.current != nullptr && !state_.current->idle();
}

void CheckController::RetireCurrentCheck() {
  if (state_.current == nullptr) return;
  CheckRun& run = *state_.current;
  ThreadKit& kit = state_.kit;
  // Closed first: a thread that reaches the view between the stop requests
  // and its end must find nothing to call.
  run.Retire();
  run.MarkStopped();
  // Unlike the Close button this reaches the workers even when the
  // dispatcher's handle is gone: they are linked to its stop anyway, and a
  // retired check must not go on.
  kit.Terminate(state_.DispatcherHandle);
  for (ThreadHandle handle : run.WorkerHandles.Snapshot()) {
    kit.Terminate(handle);
    if (handle != kNoThread) state_.earlier_handles.push_back(handle);
  }
  if (state_.DispatcherHandle != kNoThread) {
    state_.earlier_handles.push_back(state_.DispatcherHandle);
  }
  state_.DispatcherHandle = kNoThread;
  state_.current.reset();
  ReapEarlierThreads();
}

CheckController::StartResult CheckController::StartCheck() {
  // Memory that runs out while the check is set up ends that check, never
  // the program.
  try {
    return StartNewCheck();
  } catch (const std::bad_alloc&) {
    return StartResult::kStartFailed;
  }
}

CheckController::StartResult CheckController::StartNewCheck() {
  Text text = view_->ReadText();
  if (text.empty()) {
    // An empty box is no reason to end a running check.
    if (CheckRunning()) return StartResult::kEmptyText;
    RetireCurrentCheck();
    return StartResult::kEmptyText;
  }
  RetireCurrentCheck();
  // Every request of the check would fail on it: said once, before the check.
  if (CheckCaFileReadable(settings_.ca_file) != SettingProblem::kNone) {
    view_->OnCheckRefused(CheckRefusal::kCaFileUnreadable);
    return StartResult::kCaFileUnreadable;
  }

  auto run = std::make_shared<CheckRun>(&state_, &view_gate_, view_, settings_, std::move(text),
                                        fetch_, memory_);
  // Told before the dispatcher exists, so that its workers' events always
  // come after it.
  view_->OnCheckStarted();
  run->ThreadStarting();
  ThreadHandle handle = kNoThread;
  bool started =
      state_.kit.StartThread([run](int) { Dispatcher(run); }, 0, &handle, /*keep_handle=*/true);
  state_.DispatcherHandle = handle;
  state_.current = run;
  if (!started) {
    run->MarkStartFailed();
    return StartResult::kStartFailed;
  }
  return StartResult::kStarted;
}

void CheckController::StopRun() {
  ThreadKit& kit = state_.kit;
  // Terminate fails exactly for a handle that is 0 or closed; the check is
  // marked first so that a thread ending right after the stop request already
  // reports the stop.
  if (kit.ThreadState(state_.DispatcherHandle) == ThreadStatus::kUnknown) return;
  if (state_.current != nullptr) state_.current->MarkStopped();
  if (!kit.Terminate(state_.DispatcherHandle)) return;
  if (state_.current == nullptr) return;
  for (ThreadHandle handle : state_.current->WorkerHandles.Snapshot()) {
    kit.Suspend(handle);
    kit.Terminate(handle);
    if (kit.ThreadState(handle) == ThreadStatus::kEnded) kit.CloseThread(handle);
  }
}

bool CheckController::WaitUntilIdle(std::chrono::milliseconds timeout) {
  if (state_.current == nullptr) return true;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!state_.current->idle()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The verdict is given on the last thread's way out; wait for the threads
  // themselves too, so that their states read as ended afterwards.
  std::vector<ThreadHandle> handles = state_.current->WorkerHandles.Snapshot();
  handles.push_back(state_.DispatcherHandle);
  for (ThreadHandle handle : handles) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (state_.kit.ThreadState(handle) == ThreadStatus::kRunning &&
        !state_.kit.WaitThread(handle, std::max(left, std::chrono::milliseconds(0)))) {
      return false;
    }
  }
  return true;
}

int CheckController::FoundFlag() const {
  return state_.current != nullptr ? state_.current->FoundFlag.load() : 0;
}

int CheckController::StartedCount() const {
  return state_.current != nullptr ? state_.current->StartedCount.load() : 0;
}

int CheckController::RunningCount() const { return state_.places.RunningCount(); }

TextList CheckController::Sentences() const {
  return state_.current != nullptr ? state_.current->SentencesSnapshot() : TextList{};
}

std::vector<ThreadHandle> CheckController::WorkerHandles() const {
  return state_.current != nullptr ? state_.current->WorkerHandles.Snapshot()
                                   : std::vector<ThreadHandle>{};
}

}  // namespace articlecheck
