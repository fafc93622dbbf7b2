#include "app/win32/main_window.h"

#include <commctrl.h>
#include <richedit.h>
#include <richole.h>
#include <shellapi.h>
#include <shlobj.h>
#include <tom.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "app/shared/finished_status.h"
#include "app/shared/line_ends.h"
#include "app/shared/progress_tip.h"
#include "app/shared/report_name.h"
#include "app/shared/row_tooltip.h"
#include "app/shared/web_address.h"
#include "app/shared/window_captions.h"
#include "app/shared/window_layout.h"
#include "app/win32/sample_article.h"
#include "app/win32/wide_text.h"
#include "app/win32/window_basics.h"
#include "app/win32/window_font.h"
#include "evidence/check_report.h"
#include "storage/report_file.h"

namespace articlecheck {
namespace {

constexpr wchar_t kWindowClass[] = L"ArticlecheckMainWindow";
constexpr wchar_t kPanelClass[] = L"ArticlecheckPanel";
// Posted to the window when view updates wait for it.
constexpr UINT kRunUpdatesMessage = WM_APP + 1;
// Posted once the message loop runs, to show the start-up problem.
constexpr UINT kStartupProblemMessage = WM_APP + 2;

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// The undo history the edit box keeps, in actions.
constexpr int kEditUndoLimit = 100;

// Notifications of the controls go to their parent; the panels and group
// boxes between a control and the window hand them on, so that the window
// sees every control's events whatever its place in the tree.
bool ForwardsToParent(UINT message) { return message == WM_COMMAND || message == WM_NOTIFY; }

// The edit box takes every paste as plain text: a text copied from a web
// page or a word processor keeps the box's own font and colours.
LRESULT CALLBACK PlainPasteProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool paste_key = message == WM_KEYDOWN && ((control && !shift && wparam == 'V') ||
                                                   (shift && !control && wparam == VK_INSERT));
  if (message == WM_PASTE || paste_key) {
    SendMessageW(hwnd, EM_PASTESPECIAL, CF_UNICODETEXT, 0);
    return 0;
  }
  // Tab is a character of the text; Ctrl+Tab (and Ctrl+Shift+Tab) leaves
  // the box, as in any multi-line edit: the dialog manager moves the focus
  // when the box does not claim the key.
  if (message == WM_GETDLGCODE) {
    LRESULT code = DefSubclassProc(hwnd, message, wparam, lparam);
    return control ? code & ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS)
                   : code | DLGC_WANTTAB;
  }
  if (message == WM_CHAR && wparam == L'\t' && control) return 0;
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, PlainPasteProc, 0);
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

// Sets the character format `format` on the edit box's selection, or on its
// whole text when `whole` is true.
void SetCharFormat(HWND edit, CHARFORMAT2W format, bool whole) {
  format.cbSize = sizeof(format);
  SendMessageW(edit, EM_SETCHARFORMAT, whole ? SCF_ALL : SCF_SELECTION,
               reinterpret_cast<LPARAM>(&format));
}

// Keeps the edit box from recording undo steps while it lives, so that a
// change of format (the highlight) is no step the person could undo. Where
// the box can suspend its undo history (Windows 8 and later) the steps
// before stay; elsewhere recording is switched off meanwhile, which may
// forget them.
class UndoPause {
 public:
  explicit UndoPause(HWND edit) : edit_(edit) {
    // ITextDocument's identifier, given here rather than taken from a
    // library.
    static const GUID kTextDocument = {
        0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};
    IRichEditOle* ole = nullptr;
    if (SendMessageW(edit, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) &&
        ole != nullptr) {
      ole->QueryInterface(kTextDocument, reinterpret_cast<void**>(&document_));
      ole->Release();
    }
    if (document_ != nullptr && document_->Undo(tomSuspend, nullptr) == S_OK) return;
    if (document_ != nullptr) document_->Release();
    document_ = nullptr;
    SendMessageW(edit_, EM_SETUNDOLIMIT, 0, 0);
  }
  ~UndoPause() {
    if (document_ != nullptr) {
      document_->Undo(tomResume, nullptr);
      document_->Release();
    } else {
      SendMessageW(edit_, EM_SETUNDOLIMIT, kEditUndoLimit, 0);
    }
  }
  UndoPause(const UndoPause&) = delete;
  UndoPause& operator=(const UndoPause&) = delete;

