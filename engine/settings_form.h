// The settings as a person edits them: one text per field, checked by the
// rules of the settings file before any of it is used. The logic behind the
// window's settings dialog, without the widgets.
#ifndef ARTICLECHECK_ENGINE_SETTINGS_FORM_H_
#define ARTICLECHECK_ENGINE_SETTINGS_FORM_H_

#include <array>
#include <string>

#include "engine/settings.h"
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

}  // namespace articlecheck

#endif  // ARTICLECHECK_ENGINE_SETTINGS_FORM_H_
