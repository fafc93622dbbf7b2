// ThreadKit: starting, watching and stopping the threads of a check, and the
// one lock they share.
//
// Threads are stopped cooperatively. Every thread started through a kit has a
// control record named by a small non-zero handle (0 means none). Terminate
// raises the thread's stop request; Suspend makes it wait at its next
// checkpoint until Resume or Terminate. The checkpoints are Checkpoint()
// itself, PumpPendingInput and Delay (threads/wait.h), entering a KitLock, and
// every HTTP transfer made with CurrentStopToken(). A stopped thread leaves
// its next checkpoint by throwing ThreadStopped, which unwinds its stack
// (releasing whatever it holds) up to the thread's entry, where it is caught.
// Right after Terminate the thread may therefore still be running.
//
// Every operation may be called from any thread.
#ifndef ARTICLECHECK_THREADS_THREAD_KIT_H_
#define ARTICLECHECK_THREADS_THREAD_KIT_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <unordered_map>
#include <vector>

#include "threads/condition_variable.h"
#include "threads/mutex.h"
#include "threads/thread_annotations.h"

namespace articlecheck {

using ThreadHandle = std::uint32_t;
inline constexpr ThreadHandle kNoThread = 0;

// ExitCode of a thread that still runs. No thread ends with this code.
inline constexpr int kStillActive = 259;

// What ThreadKit::ThreadState says of a handle.
enum class ThreadStatus {
  kUnknown = 0,  // handle 0, closed or never issued
  kEnded = 1,
  kRunning = 2,
};

// Thrown by the checkpoints of a kit thread whose stop was requested. Only the
// thread entry catches it; code in between must not swallow it.
struct ThreadStopped {};

// The checkpoint of the calling thread: waits while it is suspended and throws
// ThreadStopped once its stop is requested. Does nothing on a thread that was
// not started through a ThreadKit.
void Checkpoint();

// The stop token of the calling kit thread, for waits and transfers that must
// end early on a stop; on other threads a token that never stops.
std::stop_token CurrentStopToken();

// The one lock of the program. Entering it is a checkpoint: a kit thread that
// is stopped while it waits gives up and throws ThreadStopped. A thread never
// enters it twice. The thread-safety analysis knows it as a lock, so members
// marked ARTICLECHECK_GUARDED_BY one are checked at compile time.
class ARTICLECHECK_CAPABILITY("mutex") KitLock {
 public:
  KitLock() = default;
  KitLock(const KitLock&) = delete;
  KitLock& operator=(const KitLock&) = delete;

  void Enter() ARTICLECHECK_ACQUIRE();
  void Leave() ARTICLECHECK_RELEASE();

 private:
  // A hand-made lock rather than a mutex held directly, so that a waiting
  // thread can be woken by its stop request.
  Mutex mutex_;
  ConditionVariable released_;
  bool held_ ARTICLECHECK_GUARDED_BY(mutex_) = false;
};

// Holds a KitLock for its scope; leaves it on every way out, unwinding included.
class ARTICLECHECK_SCOPED_CAPABILITY LockHolder {
 public:
  explicit LockHolder(KitLock& lock) ARTICLECHECK_ACQUIRE(lock) : lock_(lock) { lock_.Enter(); }
  ~LockHolder() ARTICLECHECK_RELEASE() { lock_.Leave(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  KitLock& lock_;
};

class ThreadKit {
 public:
  // A thread routine; it receives the argument given to StartThread.
  using Routine = std::function<void(int argument)>;

  ThreadKit();
  // Stops and joins every thread started through this kit.
  ~ThreadKit();
  ThreadKit(const ThreadKit&) = delete;
  ThreadKit& operator=(const ThreadKit&) = delete;

  // Starts `routine(argument)` on a new thread. *handle is set to 0 first;
  // with `keep_handle` it receives the new handle (0 when the start failed),
  // otherwise the handle is closed at once. When `linked_stop` is stopped
  // (now or later) the new thread is stopped as by Terminate. True when the
  // thread was created.
  bool StartThread(Routine routine, int argument, ThreadHandle* handle, bool keep_handle,
                   std::stop_token linked_stop = {});

  // Waits until the thread has ended or `timeout` has passed. True when it has
  // ended; false on time-out and for 0 or a closed handle (at once).
  bool WaitThread(ThreadHandle handle,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

  // Raises the suspend count; true when it was 0 before. False for 0 or a
  // closed handle.
  bool Suspend(ThreadHandle handle);
  // Lowers the suspend count; true when it went from 1 to 0, so that the
  // thread runs again. False for 0 or a closed handle.
  bool Resume(ThreadHandle handle);

  // kStillActive while the thread runs, its exit code (0) once it has ended,
  // 0 for 0 or a closed handle.
  int ExitCode(ThreadHandle handle);
  // kRunning, kEnded, or kUnknown for 0 or a closed handle.
  ThreadStatus ThreadState(ThreadHandle handle);

  // Requests the thread's stop and wakes it from a suspension. True for an
  // open handle, also when the thread has already ended (nothing is left to
  // stop); false for 0 or a closed handle.
  bool Terminate(ThreadHandle handle);

  // Closes the handle; the thread, when it still runs, runs on and is joined
  // once it has ended. False, with nothing changed, for 0 or a closed handle.
  bool CloseThread(ThreadHandle handle);

  // Terminate for every thread of the kit, open handle or not.
  void StopAll();
  // Waits for every thread of the kit to end and joins it. Handles stay open.
  void JoinAll();

  // The control record of one thread; opaque outside the kit. Records of
  // ended threads whose handle was closed are joined and dropped whenever a
  // thread starts or a handle is closed.
  struct Control;

 private:
  // Counts live threads and held records for the tests, which check that
  // nothing outlives a check (tests/support/thread_kit_probe.h).
  friend class ThreadKitProbe;

  std::shared_ptr<Control> Find(ThreadHandle handle) const ARTICLECHECK_EXCLUDES(table_mutex_);
  void ReapLocked(std::vector<std::shared_ptr<Control>>* to_join)
      ARTICLECHECK_REQUIRES(table_mutex_);

  // Guards the tables below only; never held while a thread routine runs or
  // while joining.
  mutable Mutex table_mutex_;
  ThreadHandle last_handle_ ARTICLECHECK_GUARDED_BY(table_mutex_) = 0;
  std::unordered_map<ThreadHandle, std::shared_ptr<Control>> open_
      ARTICLECHECK_GUARDED_BY(table_mutex_);
  // Every record not yet joined.
  std::vector<std::shared_ptr<Control>> all_ ARTICLECHECK_GUARDED_BY(table_mutex_);
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_THREADS_THREAD_KIT_H_
