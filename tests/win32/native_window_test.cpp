// The native Windows window, read back through window messages as any other
// program would see it: captions, places, fonts, styles, the view calls the
// check's threads make, the handlers, and a whole check against the local
// sample service.
//
// The service is started outside (wine shares the loopback with the build
// machine): ARTICLECHECK_TEST_SERVICE names it as "localhost:PORT" and
// ARTICLECHECK_TEST_CA the PEM file of its CA; without them the tests that
// need it are skipped. With ARTICLECHECK_SCREENSHOT=FILE.bmp set,
// WindowScreenshot writes a picture of the window after a found article, its
// row selected and its tooltip open; with ARTICLECHECK_SCREENSHOT_SETTINGS,
// SettingsScreenshot one of the settings dialog refusing a value.
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared/sentence_spans.h"
#include "app/shared/settings_file_problem.h"
#include "app/shared/utf16_text.h"
#include "app/shared/window_captions.h"
#include "app/shared/window_layout.h"
#include "app/win32/main_window.h"
#include "app/win32/settings_window.h"
#include "app/win32/wide_text.h"
#include "data/charset_codec.h"
#include "settings/own_addresses.h"
#include "settings/proxy_address.h"

namespace articlecheck {

std::ostream& operator<<(std::ostream& out, const ControlPlace& p) {
  return out << p.left << "," << p.top << " " << p.width << "x" << p.height;
}

namespace {

using namespace std::chrono_literals;

const std::wstring kFoundStatus = L"检测成功，双击查看相似文章……";
const std::wstring kStartingStatus = L" 正在启动多线程处理检测文本……";

// Dispatches the thread's messages until `done` holds; false after `limit`.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// Lets every update already posted reach the window.
void Drain() {
  PumpUntil([] { return false; }, 50ms);
}

std::wstring TextOf(HWND control) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND control) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  return name;
}

// The control's place in its parent's client area.
ControlPlace PlaceOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
          static_cast<int>(r.bottom - r.top)};
}

LOGFONTW FontOf(HWND control) {
  LOGFONTW font = {};
  auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  if (handle != nullptr) GetObjectW(handle, sizeof(font), &font);
  return font;
}

std::string Narrow(const std::wstring& text) { return WideToUtf8(text); }

void PutOnClipboard(HWND owner, const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

// The sample service named by the environment, or "" when none is.
std::string ServiceHost() {
  const char* host = std::getenv("ARTICLECHECK_TEST_SERVICE");
  return host != nullptr ? host : "";
}
std::string ServiceCa() {
  const char* ca = std::getenv("ARTICLECHECK_TEST_CA");
  return ca != nullptr ? ca : "";
}

struct Message {
  std::wstring title;
  std::wstring text;
};

namespace fs = std::filesystem;

// A folder of its own under the temporary folder, its name not ASCII, gone
// again with the object.
class TempFolder {
 public:
  TempFolder() {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    static int count = 0;
    path_ = fs::path(base) / (L"窗口测试-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++count));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The edit box's text as the box counts positions (a paragraph end is one).
std::wstring BoxText(HWND edit) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  GETTEXTEX how = {};
  how.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  how.flags = GT_DEFAULT;
  how.codepage = 1200;
  const auto copied = static_cast<size_t>(SendMessageW(
      edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(text.data())));
  text.resize(std::min(copied, text.size()));
  return text;
}

constexpr COLORREF kHighlight = RGB(255, 214, 102);

// Per position of the box's text: whether it has the highlight background.
// Reads the box's character format one character at a time; the selection
// is put back.
std::vector<bool> HighlightedPositions(HWND edit) {
  CHARRANGE kept = {};
  SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
  const size_t length = BoxText(edit).size();
  std::vector<bool> marked(length, false);
  for (size_t i = 0; i < length; ++i) {
    CHARRANGE one = {static_cast<LONG>(i), static_cast<LONG>(i + 1)};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&one));
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    marked[i] = (format.dwMask & CFM_BACKCOLOR) && !(format.dwEffects & CFE_AUTOBACKCOLOR) &&
                format.crBackColor == kHighlight;
  }
  SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
  return marked;
}

int CountMarked(const std::vector<bool>& marked) {
  return static_cast<int>(std::count(marked.begin(), marked.end(), true));
}

// A window whose message box, browser, file choosers and settings dialog
// are observed or acted on instead of shown.
class NativeWindowTest : public ::testing::Test {
 protected:
  void OpenWindow(Settings settings = {}, std::wstring startup_problem = {},
                  std::string settings_path = {}, FileSystemCalls* calls = nullptr) {
    window_.reset();
    WindowHooks hooks;
    hooks.show_message = [this](HWND owner, const std::wstring& title, const std::wstring& text) {
      EXPECT_EQ(owner, window_->hwnd());
      messages_.push_back({title, text});
    };
    hooks.open_url = [this](const std::wstring& address) { opened_.push_back(address); };
    hooks.choose_report_path = [this](HWND owner, const std::wstring& suggested) {
      EXPECT_EQ(owner, window_->hwnd());
      suggested_report_ = suggested;
      return report_path_;
    };
    if (!modal_settings_)
      hooks.run_settings = [this](SettingsWindow* dialog) {
        ++dialogs_opened_;
        EXPECT_EQ(GetWindow(dialog->hwnd(), GW_OWNER), window_->hwnd());
        if (act_) {
          act_(dialog);
        } else {
          dialog->Cancel();
        }
      };
    hooks.choose_ca_file = [this](HWND owner, const std::wstring&) {
      chooser_owner_ = owner;
      ++choosers_opened_;
      return ca_choice_;
    };
    hooks.settings_file_calls = calls;
    window_ = std::make_unique<MainWindow>(std::move(settings), std::move(startup_problem),
                                           std::move(hooks), std::move(settings_path));
    window_->set_quit_on_destroy(false);
    ASSERT_TRUE(window_->Create(GetModuleHandleW(nullptr)));
    // Left hidden: what is read back is the same, and destroying a shown
    // window costs wine two seconds. The picture shows it.
    Drain();
  }
  void SetUp() override { OpenWindow(); }
  void TearDown() override { window_.reset(); }

  HWND Control(MainWindow::ControlId id) { return window_->Control(id); }
  std::wstring Status(int part) { return window_->StatusText(part); }
  int Rows() {
    return static_cast<int>(SendMessageW(Control(MainWindow::kResultList), LVM_GETITEMCOUNT, 0, 0));
  }
  void Click(MainWindow::ControlId button) { SendMessageW(Control(button), BM_CLICK, 0, 0); }
  void SelectRow(int row) {
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED;
    state.state = row >= 0 ? LVIS_SELECTED : 0;
    SendMessageW(Control(MainWindow::kResultList), LVM_SETITEMSTATE, row >= 0 ? row : -1,
                 reinterpret_cast<LPARAM>(&state));
  }
  // A left double-click at (x, y) of the list's client area.
  void DoubleClickList(int x, int y) {
    SendMessageW(Control(MainWindow::kResultList), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(Control(MainWindow::kResultList), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // Lists articles at these addresses the way a reporting worker does.
  void AddRowsFromAThread(const std::vector<std::string>& utf8_texts) {
    std::thread([&] {
      for (const std::string& text : utf8_texts) window_->events().OnArticleListed(Listed(text));
    }).join();
    ASSERT_TRUE(PumpUntil([&] { return Rows() == static_cast<int>(utf8_texts.size()); }));
    Drain();
  }

  static ReportedArticle Listed(const std::string& utf8) {
    ReportedArticle article;
    article.url = Utf8ToGbk(utf8);
    return article;
  }

  // The rows' tooltip with the mouse resting on `row` (-1: below the last
  // row), asked for as the tooltip asks when it shows.
  std::wstring HoverTip(int row) {
    HWND list = Control(MainWindow::kResultList);
    RECT item = {LVIR_BOUNDS, 0, 0, 0};
    POINT at = {60, 70};
    if (row >= 0 && SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item))) {
      at = {60, (item.top + item.bottom) / 2};
    }
    SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    NMTTDISPINFOW info = {};
    info.hdr.hwndFrom = window_->RowTooltip();
    info.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(window_->hwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return info.lpszText != nullptr ? info.lpszText : info.szText;
  }

  std::unique_ptr<MainWindow> window_;
  std::vector<Message> messages_;
  std::vector<std::wstring> opened_;
  // What the save dialog answers (a path, or "" for a cancel) and was asked.
  std::wstring report_path_;
  std::wstring suggested_report_;
  // Acts on the open settings dialog in place of a person; empty: cancel.
  std::function<void(SettingsWindow*)> act_;
  int dialogs_opened_ = 0;
  // The settings dialog runs its own modal loop, as for a person.
  bool modal_settings_ = false;
  std::wstring ca_choice_;
  HWND chooser_owner_ = nullptr;
  int choosers_opened_ = 0;
};

TEST_F(NativeWindowTest, WindowHasItsCaptionAFixedFrameAndTheClientSize) {
  HWND hwnd = window_->hwnd();
  EXPECT_EQ(TextOf(hwnd), L"文章检测");
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right - client.left, kClientWidth);
  EXPECT_EQ(client.bottom - client.top, kClientHeight);
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME) << "the frame cannot be resized";
  EXPECT_NE(GetClassLongPtrW(hwnd, GCLP_HICON), 0u) << "the program's icon in the title bar";

  // Centred on the work area.
  RECT frame;
  GetWindowRect(hwnd, &frame);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_LE(std::abs((frame.left + frame.right) - (work.left + work.right)), 1);
  EXPECT_LE(std::abs((frame.top + frame.bottom) - (work.top + work.bottom)), 1);
}

TEST_F(NativeWindowTest, ControlsSitInTheirParentsWithTheirTextsAndFonts) {
  using Id = MainWindow::ControlId;
  struct Case {
    Id id;
    Id parent;  // kStatusBar stands for the window itself
    ControlPlace place;
    std::wstring window_class;
    std::wstring text;
    int font_pixels;  // 0: not checked
  };
  const Case cases[] = {
      {Id::kTopPanel, Id::kStatusBar, kTopPanelPlace, L"ArticlecheckPanel", L"", 0},
      {Id::kTitleLabel, Id::kTopPanel, kTitleLabelPlace, L"Static",
       L"检测文章对比百家号文章库文章是否相似", 14},
      {Id::kContactLabel, Id::kTopPanel, kContactLabelPlace, L"Static", L"反馈：项目主页", 10},
      {Id::kMainPanel, Id::kStatusBar, kMainPanelPlace, L"ArticlecheckPanel", L"", 0},
      {Id::kCheckButton, Id::kMainPanel, kCheckButtonPlace, L"Button", L"检测", 12},
      {Id::kCloseButton, Id::kMainPanel, kCloseButtonPlace, L"Button", L"关闭", 12},
      {Id::kTextGroup, Id::kMainPanel, kTextGroupPlace, L"Button", L"检测内容", 12},
      {Id::kTextEdit, Id::kTextGroup, kTextEditPlace, L"RichEdit50W", L"", 0},
      {Id::kResultGroup, Id::kMainPanel, kResultGroupPlace, L"Button", L"检测结果", 12},
      {Id::kResultList, Id::kResultGroup, kResultListPlace, L"SysListView32", L"", 12},
      {Id::kStatusBar, Id::kStatusBar, kStatusBarPlace, L"msctls_statusbar32", L"", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.window_class) + " " + std::to_string(c.id));
    HWND control = Control(c.id);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(GetParent(control),
              c.id == c.parent || c.parent == Id::kStatusBar ? window_->hwnd() : Control(c.parent));
    EXPECT_EQ(ClassOf(control), c.window_class);
    EXPECT_EQ(PlaceOf(control), c.place);
    if (c.id != Id::kTextEdit && c.id != Id::kStatusBar) {
      EXPECT_EQ(TextOf(control), c.text);
    }
    if (c.font_pixels > 0) {
      const LOGFONTW font = FontOf(control);
      EXPECT_EQ(font.lfHeight, -c.font_pixels) << "character height in pixels";
      EXPECT_EQ(font.lfWeight, FW_NORMAL);
      const std::wstring face = font.lfFaceName;
      EXPECT_TRUE(face == L"微软雅黑" || face == L"WenQuanYi Micro Hei") << Narrow(face);
    }
  }
  EXPECT_TRUE(GetWindowLongW(Control(Id::kTextGroup), GWL_STYLE) & BS_GROUPBOX);
  EXPECT_TRUE(GetWindowLongW(Control(Id::kResultGroup), GWL_STYLE) & BS_GROUPBOX);
}

