// MainWindow: the program's one window on Windows, drawn with the system's
// own controls. The user pastes a text into the edit box and presses 检测
// (Check); the list shows the address of an article that holds the text, the
// status bar says how the check goes, and a double-click on a listed address
// opens it in the web browser. Selecting a listed row highlights, in the
// edit box, the sentences its article holds, and the row's tooltip names the
// article and how much of the text it holds. The list's context menu opens
// or copies the address of the row under the mouse, exports the report of
// the last finished check and opens the settings dialog (also Ctrl+,).
// 关闭 (Close) stops a running check; closing the window stops it too.
//
// Geometry and texts are those of app/shared/window_layout.h and
// app/shared/window_captions.h: a client area of 624 x 409 pixels in a frame
// that cannot be resized, with a title bar, a system menu, a minimise and a
// close button.
//
// What the window shows of a check comes from the shared presenter through
// its CheckSession (app/shared/check_session.h): the window is the
// presenter's WindowSurface and only draws. The check's events reach the
// window's thread through the session's update queue (a posted message
// wakes it); nothing reaches the controls once the window has begun to
// close. Its pieces: the controls (main_window_controls.cpp), the drawing and
// what is read back (main_window_surface.cpp), the list's menu
// (result_menu.cpp) and the handlers (main_window.cpp).
#ifndef ARTICLECHECK_APP_WIN32_MAIN_WINDOW_H_
#define ARTICLECHECK_APP_WIN32_MAIN_WINDOW_H_

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/shared/check_session.h"
#include "app/shared/sentence_spans.h"
#include "app/shared/window_surface.h"
#include "app/win32/settings_window.h"
#include "app/win32/taskbar_progress.h"
#include "check/check_controller.h"
#include "check/check_events.h"
#include "check/check_outcome.h"
#include "settings/settings.h"

namespace articlecheck {

// How the window reaches the desktop. An empty member uses the real thing;
// tests put observers here instead.
struct WindowHooks {
  // Shows an information box with one OK button, task-modal and owned by
  // `owner`; returns when it is closed.
  std::function<void(HWND owner, const std::wstring& title, const std::wstring& text)> show_message;
  // Opens a web address in the desktop's browser.
  std::function<void(const std::wstring& address)> open_url;
  // Asks where to save the check report, suggesting the full path
  // `suggested`; "" when the person cancels.
  std::function<std::wstring(HWND owner, const std::wstring& suggested)> choose_report_path;
  // Runs the settings dialog, created and hidden, until it is closed (in
  // place of SettingsWindow::RunModal).
  std::function<void(SettingsWindow* dialog)> run_settings;
  // The file chooser of the settings dialog's CA field.
  SettingsWindow::FileChooser choose_ca_file;
  // The system calls through which the settings dialog writes the settings
  // file; null for the real ones.
  FileSystemCalls* settings_file_calls = nullptr;
  // Asks a yes-or-no question, task-modal and owned by `owner`; true for 是.
  std::function<bool(HWND owner, const std::wstring& title, const std::wstring& text)> ask;
};

class MainWindow : public WindowSurface {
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
  // Commands of the list's context menu, in its order (also Ctrl+,), and of
  // the keys that press 检测.
  enum MenuCommand {
    kOpenCommand = 200,
    kCopyAddressCommand,
    kExportReportCommand,
    kSettingsCommand,
    kCheckCommand,
  };

  // `settings` drive the checks. `startup_problem`, when not empty, is shown
  // once in a message box as soon as the message loop runs. The settings
  // dialog saves into `settings_path` (UTF-8; "" when there is no place for
  // a settings file).
  explicit MainWindow(Settings settings, std::wstring startup_problem = std::wstring(),
                      WindowHooks hooks = {}, std::string settings_path = std::string());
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
  // The window's keyboard shortcuts (Ctrl+, opens the settings): true when
  // `message` was one and has been carried out. The message loop asks
  // before it dispatches anything else.
  bool TranslateShortcut(MSG* message);

  // The edit box's text as a check reads it (GBK, CR LF line ends). On the
  // window's thread; anywhere else the text the window's thread read last.
  Text ReadText() { return session_.ReadText(); }
  // Where a check's threads tell their events; any thread.
  CheckEvents& events() { return session_.events(); }

  // WindowSurface: drawing what the presenter says; window's thread. The
  // taskbar button shows the share of sentences searched while a check runs.
  void ShowStatusText(const std::u16string& text) override;
  void ShowStatusTips(const StatusTips& tips) override;
  void ShowProgress(int percent) override;
  void AppendRow(const ResultRow& row) override;
  void ClearRows() override;
  void ShowHighlight(const std::vector<SentenceSpan>& spans) override;

