// The native window's controls: where each one sits, its style, font and
// fixed text, and the tooltips over them.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "app/shared/window_captions.h"
#include "app/shared/window_layout.h"
#include "app/win32/main_window.h"
#include "app/win32/sample_article.h"
#include "app/win32/text_box.h"
#include "app/win32/wide_text.h"
#include "app/win32/window_basics.h"
#include "app/win32/window_font.h"

namespace articlecheck {
namespace {

constexpr wchar_t kPanelClass[] = L"ArticlecheckPanel";

// Panels and group boxes clip their children, so that repainting them never
// draws over the controls they hold.
constexpr DWORD kHolder = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

// Notifications of the controls go to their parent; the panels and group
// boxes between a control and the window hand them on, so that the window
// sees every control's events whatever its place in the tree.
bool ForwardsToParent(UINT message) { return message == WM_COMMAND || message == WM_NOTIFY; }

LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (ForwardsToParent(message)) return SendMessageW(GetParent(hwnd), message, wparam, lparam);
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK GroupBoxProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                              UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  if (ForwardsToParent(message)) return SendMessageW(GetParent(hwnd), message, wparam, lparam);
  if (message == WM_ERASEBKGND) {
    // A group box draws only its frame and caption, leaving the rest to its
    // parent; but the panel beneath clips its children, so the box fills
    // its own face.
    RECT inside;
    GetClientRect(hwnd, &inside);
    FillRect(reinterpret_cast<HDC>(wparam), &inside, GetSysColorBrush(COLOR_BTNFACE));
    return 1;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, GroupBoxProc, 0);
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

HWND Place(DWORD ex_style, const wchar_t* window_class, const wchar_t* text, DWORD style,
           const ControlPlace& place, HWND parent, int id, HFONT font) {
  HWND control = CreateWindowExW(
      ex_style, window_class, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
      place.width, place.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
  if (control != nullptr && font != nullptr) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  return control;
}

// A group box holding controls, which draws its own face.
HWND PlaceGroup(const char16_t* caption, const ControlPlace& place, HWND parent, int id,
                HFONT font) {
  HWND group = Place(WS_EX_CONTROLPARENT, L"BUTTON", Wide(caption), BS_GROUPBOX | kHolder, place,
                     parent, id, font);
  SetWindowSubclass(group, GroupBoxProc, 0, 0);
  return group;
}

}  // namespace

bool MainWindow::RegisterClasses(HINSTANCE instance) {
  return RegisterWindowClassOnce(instance, kPanelClass, PanelProc) && TextBoxLibraryLoaded();
}

void MainWindow::BuildControls() {
  const wchar_t* face = WindowFontFace();
  control_font_ = CreateWindowFont(face, kControlFontPixels);
  title_font_ = CreateWindowFont(face, kTitleFontPixels);
  contact_font_ = CreateWindowFont(face, kContactFontPixels);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(control_font_), FALSE);