TEST_F(NativeWindowTest, StatusBarHasThreePartsAndOnlyPartsZeroToTwoAreWritten) {
  HWND status = Control(MainWindow::kStatusBar);
  int edges[4] = {};
  ASSERT_EQ(SendMessageW(status, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 3);
  EXPECT_EQ(edges[0], 62);
  EXPECT_EQ(edges[1], 482);
  EXPECT_EQ(edges[2], 682);
  EXPECT_EQ(Status(0), L"检测状态：");
  EXPECT_EQ(Status(1), L"");
  EXPECT_EQ(Status(2), L"意见反馈：项目主页");

  // A check's steps write part 1 only, from a worker thread as from anywhere.
  std::thread([&] { window_->events().OnSentenceSearching(1); }).join();
  ASSERT_TRUE(PumpUntil([&] { return Status(1) == L"检测相似度70%以上的文章中……"; }));
  EXPECT_EQ(Status(0), L"检测状态：");
  EXPECT_EQ(Status(2), L"意见反馈：项目主页");
}

// The width `text` takes in `control`'s font, in pixels.
int TextWidth(HWND control, const std::wstring& text) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size = {};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

// Both feedback labels name where feedback goes within their width; the
// label's tooltip gives the address, and a click on either opens it.
TEST_F(NativeWindowTest, FeedbackLabelsFitAndOpenTheFeedbackAddress) {
  const std::wstring address = Wide(kFeedbackAddress);
  ASSERT_EQ(address.rfind(L"https://", 0), 0u);
  HWND label = Control(MainWindow::kContactLabel);
  HWND status = Control(MainWindow::kStatusBar);
  EXPECT_NE(window_->ContactLabelTip().find(address), std::wstring::npos);
  RECT label_box = {};
  GetClientRect(label, &label_box);
  EXPECT_LE(TextWidth(label, TextOf(label)), label_box.right);
  RECT part_box = {};
  SendMessageW(status, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&part_box));
  EXPECT_LE(TextWidth(status, Status(2)), part_box.right - part_box.left);

  SendMessageW(window_->hwnd(), WM_COMMAND, MAKEWPARAM(MainWindow::kContactLabel, STN_CLICKED),
               reinterpret_cast<LPARAM>(label));
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], address);
  for (DWORD_PTR part : {1, 2}) {
    NMMOUSE click = {};
    click.hdr.hwndFrom = status;
    click.hdr.idFrom = MainWindow::kStatusBar;
    click.hdr.code = NM_CLICK;
    click.dwItemSpec = part;
    SendMessageW(window_->hwnd(), WM_NOTIFY, MainWindow::kStatusBar,
                 reinterpret_cast<LPARAM>(&click));
  }
  ASSERT_EQ(opened_.size(), 2u) << "only the feedback part opens the address";
  EXPECT_EQ(opened_[1], address);
}

TEST_F(NativeWindowTest, ResultListIsOneUnsortedReportColumn) {
  HWND list = Control(MainWindow::kResultList);
  const LONG style = GetWindowLongW(list, GWL_STYLE);
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_TRUE(style & LVS_SINGLESEL);
  EXPECT_TRUE(style & LVS_NOSORTHEADER) << "the header does not sort";
  EXPECT_FALSE(style & LVS_EDITLABELS);
  EXPECT_FALSE(style & LVS_NOCOLUMNHEADER);
  EXPECT_TRUE(GetWindowLongW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << "sunken border";
  const LRESULT extended = SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
  EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT);
  EXPECT_TRUE(extended & LVS_EX_GRIDLINES);
  EXPECT_EQ(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(SendMessageW(list, LVM_GETBKCOLOR, 0, 0), RGB(255, 255, 255));

  wchar_t header[128] = {};
  LVCOLUMNW column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.pszText = header;
  column.cchTextMax = 128;
  ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)));
  EXPECT_EQ(std::wstring(header), L"相似文章地址(双击查看相似文章)");
  EXPECT_EQ(column.cx, 560);
  EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
  EXPECT_FALSE(SendMessageW(list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column)))
      << "one column only";
  EXPECT_EQ(Rows(), 0);
}

