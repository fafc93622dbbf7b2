// The progress of a running check on the window's taskbar button.
#ifndef ARTICLECHECK_APP_WIN32_TASKBAR_PROGRESS_H_
#define ARTICLECHECK_APP_WIN32_TASKBAR_PROGRESS_H_

#include <windows.h>

#include <shobjidl.h>

namespace articlecheck {

// Owns the shell's taskbar object while the window lives. Where the shell
// has none (an old system, or no shell at all) every call does nothing: the
// progress is an addition, never a condition of a check. Window's thread only,
// on a thread where COM is initialised (the window's own initialises it).
class TaskbarProgress {
 public:
  TaskbarProgress() = default;
  ~TaskbarProgress();
  TaskbarProgress(const TaskbarProgress&) = delete;
  TaskbarProgress& operator=(const TaskbarProgress&) = delete;

  // Shows `percent` (0 to 100) on the button of `window`.
  void Show(HWND window, int percent);
  // Takes the progress off the button.
  void Clear(HWND window);

 private:
  bool Ready();

  ITaskbarList3* taskbar_ = nullptr;
  bool tried_ = false;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_WIN32_TASKBAR_PROGRESS_H_