  // Event handlers, on the window's thread.
  void OnWindowCreated();
  void OnWindowClosing();
  void OnCheckClicked();
  void OnCloseClicked();
  void OnResultDoubleClicked();
  // The list's context menu at screen point (x, y); (-1, -1) when it was
  // asked for from the keyboard, for the selected row.
  void OnResultContextMenu(int x, int y);
  // The selected row's article: its sentences are highlighted in the edit
  // box (background only; the text, the caret and the undo history stay as
  // they are). No selection, no highlight.
  void OnResultSelectionChanged();
  // Asks for a file and writes the report of the last finished check to it;
  // a failure is shown in a message box. Nothing before a check finished.
  void ExportReport();
  // The settings dialog. Saved settings take effect with the next check; a
  // running check keeps its own.
  void OpenSettings();
  // The list's context menu as it would open over `row` (-1: over no row):
  // 打开, 复制地址, 导出检测报告…, a separator and 设置…, greyed where they
  // cannot act. The caller destroys it.
  HMENU MakeResultMenu(int row);

  // Stops the running check, if any; the list, the status text and the
  // addresses already reported stay as they are.
  void StopRun();
  // The engine behind the window; null once the window has begun to close.
  CheckController* controller() { return session_.controller(); }

  // Opens `address` in the browser when it is a web address (IsWebAddress);
  // any other text, the empty one included, opens nothing.
  void OpenAddress(const std::wstring& address);

  // Read back from the controls, on the window's thread.
  int SelectedRow() const;                           // -1 when none
  std::wstring ItemText(int row, int column) const;  // "" when the cell does not exist
  std::wstring StatusText(int part) const;           // "" for an index outside 0..2
  std::wstring StatusTip() const;                    // the status bar's tooltip; "" when none
  std::wstring CheckButtonTip() const;               // the check button's tooltip
  std::wstring ContactLabelTip() const;              // the feedback label's tooltip
  // The tooltip window of the list's rows; null before Create.
  HWND RowTooltip() const { return row_tip_; }

  // The settings the next check starts with.
  const Settings& settings() const { return session_.settings(); }
  // The outcome of the last finished check; null before one finished.
  const CheckOutcome* last_outcome() const { return session_.presenter().last_outcome(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  // Keeps hovered_row_ and hides the rows' tooltip when the mouse moves to
  // another row.
  static LRESULT CALLBACK ListHoverProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR id, DWORD_PTR data);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // WM_COMMAND and WM_NOTIFY; true when the window acted on the message.
  bool HandleCommand(WPARAM wparam, LPARAM lparam);
  bool HandleNotify(LPARAM lparam);
  // The window's own classes and its controls (main_window_controls.cpp).
  static bool RegisterClasses(HINSTANCE instance);
  void BuildControls();
  void BuildTopPanel();
  HWND BuildMainPanel();
  void BuildTextGroup(HWND main_panel);
  void BuildResultGroup(HWND main_panel);
  void BuildStatusBar();
  void BuildTooltips();
  void SetControl(ControlId id, HWND control) { controls_[id - kTopPanel] = control; }

  void ShowMessage(const std::wstring& title, const std::wstring& text);
  // True when the person answers 是 (through hooks_.ask when set).
  bool Ask(const std::wstring& title, const std::wstring& text);
  void SetPartText(int part, const std::wstring& text);
  // Sets the status bar's tooltip; "" shows none.
  void SetStatusTip(const std::wstring& text);
  // The tooltip of `row`: its article's; "" when there is no such row.
  std::wstring RowTip(int row) const;

  const std::string settings_path_;
  const std::wstring startup_problem_;
  const WindowHooks hooks_;
  bool quit_on_destroy_ = true;

  HWND hwnd_ = nullptr;
  HFONT control_font_ = nullptr;
  HFONT title_font_ = nullptr;
  HFONT contact_font_ = nullptr;
  HWND controls_[kStatusBar - kTopPanel + 1] = {};
  HWND status_tip_ = nullptr;  // the status bar's tooltip window, owned by hwnd_
  std::wstring status_tip_text_;
  HWND check_tip_ = nullptr;    // the check button's tooltip window, owned by hwnd_
  HWND contact_tip_ = nullptr;  // the feedback label's tooltip window, owned by hwnd_
  HWND row_tip_ = nullptr;      // the rows' tooltip window, owned by hwnd_
  std::wstring row_tip_text_;
  int hovered_row_ = -1;  // the row under the mouse; -1 none
  HACCEL shortcuts_ = nullptr;
  TaskbarProgress taskbar_;  // window's thread only

  // Closed before the controls go: it joins the check's threads.
  CheckSession session_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_WIN32_MAIN_WINDOW_H_