TEST_F(NativeWindowTest, EditBoxOpensWithTheSampleArticleAndReadsAsCrLfGbk) {
  HWND edit = Control(MainWindow::kTextEdit);
  const LONG style = GetWindowLongW(edit, GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & ES_WANTRETURN) << "Return inserts a line break";
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_FALSE(style & (WS_HSCROLL | ES_AUTOHSCROLL)) << "long lines wrap";
  EXPECT_FALSE(style & (ES_READONLY | ES_PASSWORD));
  EXPECT_TRUE(GetWindowLongW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << "sunken border";
  EXPECT_GT(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 1 << 20) << "no length limit";

  // The box's font and colours, for the text it holds and for what is typed.
  for (WPARAM which : {SCF_DEFAULT, SCF_ALL}) {
    SCOPED_TRACE(which);
    if (which == SCF_ALL) SendMessageW(edit, EM_SETSEL, 0, -1);
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    SendMessageW(edit, EM_GETCHARFORMAT, which == SCF_ALL ? SCF_SELECTION : SCF_DEFAULT,
                 reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(format.crTextColor, RGB(144, 0, 255));
    EXPECT_FALSE(format.dwEffects & CFE_AUTOCOLOR);
    EXPECT_TRUE(format.dwMask & CFM_BACKCOLOR) << "one background throughout";
    EXPECT_TRUE(format.dwEffects & CFE_AUTOBACKCOLOR) << "no highlight";
    EXPECT_EQ(format.yHeight, 12 * 1440 / 96) << "12 pixels, in twips";
    EXPECT_FALSE(format.dwEffects & CFE_BOLD);
    const std::wstring face = format.szFaceName;
    EXPECT_TRUE(face == L"微软雅黑" || face == L"WenQuanYi Micro Hei") << Narrow(face);
  }
  SendMessageW(edit, EM_SETSEL, 0, 0);
  // EM_SETBKGNDCOLOR answers with the colour it replaces.
  EXPECT_EQ(SendMessageW(edit, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255)), RGB(255, 255, 255));
  EXPECT_EQ(SendMessageW(edit, EM_GETTEXTMODE, 0, 0) & TM_RICHTEXT, TM_RICHTEXT)
      << "backgrounds per range";
  EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0)) << "the sample is no edit of the user's";

  std::ifstream sample(ARTICLECHECK_SOURCE_DIR "/app/resources/sample_article.txt",
                       std::ios::binary);
  ASSERT_TRUE(sample.is_open());
  std::stringstream bytes;
  bytes << sample.rdbuf();
  std::string crlf;
  for (char c : bytes.str()) {
    if (c == '\r') continue;
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const Text text = window_->ReadText();
  EXPECT_EQ(text, Utf8ToGbk(crlf));
  EXPECT_NE(text.find("\r\n\r\n"), std::string::npos) << "paragraphs are apart";

  // A paste arrives as plain text, in the box's own colour.
  SetWindowTextW(edit, L"");
  PutOnClipboard(window_->hwnd(), L"粘贴的文字");
  SendMessageW(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(edit), L"粘贴的文字");
  SendMessageW(edit, EM_SETSEL, 0, -1);
  CHARFORMAT2W pasted = {};
  pasted.cbSize = sizeof(pasted);
  SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&pasted));
  EXPECT_EQ(pasted.crTextColor, RGB(144, 0, 255));

  // A pasted text's bare LF ends a line too; a character GBK cannot hold
  // becomes "?".
  SetWindowTextW(edit, L"第一段\n第二段\U0001F600");
  EXPECT_EQ(window_->ReadText(), Utf8ToGbk("第一段\r\n第二段?"));
  // Off the window's thread the text the window's thread read last.
  Text read_elsewhere;
  std::thread([&] { read_elsewhere = window_->ReadText(); }).join();
  EXPECT_EQ(read_elsewhere, Utf8ToGbk("第一段\r\n第二段?"));
}

TEST_F(NativeWindowTest, FinishedCheckWritesItsVerdictAfterTheCheckOwnTexts) {
  struct Case {
    CheckVerdict verdict;
    FailureCause cause;   // of the failed searches; kNone: none failed
    std::wstring status;  // part 1 afterwards; the found text for no change
    std::wstring tip;     // a part of the status bar's tooltip; "" for none at all
  };
  const Case cases[] = {
      {CheckVerdict::kNotFound, FailureCause::kNone, L"检测完成，未发现相似文章。", L""},
      {CheckVerdict::kInconclusive, FailureCause::kNameNotResolved,
       L"检测未完成：所有句子都未能检索（无法解析域名），结果不可靠。",
       L"无法解析 m.baidu.com 的域名。"},
      {CheckVerdict::kInconclusive, FailureCause::kVerificationRequired,
       L"搜索服务要求安全验证：请在浏览器中验证，再在设置中更新Cookie后重试",
       L"在浏览器中打开 https://m.baidu.com/ ，完成页面上的安全验证；"},
      {CheckVerdict::kNoSentences, FailureCause::kNone, L"没有可检测的句子：每句至少需要14个汉字。",
       L""},
      {CheckVerdict::kFound, FailureCause::kNone, kFoundStatus, L""},
      {CheckVerdict::kStopped, FailureCause::kNone, L"检测已停止。", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.status));
    std::thread([&] {
      window_->events().OnArticleListed(Listed("https://example.com/s?id=1"));
      CheckOutcome outcome;
      outcome.verdict = c.verdict;
      if (c.cause != FailureCause::kNone) {
        outcome.figures.search_failed = 2;
        outcome.figures.search_failures[c.cause] = 2;
      }
      window_->events().OnCheckFinished(outcome);
    }).join();
    Drain();
    EXPECT_EQ(Status(1), c.status);
    const std::wstring tip = window_->StatusTip();
    if (c.tip.empty()) {
      EXPECT_EQ(tip, L"");
    } else {
      EXPECT_NE(tip.find(c.tip), std::wstring::npos) << Narrow(tip);
      EXPECT_NE(tip.find(L"检索失败 2 句"), std::wstring::npos) << Narrow(tip);
    }
  }

  // A check without the memory of earlier checks says why in the status
  // bar's tooltip, until a check that had it.
  EXPECT_EQ(window_->StatusTip(), L"");
  CheckOutcome without_memory;
  without_memory.memory_problem = "数据库已锁定";
  std::thread([&] { window_->events().OnCheckFinished(without_memory); }).join();
  Drain();
  EXPECT_EQ(window_->StatusTip(), L"本次检测未能使用以往检测的记录：数据库已锁定");
  std::thread([&] { window_->events().OnCheckFinished(CheckOutcome()); }).join();
  Drain();
  EXPECT_EQ(window_->StatusTip(), L"");
  // After an inconclusive end, the advice comes first and the note after it.
  without_memory.verdict = CheckVerdict::kInconclusive;
  without_memory.figures.articles_failed = 1;
  without_memory.figures.article_failures[FailureCause::kConnectionLost] = 1;
  std::thread([&] { window_->events().OnCheckFinished(without_memory); }).join();
  Drain();
  const std::wstring tip = window_->StatusTip();
  EXPECT_EQ(tip.find(L"与 baijiahao.baidu.com 的连接在传输中断开。"), 0u) << Narrow(tip);
  EXPECT_NE(tip.find(L"篇。\n\n本次检测未能使用以往检测的记录：数据库已锁定"), std::wstring::npos)
      << Narrow(tip);
}

TEST_F(NativeWindowTest, RunningCheckTellsHowFarItIsInTheStatusTooltip) {
  CheckProgress progress;
  progress.sentences = 83;
  progress.searched = 20;
  progress.search_failed = 3;
  progress.articles_compared = 4;
  std::thread([&] { window_->events().OnProgress(progress); }).join();
  Drain();
  EXPECT_EQ(window_->StatusTip(), L"已检索 23/83 句，已比对文章 4 篇");
  std::thread([&] { window_->events().OnCheckFinished(CheckOutcome()); }).join();
  Drain();
  EXPECT_EQ(window_->StatusTip(), L"") << "a finished check has no progress to tell";
}

TEST_F(NativeWindowTest, CheckWithAnEmptyBoxRemindsAndStartsNothing) {
  AddRowsFromAThread({"https://example.com/s?id=1"});
  const std::wstring status = Status(1);
  SetWindowTextW(Control(MainWindow::kTextEdit), L"");
  Click(MainWindow::kCheckButton);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, L"温馨提示：");
  EXPECT_EQ(messages_[0].text, L"请复制需要检测的文本内容，到文本框里，然后检测.");
  EXPECT_EQ(Rows(), 0) << "the list is emptied first";
  EXPECT_EQ(Status(1), status) << "the status text stays";
  EXPECT_EQ(window_->controller()->DispatcherHandle(), 0u);

  // Close before any check changes nothing.
  Click(MainWindow::kCloseButton);
  Drain();
  EXPECT_EQ(Status(1), status);
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(NativeWindowTest, RowsOfAnEmptiedListNeverComeBack) {
  // A worker of an earlier check listed its article before the list was
  // emptied; its row had not arrived yet.
  std::thread([&] { window_->events().OnArticleListed(Listed("https://old/s?id=1")); }).join();
  SendMessageW(Control(MainWindow::kTextEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  Click(MainWindow::kCheckButton);  // empties the list
  AddRowsFromAThread({"https://new/s?id=2"});
  EXPECT_EQ(window_->ItemText(0, 0), L"https://new/s?id=2");
  EXPECT_EQ(window_->ItemText(1, 0), L"") << "a row that does not exist reads empty";
}

TEST_F(NativeWindowTest, DoubleClickOpensTheSelectedRowsWebAddressOnly) {
  AddRowsFromAThread({"https://example.com/s?id=1", "file:///C:/Windows/notepad.exe"});
  HWND list = Control(MainWindow::kResultList);
  RECT first = {LVIR_BOUNDS, 0, 0, 0};
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)));
  const int x = (first.left + first.right) / 2;
  const int y = (first.top + first.bottom) / 2;

  SelectRow(0);
  DoubleClickList(x, y);
  Drain();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], L"https://example.com/s?id=1");

  SelectRow(1);
  DoubleClickList(x, y + (first.bottom - first.top));
  Drain();
  EXPECT_EQ(opened_.size(), 1u) << "a text that is no web address opens nothing";

  SelectRow(-1);
  window_->OnResultDoubleClicked();
  EXPECT_EQ(opened_.size(), 1u) << "no selected row, nothing to open";
}

