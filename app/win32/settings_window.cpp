/*
 * Builds and runs the modal settings dialog. The constructor reads the file's starting state
 * through StartSettingsForm. Create registers the class, makes the window, builds its controls and
 * centres it over the owner. RunModal disables the owner and pumps messages until closed_ is set.
 * Each field gets a caption, an edit box and a problem line, which Arrange places from measured
 * text heights; it runs again whenever the notice changes. Save checks every field through
 * SettingsForm, shows each problem, writes the file and closes only on success. The cookie field
 * is subclassed so that every paste goes through PasteIntoCookies.
 */
#include "app/win32/settings_window.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "app/shared/settings_file_problem.h"
#include "app/shared/settings_layout.h"
#include "app/shared/settings_texts.h"
#include "app/shared/window_layout.h"
#include "app/win32/wide_text.h"
#include "app/win32/window_basics.h"
#include "app/win32/window_font.h"
#include "settings/settings_form.h"
#include "settings/settings_writer.h"

namespace articlecheck {
namespace {

// Registered once per module instance by RegisterWindowClassOnce in Create; WindowProc serves it.
constexpr wchar_t kDialogClass[] = L"ArticlecheckSettings";
// A "copy as cURL" command with all its headers runs to a few kilobytes.
constexpr int kMaxFieldLength = 1 << 20;
// Wrong values and failed saves are said in this colour.
constexpr COLORREF kProblemColour = RGB(200, 0, 0);

// Identifiers of the dialog's controls; 保存 and 取消 are IDOK and IDCANCEL,
// which Return and Escape give. 保存 is the one default button (DM_GETDEFID
// names it), so Return saves from every field; 浏览… is a plain button that
// Return never presses.
enum : int { kFieldId = 300, kProblemId = 320, kCaptionId = 340, kShowCookiesId = 360, kBrowseId };

// Local shorthand for the UTF-16 texts of the shared settings modules.
std::wstring Wide(const std::u16string& text) { return WideFromUtf16(text); }

// The height of `text` as a static control `width` pixels wide draws it in
// `font` (word-wrapped); 0 for "".
int TextHeight(HWND window, HFONT font, const std::wstring& text, int width) {
  // An empty problem line or notice takes no height, so Arrange closes up the space it would use.
  if (text.empty()) return 0;
  HDC dc = GetDC(window);
  // The font is selected so that the measurement matches the control's drawing; the old font goes
  // back before the DC is released.
  HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  // DT_CALCRECT with DT_WORDBREAK keeps the width and moves the bottom down to the wrapped height:
  // for example, a text that wraps to two lines of 16 pixels gives 32.
  RECT bounds = {0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
            DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  if (old != nullptr) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return bounds.bottom - bounds.top;
}

void MoveTo(HWND control, const ControlPlace& place) {
  SetWindowPos(control, nullptr, place.left, place.top, place.width, place.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Empty when the clipboard cannot be opened or holds no Unicode text; the characters are copied
// while the handle is locked, before the clipboard is closed.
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
  // The opening notice is kept as text until BuildControls can show it, because notice_ does not
  // exist yet.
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
  // Sized by Arrange once its texts are in, then centred.
  hwnd_ = CreateWindowExW(ex_style, kDialogClass, Wide(kSettingsDialogTitle), style, 0, 0,
                          kSettingsClientWidth, 0, owner, nullptr, instance, this);
  // The window proc has already stored this object during WM_NCCREATE; a failed create leaves
  // hwnd_ null, which RunModal checks.
  if (hwnd_ == nullptr) return false;
  BuildControls();
  // BuildControls ends in Arrange, so by now the window has its real height and can be centred.
  RECT frame;
  GetWindowRect(hwnd_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT over = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner != nullptr) GetWindowRect(owner, &over);
  // Centred on the owner's frame, or on the screen without one: an owner spanning 100 to 900 and a
  // dialog 400 wide gives left = (100 + 900 - 400) / 2 = 300.
  const int left = (over.left + over.right - width) / 2;
  const int top = (over.top + over.bottom - height) / 2;
  // Only the top is kept at 0 or more, so the caption bar stays on screen even over a short owner.
  SetWindowPos(hwnd_, nullptr, left, std::max(0, top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void SettingsWindow::BuildControls() {
  // font_ belongs to this object and is deleted in the destructor.
  font_ = CreateWindowFont(WindowFontFace(), kControlFontPixels);
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE));
  // Made in the order Tab visits them; Arrange gives them their places.
  auto make = [&](DWORD ex_style, const wchar_t* window_class, const std::wstring& text,
                  DWORD style, int id) {
    HWND control = CreateWindowExW(
        ex_style, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  };

  // Rows are made in kSettingsRowOrder, which sets the Tab order, but stored by Index(field). Ids
  // are blocks of 20 from 300, 320 and 340, so they stay apart only while there are at most 20
  // fields.
  for (SettingField field : kSettingsRowOrder) {
    const int i = static_cast<int>(Index(field));
    captions_[Index(field)] =
        make(0, L"STATIC", Wide(SettingCaption(field)), SS_RIGHT | SS_NOPREFIX, kCaptionId + i);
    DWORD style = ES_AUTOHSCROLL | ES_LEFT | WS_TABSTOP;
    // The cookie list is masked like a password until the toggle shows it.
    if (field == SettingField::kCookieList) style |= ES_PASSWORD;
    HWND edit = make(WS_EX_CLIENTEDGE, L"EDIT", Utf8ToWide(SettingValue(saved_, field)), style,
                     kFieldId + i);
    SendMessageW(edit, EM_SETLIMITTEXT, kMaxFieldLength, 0);
    const std::wstring placeholder = Wide(SettingPlaceholder(field));
    if (!placeholder.empty()) {
      SendMessageW(edit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(placeholder.c_str()));
    }
    fields_[Index(field)] = edit;
    if (field == SettingField::kCookieList) {
      show_cookies_ = make(0, L"BUTTON", Wide(kShowCookiesToggle), BS_AUTOCHECKBOX | WS_TABSTOP,
                           kShowCookiesId);
      // The mask the edit box chose for ES_PASSWORD is kept, so ShowCookies can put the same
      // character back; a zero reply keeps the default in mask_character_.
      const auto mask = static_cast<wchar_t>(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0));
      if (mask != 0) mask_character_ = mask;
      // The dialog pointer travels as the subclass data, which CookieFieldProc reads back.
      SetWindowSubclass(edit, CookieFieldProc, 0, reinterpret_cast<DWORD_PTR>(this));
    } else if (field == SettingField::kCaFile) {
      browse_ = make(0, L"BUTTON", Wide(kBrowseButtonText), BS_PUSHBUTTON | WS_TABSTOP, kBrowseId);
    }
    // Problem lines start empty; Save fills them and Arrange sizes them.
    problems_[Index(field)] = make(0, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kProblemId + i);
    if (field == SettingField::kCookieList) {
      // Id -1: the hint is reached only through cookie_hint_, never by id.
      cookie_hint_ = make(0, L"STATIC", Wide(kCookieHint), SS_LEFT | SS_NOPREFIX, -1);
    }
  }
  // The notice has no id either; WM_CTLCOLORSTATIC recognises it by its handle.
  notice_ = make(0, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, -1);
  save_ = make(0, L"BUTTON", Wide(kSaveButtonText), BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK);
  cancel_ = make(0, L"BUTTON", Wide(kCancelButtonText), BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL);
  // SetNotice ends in Arrange, which places every control and gives the dialog its first height.
  SetNotice(opening_notice_, opening_notice_is_problem_);
}

void SettingsWindow::Arrange() {
  // cancel_ is made last, so while it is null not every control exists yet. hwnd_ becomes null at
  // WM_NCDESTROY, after which nothing is moved.
  if (hwnd_ == nullptr || cancel_ == nullptr) return;  // not built yet, or closed
  SettingsTextHeights heights;
  // The height of a single line, measured on one wide character.
  heights.line = TextHeight(hwnd_, font_, L"国", kSettingsMessageWidth);
  for (SettingField field : kSettingFields) {
    heights.problems[Index(field)] =
        TextHeight(hwnd_, font_, FieldProblem(field), kSettingsMessageWidth);
  }
  heights.cookie_hint = TextHeight(hwnd_, font_, Wide(kCookieHint), kSettingsMessageWidth);
  heights.notice = TextHeight(hwnd_, font_, Notice(), kSettingsNoticeWidth);
  // PlaceSettingsControls turns the measured heights into each control's place and the client
  // height they need.
  const SettingsPlaces places = PlaceSettingsControls(heights);
  for (SettingField field : kSettingFields) {
    MoveTo(captions_[Index(field)], places.captions[Index(field)]);
    MoveTo(fields_[Index(field)], places.fields[Index(field)]);
    MoveTo(problems_[Index(field)], places.problems[Index(field)]);
  }
  MoveTo(show_cookies_, places.show_cookies);
  MoveTo(browse_, places.browse);
  MoveTo(cookie_hint_, places.cookie_hint);
  MoveTo(notice_, places.notice);
  MoveTo(save_, places.save);
  MoveTo(cancel_, places.cancel);

  // The dialog grows (or shrinks) to hold them, its top left staying put.
  RECT frame = {0, 0, kSettingsClientWidth, places.client_height};
  // Adds the caption and frame to the client size, using the window's current styles.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SettingsWindow::RunModal() {
  if (hwnd_ == nullptr) return;
  // Disabling the owner is what makes the dialog modal; Close enables it again.
  if (owner_ != nullptr) EnableWindow(owner_, FALSE);
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  // Focus starts in the search host field whatever the row order.
  SetFocus(Field(SettingField::kSearchHost));
  MSG message;
  // closed_ is set by Close or by WM_NCDESTROY, whichever comes first.
  while (!closed_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // A return of 0 means WM_QUIT, which this loop has now taken from the queue.
    if (got == 0) {
      // The program is ending: its own loop must see the quit too.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // -1 means GetMessageW failed; the loop stops rather than spin.
    if (got < 0) break;
    // IsDialogMessageW gives Tab between fields, Escape as IDCANCEL and Return as the button
    // DM_GETDEFID names.
    if (hwnd_ != nullptr && IsDialogMessageW(hwnd_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // After a normal close hwnd_ is already null, so this only enables the owner again; after a quit
  // or an error it also destroys the window.
  Close();
}

void SettingsWindow::Close() {
  // Close may run several times (from Save, RunModal and the destructor); DestroyWindow runs once,
  // because WM_NCDESTROY sets hwnd_ to null.
  closed_ = true;
  // The owner is enabled before the dialog goes, so that it gets the
  // activation back rather than another program.
  if (owner_ != nullptr) EnableWindow(owner_, TRUE);
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

std::wstring SettingsWindow::FieldText(SettingField field) const {
  return WindowText(Field(field));
}

// Problems are read back from their static controls, so Arrange measures exactly the text on show.
std::wstring SettingsWindow::FieldProblem(SettingField field) const {
  return WindowText(problems_[Index(field)]);
}

std::wstring SettingsWindow::Notice() const { return WindowText(notice_); }

void SettingsWindow::SetNotice(const std::wstring& text, bool is_problem) {
  notice_is_problem_ = is_problem;
  SetWindowTextW(notice_, text.c_str());
  // Repainted even when the text is unchanged, because is_problem may have changed its colour.
  InvalidateRect(notice_, nullptr, TRUE);
  // A notice can wrap to a different number of lines, so the dialog is laid out again.
  Arrange();
}

void SettingsWindow::ShowCookies(bool shown) {
  HWND cookies = Field(SettingField::kCookieList);
  // A password character of 0 shows the text plainly; mask_character_ brings the mask back.
  SendMessageW(cookies, EM_SETPASSWORDCHAR, shown ? 0 : mask_character_, 0);
  SendMessageW(show_cookies_, BM_SETCHECK, shown ? BST_CHECKED : BST_UNCHECKED, 0);
  InvalidateRect(cookies, nullptr, TRUE);
}

void SettingsWindow::PasteIntoCookies(const std::wstring& pasted) {
  HWND cookies = Field(SettingField::kCookieList);
  DWORD start = 0;
  DWORD end = 0;
  // EM_GETSEL fills in where the selection starts and ends, which is the span the paste will
  // replace.
  SendMessageW(cookies, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  const std::wstring before = FieldText(SettingField::kCookieList);
  // Both ends are kept within the text, with end no earlier than start: with "a=1" (3 characters)
  // and a selection from 1 to 3, after is "a" followed by the pasted text.
  start = std::min<DWORD>(start, static_cast<DWORD>(before.size()));
  end = std::min<DWORD>(std::max(start, end), static_cast<DWORD>(before.size()));
  const std::wstring after = before.substr(0, start) + pasted + before.substr(end);
  // The whole text as it would read after the paste decides whether the field is replaced by a
  // cookie list read out of it.
  const SettingsForm::CookieInput input = SettingsForm::ReadCookieInput(WideToUtf8(after));
  if (!input.replace) {
    // A list as it stands goes in as pasted (a single-line field keeps the
    // first line of a text of several).
    SendMessageW(cookies, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
    return;
  }
  const std::wstring list = Utf8ToWide(input.cookie_list);
  SetWindowTextW(cookies, list.c_str());
  // The caret goes to the end of the replacing list.
  SendMessageW(cookies, EM_SETSEL, list.size(), list.size());
  // The notice reports how many pairs were read; zero pairs is shown as a problem.
  SetNotice(Wide(PastedCookiesNotice(input.read.pairs)), input.read.pairs == 0);
}

void SettingsWindow::ChooseCaFile() {
  const std::wstring start = FieldText(SettingField::kCaFile);
  // An injected chooser takes precedence; otherwise a PEM file is asked for, starting from the
  // field's current path.
  const std::wstring chosen =
      choose_file_ ? choose_file_(hwnd_, start)
                   : AskForFile(hwnd_, false, start, Wide(kChooseCaFileTitle),
                                L"PEM (*.pem;*.crt)\0*.pem;*.crt\0*.*\0*.*\0", nullptr);
  // An empty answer means no file was chosen, and the field keeps its text.
  if (!chosen.empty()) SetWindowTextW(Field(SettingField::kCaFile), chosen.c_str());
}

bool SettingsWindow::Save() {
  // The form starts from the last saved settings, then takes the text of every field.
  SettingsForm form(saved_);
  for (SettingField field : kSettingFields) form.SetText(field, WideToUtf8(FieldText(field)));
  const SettingsForm::Result checked = form.Check();
  // Every field's line is rewritten, so a problem from an earlier attempt goes once its field is
  // valid.
  for (SettingField field : kSettingFields) {
    const std::wstring problem = Wide(SettingProblemText(checked.problem(field)));
    SetWindowTextW(problems_[Index(field)], problem.c_str());
  }
  // A refused save leaves the dialog open with its problems on show.
  if (!checked.ok()) {
    SetNotice(Wide(kSettingsRefusedNotice), true);
    return false;
  }
  std::string error;
  if (!SaveSettings(settings_path_, checked.settings, &error, calls_, comment_out_)) {
    SetNotice(Wide(kSettingsNotWrittenNotice) + Utf8ToWide(error), true);
    return false;
  }
  // saved_ and accepted_ change only once the file has been written.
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
    // Returning 0 keeps the edit box from pasting its single-line version as well.
    return 0;
  }
  // The subclass is taken off as the field is destroyed, before the dialog pointer could outlive
  // it.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, CookieFieldProc, 0);
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK SettingsWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // lpCreateParams is the this that Create passed; messages that arrive before it is stored go to
  // DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<SettingsWindow*>(create->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* dialog = reinterpret_cast<SettingsWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (dialog == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  // Once the window is gone, the object drops its handle and marks itself closed, so the modal
  // loop ends and neither Close nor Arrange touches the window.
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
          // Only clicks toggle the mask; other notifications from the box go on to DefWindowProcW.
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
      // Problem lines are recognised by id range, the notice by handle and only while it reports a
      // problem.
      const bool problem = (id >= kProblemId && id < kProblemId + static_cast<int>(kFieldCount)) ||
                           (control == notice_ && notice_is_problem_);
      if (!problem) break;
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, kProblemColour);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      // The face brush keeps the background of the red text the same as the dialog's.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case DM_GETDEFID:
      // Asked by the dialog manager for Return; a window of its own class
      // would otherwise answer nothing and leave Return to a fallback.
      return MAKELRESULT(IDOK, DC_HASDEFID);
    // The caption's close box cancels, just as Escape does.
    case WM_CLOSE:
      Cancel();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace articlecheck