 private:
  HWND edit_;
  ITextDocument* document_ = nullptr;
};

// Where a report is suggested first: the user's documents folder, else the
// current folder.
std::wstring DocumentsFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) {
    return std::wstring();
  }
  return folder;
}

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

}  // namespace

MainWindow::MainWindow(Settings settings, std::wstring startup_problem, WindowHooks hooks,
                       std::string settings_path)
    : settings_(std::move(settings)),
      check_settings_(settings_),
      settings_path_(std::move(settings_path)),
      startup_problem_(std::move(startup_problem)),
      hooks_(std::move(hooks)),
      updates_([this] { PostMessageW(hwnd_, kRunUpdatesMessage, 0, 0); }) {}

MainWindow::~MainWindow() {
  OnWindowClosing();
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(control_font_), static_cast<HGDIOBJ>(title_font_),
                         static_cast<HGDIOBJ>(contact_font_)}) {
    if (object != nullptr) DeleteObject(object);
  }
  if (shortcuts_ != nullptr) DestroyAcceleratorTable(shortcuts_);
}

bool MainWindow::Create(HINSTANCE instance) {
  INITCOMMONCONTROLSEX classes = {sizeof(classes),
                                  ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  // The edit box's class; the library stays loaded for the process.
  if (LoadLibraryW(L"Msftedit.dll") == nullptr) return false;
  // Ctrl+, opens the settings; Ctrl+Return (either Return key) and F5 press 检测.
  ACCEL keys[] = {{FCONTROL | FVIRTKEY, VK_OEM_COMMA, kSettingsCommand},
                  {FCONTROL | FVIRTKEY, VK_RETURN, kCheckCommand},
                  {FVIRTKEY, VK_F5, kCheckCommand}};
  if (shortcuts_ == nullptr) shortcuts_ = CreateAcceleratorTableW(keys, std::size(keys));

  if (!RegisterWindowClassOnce(instance, kWindowClass, WindowProc) ||
      !RegisterWindowClassOnce(instance, kPanelClass, PanelProc)) {
    return false;
  }

  // A fixed frame: no sizing border and no maximise button.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  const DWORD ex_style = WS_EX_CONTROLPARENT;
  RECT frame = {0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int left = work.left + (work.right - work.left - width) / 2;
  const int top = work.top + (work.bottom - work.top - height) / 2;

  window_thread_ = GetCurrentThreadId();
  // The caption starts empty; OnWindowCreated sets it.
  hwnd_ = CreateWindowExW(ex_style, kWindowClass, L"", style, left, top, width, height, nullptr,
                          nullptr, instance, this);
  if (hwnd_ == nullptr) return false;
  BuildControls();
  OnWindowCreated();
  return true;
}

HWND MainWindow::Control(ControlId id) const {
  if (id < kTopPanel || id > kStatusBar) return nullptr;
  return controls_[id - kTopPanel];
}

void MainWindow::BuildControls() {
  const wchar_t* face = WindowFontFace();
  control_font_ = CreateWindowFont(face, kControlFontPixels);
  title_font_ = CreateWindowFont(face, kTitleFontPixels);
  contact_font_ = CreateWindowFont(face, kContactFontPixels);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(control_font_), FALSE);

  auto set = [this](ControlId id, HWND control) { controls_[id - kTopPanel] = control; };
  // Panels and group boxes clip their children, so that repainting them
  // never draws over the controls they hold.
  constexpr DWORD kHolder = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

  HWND top = Place(WS_EX_CONTROLPARENT, kPanelClass, L"", kHolder | WS_BORDER, kTopPanelPlace,
                   hwnd_, kTopPanel, nullptr);
  set(kTopPanel, top);
  set(kTitleLabel, Place(0, L"STATIC", Wide(kTitleLabelText), SS_LEFT | SS_NOPREFIX,
                         kTitleLabelPlace, top, kTitleLabel, title_font_));
  set(kContactLabel, Place(0, L"STATIC", Wide(kContactLabelText), SS_LEFT | SS_NOPREFIX,
                           kContactLabelPlace, top, kContactLabel, contact_font_));

  HWND main = Place(WS_EX_CONTROLPARENT, kPanelClass, L"", kHolder | WS_BORDER, kMainPanelPlace,
                    hwnd_, kMainPanel, nullptr);
  set(kMainPanel, main);
  set(kCheckButton, Place(0, L"BUTTON", Wide(kCheckButtonText), BS_PUSHBUTTON | WS_TABSTOP,
                          kCheckButtonPlace, main, kCheckButton, control_font_));
  set(kCloseButton, Place(0, L"BUTTON", Wide(kCloseButtonText), BS_PUSHBUTTON | WS_TABSTOP,
                          kCloseButtonPlace, main, kCloseButton, control_font_));

  HWND text_group = Place(WS_EX_CONTROLPARENT, L"BUTTON", Wide(kTextGroupCaption),
                          BS_GROUPBOX | kHolder, kTextGroupPlace, main, kTextGroup, control_font_);
  SetWindowSubclass(text_group, GroupBoxProc, 0, 0);
  set(kTextGroup, text_group);
  // A rich edit box, for the background of highlighted sentences; it holds
  // plain text all the same (pastes arrive as plain text, and what the check
  // reads is the plain text). Its scroll bar shows while the text is longer
  // than the box: with ES_DISABLENOSCROLL some rich edit implementations
  // wrap lines under the bar.
  HWND edit =
      Place(WS_EX_CLIENTEDGE, MSFTEDIT_CLASS, L"",
            ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_LEFT | WS_VSCROLL | WS_TABSTOP,
            kTextEditPlace, text_group, kTextEdit, control_font_);
  set(kTextEdit, edit);
  SendMessageW(edit, EM_SETTEXTMODE, TM_RICHTEXT | TM_MULTILEVELUNDO, 0);
  // No length limit to speak of (the box's own default stops at 32767
  // characters).
  SendMessageW(edit, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  // Lines wrap at the box's width.
  SendMessageW(edit, EM_SETTARGETDEVICE, 0, 0);
  SendMessageW(edit, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255));
  SendMessageW(edit, EM_SETUNDOLIMIT, kEditUndoLimit, 0);
  CHARFORMAT2W colour = {};
  colour.dwMask = CFM_COLOR | CFM_BACKCOLOR;
  colour.crTextColor = RGB(kEditTextRed, kEditTextGreen, kEditTextBlue);
  colour.dwEffects = CFE_AUTOBACKCOLOR;
  SetWindowSubclass(edit, PlainPasteProc, 0, 0);
  SetWindowTextW(edit, SampleArticle().c_str());
  // The colours of the text the box holds and of what is typed into an
  // empty box.
  SetCharFormat(edit, colour, true);
  colour.cbSize = sizeof(colour);
  SendMessageW(edit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&colour));
  SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
  SendMessageW(edit, EM_SETMODIFY, FALSE, 0);

  HWND result_group =
      Place(WS_EX_CONTROLPARENT, L"BUTTON", Wide(kResultGroupCaption), BS_GROUPBOX | kHolder,
            kResultGroupPlace, main, kResultGroup, control_font_);
  SetWindowSubclass(result_group, GroupBoxProc, 0, 0);
  set(kResultGroup, result_group);
  HWND list = Place(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                    LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP,
                    kResultListPlace, result_group, kResultList, control_font_);
  set(kResultList, list);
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

  // Placed by the window rather than by the bar itself: its height is part
  // of the window's look, not of the font's.
  HWND status = Place(0, STATUSCLASSNAMEW, L"", CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                      kStatusBarPlace, hwnd_, kStatusBar, control_font_);
  set(kStatusBar, status);
  int edges[kStatusPartWidths.size()] = {};
  int right = 0;
  for (size_t i = 0; i < kStatusPartWidths.size(); ++i) {
    right += kStatusPartWidths[i];
    edges[i] = right;
  }
  SendMessageW(status, SB_SETPARTS, kStatusPartWidths.size(), reinterpret_cast<LPARAM>(edges));
  SetPartText(0, Wide(kStatusLabelText));
  SetPartText(2, Wide(kStatusContactText));

  // The status bar's tooltip: shown over the whole bar while it has a text.
  status_tip_ = CreateControlTooltip(hwnd_, status, control_font_, const_cast<wchar_t*>(L""));
  // The check button's tooltip names its keys; the tooltip keeps a copy.
  check_tip_ = CreateControlTooltip(hwnd_, Control(kCheckButton), control_font_,
                                    const_cast<wchar_t*>(Wide(kCheckButtonTip)));
  // The rows' tooltip: one tool over the whole list whose text, asked for
  // each time it shows, is that of the row under the mouse. (The list's own
  // info tips are not drawn by every system that runs the program.)
  row_tip_ = CreateControlTooltip(hwnd_, list, control_font_, LPSTR_TEXTCALLBACKW);
  if (row_tip_ != nullptr) {
    SetWindowSubclass(list, ListHoverProc, 0, reinterpret_cast<DWORD_PTR>(this));
  }
}

