#include "app/win32/settings_window.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "app/shared/settings_file_problem.h"
#include "app/shared/settings_texts.h"
#include "app/shared/window_layout.h"
#include "app/win32/wide_text.h"
#include "app/win32/window_basics.h"
#include "app/win32/window_font.h"
#include "engine/settings_form.h"
#include "engine/settings_writer.h"

namespace articlecheck {
namespace {

constexpr wchar_t kDialogClass[] = L"ArticlecheckSettings";
// A "copy as cURL" command with all its headers runs to a few kilobytes.
constexpr int kMaxFieldLength = 1 << 20;
// Wrong values and failed saves are said in this colour.
constexpr COLORREF kProblemColour = RGB(200, 0, 0);

// The client area and the columns of its rows, in pixels.
constexpr int kDialogWidth = 560;
constexpr int kDialogHeight = 450;
// Room for five lines: the refused lines of a settings file are named there.
constexpr int kNoticeHeight = 84;
constexpr int kCaptionLeft = 12;
constexpr int kCaptionWidth = 112;
constexpr int kFieldLeft = 128;
constexpr int kFieldWidth = 332;
constexpr int kExtraLeft = 468;  // the toggle and the browse button
constexpr int kExtraWidth = 80;
constexpr int kFieldHeight = 22;
constexpr int kProblemHeight = 16;
constexpr int kRowPitch = 44;

// Identifiers of the dialog's controls; 保存 and 取消 are IDOK and IDCANCEL,
// which Return and Escape give. 保存 is the one default button (DM_GETDEFID
// names it), so Return saves from every field; 浏览… is a plain button that
// Return never presses.
enum : int { kFieldId = 300, kProblemId = 320, kCaptionId = 340, kShowCookiesId = 360, kBrowseId };

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
std::wstring Wide(const std::u16string& text) { return WideFromUtf16(text); }

std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

SettingsWindow::SettingsWindow(const Settings& current, std::string settings_path,
                               FileChooser choose_file, FileSystemCalls& calls)
    : settings_path_(std::move(settings_path)),
      choose_file_(std::move(choose_file)),
      calls_(calls) {
  const SettingsFormStart start = StartSettingsForm(settings_path_, current);
  saved_ = start.settings;
  comment_out_ = start.CommentOut();
  const SettingsDialogNotice opening = OpeningNotice(start);
  opening_notice_ = Wide(opening.text);
  opening_notice_is_problem_ = opening.is_problem;
}

SettingsWindow::~SettingsWindow() {
  Close();
  if (font_ != nullptr) DeleteObject(font_);
}

bool SettingsWindow::Create(HWND owner) {
  owner_ = owner;
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
  if (!RegisterWindowClassOnce(instance, kDialogClass, WindowProc)) return false;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame = {0, 0, kDialogWidth, kDialogHeight};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT over = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner != nullptr) GetWindowRect(owner, &over);
  const int left = (over.left + over.right - width) / 2;
  const int top = (over.top + over.bottom - height) / 2;
  hwnd_ = CreateWindowExW(ex_style, kDialogClass, Wide(kSettingsDialogTitle), style, left,
                          std::max(0, top), width, height, owner, nullptr, instance, this);
  if (hwnd_ == nullptr) return false;
  BuildControls();
  return true;
}

void SettingsWindow::BuildControls() {
  font_ = CreateWindowFont(WindowFontFace(), kControlFontPixels);
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE));
  auto make = [&](DWORD ex_style, const wchar_t* window_class, const std::wstring& text,
                  DWORD style, int left, int top, int width, int height, int id) {
    HWND control = CreateWindowExW(
        ex_style, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style, left, top, width,
        height, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  };

  // The rows in the order a person reads them; the cookie row has the
  // toggle beside it and the paste hint under it, the CA row the chooser.
  const SettingField order[] = {SettingField::kSearchHost, SettingField::kArticleHost,
                                SettingField::kCookieList, SettingField::kProxy,
                                SettingField::kCaFile,     SettingField::kMemoryMinutes};
  int top = 14;
  for (SettingField field : order) {
    const int i = static_cast<int>(Index(field));
    make(0, L"STATIC", Wide(SettingCaption(field)), SS_RIGHT | SS_NOPREFIX, kCaptionLeft, top + 3,
         kCaptionWidth, kFieldHeight - 3, kCaptionId + i);
    const bool has_extra = field == SettingField::kCookieList || field == SettingField::kCaFile;
    DWORD style = ES_AUTOHSCROLL | ES_LEFT | WS_TABSTOP;
    if (field == SettingField::kCookieList) style |= ES_PASSWORD;
    HWND edit = make(WS_EX_CLIENTEDGE, L"EDIT", Utf8ToWide(SettingValue(saved_, field)), style,
                     kFieldLeft, top, has_extra ? kFieldWidth : kFieldWidth + kExtraWidth + 8,
                     kFieldHeight, kFieldId + i);
    SendMessageW(edit, EM_SETLIMITTEXT, kMaxFieldLength, 0);
    const std::wstring placeholder = Wide(SettingPlaceholder(field));
    if (!placeholder.empty()) {
      SendMessageW(edit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(placeholder.c_str()));
    }
    fields_[Index(field)] = edit;
    if (field == SettingField::kCookieList) {
      show_cookies_ = make(0, L"BUTTON", Wide(kShowCookiesToggle), BS_AUTOCHECKBOX | WS_TABSTOP,
                           kExtraLeft, top, kExtraWidth, kFieldHeight, kShowCookiesId);
      const auto mask = static_cast<wchar_t>(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0));
      if (mask != 0) mask_character_ = mask;
      SetWindowSubclass(edit, CookieFieldProc, 0, reinterpret_cast<DWORD_PTR>(this));
    } else if (field == SettingField::kCaFile) {
      browse_ = make(0, L"BUTTON", Wide(kBrowseButtonText), BS_PUSHBUTTON | WS_TABSTOP, kExtraLeft,
                     top - 1, kExtraWidth, kFieldHeight + 2, kBrowseId);
    }
    problems_[Index(field)] =
        make(0, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kFieldLeft, top + kFieldHeight + 2,
             kFieldWidth + kExtraWidth + 8, kProblemHeight, kProblemId + i);
    top += kRowPitch;
    if (field == SettingField::kCookieList) {
      make(0, L"STATIC", Wide(kCookieHint), SS_LEFT | SS_NOPREFIX, kFieldLeft, top - 4,
           kFieldWidth + kExtraWidth + 8, 32, -1);
      top += 32;
    }
  }
  notice_ = make(0, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kCaptionLeft, top,
                 kDialogWidth - 2 * kCaptionLeft, kNoticeHeight, -1);
  SetNotice(opening_notice_, opening_notice_is_problem_);
  const int buttons_top = kDialogHeight - 12 - 26;
  save_ = make(0, L"BUTTON", Wide(kSaveButtonText), BS_DEFPUSHBUTTON | WS_TABSTOP,
               kDialogWidth - 12 - 2 * 84 - 8, buttons_top, 84, 26, IDOK);
  cancel_ = make(0, L"BUTTON", Wide(kCancelButtonText), BS_PUSHBUTTON | WS_TABSTOP,
                 kDialogWidth - 12 - 84, buttons_top, 84, 26, IDCANCEL);
}

