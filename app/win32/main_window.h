// MainWindow: the program's one window on Windows, drawn with the system's
// own controls. The user pastes a text into the edit box and presses 检测
// (Check); the list shows the address of an article that holds the text, the
// status bar says how the check goes, and a double-click on a listed address
// opens it in the web browser; the list's context menu opens or copies the
// address of the row under the mouse. 关闭 (Close) stops a running check;
// closing the window stops it too.
//
// Geometry and texts are those of app/shared/window_layout.h and
// app/shared/window_captions.h: a client area of 624 x 409 pixels in a frame
// that cannot be resized, with a title bar, a system menu, a minimise and a
// close button.
//
// The window is the check's CheckView. The check's threads call it from any
// thread; each call is queued to the window's thread in call order (a posted
// message wakes it), and nothing reaches the controls once the window has
// begun to close.
#ifndef ARTICLECHECK_APP_WIN32_MAIN_WINDOW_H_
#define ARTICLECHECK_APP_WIN32_MAIN_WINDOW_H_

#include <windows.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/shared/view_updates.h"
#include "engine/check_controller.h"
#include "engine/check_view.h"
#include "engine/settings.h"

namespace articlecheck {

// How the window reaches the desktop. An empty member uses the real thing;
// tests put observers here instead.
struct WindowHooks {
  // Shows an information box with one OK button, task-modal and owned by
  // `owner`; returns when it is closed.
  std::function<void(HWND owner, const std::wstring& title, const std::wstring& text)> show_message;
  // Opens a web address in the desktop's browser.
  std::function<void(const std::wstring& address)> open_url;
};

class MainWindow : public CheckView {
 public:
  // Control identifiers, also the keys of Control().
  enum ControlId {
    kTopPanel = 100,  // 外形框1
    kTitleLabel,      // 标签1
    kContactLabel,    // 标签2
    kMainPanel,       // 外形框2
    kCheckButton,     // 按钮_检测
    kCloseButton,     // 按钮_关闭
    kTextGroup,       // 分组框1
    kTextEdit,        // 编辑框_检测内容
    kResultGroup,     // 分组框2
    kResultList,      // 超级列表框1
    kStatusBar,       // 状态条
  };
  // Commands of the list's context menu.
  enum MenuCommand { kOpenCommand = 200, kCopyAddressCommand };

  // `settings` drive the checks. `startup_problem`, when not empty, is shown
  // once in a message box as soon as the message loop runs.
  explicit MainWindow(Settings settings, std::wstring startup_problem = std::wstring(),
                      WindowHooks hooks = {});
  // Closes the window if it is still open: stops the check's threads and
  // waits for them before any control goes.
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window and its controls, centred on the screen and hidden,
  // on the calling thread, which becomes the window's thread and must run a
  // message loop. False when the window could not be created.
  bool Create(HINSTANCE instance);
  HWND hwnd() const { return hwnd_; }
  // The control with identifier `id`; null before Create or after closing.
  HWND Control(ControlId id) const;
  // Whether destroying the window ends the thread's message loop
  // (PostQuitMessage); true for the program, false in tests.
  void set_quit_on_destroy(bool quit) { quit_on_destroy_ = quit; }

  // CheckView. ReadText belongs on the window's thread; anywhere else it
  // returns the text the window's thread read last. The other calls may come
  // from any thread.
  Text ReadText() override;
  void SetStatusText(int part, const Text& text) override;
  int AddRow() override;
  void SetItemText(int row, int column, const Text& text) override;
  void OnCheckFinished(const CheckOutcome& outcome) override;

  // Event handlers, on the window's thread.
  void OnWindowCreated();
  void OnWindowClosing();
  void OnCheckClicked();
  void OnCloseClicked();
  void OnResultDoubleClicked();
  // The list's context menu at screen point (x, y); (-1, -1) when it was
  // asked for from the keyboard, for the selected row.
  void OnResultContextMenu(int x, int y);

  // Stops the running check, if any; the list, the status text and the
  // addresses already reported stay as they are.
  void StopRun();
  // The engine behind the window; null once the window has begun to close.
  CheckController* controller() { return controller_.get(); }

  // Opens `address` in the browser when it is a web address (IsWebAddress);
  // any other text, the empty one included, opens nothing.
  void OpenAddress(const std::wstring& address);
  // Puts `text` on the clipboard as Unicode text; false when the clipboard
  // could not be had.
  bool CopyToClipboard(const std::wstring& text);

  // Read back from the controls, on the window's thread.
  int SelectedRow() const;                           // -1 when none
  std::wstring ItemText(int row, int column) const;  // "" when the cell does not exist
  std::wstring StatusText(int part) const;           // "" for an index outside 0..2
  std::wstring StatusTip() const;                    // the status bar's tooltip; "" when none

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void BuildControls();
  void ShowMessage(const std::wstring& title, const std::wstring& text);
  // Empties the result list and restarts its row numbering.
  void ClearResults();
  void AppendRow();
  void SetCellText(int row, int column, const std::wstring& text);
  void SetPartText(int part, const std::wstring& text);
  // Sets the status bar's tooltip; "" shows none.
  void SetStatusTip(const std::wstring& text);

  const Settings settings_;
  const std::wstring startup_problem_;
  const WindowHooks hooks_;
  bool quit_on_destroy_ = true;

  HWND hwnd_ = nullptr;
  DWORD window_thread_ = 0;
  HFONT control_font_ = nullptr;
  HFONT title_font_ = nullptr;
  HFONT contact_font_ = nullptr;
  HBRUSH edit_background_ = nullptr;
  HWND controls_[kStatusBar - kTopPanel + 1] = {};
  HWND status_tip_ = nullptr;  // the status bar's tooltip window, owned by hwnd_
  std::wstring status_tip_text_;

  // The check's view calls on their way to the window's thread.
  ViewUpdates updates_;
  // Guards last_text_, the edit box text as ReadText last read it on the
  // window's thread.
  std::mutex text_mutex_;
  Text last_text_;

  // Destroyed first: its threads call this object until they are joined.
  std::unique_ptr<CheckController> controller_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_WIN32_MAIN_WINDOW_H_