// Chooses item `item` (1-based) of the next popup menu by the keyboard, from
// inside the menu's own message loop.
void ChooseMenuItemSoon(int item) {
  static int presses = 0;
  presses = item;
  SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (menu == nullptr) return;
    for (int i = 0; i < presses; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  });
}

TEST_F(NativeWindowTest, ContextMenuOpensOrCopiesTheAddressUnderTheMouse) {
  AddRowsFromAThread({"https://example.com/s?id=7", "https://example.com/s?id=8"});
  HWND list = Control(MainWindow::kResultList);
  RECT second = {LVIR_BOUNDS, 0, 0, 0};
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));
  POINT at = {(second.left + second.right) / 2, (second.top + second.bottom) / 2};
  ClientToScreen(list, &at);

  ChooseMenuItemSoon(1);  // 打开
  window_->OnResultContextMenu(at.x, at.y);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], L"https://example.com/s?id=8");
  EXPECT_EQ(window_->SelectedRow(), 1) << "the row under the mouse is the one acted on";

  ChooseMenuItemSoon(2);  // 复制地址
  window_->OnResultContextMenu(at.x, at.y);
  ASSERT_TRUE(OpenClipboard(window_->hwnd()));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const std::wstring copied = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : L"";
  if (data != nullptr) GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(copied, L"https://example.com/s?id=8");
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(NativeWindowTest, ClosingStopsViewUpdatesAndAlwaysSucceeds) {
  SendMessageW(window_->hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(window_->hwnd(), nullptr) << "the window is gone";
  EXPECT_EQ(window_->controller(), nullptr);
  // A late call from a thread is dropped, not delivered to a dead window.
  std::thread([&] {
    window_->events().OnSentenceSearching(1);
    window_->events().OnArticleListed(Listed("https://example.com/s?id=1"));
  }).join();
  Drain();
}

TEST_F(NativeWindowTest, StartupProblemIsShownOnceOverTheWindow) {
  window_.reset();
  OpenWindow({}, L"设置文件无法使用");
  ASSERT_TRUE(PumpUntil([&] { return !messages_.empty(); }, 5s));
  Drain();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, L"设置文件有误");
  EXPECT_EQ(messages_[0].text, L"设置文件无法使用");
}

// A listed article's row tells its title and how much of the text it holds
// in its tooltip; a row without one, or no row, shows none.
TEST_F(NativeWindowTest, RowTooltipNamesTheArticleAndItsShare) {
  ASSERT_NE(window_->RowTooltip(), nullptr);
  ReportedArticle plain = Listed("https://example.com/s?id=1");
  plain.sentences = 8;
  plain.matched_sentences = {4};
  ReportedArticle article = Listed("https://example.com/s?id=2");
  article.title = Utf8ToGbk("<b>春日</b>游记");
  article.sentences = 8;
  article.matched = 6;
  article.matched_sentences = {1, 2, 3, 5, 6, 7, 8};
  std::thread([&] {
    window_->events().OnArticleListed(plain);
    window_->events().OnArticleListed(article);
  }).join();
  ASSERT_TRUE(PumpUntil([&] { return Rows() == 2; }));
  EXPECT_EQ(HoverTip(1), L"<b>春日</b>游记\n7/8 句（88%）");
  EXPECT_EQ(HoverTip(0), L"1/8 句（13%）") << "the tip follows the row under the mouse";
  EXPECT_EQ(HoverTip(1), L"<b>春日</b>游记\n7/8 句（88%）");
  EXPECT_EQ(HoverTip(-1), L"");

  // The list emptied for a new check forgets them: its rows tell their own.
  SetWindowTextW(Control(MainWindow::kTextEdit), L"");
  Click(MainWindow::kCheckButton);
  messages_.clear();
  AddRowsFromAThread({"https://example.com/s?id=3", "https://example.com/s?id=4"});
  EXPECT_EQ(HoverTip(1), L"0/0 句（0%）");
}

std::wstring MenuItemText(HMENU menu, int position) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
  return text;
}

bool MenuItemGrey(HMENU menu, int position) {
  return GetMenuState(menu, position, MF_BYPOSITION) & MF_GRAYED;
}

// A finished check's outcome with a small ledger, as the engine gives it.
CheckOutcome FinishedOutcome() {
  auto ledger = std::make_shared<CheckLedger>();
  ledger->search_host = ledger->article_host = "localhost:1";
  ledger->threshold = 1;
  LedgerSentence sentence;
  sentence.number = 1;
  sentence.text = Utf8ToGbk("春天的公园里开满了五颜六色的花朵真是好看极了。");
  sentence.search = SearchState::kAnswered;
  sentence.found_in = {0};
  ledger->sentences.push_back(sentence);
  LedgerArticle found;
  found.url = "https://localhost:1/s?id=1001";
  found.title = Utf8ToGbk("春日游记");
  found.matched_sentences = {1};
  found.reached_threshold = true;
  ledger->articles.push_back(found);
  CheckOutcome outcome;
  outcome.verdict = CheckVerdict::kFound;
  outcome.ledger = ledger;
  return outcome;
}

TEST_F(NativeWindowTest, ContextMenuGreysWhatCannotActAndEndsWithTheSettings) {
  struct Item {
    std::wstring text;
    bool grey;
  };
  auto expect_menu = [&](int row, const std::vector<Item>& items) {
    HMENU menu = window_->MakeResultMenu(row);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_TRUE(GetMenuState(menu, 3, MF_BYPOSITION) & MF_SEPARATOR);
    const int positions[] = {0, 1, 2, 4};
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(Narrow(items[i].text));
      EXPECT_EQ(MenuItemText(menu, positions[i]), items[i].text);
      EXPECT_EQ(MenuItemGrey(menu, positions[i]), items[i].grey);
    }
    DestroyMenu(menu);
  };
  // Over no row, before any check finished.
  expect_menu(
      -1,
      {{L"打开", true}, {L"复制地址", true}, {L"导出检测报告…", true}, {L"设置…\tCtrl+,", false}});
  AddRowsFromAThread({"https://example.com/s?id=1"});
  std::thread([&] { window_->events().OnCheckFinished(FinishedOutcome()); }).join();
  Drain();
  ASSERT_NE(window_->last_outcome(), nullptr);
  expect_menu(0, {{L"打开", false},
                  {L"复制地址", false},
                  {L"导出检测报告…", false},
                  {L"设置…\tCtrl+,", false}});

  // 设置… from the menu, under the mouse, opens the dialog.
  HWND list = Control(MainWindow::kResultList);
  POINT at = {40, 40};
  ClientToScreen(list, &at);
  ChooseMenuItemSoon(4);
  window_->OnResultContextMenu(at.x, at.y);
  EXPECT_EQ(dialogs_opened_, 1);
}

// Ctrl+, opens the settings dialog from wherever the focus is; the comma
// alone is typed as usual.
TEST_F(NativeWindowTest, CtrlCommaOpensTheSettings) {
  BYTE keys[256] = {};
  ASSERT_TRUE(GetKeyboardState(keys));
  BYTE pressed[256];
  std::copy(std::begin(keys), std::end(keys), std::begin(pressed));
  MSG comma = {};
  comma.hwnd = Control(MainWindow::kTextEdit);
  comma.message = WM_KEYDOWN;
  comma.wParam = VK_OEM_COMMA;
  comma.lParam = 0x00330001;
  pressed[VK_CONTROL] = 0x80;
  SetKeyboardState(pressed);
  EXPECT_TRUE(window_->TranslateShortcut(&comma));
  EXPECT_EQ(dialogs_opened_, 1);
  pressed[VK_CONTROL] = 0;
  SetKeyboardState(pressed);
  EXPECT_FALSE(window_->TranslateShortcut(&comma));
  SetKeyboardState(keys);
  EXPECT_EQ(dialogs_opened_, 1);
}