  BuildTopPanel();
  HWND main = BuildMainPanel();
  BuildTextGroup(main);
  BuildResultGroup(main);
  BuildStatusBar();
  BuildTooltips();
}

void MainWindow::BuildTopPanel() {
  HWND top = Place(WS_EX_CONTROLPARENT, kPanelClass, L"", kHolder | WS_BORDER, kTopPanelPlace,
                   hwnd_, kTopPanel, nullptr);
  SetControl(kTopPanel, top);
  SetControl(kTitleLabel, Place(0, L"STATIC", Wide(kTitleLabelText), SS_LEFT | SS_NOPREFIX,
                                kTitleLabelPlace, top, kTitleLabel, title_font_));
  // SS_NOTIFY: a click on the feedback label reaches the window (STN_CLICKED).
  SetControl(kContactLabel,
             Place(0, L"STATIC", Wide(kContactLabelText), SS_LEFT | SS_NOPREFIX | SS_NOTIFY,
                   kContactLabelPlace, top, kContactLabel, contact_font_));
}

HWND MainWindow::BuildMainPanel() {
  HWND main = Place(WS_EX_CONTROLPARENT, kPanelClass, L"", kHolder | WS_BORDER, kMainPanelPlace,
                    hwnd_, kMainPanel, nullptr);
  SetControl(kMainPanel, main);
  SetControl(kCheckButton, Place(0, L"BUTTON", Wide(kCheckButtonText), BS_PUSHBUTTON | WS_TABSTOP,
                                 kCheckButtonPlace, main, kCheckButton, control_font_));
  SetControl(kCloseButton, Place(0, L"BUTTON", Wide(kCloseButtonText), BS_PUSHBUTTON | WS_TABSTOP,
                                 kCloseButtonPlace, main, kCloseButton, control_font_));
  return main;
}

void MainWindow::BuildTextGroup(HWND main_panel) {
  HWND group =
      PlaceGroup(kTextGroupCaption, kTextGroupPlace, main_panel, kTextGroup, control_font_);
  SetControl(kTextGroup, group);
  // A rich edit box, for the background of highlighted sentences; it holds
  // plain text all the same (pastes arrive as plain text, and what the check
  // reads is the plain text). Its scroll bar shows while the text is longer
  // than the box: with ES_DISABLENOSCROLL some rich edit implementations
  // wrap lines under the bar.
  HWND edit =
      Place(WS_EX_CLIENTEDGE, TextBoxClass(), L"",
            ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_LEFT | WS_VSCROLL | WS_TABSTOP,
            kTextEditPlace, group, kTextEdit, control_font_);
  SetControl(kTextEdit, edit);
  SetUpTextBox(edit, SampleArticle());
}

void MainWindow::BuildResultGroup(HWND main_panel) {
  HWND group =
      PlaceGroup(kResultGroupCaption, kResultGroupPlace, main_panel, kResultGroup, control_font_);
  SetControl(kResultGroup, group);
  HWND list = Place(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                    LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP,
                    kResultListPlace, group, kResultList, control_font_);
  SetControl(kResultList, list);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  SendMessageW(list, LVM_SETTEXTCOLOR, 0, RGB(0, 0, 0));
  SendMessageW(list, LVM_SETBKCOLOR, 0, RGB(255, 255, 255));
  SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, RGB(255, 255, 255));
  LVCOLUMNW column = {};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
  column.fmt = LVCFMT_LEFT;
  column.cx = kResultColumnWidth;
  std::wstring header = Wide(kColumnHeaderText);
  column.pszText = header.data();
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}

void MainWindow::BuildStatusBar() {
  // Placed by the window rather than by the bar itself: its height is part
  // of the window's look, not of the font's.
  HWND status = Place(0, STATUSCLASSNAMEW, L"", CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                      kStatusBarPlace, hwnd_, kStatusBar, control_font_);
  SetControl(kStatusBar, status);
  int edges[kStatusPartWidths.size()] = {};
  int right = 0;
  for (size_t i = 0; i < kStatusPartWidths.size(); ++i) {
    right += kStatusPartWidths[i];
    edges[i] = right;
  }
  SendMessageW(status, SB_SETPARTS, kStatusPartWidths.size(), reinterpret_cast<LPARAM>(edges));
  SetPartText(0, Wide(kStatusLabelText));
  SetPartText(2, Wide(kStatusContactText));
}

void MainWindow::BuildTooltips() {
  // The status bar's tooltip: shown over the whole bar while it has a text.
  status_tip_ =
      CreateControlTooltip(hwnd_, Control(kStatusBar), control_font_, const_cast<wchar_t*>(L""));
  // The check button's tooltip names its keys; the tooltip keeps a copy.
  check_tip_ = CreateControlTooltip(hwnd_, Control(kCheckButton), control_font_,
                                    const_cast<wchar_t*>(Wide(kCheckButtonTip)));
  // The feedback label's tooltip gives the address a click opens.
  contact_tip_ = CreateControlTooltip(hwnd_, Control(kContactLabel), control_font_,
                                      const_cast<wchar_t*>(Wide(kFeedbackTip)));
  // The rows' tooltip: one tool over the whole list whose text, asked for
  // each time it shows, is that of the row under the mouse. (The list's own
  // info tips are not drawn by every system that runs the program.)
  HWND list = Control(kResultList);
  row_tip_ = CreateControlTooltip(hwnd_, list, control_font_, LPSTR_TEXTCALLBACKW);
  if (row_tip_ != nullptr) {
    SetWindowSubclass(list, ListHoverProc, 0, reinterpret_cast<DWORD_PTR>(this));
  }
}

}  // namespace articlecheck