LRESULT CALLBACK MainWindow::ListHoverProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                           UINT_PTR /*id*/, DWORD_PTR data) {
  if (message == WM_MOUSEMOVE) {
    auto* window = reinterpret_cast<MainWindow*>(data);
    LVHITTESTINFO hit = {};
    hit.pt = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    const int row =
        static_cast<int>(SendMessageW(hwnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (row != window->hovered_row_) {
      window->hovered_row_ = row;
      // The tip of the row left goes; the next one shows after the usual
      // wait, with its own text.
      SendMessageW(window->row_tip_, TTM_POP, 0, 0);
    }
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, ListHoverProc, 0);
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

void MainWindow::SetStatusTip(const std::wstring& text) {
  status_tip_text_ = text;
  if (status_tip_ == nullptr) return;
  TOOLINFOW tool = {};
  tool.cbSize = sizeof(tool);
  tool.hwnd = hwnd_;
  tool.uId = reinterpret_cast<UINT_PTR>(Control(kStatusBar));
  tool.lpszText = const_cast<wchar_t*>(status_tip_text_.c_str());
  SendMessageW(status_tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  // An empty tooltip is not shown at all.
  SendMessageW(status_tip_, TTM_ACTIVATE, text.empty() ? FALSE : TRUE, 0);
}

std::wstring MainWindow::StatusTip() const {
  return ControlTooltipText(status_tip_, hwnd_, Control(kStatusBar));
}

std::wstring MainWindow::CheckButtonTip() const {
  return ControlTooltipText(check_tip_, hwnd_, Control(kCheckButton));
}

void MainWindow::OnWindowCreated() {
  SetWindowTextW(hwnd_, Wide(kWindowCaption));
  controller_ = std::make_unique<CheckController>(this, settings_);
  // Shown once the message loop runs, over the window rather than before it.
  if (!startup_problem_.empty()) PostMessageW(hwnd_, kStartupProblemMessage, 0, 0);
}

void MainWindow::OnWindowClosing() {
  // Joining the threads first means no view call can start after this; the
  // updates they already queued are dropped.
  controller_.reset();
  updates_.Close();
}

void MainWindow::OnCheckClicked() {
  if (controller_ != nullptr && controller_->CheckRunning() && ReadText().empty()) {
    // The running check goes on; its rows and its verdict stay.
    ShowMessage(Wide(kReminderTitle), Wide(kReminderText));
    return;
  }
  ClearResults();
  if (controller_ == nullptr) return;
  check_settings_ = settings_;
  if (controller_->StartCheck() == CheckController::StartResult::kEmptyText) {
    ShowMessage(Wide(kReminderTitle), Wide(kReminderText));
  }
}

void MainWindow::OnCloseClicked() { StopRun(); }

void MainWindow::StopRun() {
  if (controller_ != nullptr) controller_->StopRun();
}

void MainWindow::OnResultDoubleClicked() {
  const int row = SelectedRow();
  // Without a selected row there is no address to open.
  if (row < 0) return;
  OpenAddress(ItemText(row, 0));
}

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
  const std::wstring address = ItemText(row, 0);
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
      CopyToClipboard(address);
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
  const std::wstring address = ItemText(row, 0);
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  AppendMenuW(menu, MF_STRING | (IsWebAddress(Utf16FromWide(address)) ? 0 : MF_GRAYED),
              kOpenCommand, Wide(kOpenAction));
  AppendMenuW(menu, MF_STRING | (address.empty() ? MF_GRAYED : 0), kCopyAddressCommand,
              Wide(kCopyAddressAction));
  const bool reportable = last_outcome_.has_value() && last_outcome_->ledger != nullptr;
  AppendMenuW(menu, MF_STRING | (reportable ? 0 : MF_GRAYED), kExportReportCommand,
              Wide(kExportReportAction));
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  // The shortcut is shown, not bound a second time: the window's own
  // shortcut table serves it.
  const std::wstring settings = std::wstring(Wide(kSettingsAction)) + L"\tCtrl+,";
  AppendMenuW(menu, MF_STRING, kSettingsCommand, settings.c_str());
  return menu;
}

bool MainWindow::TranslateShortcut(MSG* message) {
  return shortcuts_ != nullptr && hwnd_ != nullptr &&
         TranslateAcceleratorW(hwnd_, shortcuts_, message) != 0;
}

void MainWindow::OnResultSelectionChanged() {
  const int row = SelectedRow();
  std::vector<SentenceSpan> spans;
  if (row >= 0 && row < static_cast<int>(evidence_.size()) && controller_ != nullptr &&
      !evidence_[row].sentences.empty()) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(Control(kTextEdit))) + 1, L'\0');
    // The box's own positions: a paragraph end counts once, as the box
    // hands its text out with GT_DEFAULT.
    GETTEXTEX how = {};
    how.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    how.flags = GT_DEFAULT;
    how.codepage = 1200;  // UTF-16
    const auto copied = static_cast<size_t>(SendMessageW(Control(kTextEdit), EM_GETTEXTEX,
                                                         reinterpret_cast<WPARAM>(&how),
                                                         reinterpret_cast<LPARAM>(text.data())));
    text.resize(std::min(copied, text.size()));
    spans =
        HeldSentenceSpans(Utf16FromWide(text), controller_->Sentences(), evidence_[row].sentences);
  }
  ShowHighlight(spans);
}

