/*
 * Carries out MainWindow's handlers: it builds the fixed frame, routes the window's messages to
 * handlers and passes each user action to the CheckSession, whose presenter draws back through
 * this window. WindowProc binds the HWND to its MainWindow through GWLP_USERDATA from WM_NCCREATE
 * until WM_NCDESTROY. HandleMessage passes commands, notifications, the list's context menu and
 * two private posted messages to their handlers. Check updates arrive as kRunUpdatesMessage,
 * posted by the session's wake function and run by RunPending. Closing goes through
 * OnWindowClosing, reached before the controls are destroyed.
 */
#include "app/win32/main_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windowsx.h>

#include <iterator>
#include <string>
#include <utility>

#include "app/shared/line_ends.h"
#include "app/shared/report_name.h"
#include "app/shared/web_address.h"
#include "app/shared/window_captions.h"
#include "app/shared/window_layout.h"
#include "app/win32/text_box.h"
#include "app/win32/wide_text.h"
#include "app/win32/window_basics.h"

namespace articlecheck {
namespace {

constexpr wchar_t kWindowClass[] = L"ArticlecheckMainWindow";
// Posted to the window when view updates wait for it.
constexpr UINT kRunUpdatesMessage = WM_APP + 1;
// Posted once the message loop runs, to show the start-up problem.
constexpr UINT kStartupProblemMessage = WM_APP + 2;

// Where a report is suggested first: the user's documents folder, else the
// current folder.
std::wstring DocumentsFolder() {
  wchar_t folder[MAX_PATH] = {};
  // On failure the empty result makes ExportReport suggest the bare file name.
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) {
    return std::wstring();
  }
  return folder;
}

}  // namespace

// The session draws on this window, wakes it by posting kRunUpdatesMessage, and reads the text
// through the second lambda.
MainWindow::MainWindow(Settings settings, std::wstring startup_problem, WindowHooks hooks,
                       std::string settings_path)
    : settings_path_(std::move(settings_path)),
      startup_problem_(std::move(startup_problem)),
      hooks_(std::move(hooks)),
      session_(
          *this, std::move(settings), [this] { PostMessageW(hwnd_, kRunUpdatesMessage, 0, 0); },
          [this] {
            // The edit box's text gets CR LF line ends and is then converted to the Text that a
            // check reads.
            const std::wstring shown = WindowText(Control(kTextEdit));
            return TextFromWide(WideFromUtf16(WithCrLfLineEnds(Utf16FromWide(shown))));
          }) {}

MainWindow::~MainWindow() {
  // Stops the check's threads before DestroyWindow removes the controls they update.
  OnWindowClosing();
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(control_font_), static_cast<HGDIOBJ>(title_font_),
                         static_cast<HGDIOBJ>(contact_font_)}) {
    if (object != nullptr) DeleteObject(object);
  }
  if (shortcuts_ != nullptr) DestroyAcceleratorTable(shortcuts_);
}

