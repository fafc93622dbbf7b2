// SettingsWindow: the native window's settings dialog, drawn with the
// system's own controls. Fields: search host, article host, cookie list
// (masked, with a 显示 toggle that shows it), proxy, an extra CA file (with
// 浏览…, a file chooser) and how long the memory of earlier checks is used.
//
// A paste into the cookie field that is a "Cookie:" header or a browser's
// "copy as cURL" command keeps only the cookie pairs. 保存 checks every field
// with the settings file's rules (SettingsForm) and shows a wrong value's
// message in red under its field (a message of several lines moves what is
// under it down, and the dialog grows); then nothing is written. A file that
// cannot be written stays as it was and the dialog says why. The cookie list
// is never shown in a message.
//
// The dialog shows the settings file's own values whenever it can be read,
// also when the window could not use it (StartSettingsForm), and opens with
// a notice of what saving will mend: the lines the loader refuses, named by
// number and key, become comments, and a file holding a cookie list others
// may read becomes private.
//
// Everything here runs on the thread of the window that owns the dialog.
#ifndef ARTICLECHECK_APP_WIN32_SETTINGS_WINDOW_H_
#define ARTICLECHECK_APP_WIN32_SETTINGS_WINDOW_H_

#include <windows.h>

#include <array>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "storage/private_file.h"

namespace articlecheck {

class SettingsWindow {
 public:
  // Asks for a file, starting at `start`; the path chosen, or "" when the
  // choice was cancelled.
  using FileChooser = std::function<std::wstring(HWND owner, const std::wstring& start)>;

  // Shows the values of the file at `settings_path` (UTF-8), or `current`
  // when there is no such file or it cannot be read. Saving writes to
  // `settings_path` ("" means there is no place for a settings file, and
  // saving says so) through `calls`.
  // An empty `choose_file` uses the system's open dialog.
  SettingsWindow(const Settings& current, std::string settings_path, FileChooser choose_file = {},
                 FileSystemCalls& calls = FileSystemCalls::Real());
  // Destroys the dialog if it is still open.
  ~SettingsWindow();
  SettingsWindow(const SettingsWindow&) = delete;
  SettingsWindow& operator=(const SettingsWindow&) = delete;

  // Creates the dialog, hidden and centred over `owner`, whose thread must
  // run its messages. False when it could not be created.
  bool Create(HWND owner);
  // Shows the dialog and runs its messages until it is closed, with the
  // owner disabled meanwhile. A WM_QUIT met on the way is posted again.
  void RunModal();
  HWND hwnd() const { return hwnd_; }

  // Save succeeded and closed the dialog.
  bool accepted() const { return accepted_; }
  // The settings written by the last successful save (the ones shown at
  // first until then).
  const Settings& saved() const { return saved_; }

  // The editor of `field`; the cookie one is masked until the toggle shows it.
  HWND Field(SettingField field) const { return fields_[Index(field)]; }
  std::wstring FieldText(SettingField field) const;
  // The message under `field`: "" when its value is fine.
  std::wstring FieldProblem(SettingField field) const;
  HWND ProblemLabel(SettingField field) const { return problems_[Index(field)]; }
  // The message above the buttons: what saving will mend in the file (when
  // the dialog opens), why the last save failed, or what a paste into the
  // cookie field kept; "" when there is nothing to say.
  std::wstring Notice() const;
  HWND ShowCookiesToggle() const { return show_cookies_; }
  HWND BrowseButton() const { return browse_; }
  HWND SaveButton() const { return save_; }
  HWND CancelButton() const { return cancel_; }

  // Checks the fields and, when every one is fine, saves and closes the
  // dialog as accepted; otherwise it stays open with the problems shown.
  // True when saved.
  bool Save();
  // Closes the dialog without saving.
  void Cancel();
  // Opens the file chooser and puts the chosen path into the CA field.
  void ChooseCaFile();
  // Shows the cookie list as typed, or masks it again.
  void ShowCookies(bool shown);
  // Puts `pasted` into the cookie field in place of its selection, as a
  // paste does; a header or a curl command is reduced to its cookie pairs.
  void PasteIntoCookies(const std::wstring& pasted);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK CookieFieldProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR id, DWORD_PTR data);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void BuildControls();
  // Places the controls for the heights their texts take now (see
  // app/shared/settings_layout.h) and sizes the dialog to hold them.
  void Arrange();
  void SetNotice(const std::wstring& text, bool is_problem);
  void Close();
  static size_t Index(SettingField field) { return static_cast<size_t>(field); }

  static constexpr size_t kFieldCount = std::size(kSettingFields);

  const std::string settings_path_;
  const FileChooser choose_file_;
  FileSystemCalls& calls_;
  Settings saved_;
  // The refused lines of the file the dialog opened on, which saving
  // comments out.
  std::vector<int> comment_out_;
  // What the dialog says when it opens.
  std::wstring opening_notice_;
  bool opening_notice_is_problem_ = false;
  bool accepted_ = false;
  bool closed_ = false;

  HWND hwnd_ = nullptr;
  HWND owner_ = nullptr;
  HFONT font_ = nullptr;
  std::array<HWND, kFieldCount> captions_ = {};
  std::array<HWND, kFieldCount> fields_ = {};
  std::array<HWND, kFieldCount> problems_ = {};
  HWND show_cookies_ = nullptr;
  HWND cookie_hint_ = nullptr;
  HWND browse_ = nullptr;
  HWND save_ = nullptr;
  HWND cancel_ = nullptr;
  HWND notice_ = nullptr;
  bool notice_is_problem_ = false;
  wchar_t mask_character_ = L'*';  // the cookie field's own, read once it exists
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_WIN32_SETTINGS_WINDOW_H_