// 导出检测报告… writes the last finished check's report where the save
// dialog says, through the wide file names of the system; a path it cannot
// write is one message, and a cancel nothing at all.
// Ctrl+Return and F5 press 检测 from the edit box, as its tooltip says; the
// keys alone type as usual. Tab is a character of the text, Ctrl+Tab leaves
// the box.
TEST_F(NativeWindowTest, KeysPressCheckAndTabStaysInTheEditBox) {
  EXPECT_EQ(window_->CheckButtonTip(), L"开始检测（Ctrl+Enter 或 F5）");
  HWND edit = Control(MainWindow::kTextEdit);
  BYTE keys[256] = {};
  ASSERT_TRUE(GetKeyboardState(keys));
  struct Key {
    WPARAM key;
    bool control;
    bool presses_check;
  };
  for (const Key& key :
       {Key{VK_RETURN, true, true}, Key{VK_F5, false, true}, Key{VK_RETURN, false, false}}) {
    SCOPED_TRACE(std::to_string(key.key) + (key.control ? " with Ctrl" : ""));
    // Text without a sentence: a check starts and ends without a request.
    SetWindowTextW(edit, L"   \r\n\u3000");
    SendMessageW(Control(MainWindow::kStatusBar), SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(L""));
    Drain();
    BYTE pressed[256];
    std::copy(std::begin(keys), std::end(keys), std::begin(pressed));
    pressed[VK_CONTROL] = key.control ? 0x80 : 0;
    SetKeyboardState(pressed);
    MSG down = {};
    down.hwnd = edit;
    down.message = WM_KEYDOWN;
    down.wParam = key.key;
    down.lParam = 0x00010001;
    EXPECT_EQ(window_->TranslateShortcut(&down), key.presses_check);
    SetKeyboardState(keys);
    ASSERT_TRUE(PumpUntil([&] { return window_->controller()->WaitUntilIdle(0ms); }));
    Drain();
    EXPECT_EQ(Status(1), key.presses_check ? L"没有可检测的句子：每句至少需要14个汉字。" : L"");
  }

  BYTE pressed[256];
  std::copy(std::begin(keys), std::end(keys), std::begin(pressed));
  pressed[VK_CONTROL] = 0;
  SetKeyboardState(pressed);
  EXPECT_NE(SendMessageW(edit, WM_GETDLGCODE, VK_TAB, 0) & DLGC_WANTTAB, 0) << "Tab types";
  pressed[VK_CONTROL] = 0x80;
  SetKeyboardState(pressed);
  EXPECT_EQ(SendMessageW(edit, WM_GETDLGCODE, VK_TAB, 0) & (DLGC_WANTTAB | DLGC_WANTALLKEYS), 0)
      << "Ctrl+Tab leaves the box";
  SetKeyboardState(keys);
}

TEST_F(NativeWindowTest, ExportWritesTheReportOfTheLastFinishedCheck) {
  window_->ExportReport();
  EXPECT_TRUE(suggested_report_.empty()) << "nothing to export before a check finished";
  std::thread([&] { window_->events().OnCheckFinished(FinishedOutcome()); }).join();
  Drain();

  TempFolder folder;
  fs::create_directory(folder.path() / L"报告");
  const fs::path target = folder.path() / L"报告" / L"检测.html";
  report_path_ = target.wstring();
  window_->ExportReport();
  const std::wstring suggested_name = fs::path(suggested_report_).filename().wstring();
  EXPECT_EQ(suggested_name.rfind(L"检测报告-", 0), 0u) << Narrow(suggested_report_);
  EXPECT_EQ(suggested_name.size(), std::wstring(L"检测报告-20261213-0800.html").size());
  EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : Narrow(messages_[0].text));
  const std::string html = ReadFile(target);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("https://localhost:1/s?id=1001"), std::string::npos);
  EXPECT_NE(html.find("春天的公园里开满了五颜六色的花朵真是好看极了。"), std::string::npos);
  EXPECT_NE(html.find("春日游记"), std::string::npos);

  report_path_ = (folder.path() / L"没有的文件夹" / L"检测.html").wstring();
  window_->ExportReport();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, L"导出检测报告");
  EXPECT_EQ(messages_[0].text.rfind(L"检测报告未能保存：", 0), 0u) << Narrow(messages_[0].text);
  EXPECT_EQ(messages_[0].text.find(L'\n'), std::wstring::npos) << Narrow(messages_[0].text);

  report_path_.clear();  // the dialog was cancelled
  window_->ExportReport();
  EXPECT_EQ(messages_.size(), 1u);
}

constexpr char kSecret[] = "BAIDUID=S3CR3TVALUE:FG=1; BDUSS=ALSOSECRET";

TEST_F(NativeWindowTest, SettingsDialogRoundTripsTheFileAndTakesAPastedCurlCommand) {
  TempFolder folder;
  const fs::path path = folder.path() / L"settings.ini";
  std::ofstream(path, std::ios::binary) << "# my own note\nproxy = http://old:1\n";
  const fs::path ca_file = folder.path() / L"额外证书.pem";
  std::ofstream(ca_file, std::ios::binary) << "-----BEGIN CERTIFICATE-----\n";
  Settings start;
  start.proxy = "http://old:1";
  OpenWindow(start, {}, WideToUtf8(path.wstring()));
  ca_choice_ = ca_file.wstring();

  act_ = [&](SettingsWindow* dialog) {
    EXPECT_EQ(TextOf(dialog->hwnd()), L"设置");
    EXPECT_EQ(TextOf(dialog->Field(SettingField::kProxy)), L"http://old:1");
    HWND cookies = dialog->Field(SettingField::kCookieList);
    EXPECT_TRUE(GetWindowLongW(cookies, GWL_STYLE) & ES_PASSWORD);
    const auto mask = SendMessageW(cookies, EM_GETPASSWORDCHAR, 0, 0);
    EXPECT_NE(mask, 0) << "masked";
    SendMessageW(dialog->ShowCookiesToggle(), BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(cookies, EM_GETPASSWORDCHAR, 0, 0), 0) << "shown";
    SendMessageW(dialog->ShowCookiesToggle(), BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(cookies, EM_GETPASSWORDCHAR, 0, 0), mask) << "masked again";

    // A browser's "copy as cURL" in the command prompt's form, pasted.
    PutOnClipboard(dialog->hwnd(),
                   L"curl ^\"https://m.example/sf/vsearch?word=a^\" ^\r\n"
                   L"  -H ^\"accept: text/html^\" ^\r\n  -H ^\"cookie: " +
                       Utf8ToWide(kSecret) + L"^\" ^\r\n  --compressed");
    SendMessageW(cookies, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(cookies), Utf8ToWide(kSecret));
    EXPECT_NE(dialog->Notice().find(L"2 个 Cookie"), std::wstring::npos)
        << Narrow(dialog->Notice());
    // A plain list is pasted as it stands, in place of the selection.
    SetWindowTextW(cookies, L"a=1");
    SendMessageW(cookies, EM_SETSEL, 3, 3);
    PutOnClipboard(dialog->hwnd(), L"; b=2");
    SendMessageW(cookies, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(cookies), L"a=1; b=2");
    SetWindowTextW(cookies, Utf8ToWide(kSecret).c_str());

    SetWindowTextW(dialog->Field(SettingField::kSearchHost), L"127.0.0.1:8443");
    SetWindowTextW(dialog->Field(SettingField::kProxy), L"");
    SendMessageW(dialog->BrowseButton(), BM_CLICK, 0, 0);
    EXPECT_EQ(chooser_owner_, dialog->hwnd());
    EXPECT_EQ(TextOf(dialog->Field(SettingField::kCaFile)), ca_file.wstring());
    SendMessageW(dialog->SaveButton(), BM_CLICK, 0, 0);
    EXPECT_TRUE(dialog->accepted()) << Narrow(dialog->Notice());
    EXPECT_EQ(dialog->hwnd(), nullptr) << "closed";
  };
  window_->OpenSettings();
  EXPECT_TRUE(IsWindowEnabled(window_->hwnd()));

  const std::string ca_utf8 = WideToUtf8(ca_file.wstring());
  EXPECT_EQ(ReadFile(path),
            "# my own note\nproxy = \nsearch_host = 127.0.0.1:8443\ncookie_list = " +
                std::string(kSecret) + "\nca_file = " + ca_utf8 + "\n");
  Settings loaded;
  std::string error;
  ASSERT_TRUE(LoadSettings(WideToUtf8(path.wstring()), &loaded, &error)) << error;
  EXPECT_EQ(loaded.cookie_list, kSecret);
  EXPECT_EQ(loaded.ca_file, ca_utf8);
  EXPECT_EQ(window_->settings().cookie_list, kSecret);
  EXPECT_EQ(window_->controller()->settings().search_host, "127.0.0.1:8443")
      << "the next check uses them";

  // Opened again, the dialog shows what was saved; cancelled, it keeps it.
  act_ = [](SettingsWindow* dialog) {
    EXPECT_EQ(TextOf(dialog->Field(SettingField::kCookieList)), Utf8ToWide(kSecret));
    EXPECT_EQ(TextOf(dialog->Field(SettingField::kProxy)), L"");
    SetWindowTextW(dialog->Field(SettingField::kSearchHost), L"other.example");
    SendMessageW(dialog->CancelButton(), BM_CLICK, 0, 0);
    EXPECT_FALSE(dialog->accepted());
  };
  window_->OpenSettings();
  EXPECT_EQ(window_->settings().search_host, "127.0.0.1:8443");
  EXPECT_EQ(dialogs_opened_, 2);
}

