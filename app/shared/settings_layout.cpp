/*
 * Lays out the settings dialog from top to bottom in one pass. Each row in kSettingsRowOrder
 * places its caption, field and message, and a running top moves down by their heights. The notice
 * and the two buttons follow, and their position fixes the client height.
 */
#include "app/shared/settings_layout.h"

#include <algorithm>

namespace articlecheck {
namespace {

constexpr int kMargin = 12;
constexpr int kFirstRowTop = 14;
constexpr int kCaptionWidth = 112;
constexpr int kFieldLeft = 128;
constexpr int kFieldWidth = 332;  // beside the toggle or the chooser
constexpr int kExtraLeft = 468;
constexpr int kExtraWidth = 80;
constexpr int kFieldHeight = 22;
constexpr int kRowGap = 4;
constexpr int kNoticeLines = 5;
constexpr int kNoticeToButtons = 18;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 8;

std::size_t Index(SettingField field) { return static_cast<std::size_t>(field); }

}  // namespace

SettingsPlaces PlaceSettingsControls(const SettingsTextHeights& heights) {
  SettingsPlaces places;
  int top = kFirstRowTop;
  for (SettingField field : kSettingsRowOrder) {
    const std::size_t i = Index(field);
    const bool has_extra = field == SettingField::kCookieList || field == SettingField::kCaFile;
    // The caption is 3 pixels lower and 3 shorter than its field, so both bottoms meet at top +
    // 22.
    places.captions[i] = {kMargin, top + 3, kCaptionWidth, kFieldHeight - 3};
    // Only the cookie and CA rows share their width with a button at kExtraLeft. There 128 + 332 =
    // 460 leaves 8 pixels before the button, while other fields end at 128 + 420 = 548.
    places.fields[i] = {kFieldLeft, top, has_extra ? kFieldWidth : kSettingsMessageWidth,
                        kFieldHeight};
    if (field == SettingField::kCookieList) {
      places.show_cookies = {kExtraLeft, top, kExtraWidth, kFieldHeight};
    } else if (field == SettingField::kCaFile) {
      places.browse = {kExtraLeft, top - 1, kExtraWidth, kFieldHeight + 2};
    }
    // A message gets at least one line, so a one-line message and no message take the same room.
    const int problem_height = std::max(heights.problems[i], heights.line);
    places.problems[i] = {kFieldLeft, top + kFieldHeight + 2, kSettingsMessageWidth,
                          problem_height};
    top = places.problems[i].top + problem_height;
    if (field == SettingField::kCookieList) {
      places.cookie_hint = {kFieldLeft, top, kSettingsMessageWidth, heights.cookie_hint};
      top += heights.cookie_hint;
    }
    top += kRowGap;
  }
  // The notice keeps room for five lines plus 4 pixels even when it is empty, which is 84 pixels
  // at 16-pixel lines.
  const int notice_height = std::max(heights.notice, kNoticeLines * heights.line + 4);
  places.notice = {kMargin, top, kSettingsNoticeWidth, notice_height};
  const int buttons_top = top + notice_height + kNoticeToButtons;
  // The save button goes left of cancel with an 8-pixel gap between them, and both stay 12 pixels
  // from the right edge.
  places.save = {kSettingsClientWidth - kMargin - 2 * kButtonWidth - kButtonGap, buttons_top,
                 kButtonWidth, kButtonHeight};
  places.cancel = {kSettingsClientWidth - kMargin - kButtonWidth, buttons_top, kButtonWidth,
                   kButtonHeight};
  places.client_height = buttons_top + kButtonHeight + kMargin;
  return places;
}

}  // namespace articlecheck
