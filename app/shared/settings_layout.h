// Where the native settings dialog's controls sit, in pixels of its client
// area, worked out from how tall its texts are at the widths they wrap at: a
// message of several lines under a field pushes everything under it down
// instead of running into it, and the dialog grows by as much. Pure; any
// thread may call.
//
// The rows, top to bottom: search host, article host, cookie list (the show
// toggle beside it, its paste hint under its message), proxy, CA file (the
// chooser beside it), memory minutes, search budget, search interval, own
// addresses; then the notice, then 保存 and 取消 at
// the bottom right.
#ifndef ARTICLECHECK_APP_SHARED_SETTINGS_LAYOUT_H_
#define ARTICLECHECK_APP_SHARED_SETTINGS_LAYOUT_H_

#include <array>
#include <iterator>

#include "app/shared/window_layout.h"
#include "settings/settings.h"

namespace articlecheck {

inline constexpr int kSettingsClientWidth = 560;
// The width the message under a field and the cookie hint wrap at.
inline constexpr int kSettingsMessageWidth = 420;
// The width the notice wraps at.
inline constexpr int kSettingsNoticeWidth = 536;
// The fields in the order the dialog shows them.
inline constexpr SettingField kSettingsRowOrder[] = {
    SettingField::kSearchHost,   SettingField::kArticleHost,      SettingField::kCookieList,
    SettingField::kProxy,        SettingField::kCaFile,           SettingField::kMemoryMinutes,
    SettingField::kSearchBudget, SettingField::kSearchIntervalMs, SettingField::kOwnAddresses};

// How tall the dialog's texts are, in pixels, as drawn at the widths above.
struct SettingsTextHeights {
  // One line of the dialog's font. A message under a field always has room
  // for one, so that a one-line message moves nothing.
  int line = 16;
  // Per field, indexed by the value of SettingField; 0 where there is none.
  std::array<int, std::size(kSettingFields)> problems{};
  int cookie_hint = 0;
  // 0 when there is none; room for five lines is kept in any case (the
  // refused lines of a settings file are named there).
  int notice = 0;
};

struct SettingsPlaces {
  // Per field, indexed by the value of SettingField.
  std::array<ControlPlace, std::size(kSettingFields)> captions{};
  std::array<ControlPlace, std::size(kSettingFields)> fields{};
  std::array<ControlPlace, std::size(kSettingFields)> problems{};
  ControlPlace show_cookies{};
  ControlPlace browse{};
  ControlPlace cookie_hint{};
  ControlPlace notice{};
  ControlPlace save{};
  ControlPlace cancel{};
  int client_height = 0;  // the client area is kSettingsClientWidth wide
};

// The places for texts of `heights`. Each text gets at least its height, no
// two places overlap, and all lie inside the client area. Without any
// message, with a two-line hint in 16-pixel lines, the client area is 582
// pixels high.
SettingsPlaces PlaceSettingsControls(const SettingsTextHeights& heights);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_SETTINGS_LAYOUT_H_