// As a person meets it: the dialog runs its own loop with the window
// disabled, Return saves, and the window is enabled again afterwards.
TEST_F(NativeWindowTest, SettingsDialogRunsModallyAndReturnSaves) {
  TempFolder folder;
  const fs::path path = folder.path() / L"settings.ini";
  modal_settings_ = true;
  OpenWindow({}, {}, WideToUtf8(path.wstring()));
  static HWND owner = nullptr;
  static bool owner_enabled_meanwhile = true;
  owner = window_->hwnd();
  owner_enabled_meanwhile = true;
  static int ticks = 0;
  static bool pressed = false;
  ticks = 0;
  pressed = false;
  SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowW(L"ArticlecheckSettings", nullptr);
    ++ticks;
    if (dialog == nullptr || ticks > 25) {
      // Never left open should Return not close it: the test fails instead.
      if (dialog != nullptr) PostMessageW(dialog, WM_CLOSE, 0, 0);
      if (ticks > 25) KillTimer(nullptr, id);
      return;
    }
    if (pressed) return;  // wait for it to close
    pressed = true;
    owner_enabled_meanwhile = IsWindowEnabled(owner);
    HWND host = GetDlgItem(dialog, 300 + static_cast<int>(SettingField::kSearchHost));
    SetWindowTextW(host, L"127.0.0.1:9443");
    SetFocus(host);
    PostMessageW(host, WM_KEYDOWN, VK_RETURN, 0);
  });
  window_->OpenSettings();
  EXPECT_FALSE(owner_enabled_meanwhile) << "the window waits for the dialog";
  EXPECT_TRUE(IsWindowEnabled(window_->hwnd()));
  EXPECT_EQ(FindWindowW(L"ArticlecheckSettings", nullptr), nullptr) << "closed";
  EXPECT_EQ(window_->settings().search_host, "127.0.0.1:9443");
  EXPECT_EQ(ReadFile(path), "search_host = 127.0.0.1:9443\n");
}

// Return saves from every field, as the one default button 保存 does; the
// CA chooser, a plain button, never takes it, also after it had the focus.
TEST_F(NativeWindowTest, SettingsDialogReturnInEveryFieldSavesAndNeverOpensTheChooser) {
  act_ = [](SettingsWindow* dialog) {
    auto type = [](HWND button) { return GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK; };
    EXPECT_EQ(type(dialog->SaveButton()), BS_DEFPUSHBUTTON);
    EXPECT_EQ(type(dialog->BrowseButton()), BS_PUSHBUTTON);
    EXPECT_EQ(type(dialog->CancelButton()), BS_PUSHBUTTON);
    EXPECT_EQ(GetDlgCtrlID(dialog->SaveButton()), IDOK);
    EXPECT_EQ(SendMessageW(dialog->hwnd(), DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    dialog->Cancel();
  };
  window_->OpenSettings();

  TempFolder folder;
  const fs::path path = folder.path() / L"settings.ini";
  modal_settings_ = true;
  static int field_id = 0;
  static std::wstring host;
  static int ticks = 0;
  static bool pressed = false;
  for (SettingField field : kSettingFields) {
    SCOPED_TRACE(SettingKey(field));
    OpenWindow({}, {}, WideToUtf8(path.wstring()));
    field_id = 300 + static_cast<int>(field);
    host = L"h" + std::to_wstring(field_id) + L".example";
    ticks = 0;
    pressed = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR, DWORD) {
      HWND dialog = FindWindowW(L"ArticlecheckSettings", nullptr);
      if (dialog == nullptr) return;
      if (++ticks > 25) {
        // Never left open should Return not close it: the test fails instead.
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        return;
      }
      if (pressed) return;  // wait for it to close
      pressed = true;
      SetWindowTextW(GetDlgItem(dialog, 300 + static_cast<int>(SettingField::kSearchHost)),
                     host.c_str());
      HWND edit = GetDlgItem(dialog, field_id);
      SetFocus(GetDlgItem(dialog, 361));  // 浏览…, the control after the show toggle (360)
      SetFocus(edit);
      PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    });
    window_->OpenSettings();
    KillTimer(nullptr, timer);
    EXPECT_EQ(FindWindowW(L"ArticlecheckSettings", nullptr), nullptr) << "closed";
    EXPECT_EQ(window_->settings().search_host, WideToUtf8(host));
    EXPECT_EQ(ReadFile(path), "search_host = " + WideToUtf8(host) + "\n");
  }
  EXPECT_EQ(choosers_opened_, 0);
}

TEST_F(NativeWindowTest, SettingsDialogRefusesWrongValuesFieldByFieldAndSavesNothing) {
  TempFolder folder;
  const fs::path path = folder.path() / L"settings.ini";
  const std::string old = "# untouched\n";
  std::ofstream(path, std::ios::binary) << old;
  OpenWindow({}, {}, WideToUtf8(path.wstring()));
  struct Case {
    SettingField field;
    std::wstring value;
    std::wstring problem;  // part of the message under the field
  };
  const Case cases[] = {
      {SettingField::kSearchHost, L"https://m.example/", L"主机名"},
      {SettingField::kSearchHost, L"", L"主机名"},
      {SettingField::kSearchHost, L"example.com:99999", L"主机名"},
      {SettingField::kArticleHost, L"a b", L"主机名"},
      {SettingField::kProxy, L"http://p\x01:1", L"控制字符"},
      {SettingField::kProxy, L"ftp//nonsense", Utf8ToWide(ProxyRuleWords())},
      {SettingField::kCaFile, L"C:\\no\\such\\ca.pem", L"无法读取"},
      {SettingField::kMemoryMinutes, L"-5", L"整数"},
      {SettingField::kOwnAddresses, L"mine.example", Utf8ToWide(OwnAddressRuleWords())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SettingKey(c.field) + std::string(" = ") + Narrow(c.value));
    act_ = [&](SettingsWindow* dialog) {
      SetWindowTextW(dialog->Field(c.field), c.value.c_str());
      EXPECT_FALSE(dialog->Save());
      for (SettingField field : kSettingFields) {
        const std::wstring problem = dialog->FieldProblem(field);
        if (field == c.field) {
          EXPECT_NE(problem.find(c.problem), std::wstring::npos) << Narrow(problem);
        } else {
          EXPECT_EQ(problem, L"") << SettingKey(field);
        }
      }
      EXPECT_NE(dialog->Notice().find(L"设置没有保存"), std::wstring::npos);
      // Said in red.
      HDC dc = CreateCompatibleDC(nullptr);
      SendMessageW(dialog->hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(dialog->ProblemLabel(c.field)));
      EXPECT_EQ(GetTextColor(dc), RGB(200, 0, 0));
      DeleteDC(dc);
      EXPECT_NE(dialog->hwnd(), nullptr) << "stays open";
      dialog->Cancel();
      EXPECT_FALSE(dialog->accepted());
    };
    window_->OpenSettings();
    EXPECT_EQ(ReadFile(path), old);
  }
  EXPECT_EQ(window_->settings().search_host, Settings().search_host);
}