bool MainWindow::Create(HINSTANCE instance) {
  INITCOMMONCONTROLSEX classes = {sizeof(classes),
                                  ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  // Ctrl+, opens the settings; Ctrl+Return (either Return key) and F5 press 检测.
  ACCEL keys[] = {{FCONTROL | FVIRTKEY, VK_OEM_COMMA, kSettingsCommand},
                  {FCONTROL | FVIRTKEY, VK_RETURN, kCheckCommand},
                  {FVIRTKEY, VK_F5, kCheckCommand}};
  // The table is made only once, so a second Create reuses it.
  if (shortcuts_ == nullptr) shortcuts_ = CreateAcceleratorTableW(keys, std::size(keys));

  if (!RegisterWindowClassOnce(instance, kWindowClass, WindowProc) || !RegisterClasses(instance)) {
    return false;
  }

  // A fixed frame: no sizing border and no maximise button.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  const DWORD ex_style = WS_EX_CONTROLPARENT;
  // The client size is grown by the caption and borders of this style to give the outer frame
  // size.
  RECT frame = {0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // The whole screen is kept as the area when the work area cannot be read; the frame is centred
  // in it, for example (1920 - 640) / 2 = 640 for a 640-pixel frame.
  RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int left = work.left + (work.right - work.left - width) / 2;
  const int top = work.top + (work.bottom - work.top - height) / 2;

  // The caption starts empty; OnWindowCreated sets it.
  hwnd_ = CreateWindowExW(ex_style, kWindowClass, L"", style, left, top, width, height, nullptr,
                          nullptr, instance, this);
  // The `this` passed above is bound in WindowProc at WM_NCCREATE, which already set hwnd_.
  if (hwnd_ == nullptr) return false;
  BuildControls();
  OnWindowCreated();
  return true;
}

HWND MainWindow::Control(ControlId id) const {
  // Identifiers run consecutively from kTopPanel, so kTextEdit (107) is index 7; any other id
  // gives null.
  if (id < kTopPanel || id > kStatusBar) return nullptr;
  return controls_[id - kTopPanel];
}

bool MainWindow::TranslateShortcut(MSG* message) {
  // False before Create and after the window is destroyed.
  return shortcuts_ != nullptr && hwnd_ != nullptr &&
         TranslateAcceleratorW(hwnd_, shortcuts_, message) != 0;
}

void MainWindow::OnWindowCreated() {
  SetWindowTextW(hwnd_, Wide(kWindowCaption));
  session_.Open();
  // Shown once the message loop runs, over the window rather than before it.
  if (!startup_problem_.empty()) PostMessageW(hwnd_, kStartupProblemMessage, 0, 0);
}

// One closing reaches this from WM_CLOSE, from WM_DESTROY and from the destructor, so it runs more
// than once.
void MainWindow::OnWindowClosing() { session_.Close(); }

void MainWindow::OnCheckClicked() {
  const std::u16string question = session_.LargeCheckQuestion();
  // An empty question means no confirmation is needed; a "no" answer cancels the check.
  if (!question.empty() && !Ask(Wide(kLargeCheckTitle), WideFromUtf16(question))) return;
  // A true result from PressCheck shows the reminder box instead.
  if (session_.PressCheck()) ShowMessage(Wide(kReminderTitle), Wide(kReminderText));
}

void MainWindow::OnCloseClicked() { StopRun(); }

void MainWindow::StopRun() { session_.StopRun(); }

void MainWindow::OnResultDoubleClicked() {
  // Without a selected row there is no address to open.
  OpenAddress(WideFromUtf16(session_.presenter().WebAddressOf(SelectedRow())));
}

void MainWindow::OnResultSelectionChanged() {
  // The presenter gets the row together with the edit box's text positions in UTF-16.
  session_.SelectRow(SelectedRow(), Utf16FromWide(TextBoxPositions(Control(kTextEdit))));
}

void MainWindow::ExportReport() {
  if (!session_.presenter().HasReport()) return;
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  const LocalMinute minute = {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
  std::wstring suggested = WideFromUtf16(DefaultReportFileName(minute));
  const std::wstring folder = DocumentsFolder();
  // The file name stays bare when there is no documents folder.
  if (!folder.empty()) suggested = folder + L"\\" + suggested;
  // The filter holds description and pattern pairs; the literal's own null ends the list.
  const std::wstring path = hooks_.choose_report_path
                                ? hooks_.choose_report_path(hwnd_, suggested)
                                : AskForFile(hwnd_, true, suggested, Wide(kExportReportTitle),
                                             L"HTML (*.html;*.htm)\0*.html;*.htm\0", L"html");
  // An empty path means the choice was cancelled.
  if (path.empty()) return;
  std::string error;
  if (!session_.ExportReport(WideToUtf8(path), &error)) {
    ShowMessage(Wide(kExportReportTitle), Wide(kExportFailedText) + Utf8ToWide(error));
  }
}

void MainWindow::OpenSettings() {
  // There is no owner for the dialog before Create or after closing.
  if (hwnd_ == nullptr) return;
  SettingsWindow dialog(session_.settings(), settings_path_, hooks_.choose_ca_file,
                        hooks_.settings_file_calls != nullptr ? *hooks_.settings_file_calls
                                                              : FileSystemCalls::Real());
  if (!dialog.Create(hwnd_)) return;
  if (hooks_.run_settings) {
    hooks_.run_settings(&dialog);
  } else {
    dialog.RunModal();
  }
  // A cancelled dialog leaves the settings as they were.
  if (!dialog.accepted()) return;
  session_.SetSettings(dialog.saved());
}

void MainWindow::OpenAddress(const std::wstring& address) {
  // Text that is not a web address is never handed to the shell or the hook.
  if (!IsWebAddress(Utf16FromWide(address))) return;
  if (hooks_.open_url) {
    hooks_.open_url(address);
    return;
  }
  ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void MainWindow::ShowMessage(const std::wstring& title, const std::wstring& text) {
  if (hooks_.show_message) {
    hooks_.show_message(hwnd_, title, text);
    return;
  }
  MessageBoxW(hwnd_, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

bool MainWindow::Ask(const std::wstring& title, const std::wstring& text) {
  if (hooks_.ask) return hooks_.ask(hwnd_, title, text);
  // MB_DEFBUTTON2 makes the "no" answer the default, so pressing Enter does not confirm.
  return MessageBoxW(hwnd_, text.c_str(), title.c_str(),
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TASKMODAL) == IDYES;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Messages that arrive before WM_NCCREATE find no window in the user data and go to
  // DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* window = static_cast<MainWindow*>(create->lpCreateParams);
    window->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  // WM_NCDESTROY is the last message; after it, hwnd_ and Control() give null.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    window->hwnd_ = nullptr;
    for (HWND& control : window->controls_) control = nullptr;
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return window->HandleMessage(message, wparam, lparam);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (HandleCommand(wparam, lparam)) return 0;
      break;
    case WM_NOTIFY:
      if (HandleNotify(lparam)) return 0;
      break;
    case WM_CONTEXTMENU:
      // A context menu over any other window takes the default handling.
      if (reinterpret_cast<HWND>(wparam) == Control(kResultList)) {
        OnResultContextMenu(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        return 0;
      }
      break;
    case kRunUpdatesMessage:
      // Runs every update queued since the last wake.
      session_.RunPending();
      return 0;
    case kStartupProblemMessage:
      ShowMessage(Wide(kSettingsProblemTitle), startup_problem_);
      return 0;
    case WM_CLOSE:
      // The close request is always granted.
      OnWindowClosing();
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      // Also when the window is destroyed without a close request: the
      // check's threads must not outlive the controls they update.
      OnWindowClosing();
      // A false quit_on_destroy_ keeps the thread's message loop running.
      if (quit_on_destroy_) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

bool MainWindow::HandleCommand(WPARAM wparam, LPARAM lparam) {
  // A command of the shortcut table: no control sends it.
  const bool shortcut = HIWORD(wparam) == 1 && lparam == 0;
  if (shortcut && LOWORD(wparam) == kSettingsCommand) {
    OpenSettings();
    return true;
  }
  // Both the keys and a click on the button start the same check.
  if ((shortcut && LOWORD(wparam) == kCheckCommand) ||
      (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == kCheckButton)) {
    OnCheckClicked();
    return true;
  }
  if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == kCloseButton) {
    OnCloseClicked();
    return true;
  }
  if (HIWORD(wparam) == STN_CLICKED && LOWORD(wparam) == kContactLabel) {
    OpenAddress(WideFromUtf16(kFeedbackAddress));
    return true;
  }
  return false;
}

bool MainWindow::HandleNotify(LPARAM lparam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lparam);
  // The null test keeps a notification with a null sender from matching before the tooltip exists.
  if (header->hwndFrom == row_tip_ && row_tip_ != nullptr && header->code == TTN_GETDISPINFOW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lparam);
    // Kept until the next request: the tooltip reads it after this returns.
    row_tip_text_ = RowTip(hovered_row_);
    info->hinst = nullptr;
    // The text is given through lpszText, so szText is emptied and no resource is used.
    info->szText[0] = L'\0';
    info->lpszText = row_tip_text_.data();
    return true;
  }
  // The status bar's last part names where feedback goes; a click opens it.
  if (header->idFrom == kStatusBar && header->code == NM_CLICK) {
    // Part 2 is the feedback part; a click on any part counts as handled.
    if (reinterpret_cast<const NMMOUSE*>(lparam)->dwItemSpec == 2) {
      OpenAddress(WideFromUtf16(kFeedbackAddress));
    }
    return true;
  }
  if (header->idFrom != kResultList) return false;
  if (header->code == NM_DBLCLK) {
    OnResultDoubleClicked();
    return true;
  }
  if (header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lparam);
    // Only a change of the selected bit counts, in either direction; focus and other state changes
    // are ignored.
    if ((change->uChanged & LVIF_STATE) &&
        ((change->uOldState ^ change->uNewState) & LVIS_SELECTED)) {
      OnResultSelectionChanged();
    }
    return true;
  }
  return false;
}

}  // namespace articlecheck
