// The native window's drawing of what the presenter says, and what tests and
// handlers read back from its controls.
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <string>
#include <vector>

#include "app/shared/window_layout.h"
#include "app/win32/main_window.h"
#include "app/win32/text_box.h"
#include "app/win32/wide_text.h"
#include "app/win32/window_basics.h"

namespace articlecheck {

// Part 1 holds the presenter's status; parts 0 and 2 get their fixed texts when the bar is built.
void MainWindow::ShowStatusText(const std::u16string& text) { SetPartText(1, WideFromUtf16(text)); }

void MainWindow::ShowStatusTips(const StatusTips& tips) {
  // One tooltip over the whole bar.
  SetStatusTip(WideFromUtf16(tips.Single()));
}

// Any negative percent clears the taskbar progress; 0 and above show it.
void MainWindow::ShowProgress(int percent) {
  if (percent < 0) {
    taskbar_.Clear(hwnd_);
  } else {
    taskbar_.Show(hwnd_, percent);
  }
}

void MainWindow::AppendRow(const ResultRow& row) {
  HWND list = Control(kResultList);
  const std::wstring address = WideFromUtf16(row.address);
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  // Inserting at the current row count appends: with three rows, the new item goes in at index 3.
  item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  item.pszText = const_cast<wchar_t*>(address.c_str());
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void MainWindow::ClearRows() { SendMessageW(Control(kResultList), LVM_DELETEALLITEMS, 0, 0); }

void MainWindow::ShowHighlight(const std::vector<SentenceSpan>& spans) {
  HighlightTextBox(Control(kTextEdit), spans);
}

// A row the presenter does not list, such as -1 from a miss, gives an empty tip.
std::wstring MainWindow::RowTip(int row) const {
  const ResultRow* listed = session_.presenter().row(row);
  return listed != nullptr ? WideFromUtf16(listed->tooltip) : std::wstring();
}

LRESULT CALLBACK MainWindow::ListHoverProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                           UINT_PTR /*id*/, DWORD_PTR data) {
  if (message == WM_MOUSEMOVE) {
    auto* window = reinterpret_cast<MainWindow*>(data);
    LVHITTESTINFO hit = {};
    hit.pt = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    // LVM_HITTEST gives -1 when the mouse is over no row.
    const int row =
        static_cast<int>(SendMessageW(hwnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // Moves within the same row leave the shown tip alone. A change pops it, so the next showing
    // asks for its text again (LPSTR_TEXTCALLBACKW) and gets the new row's.
    if (row != window->hovered_row_) {
      window->hovered_row_ = row;
      // The tip of the row left goes; the next one shows after the usual
      // wait, with its own text.
      SendMessageW(window->row_tip_, TTM_POP, 0, 0);
    }
  }
  // Removed as the list goes, so the MainWindow pointer in data is used no more.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, ListHoverProc, 0);
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

void MainWindow::SetStatusTip(const std::wstring& text) {
  // Kept in a member so that the pointer passed below points into a string that lives beyond this
  // call.
  status_tip_text_ = text;
  if (status_tip_ == nullptr) return;
  TOOLINFOW tool = {};
  tool.cbSize = sizeof(tool);
  tool.hwnd = hwnd_;
  // The tool is keyed by hwnd_ together with the bar's handle, the same pair StatusTip passes to
  // ControlTooltipText.
  tool.uId = reinterpret_cast<UINT_PTR>(Control(kStatusBar));
  tool.lpszText = const_cast<wchar_t*>(status_tip_text_.c_str());
  SendMessageW(status_tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  // An empty tooltip is not shown at all.
  SendMessageW(status_tip_, TTM_ACTIVATE, text.empty() ? FALSE : TRUE, 0);
}

std::wstring MainWindow::StatusTip() const {
  return ControlTooltipText(status_tip_, hwnd_, Control(kStatusBar));
}

std::wstring MainWindow::ContactLabelTip() const {
  return ControlTooltipText(contact_tip_, hwnd_, Control(kContactLabel));
}

std::wstring MainWindow::CheckButtonTip() const {
  return ControlTooltipText(check_tip_, hwnd_, Control(kCheckButton));
}

void MainWindow::SetPartText(int part, const std::wstring& text) {
  // A part outside 0 to the last entry of kStatusPartWidths is ignored.
  if (part < 0 || part >= static_cast<int>(kStatusPartWidths.size())) return;
  SendMessageW(Control(kStatusBar), SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text.c_str()));
}

int MainWindow::SelectedRow() const {
  // Searching from -1 finds the first selected row, or -1 when none is; the list allows one
  // selection at most.
  return static_cast<int>(
      SendMessageW(Control(kResultList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::wstring MainWindow::ItemText(int row, int column) const {
  HWND list = Control(kResultList);
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  // The list has only column 0; any other row or column gives an empty string.
  if (row < 0 || row >= rows || column != 0) return std::wstring();
  // The list gives no length; the buffer grows until the text fits.
  std::vector<wchar_t> buffer(256);
  for (;;) {
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    const int copied = static_cast<int>(
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
    // The count excludes the terminator, so filling the buffer to size - 1 may mean the text was
    // cut. For example, 300 characters copy 255 into 256, so the buffer grows to 1024, where 300
    // fits.
    if (copied < static_cast<int>(buffer.size()) - 1) return std::wstring(buffer.data(), copied);
    buffer.resize(buffer.size() * 4);
  }
}

std::wstring MainWindow::StatusText(int part) const {
  if (part < 0 || part >= static_cast<int>(kStatusPartWidths.size())) return std::wstring();
  HWND status = Control(kStatusBar);
  // The low word is the length; the high word carries the part's drawing type.
  const int length = LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, part, 0));
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(status, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
  // The extra character made room for the terminator SB_GETTEXTW writes; the resize drops it.
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace articlecheck