// With a message under every field that can be wrong (the proxy's runs to
// several lines) and the notice, every text of the dialog is whole and no
// control runs into another: what is under a long message moves down.
TEST_F(NativeWindowTest, SettingsDialogTextsAreWholeAndApartWithAProblemUnderEveryField) {
  act_ = [](SettingsWindow* dialog) {
    SetWindowTextW(dialog->Field(SettingField::kSearchHost), L"m.example/s");
    SetWindowTextW(dialog->Field(SettingField::kArticleHost), L"https://a.example/");
    SetWindowTextW(dialog->Field(SettingField::kProxy), L"ftp//nonsense");
    SetWindowTextW(dialog->Field(SettingField::kCaFile), L"C:\\no\\such\\ca.pem");
    SetWindowTextW(dialog->Field(SettingField::kMemoryMinutes), L"-5");
    EXPECT_FALSE(dialog->Save());
    RECT client;
    GetClientRect(dialog->hwnd(), &client);
    std::vector<HWND> controls;
    for (HWND c = GetWindow(dialog->hwnd(), GW_CHILD); c != nullptr;
         c = GetWindow(c, GW_HWNDNEXT)) {
      if (GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE) controls.push_back(c);
    }
    ASSERT_GE(controls.size(), 24u);
    HDC dc = GetDC(dialog->hwnd());
    for (std::size_t a = 0; a < controls.size(); ++a) {
      const ControlPlace r = PlaceOf(controls[a]);
      const std::string text = Narrow(TextOf(controls[a]));
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left + r.width <= client.right &&
                  r.top + r.height <= client.bottom)
          << text << " at " << r;
      if (ClassOf(controls[a]) == L"Static" && !TextOf(controls[a]).empty()) {
        // As tall as the control draws its text, word-wrapped at its width.
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(controls[a], WM_GETFONT, 0, 0)));
        RECT drawn = {0, 0, r.width, 0};
        const std::wstring wide = TextOf(controls[a]);
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &drawn,
                  DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        SelectObject(dc, old);
        EXPECT_GE(r.height, drawn.bottom) << text;
      }
      for (std::size_t b = a + 1; b < controls.size(); ++b) {
        const ControlPlace q = PlaceOf(controls[b]);
        const bool apart = r.left + r.width <= q.left || q.left + q.width <= r.left ||
                           r.top + r.height <= q.top || q.top + q.height <= r.top;
        EXPECT_TRUE(apart) << text << " at " << r << " overlaps " << Narrow(TextOf(controls[b]))
                           << " at " << q;
      }
    }
    ReleaseDC(dialog->hwnd(), dc);
    dialog->Cancel();
  };
  window_->OpenSettings();
}

TEST_F(NativeWindowTest, SettingsDialogKeepsTheOldStateWhenTheFileCannotBeWritten) {
  TempFolder folder;
  std::ofstream(folder.path() / L"plainfile", std::ios::binary) << "x";
  OpenWindow({}, {}, WideToUtf8((folder.path() / L"plainfile" / L"settings.ini").wstring()));
  act_ = [](SettingsWindow* dialog) {
    SetWindowTextW(dialog->Field(SettingField::kCookieList), Utf8ToWide(kSecret).c_str());
    EXPECT_FALSE(dialog->Save());
    EXPECT_NE(dialog->Notice().find(L"原来的设置文件保持不变"), std::wstring::npos)
        << Narrow(dialog->Notice());
    EXPECT_EQ(dialog->Notice().find(L"S3CR3T"), std::wstring::npos) << "never the cookie list";
    dialog->Cancel();
  };
  window_->OpenSettings();
  EXPECT_EQ(ReadFile(folder.path() / L"plainfile"), "x");
  EXPECT_EQ(window_->controller()->settings().cookie_list, "");
}

// A settings file with lines the loader refuses: the start-up message names
// them and points at the dialog, the dialog shows the rest and names them
// (never the cookie list in them), and saving turns only them into comments.
TEST_F(NativeWindowTest, SettingsDialogNamesRefusedLinesAndSavingCommentsOnlyThemOut) {
  TempFolder folder;
  const fs::path path = folder.path() / L"settings.ini";
  const std::string original =
      "# mine\nsearch_host = s.example\ncookie_list = " + std::string(kSecret) +
      "\x01\nthis line has no equals sign\nproxy = http://p:1\n";
  std::ofstream(path, std::ios::binary) << original;
  const std::string path_utf8 = WideToUtf8(path.wstring());

  WindowSettings start = LoadWindowSettings(path_utf8);
  EXPECT_EQ(start.settings.search_host, Settings().search_host);
  const std::wstring problem = WideFromUtf16(start.problem);
  EXPECT_NE(problem.find(L"第 3 行（cookie_list）：值含有控制字符"), std::wstring::npos)
      << Narrow(problem);
  EXPECT_NE(problem.find(L"“设置…”（Ctrl+,"), std::wstring::npos) << Narrow(problem);
  EXPECT_EQ(problem.find(L"S3CR3T"), std::wstring::npos);

  OpenWindow(start.settings, WideFromUtf16(start.problem), path_utf8);
  act_ = [](SettingsWindow* dialog) {
    const std::wstring notice = dialog->Notice();
    EXPECT_EQ(notice.rfind(L"设置文件中有无法识别的行，保存时将改为注释", 0), 0u) << Narrow(notice);
    EXPECT_NE(notice.find(L"第 3 行（cookie_list）：值含有控制字符"), std::wstring::npos)
        << Narrow(notice);
    EXPECT_NE(notice.find(L"第 4 行："), std::wstring::npos) << Narrow(notice);
    EXPECT_EQ(notice.find(L"S3CR3T"), std::wstring::npos);
    EXPECT_EQ(TextOf(dialog->Field(SettingField::kSearchHost)), L"s.example");
    EXPECT_EQ(TextOf(dialog->Field(SettingField::kProxy)), L"http://p:1");
    EXPECT_EQ(TextOf(dialog->Field(SettingField::kCookieList)), L"");
    EXPECT_TRUE(dialog->Save()) << Narrow(dialog->Notice());
  };
  window_->OpenSettings();
  EXPECT_EQ(ReadFile(path),
            "# mine\nsearch_host = s.example\n# cookie_list = " + std::string(kSecret) +
                "\x01\n# this line has no equals sign\nproxy = http://p:1\n");
  EXPECT_EQ(window_->settings().search_host, "s.example");
}

// Whole checks against the local service, whose corpus holds the sample
// article as article 1001.
class ServiceCheckTest : public NativeWindowTest {
 protected:
  void SetUp() override {
    if (ServiceHost().empty() || ServiceCa().empty()) {
      GTEST_SKIP() << "ARTICLECHECK_TEST_SERVICE and ARTICLECHECK_TEST_CA name no service";
    }
    Settings settings;
    settings.search_host = settings.article_host = ServiceHost();
    settings.ca_file = ServiceCa();
    OpenWindow(settings);
  }
  std::wstring ArticleAddress() { return Utf8ToWide("https://" + ServiceHost() + "/s?id=1001"); }
  // Checks an unpublished paragraph followed by the sample article, until
  // the check has ended with the article listed and its updates arrived.
  void CheckMostlyPublishedText();
};

const std::wstring kUnpublishedParagraph =
    L"清晨的公园里总有一群老人在湖边慢慢地打着太极拳，动作舒缓而整齐。"
    L"湖面上几只白色的鸭子悠闲地游来游去，偶尔把头扎进水里寻找吃的东西。\r\n\r\n";

void ServiceCheckTest::CheckMostlyPublishedText() {
  HWND edit = Control(MainWindow::kTextEdit);
  SetWindowTextW(edit, (kUnpublishedParagraph + TextOf(edit)).c_str());
  Click(MainWindow::kCheckButton);
  ASSERT_TRUE(PumpUntil([&] { return window_->controller()->WaitUntilIdle(0ms); }, 90s));
  Drain();
  ASSERT_TRUE(Status(1) == kFoundStatus && Rows() == 1) << Narrow(Status(1)) << " " << Rows();
}

TEST_F(ServiceCheckTest, CheckListsTheSampleArticleAndSaysSo) {
  Click(MainWindow::kCheckButton);
  // Until the row is there, or the check has ended without it.
  PumpUntil([&] { return Rows() == 1 || window_->controller()->WaitUntilIdle(0ms); }, 60s);
  ASSERT_TRUE(PumpUntil([&] { return Status(1) == kFoundStatus && Rows() == 1; }, 5s))
      << Narrow(Status(1));
  EXPECT_EQ(window_->ItemText(0, 0), ArticleAddress());
  EXPECT_TRUE(window_->controller()->WaitUntilIdle(30s));
  Drain();
  EXPECT_EQ(Rows(), 1);

  // Double-clicking the row opens its address.
  SelectRow(0);
  window_->OnResultDoubleClicked();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], ArticleAddress());

  // Checking again empties the list; the article was listed already.
  Click(MainWindow::kCheckButton);
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(window_->controller()->WaitUntilIdle(60s));
  Drain();
  EXPECT_EQ(Rows(), 0);
}

