// The settings as a person edits them: one text per field, checked by the
// rules of the settings file before any of it is used. The logic behind the
// window's settings dialog, without the widgets.
#ifndef ARTICLECHECK_SETTINGS_SETTINGS_FORM_H_
#define ARTICLECHECK_SETTINGS_SETTINGS_FORM_H_

#include <array>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "web/cookie_paste.h"

namespace articlecheck {

class SettingsForm {
 public:
  // The form filled with `settings`.
  explicit SettingsForm(const Settings& settings);

  // The text of a field as entered, before any checking.
  const std::string& Text(SettingField field) const { return texts_[Index(field)]; }
  void SetText(SettingField field, std::string text) { texts_[Index(field)] = std::move(text); }

  // What to do with a text just put into the cookie field. When it is a
  // "Cookie:" header or a curl command, `replace` is true and `cookie_list`
  // holds the pairs taken out of it; a plain list is left as typed
  // (`replace` false), so that typing is never rewritten under the cursor.
  struct CookieInput {
    bool replace = false;
    std::string cookie_list;
    PastedCookies read;
  };
  static CookieInput ReadCookieInput(const std::string& text);

  // Checks every field: the settings file's rule for each value, the hosts
  // must not be empty, the cookie list is read as a paste (only its pairs
  // are kept), and a CA file must be readable. Values are trimmed of spaces
  // and tabs first.
  struct Result {
    // Per field, in the order of kSettingFields; kNone where the value is fine.
    std::array<SettingProblem, std::size(kSettingFields)> problems{};
    // Pieces of the cookie field that were no cookie pairs and were left out.
    int cookie_pieces_dropped = 0;
    // The checked settings; meaningful only when ok().
    Settings settings;

    bool ok() const;
    SettingProblem problem(SettingField field) const { return problems[Index(field)]; }
  };
  Result Check() const;

 private:
  static size_t Index(SettingField field) { return static_cast<size_t>(field); }

  std::array<std::string, std::size(kSettingFields)> texts_;
};

// What a settings dialog opens with for the settings file at `path`, the
// window running on `current`. The dialog shows the file's own values
// whenever the file can be read, also when the loader refuses it (for a line,
// or for a cookie list others may read), so that saving mends the file
// instead of overwriting it with the defaults the window fell back on.
struct SettingsFormStart {
  // The file's values over the defaults, its refused lines skipped; `current`
  // when there is no file (or no path) or it cannot be read.
  Settings settings;
  // The lines the loader refuses, in file order: the dialog names them, and
  // saving comments them out (CommentOut).
  std::vector<RefusedSettingLine> refused;
  // The file holds a cookie list that others may read: saving makes it
  // private (mode 0600).
  bool needs_private_file = false;
  // The file exists but cannot be read: the path and the reason. "" otherwise.
  std::string read_error;

  // The numbers of the refused lines, as SaveSettings takes them.
  std::vector<int> CommentOut() const;
};

SettingsFormStart StartSettingsForm(const std::string& path, const Settings& current);

}  // namespace articlecheck

#endif  // ARTICLECHECK_SETTINGS_SETTINGS_FORM_H_