void MainWindow::ShowHighlight(const std::vector<SentenceSpan>& spans) {
  HWND edit = Control(kTextEdit);
  if (edit == nullptr) return;
  // The highlight is no edit: the caret, the scroll position and the
  // modified flag are put back afterwards, and no undo step is recorded.
  CHARRANGE kept = {};
  SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
  POINT scroll = {};
  SendMessageW(edit, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
  const LRESULT modified = SendMessageW(edit, EM_GETMODIFY, 0, 0);
  SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
  {
    const UndoPause no_undo(edit);

    CHARFORMAT2W plain = {};
    plain.dwMask = CFM_BACKCOLOR;
    plain.dwEffects = CFE_AUTOBACKCOLOR;
    SetCharFormat(edit, plain, true);
    CHARFORMAT2W marked = {};
    marked.dwMask = CFM_BACKCOLOR;
    marked.crBackColor = RGB(kHighlightRed, kHighlightGreen, kHighlightBlue);
    for (const SentenceSpan& span : spans) {
      CHARRANGE range = {span.start, span.start + span.length};
      SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
      SetCharFormat(edit, marked, false);
    }

    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    SendMessageW(edit, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    SendMessageW(edit, EM_SETMODIFY, modified, 0);
  }
  SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(edit, nullptr, TRUE);
}

std::wstring MainWindow::RowTip(int row) const {
  if (row < 0 || row >= static_cast<int>(evidence_.size())) return std::wstring();
  return evidence_[row].tooltip;
}

void MainWindow::ExportReport() {
  if (!last_outcome_ || last_outcome_->ledger == nullptr) return;
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  const LocalMinute minute = {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
  std::wstring suggested = WideFromUtf16(DefaultReportFileName(minute));
  const std::wstring folder = DocumentsFolder();
  if (!folder.empty()) suggested = folder + L"\\" + suggested;
  const std::wstring path = hooks_.choose_report_path
                                ? hooks_.choose_report_path(hwnd_, suggested)
                                : AskForFile(hwnd_, true, suggested, Wide(kExportReportTitle),
                                             L"HTML (*.html;*.htm)\0*.html;*.htm\0", L"html");
  if (path.empty()) return;
  std::string error;
  if (!WriteFileAtomically(WideToUtf8(path),
                           RenderCheckReport(last_outcome_->verdict, *last_outcome_->ledger),
                           &error)) {
    ShowMessage(Wide(kExportReportTitle), Wide(kExportFailedText) + Utf8ToWide(error));
  }
}

void MainWindow::OpenSettings() {
  if (hwnd_ == nullptr) return;
  SettingsWindow dialog(settings_, settings_path_, hooks_.choose_ca_file,
                        hooks_.settings_file_calls != nullptr ? *hooks_.settings_file_calls
                                                              : FileSystemCalls::Real());
  if (!dialog.Create(hwnd_)) return;
  if (hooks_.run_settings) {
    hooks_.run_settings(&dialog);
  } else {
    dialog.RunModal();
  }
  if (!dialog.accepted()) return;
  settings_ = dialog.saved();
  if (controller_ != nullptr) controller_->SetSettings(settings_);
}

void MainWindow::OpenAddress(const std::wstring& address) {
  if (!IsWebAddress(Utf16FromWide(address))) return;
  if (hooks_.open_url) {
    hooks_.open_url(address);
    return;
  }
  ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool MainWindow::CopyToClipboard(const std::wstring& text) {
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return false;
  void* target = GlobalLock(memory);
  if (target == nullptr) {
    GlobalFree(memory);
    return false;
  }
  std::memcpy(target, text.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(hwnd_)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  // On success the clipboard owns the memory.
  const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  if (!set) GlobalFree(memory);
  return set;
}

void MainWindow::ShowMessage(const std::wstring& title, const std::wstring& text) {
  if (hooks_.show_message) {
    hooks_.show_message(hwnd_, title, text);
    return;
  }
  MessageBoxW(hwnd_, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

void MainWindow::ClearResults() {
  updates_.NewGeneration();
  SendMessageW(Control(kResultList), LVM_DELETEALLITEMS, 0, 0);
  evidence_.clear();
  ShowHighlight({});
}

void MainWindow::AppendRow() {
  HWND list = Control(kResultList);
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  item.pszText = const_cast<wchar_t*>(L"");
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void MainWindow::SetCellText(int row, int column, const std::wstring& text) {
  HWND list = Control(kResultList);
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  if (row < 0 || row >= rows || column != 0) return;
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

void MainWindow::SetPartText(int part, const std::wstring& text) {
  if (part < 0 || part >= static_cast<int>(kStatusPartWidths.size())) return;
  SendMessageW(Control(kStatusBar), SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text.c_str()));
}

int MainWindow::SelectedRow() const {
  return static_cast<int>(
      SendMessageW(Control(kResultList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::wstring MainWindow::ItemText(int row, int column) const {
  HWND list = Control(kResultList);
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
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
    if (copied < static_cast<int>(buffer.size()) - 1) return std::wstring(buffer.data(), copied);
    buffer.resize(buffer.size() * 4);
  }
}

std::wstring MainWindow::StatusText(int part) const {
  if (part < 0 || part >= static_cast<int>(kStatusPartWidths.size())) return std::wstring();
  HWND status = Control(kStatusBar);
  const int length = LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, part, 0));
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(status, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

Text MainWindow::ReadText() {
  if (GetCurrentThreadId() != window_thread_ || hwnd_ == nullptr) {
    std::lock_guard lock(text_mutex_);
    return last_text_;
  }
  const std::wstring shown = WindowText(Control(kTextEdit));
  Text text = TextFromWide(WideFromUtf16(WithCrLfLineEnds(Utf16FromWide(shown))));
  std::lock_guard lock(text_mutex_);
  last_text_ = text;
  return text;
}

void MainWindow::SetStatusText(int part, const Text& text) {
  if (part < 0 || part >= static_cast<int>(kStatusPartWidths.size())) return;
  updates_.Post([this, part, shown = WideFromText(text)] { SetPartText(part, shown); });
}

int MainWindow::AddRow() {
  return updates_.AddRow([this] { AppendRow(); });
}

void MainWindow::SetItemText(int row, int column, const Text& text) {
  updates_.PostForRow(
      [this, row, column, shown = WideFromText(text)] { SetCellText(row, column, shown); });
}

void MainWindow::OnArticleReported(const ReportedArticle& article) {
  // An address is listed once per process, so its text names its row.
  updates_.PostForRow([this, url = WideFromText(article.url),
                       tooltip = WideFromUtf16(RowTooltipText(article)),
                       sentences = article.matched_sentences] {
    const int rows = static_cast<int>(SendMessageW(Control(kResultList), LVM_GETITEMCOUNT, 0, 0));
    for (int row = rows - 1; row >= 0; --row) {
      if (ItemText(row, 0) != url) continue;
      if (evidence_.size() < static_cast<size_t>(rows)) evidence_.resize(rows);
      evidence_[row] = {tooltip, sentences};
      if (row == SelectedRow()) OnResultSelectionChanged();
      break;
    }
  });
}

void MainWindow::OnProgress(const CheckProgress& progress) {
  updates_.Post(
      [this, tip = WideFromUtf16(ProgressTipText(progress)), percent = ProgressPercent(progress)] {
        SetStatusTip(tip);
        taskbar_.Show(hwnd_, percent);
      });
}

void MainWindow::OnCheckFinished(const CheckOutcome& outcome) {
  // A check that ends without a listed article must not leave the "starting"
  // text standing, and a refused search must not pass for "nothing similar".
  const std::u16string text = FinishedStatusText(outcome);
  // The notes on the check (text too short to search, a memory that could
  // not be used) stand in the status bar's tooltip until the next check.
  const std::wstring memory_note = WideFromUtf16(FinishedStatusNotes(outcome));
  // The advice names the hosts the check used, which only the window's
  // thread reads; it stands first in the tooltip, the memory note after it.
  updates_.Post([this, shown = WideFromUtf16(text), memory_note, outcome] {
    last_outcome_ = outcome;
    taskbar_.Clear(hwnd_);
    if (!shown.empty()) SetPartText(1, shown);
    std::wstring tip = WideFromUtf16(FinishedStatusTip(outcome, check_settings_));
    if (!tip.empty() && !memory_note.empty()) tip += L"\n\n";
    tip += memory_note;
    SetStatusTip(tip);
  });
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* window = static_cast<MainWindow*>(create->lpCreateParams);
    window->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    window->hwnd_ = nullptr;
    for (HWND& control : window->controls_) control = nullptr;
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return window->HandleMessage(message, wparam, lparam);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // A command of the shortcut table: no control sends it.
      if (HIWORD(wparam) == 1 && lparam == 0 && LOWORD(wparam) == kSettingsCommand) {
        OpenSettings();
        return 0;
      }
      if (HIWORD(wparam) == 1 && lparam == 0 && LOWORD(wparam) == kCheckCommand) {
        OnCheckClicked();
        return 0;
      }
      if (HIWORD(wparam) == BN_CLICKED) {
        if (LOWORD(wparam) == kCheckButton) {
          OnCheckClicked();
          return 0;
        }
        if (LOWORD(wparam) == kCloseButton) {
          OnCloseClicked();
          return 0;
        }
      }
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->hwndFrom == row_tip_ && row_tip_ != nullptr && header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lparam);
        // Kept until the next request: the tooltip reads it after this returns.
        row_tip_text_ = RowTip(hovered_row_);
        info->hinst = nullptr;
        info->szText[0] = L'\0';
        info->lpszText = row_tip_text_.data();
        return 0;
      }
      if (header->idFrom != kResultList) break;
      if (header->code == NM_DBLCLK) {
        OnResultDoubleClicked();
        return 0;
      }
      if (header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lparam);
        if ((change->uChanged & LVIF_STATE) &&
            ((change->uOldState ^ change->uNewState) & LVIS_SELECTED)) {
          OnResultSelectionChanged();
        }
        return 0;
      }
      break;
    }
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wparam) == Control(kResultList)) {
        OnResultContextMenu(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        return 0;
      }
      break;
    case kRunUpdatesMessage:
      updates_.RunPending();
      return 0;
    case kStartupProblemMessage:
      ShowMessage(Wide(kSettingsProblemTitle), startup_problem_);
      return 0;
    case WM_CLOSE:
      // The close request is always granted.
      OnWindowClosing();
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      // Also when the window is destroyed without a close request: the
      // check's threads must not outlive the controls they update.
      OnWindowClosing();
      if (quit_on_destroy_) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace articlecheck
