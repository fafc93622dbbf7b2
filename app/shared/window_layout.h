// Where the main window's controls sit, in pixels, the same in every front
// end. Places are left, top relative to the parent's client area.
//
// The client area is 624 x 409 pixels and cannot be resized. The two panels
// are 626 pixels wide at x = -1, so they cover the client width with their
// side borders just outside it; the status bar takes the bottom 20 pixels
// (top at 389).
#ifndef ARTICLECHECK_APP_SHARED_WINDOW_LAYOUT_H_
#define ARTICLECHECK_APP_SHARED_WINDOW_LAYOUT_H_

#include <array>

namespace articlecheck {

struct ControlPlace {
  int left;
  int top;
  int width;
  int height;
  bool operator==(const ControlPlace&) const = default;
};

inline constexpr int kClientWidth = 624;
inline constexpr int kClientHeight = 409;

inline constexpr ControlPlace kTopPanelPlace = {-1, -1, 626, 37};      // 外形框1, in the window
inline constexpr ControlPlace kTitleLabelPlace = {17, 8, 256, 24};     // 标签1, in 外形框1
inline constexpr ControlPlace kContactLabelPlace = {509, 9, 112, 24};  // 标签2, in 外形框1
inline constexpr ControlPlace kMainPanelPlace = {-1, 36, 626, 339};    // 外形框2, in the window
inline constexpr ControlPlace kCheckButtonPlace = {532, 20, 84, 28};  // 按钮_检测, in 外形框2
inline constexpr ControlPlace kCloseButtonPlace = {532, 64, 84, 28};  // 按钮_关闭, in 外形框2
inline constexpr ControlPlace kTextGroupPlace = {8, 8, 512, 210};     // 分组框1, in 外形框2
inline constexpr ControlPlace kTextEditPlace = {10, 22, 492, 176};  // 编辑框_检测内容, in 分组框1
inline constexpr ControlPlace kResultGroupPlace = {8, 222, 610, 110};  // 分组框2, in 外形框2
inline constexpr ControlPlace kResultListPlace = {10, 22, 590, 76};  // 超级列表框1, in 分组框2
inline constexpr ControlPlace kStatusBarPlace = {0, 389, 624, 20};  // 状态条, in the window

// Width of the list's one column.
inline constexpr int kResultColumnWidth = 560;
// Widths of the status bar's parts 0, 1 and 2; their right edges are at 62,
// 482 and 682 (the last one past the window's edge, where it is cut off).
inline constexpr std::array<int, 3> kStatusPartWidths = {62, 420, 200};

// Character heights in pixels: every control but the two labels, 标签1, 标签2.
inline constexpr int kControlFontPixels = 12;
inline constexpr int kTitleFontPixels = 14;
inline constexpr int kContactFontPixels = 10;

// The edit box's text colour (on white).
inline constexpr int kEditTextRed = 144;
inline constexpr int kEditTextGreen = 0;
inline constexpr int kEditTextBlue = 255;

// The background of the sentences that the selected row's article holds.
inline constexpr int kHighlightRed = 255;
inline constexpr int kHighlightGreen = 214;
inline constexpr int kHighlightBlue = 102;

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_WINDOW_LAYOUT_H_