void SettingsWindow::RunModal() {
  if (hwnd_ == nullptr) return;
  if (owner_ != nullptr) EnableWindow(owner_, FALSE);
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetFocus(Field(SettingField::kSearchHost));
  MSG message;
  while (!closed_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: its own loop must see the quit too.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got < 0) break;
    if (hwnd_ != nullptr && IsDialogMessageW(hwnd_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  Close();
}

void SettingsWindow::Close() {
  closed_ = true;
  // The owner is enabled before the dialog goes, so that it gets the
  // activation back rather than another program.
  if (owner_ != nullptr) EnableWindow(owner_, TRUE);
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

std::wstring SettingsWindow::FieldText(SettingField field) const {
  return WindowText(Field(field));
}

std::wstring SettingsWindow::FieldProblem(SettingField field) const {
  return WindowText(problems_[Index(field)]);
}

std::wstring SettingsWindow::Notice() const { return WindowText(notice_); }

void SettingsWindow::SetNotice(const std::wstring& text, bool is_problem) {
  notice_is_problem_ = is_problem;
  SetWindowTextW(notice_, text.c_str());
  InvalidateRect(notice_, nullptr, TRUE);
}

void SettingsWindow::ShowCookies(bool shown) {
  HWND cookies = Field(SettingField::kCookieList);
  SendMessageW(cookies, EM_SETPASSWORDCHAR, shown ? 0 : mask_character_, 0);
  SendMessageW(show_cookies_, BM_SETCHECK, shown ? BST_CHECKED : BST_UNCHECKED, 0);
  InvalidateRect(cookies, nullptr, TRUE);
}

void SettingsWindow::PasteIntoCookies(const std::wstring& pasted) {
  HWND cookies = Field(SettingField::kCookieList);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(cookies, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  const std::wstring before = FieldText(SettingField::kCookieList);
  start = std::min<DWORD>(start, static_cast<DWORD>(before.size()));
  end = std::min<DWORD>(std::max(start, end), static_cast<DWORD>(before.size()));
  const std::wstring after = before.substr(0, start) + pasted + before.substr(end);
  const SettingsForm::CookieInput input = SettingsForm::ReadCookieInput(WideToUtf8(after));
  if (!input.replace) {
    // A list as it stands goes in as pasted (a single-line field keeps the
    // first line of a text of several).
    SendMessageW(cookies, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
    return;
  }
  const std::wstring list = Utf8ToWide(input.cookie_list);
  SetWindowTextW(cookies, list.c_str());
  SendMessageW(cookies, EM_SETSEL, list.size(), list.size());
  SetNotice(Wide(PastedCookiesNotice(input.read.pairs)), input.read.pairs == 0);
}

void SettingsWindow::ChooseCaFile() {
  const std::wstring start = FieldText(SettingField::kCaFile);
  const std::wstring chosen =
      choose_file_ ? choose_file_(hwnd_, start)
                   : AskForFile(hwnd_, false, start, Wide(kChooseCaFileTitle),
                                L"PEM (*.pem;*.crt)\0*.pem;*.crt\0*.*\0*.*\0", nullptr);
  if (!chosen.empty()) SetWindowTextW(Field(SettingField::kCaFile), chosen.c_str());
}

bool SettingsWindow::Save() {
  SettingsForm form(saved_);
  for (SettingField field : kSettingFields) form.SetText(field, WideToUtf8(FieldText(field)));
  const SettingsForm::Result checked = form.Check();
  for (SettingField field : kSettingFields) {
    const std::wstring problem = Wide(SettingProblemText(checked.problem(field)));
    SetWindowTextW(problems_[Index(field)], problem.c_str());
  }
  if (!checked.ok()) {
    SetNotice(Wide(kSettingsRefusedNotice), true);
    return false;
  }
  std::string error;
  if (!SaveSettings(settings_path_, checked.settings, &error, calls_, comment_out_)) {
    SetNotice(Wide(kSettingsNotWrittenNotice) + Utf8ToWide(error), true);
    return false;
  }
  saved_ = checked.settings;
  accepted_ = true;
  SetNotice(std::wstring(), false);
  Close();
  return true;
}

void SettingsWindow::Cancel() { Close(); }

LRESULT CALLBACK SettingsWindow::CookieFieldProc(HWND hwnd, UINT message, WPARAM wparam,
                                                 LPARAM lparam, UINT_PTR /*id*/, DWORD_PTR data) {
  auto* dialog = reinterpret_cast<SettingsWindow*>(data);
  // Every way of pasting (the context menu, Ctrl+V, Shift+Insert) reads the
  // whole clipboard here: the field itself would keep only its first line,
  // and a curl command spreads its cookie header over a later one.
  const bool shift_insert = message == WM_KEYDOWN && wparam == VK_INSERT &&
                            (GetKeyState(VK_SHIFT) & 0x8000) != 0 &&
                            (GetKeyState(VK_CONTROL) & 0x8000) == 0;
  if (message == WM_PASTE || shift_insert) {
    dialog->PasteIntoCookies(ClipboardText(hwnd));
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, CookieFieldProc, 0);
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK SettingsWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<SettingsWindow*>(create->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* dialog = reinterpret_cast<SettingsWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (dialog == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    dialog->hwnd_ = nullptr;
    dialog->closed_ = true;
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return dialog->HandleMessage(message, wparam, lparam);
}

LRESULT SettingsWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
          Save();
          return 0;
        case IDCANCEL:
          Cancel();
          return 0;
        case kShowCookiesId:
          if (HIWORD(wparam) == BN_CLICKED) {
            ShowCookies(SendMessageW(show_cookies_, BM_GETCHECK, 0, 0) == BST_CHECKED);
            return 0;
          }
          break;
        case kBrowseId:
          if (HIWORD(wparam) == BN_CLICKED) {
            ChooseCaFile();
            return 0;
          }
          break;
        default:
          break;
      }
      break;
    case WM_CTLCOLORSTATIC: {
      const auto control = reinterpret_cast<HWND>(lparam);
      const int id = GetDlgCtrlID(control);
      const bool problem = (id >= kProblemId && id < kProblemId + static_cast<int>(kFieldCount)) ||
                           (control == notice_ && notice_is_problem_);
      if (!problem) break;
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, kProblemColour);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case DM_GETDEFID:
      // Asked by the dialog manager for Return; a window of its own class
      // would otherwise answer nothing and leave Return to a fallback.
      return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_CLOSE:
      Cancel();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace articlecheck
