// The result list's context menu of the native window: what it offers over
// a row (as the presenter allows) and what each item does.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "app/shared/check_presenter.h"
#include "app/shared/window_captions.h"
#include "app/win32/clipboard.h"
#include "app/win32/main_window.h"
#include "app/win32/wide_text.h"

namespace articlecheck {
void MainWindow::OnResultContextMenu(int x, int y) {
  HWND list = Control(kResultList);
  int row = -1;
  if (x == -1 && y == -1) {
    row = SelectedRow();
    RECT item = {LVIR_BOUNDS, 0, 0, 0};
    POINT corner = {0, 0};
    if (row >= 0 && SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item))) {
      corner = {item.left, item.bottom};
    }
    ClientToScreen(list, &corner);
    x = corner.x;
    y = corner.y;
  } else {
    // The row under the mouse, selected so that the menu visibly acts on it.
    LVHITTESTINFO hit = {};
    hit.pt = {x, y};
    ScreenToClient(list, &hit.pt);
    row =
        static_cast<int>(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (row >= 0) {
      LVITEMW state = {};
      state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      state.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    }
  }
  const std::wstring address = WideFromUtf16(session_.presenter().WebAddressOf(row));
  HMENU menu = MakeResultMenu(row);
  if (menu == nullptr) return;
  const int command = static_cast<int>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, x, y, 0,
                     hwnd_, nullptr));
  DestroyMenu(menu);
  switch (command) {
    case kOpenCommand:
      OpenAddress(address);
      break;
    case kCopyAddressCommand:
      CopyToClipboard(hwnd_, address);
      break;
    case kExportReportCommand:
      ExportReport();
      break;
    case kSettingsCommand:
      OpenSettings();
      break;
    default:
      break;
  }
}

HMENU MainWindow::MakeResultMenu(int row) {
  const ResultMenuState state = session_.presenter().MenuFor(row);
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  const auto enabled = [](bool can) { return MF_STRING | (can ? 0 : MF_GRAYED); };
  AppendMenuW(menu, enabled(state.open), kOpenCommand, Wide(kOpenAction));
  AppendMenuW(menu, enabled(state.copy), kCopyAddressCommand, Wide(kCopyAddressAction));
  AppendMenuW(menu, enabled(state.export_report), kExportReportCommand, Wide(kExportReportAction));
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  // The shortcut is shown, not bound a second time: the window's own
  // shortcut table serves it.
  const std::wstring settings = std::wstring(Wide(kSettingsAction)) + L"\tCtrl+,";
  AppendMenuW(menu, MF_STRING, kSettingsCommand, settings.c_str());
  return menu;
}

}  // namespace articlecheck
