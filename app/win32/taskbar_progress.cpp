/*
 * Shows a window's progress on its taskbar button through the shell's ITaskbarList3. Ready creates
 * the object on the first Show or Clear, and both return without effect for a null window or when
 * creation failed. The destructor releases the object.
 */
#include "app/win32/taskbar_progress.h"

namespace articlecheck {

TaskbarProgress::~TaskbarProgress() {
  if (taskbar_ != nullptr) taskbar_->Release();
}

bool TaskbarProgress::Ready() {
  // Made at the first use, once the window's button exists; a failure is
  // not tried again.
  if (!tried_) {
    tried_ = true;
    void* made = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ITaskbarList3, &made))) {
      taskbar_ = static_cast<ITaskbarList3*>(made);
      // An object whose HrInit fails is released and dropped, so with tried_ already set every
      // later call finds none and never retries.
      if (FAILED(taskbar_->HrInit())) {
        taskbar_->Release();
        taskbar_ = nullptr;
      }
    }
  }
  return taskbar_ != nullptr;
}

void TaskbarProgress::Show(HWND window, int percent) {
  if (window == nullptr || !Ready()) return;
  taskbar_->SetProgressState(window, TBPF_NORMAL);
  taskbar_->SetProgressValue(window, static_cast<ULONGLONG>(percent), 100);
}

void TaskbarProgress::Clear(HWND window) {
  if (window == nullptr || !Ready()) return;
  taskbar_->SetProgressState(window, TBPF_NOPROGRESS);
}

}  // namespace articlecheck