// Selecting the listed row gives exactly the sentences its article holds
// the highlight background, without changing the text or the caret and
// without a step to undo; no selection, no highlight; a new check clears
// it. The row's tooltip names the article's share.
TEST_F(ServiceCheckTest, SelectedRowHighlightsTheSentencesItsArticleHolds) {
  HWND edit = Control(MainWindow::kTextEdit);
  ASSERT_NO_FATAL_FAILURE(CheckMostlyPublishedText());
  const std::wstring text = BoxText(edit);
  EXPECT_EQ(CountMarked(HighlightedPositions(edit)), 0) << "nothing selected yet";

  CHARRANGE caret = {7, 7};
  SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  SelectRow(0);
  Drain();
  const std::vector<bool> marked = HighlightedPositions(edit);
  const TextList sentences = window_->controller()->Sentences();
  ASSERT_GT(sentences.size(), 50u);
  std::vector<std::u16string> wide;
  for (const Text& sentence : sentences) wide.push_back(Utf16FromText(sentence));
  const std::vector<SentenceSpan> spans = LocateSentences(Utf16FromWide(text), wide);
  // The sample's sentences, not those of the unpublished paragraph.
  int held = 0;
  int held_length = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    const bool published = kUnpublishedParagraph.find(WideFromUtf16(wide[i])) == std::wstring::npos;
    SCOPED_TRACE(GbkToUtf8(sentences[i]));
    ASSERT_GE(spans[i].start, 0);
    for (int at = spans[i].start; at < spans[i].start + spans[i].length; ++at) {
      ASSERT_EQ(marked[at], published) << "at " << at;
    }
    if (published) {
      ++held;
      held_length += spans[i].length;
    }
  }
  const int n = static_cast<int>(sentences.size());
  ASSERT_GT(held, 0);
  ASSERT_LT(held, n);
  EXPECT_EQ(CountMarked(marked), held_length) << "nothing but the held sentences";
  EXPECT_EQ(BoxText(edit), text) << "highlighting never changes the text";
  EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0)) << "nor leaves a step to undo";
  CHARRANGE now = {};
  SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&now));
  EXPECT_EQ(now.cpMin, 7);
  EXPECT_EQ(now.cpMax, 7);
  const std::wstring share = std::to_wstring(held) + L"/" + std::to_wstring(n) + L" 句（" +
                             std::to_wstring(std::lround(100.0 * held / n)) + L"%）";
  const std::wstring tip = HoverTip(0);
  EXPECT_EQ(tip.substr(tip.find(L'\n') + 1), share) << Narrow(tip);

  SelectRow(-1);
  Drain();
  EXPECT_EQ(CountMarked(HighlightedPositions(edit)), 0);
  SelectRow(0);
  Drain();
  EXPECT_EQ(CountMarked(HighlightedPositions(edit)), held_length);
  Click(MainWindow::kCheckButton);
  EXPECT_EQ(CountMarked(HighlightedPositions(edit)), 0) << "a new check clears the highlight";
  EXPECT_TRUE(window_->controller()->WaitUntilIdle(60s));
}

// Writes the screen rectangle `r` as a 24-bit BMP file.
bool SaveScreen(const RECT& r, const std::wstring& path) {
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as BMP files store rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  const DWORD row_bytes = ((width * 3 + 3) / 4) * 4;
  const DWORD image_bytes = row_bytes * height;
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
  file.bfSize = file.bfOffBits + image_bytes;
  bool ok = false;
  if (FILE* out = _wfopen(path.c_str(), L"wb")) {
    ok = fwrite(&file, sizeof(file), 1, out) == 1 &&
         fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out) == 1 &&
         fwrite(bits, image_bytes, 1, out) == 1;
    ok = fclose(out) == 0 && ok;
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

// 检测 with an empty box while a check runs only reminds: the check goes on,
// and its row and verdict come as they would have.
TEST_F(ServiceCheckTest, EmptyBoxDuringACheckLeavesItRunning) {
  Click(MainWindow::kCheckButton);
  ASSERT_TRUE(window_->controller()->CheckRunning());
  SetWindowTextW(Control(MainWindow::kTextEdit), L"");
  Click(MainWindow::kCheckButton);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, L"温馨提示：");
  ASSERT_TRUE(PumpUntil([&] { return window_->controller()->WaitUntilIdle(0ms); }, 60s));
  Drain();
  EXPECT_EQ(Rows(), 1) << "the running check's row stays";
  EXPECT_EQ(Status(1), kFoundStatus) << "the running check's verdict comes";
}

TEST_F(ServiceCheckTest, CloseStopsTheRunningCheck) {
  Click(MainWindow::kCheckButton);
  // Pressed before the first search can have had its answer.
  Click(MainWindow::kCloseButton);
  ASSERT_TRUE(window_->controller()->WaitUntilIdle(30s)) << "the stopped threads end";
  Drain();
  EXPECT_EQ(Rows(), 0);
  EXPECT_NE(Status(1), kFoundStatus);
  EXPECT_EQ(messages_.size(), 0u);
}

// The window after a check that found the sample article, its row selected
// (most of the text highlighted, the first paragraph not) and the mouse
// resting on it, so that its tooltip shows.
TEST_F(ServiceCheckTest, WindowScreenshot) {
  const char* out = std::getenv("ARTICLECHECK_SCREENSHOT");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "ARTICLECHECK_SCREENSHOT not set";
  ShowWindow(window_->hwnd(), SW_SHOW);
  ASSERT_NO_FATAL_FAILURE(CheckMostlyPublishedText());
  SetForegroundWindow(window_->hwnd());
  SetFocus(Control(MainWindow::kResultList));
  SelectRow(0);
  HWND list = Control(MainWindow::kResultList);
  RECT row = {LVIR_BOUNDS, 0, 0, 0};
  SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  POINT inside = {120, (row.top + row.bottom) / 2};
  POINT at = inside;
  ClientToScreen(list, &at);
  SetCursorPos(at.x, at.y);
  PostMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
  PumpUntil([] { return false; }, 2500ms);
  RECT frame;
  GetWindowRect(window_->hwnd(), &frame);
  ASSERT_TRUE(SaveScreen(frame, Utf8ToWide(out)));
}

// The window after a check the search service asked to verify, the status
// bar's tooltip open over it.
TEST_F(NativeWindowTest, VerificationTooltipScreenshot) {
  const char* out = std::getenv("ARTICLECHECK_SCREENSHOT_VERIFICATION");
  if (out == nullptr || *out == '\0')
    GTEST_SKIP() << "ARTICLECHECK_SCREENSHOT_VERIFICATION not set";
  ShowWindow(window_->hwnd(), SW_SHOW);
  std::thread([&] {
    CheckOutcome outcome;
    outcome.verdict = CheckVerdict::kInconclusive;
    outcome.figures.search_failed = 1;
    outcome.figures.not_searched = 11;
    outcome.figures.search_failures[FailureCause::kVerificationRequired] = 1;
    window_->events().OnCheckFinished(outcome);
  }).join();
  Drain();
  SetForegroundWindow(window_->hwnd());
  // The mouse comes to rest over the end text.
  HWND status = Control(MainWindow::kStatusBar);
  RECT part;
  SendMessageW(status, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part));
  POINT at = {(part.left + part.right) / 2, (part.top + part.bottom) / 2};
  ClientToScreen(status, &at);
  SetCursorPos(at.x, at.y);
  POINT inside = {(part.left + part.right) / 2, (part.top + part.bottom) / 2};
  PostMessageW(status, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
  PumpUntil([] { return false; }, 2000ms);
  RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  ASSERT_TRUE(SaveScreen(screen, Utf8ToWide(out)));
}

// The settings dialog over the window, refusing a host and a number.
TEST_F(NativeWindowTest, SettingsScreenshot) {
  const char* out = std::getenv("ARTICLECHECK_SCREENSHOT_SETTINGS");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "ARTICLECHECK_SCREENSHOT_SETTINGS not set";
  TempFolder folder;
  Settings start;
  start.cookie_list = kSecret;
  OpenWindow(start, {}, WideToUtf8((folder.path() / L"settings.ini").wstring()));
  ShowWindow(window_->hwnd(), SW_SHOW);
  act_ = [&](SettingsWindow* dialog) {
    ShowWindow(dialog->hwnd(), SW_SHOW);
    SetForegroundWindow(dialog->hwnd());
    SetWindowTextW(dialog->Field(SettingField::kSearchHost), L"https://m.example/");
    SetWindowTextW(dialog->Field(SettingField::kMemoryMinutes), L"-5");
    EXPECT_FALSE(dialog->Save());
    PumpUntil([] { return false; }, 1500ms);
    RECT frame;
    GetWindowRect(dialog->hwnd(), &frame);
    EXPECT_TRUE(SaveScreen(frame, Utf8ToWide(out)));
    dialog->Cancel();
  };
  window_->OpenSettings();
}

}  // namespace
}  // namespace articlecheck
