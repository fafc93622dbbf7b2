// The native Windows window, read back through window messages as any other
// program would see it: captions, places, fonts, styles, the view calls the
// check's threads make, the handlers, and a whole check against the local
// sample service.
//
// The service is started outside (wine shares the loopback with the build
// machine): ARTICLECHECK_TEST_SERVICE names it as "localhost:PORT" and
// ARTICLECHECK_TEST_CA the PEM file of its CA; without them the tests that
// need it are skipped. With ARTICLECHECK_SCREENSHOT=FILE.bmp set,
// WindowScreenshot writes a picture of the window after a found article.
#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared/window_layout.h"
#include "app/win32/main_window.h"
#include "app/win32/wide_text.h"
#include "data/charset_codec.h"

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
  wchar_t text[512] = {};
  GetWindowTextW(control, text, 512);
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

std::string Narrow(const std::wstring& text) { return Utf8FromWide(text); }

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

// A window whose message box and browser are observed instead of shown.
class NativeWindowTest : public ::testing::Test {
 protected:
  void OpenWindow(Settings settings = {}, std::wstring startup_problem = {}) {
    WindowHooks hooks;
    hooks.show_message = [this](HWND owner, const std::wstring& title, const std::wstring& text) {
      EXPECT_EQ(owner, window_->hwnd());
      messages_.push_back({title, text});
    };
    hooks.open_url = [this](const std::wstring& address) { opened_.push_back(address); };
    window_ = std::make_unique<MainWindow>(std::move(settings), std::move(startup_problem),
                                           std::move(hooks));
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
  // Adds rows with these texts the way a reporting worker does.
  void AddRowsFromAThread(const std::vector<std::string>& utf8_texts) {
    std::thread([&] {
      for (const std::string& text : utf8_texts) {
        const int row = window_->AddRow();
        window_->SetItemText(row, 0, Utf8ToGbk(text));
      }
    }).join();
    ASSERT_TRUE(PumpUntil([&] { return Rows() == static_cast<int>(utf8_texts.size()); }));
    Drain();
  }

  std::unique_ptr<MainWindow> window_;
  std::vector<Message> messages_;
  std::vector<std::wstring> opened_;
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
      {Id::kContactLabel, Id::kTopPanel, kContactLabelPlace, L"Static", L"反馈：articlecheck 项目",
       10},
      {Id::kMainPanel, Id::kStatusBar, kMainPanelPlace, L"ArticlecheckPanel", L"", 0},
      {Id::kCheckButton, Id::kMainPanel, kCheckButtonPlace, L"Button", L"检测", 12},
      {Id::kCloseButton, Id::kMainPanel, kCloseButtonPlace, L"Button", L"关闭", 12},
      {Id::kTextGroup, Id::kMainPanel, kTextGroupPlace, L"Button", L"检测内容", 12},
      {Id::kTextEdit, Id::kTextGroup, kTextEditPlace, L"Edit", L"", 12},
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
  EXPECT_EQ(Status(2), L"意见反馈：articlecheck 项目");

  std::thread([&] {
    window_->SetStatusText(3, Utf8ToGbk("x"));
    window_->SetStatusText(-1, Utf8ToGbk("x"));
    window_->SetStatusText(1, Utf8ToGbk("检测相似度70%以上的文章中……"));
  }).join();
  ASSERT_TRUE(PumpUntil([&] { return Status(1) == L"检测相似度70%以上的文章中……"; }));
  EXPECT_EQ(Status(0), L"检测状态：");
  EXPECT_EQ(Status(2), L"意见反馈：articlecheck 项目");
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

  // The colours the window hands the edit box when it paints.
  HDC dc = CreateCompatibleDC(nullptr);
  SendMessageW(window_->hwnd(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(edit));
  EXPECT_EQ(GetTextColor(dc), RGB(144, 0, 255));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  DeleteDC(dc);

  std::ifstream sample(ARTICLECHECK_SOURCE_DIR "/tools/corpus/sample_article.txt",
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
       L"检测未完成：部分句子未能检索（无法解析域名），结果不可靠。",
       L"无法解析 m.baidu.com 的域名。"},
      {CheckVerdict::kInconclusive, FailureCause::kVerificationRequired,
       L"搜索服务要求安全验证：请在浏览器中验证，再在设置中更新Cookie后重试",
       L"在浏览器中打开 https://m.baidu.com/ ，完成页面上的安全验证；"},
      {CheckVerdict::kNoSentences, FailureCause::kNone, L"没有可检测的句子：每句至少需要14个汉字。",
       L""},
      {CheckVerdict::kFound, FailureCause::kNone, kFoundStatus, L""},
      {CheckVerdict::kStopped, FailureCause::kNone, kFoundStatus, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.status));
    std::thread([&] {
      window_->SetStatusText(1, Utf8ToGbk("检测成功，双击查看相似文章……"));
      CheckOutcome outcome;
      outcome.verdict = c.verdict;
      if (c.cause != FailureCause::kNone) {
        outcome.figures.search_failed = 2;
        outcome.figures.search_failures[c.cause] = 2;
      }
      window_->OnCheckFinished(outcome);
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
  std::thread([&] { window_->OnCheckFinished(without_memory); }).join();
  Drain();
  EXPECT_EQ(window_->StatusTip(), L"本次检测未能使用以往检测的记录：数据库已锁定");
  std::thread([&] { window_->OnCheckFinished(CheckOutcome()); }).join();
  Drain();
  EXPECT_EQ(window_->StatusTip(), L"");
  // After an inconclusive end, the advice comes first and the note after it.
  without_memory.verdict = CheckVerdict::kInconclusive;
  without_memory.figures.articles_failed = 1;
  without_memory.figures.article_failures[FailureCause::kConnectionLost] = 1;
  std::thread([&] { window_->OnCheckFinished(without_memory); }).join();
  Drain();
  const std::wstring tip = window_->StatusTip();
  EXPECT_EQ(tip.find(L"与 baijiahao.baidu.com 的连接在传输中断开。"), 0u) << Narrow(tip);
  EXPECT_NE(tip.find(L"篇。\n\n本次检测未能使用以往检测的记录：数据库已锁定"), std::wstring::npos)
      << Narrow(tip);
}

TEST_F(NativeWindowTest, CheckWithAnEmptyBoxRemindsAndStartsNothing) {
  AddRowsFromAThread({"https://example.com/s?id=1"});
  SetWindowTextW(Control(MainWindow::kTextEdit), L"");
  Click(MainWindow::kCheckButton);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, L"温馨提示：");
  EXPECT_EQ(messages_[0].text, L"请复制需要检测的文本内容，到文本框里，然后检测.");
  EXPECT_EQ(Rows(), 0) << "the list is emptied first";
  EXPECT_EQ(Status(1), L"") << "the status text stays";
  EXPECT_EQ(window_->controller()->DispatcherHandle(), 0u);

  // Close before any check changes nothing.
  Click(MainWindow::kCloseButton);
  Drain();
  EXPECT_EQ(Status(1), L"");
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(NativeWindowTest, RowsOfAnEmptiedListNeverComeBack) {
  // A worker of an earlier check adds its row after the list was emptied.
  const int old_row = window_->AddRow();
  SendMessageW(Control(MainWindow::kTextEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  Click(MainWindow::kCheckButton);  // empties the list
  std::thread([&] { window_->SetItemText(old_row, 0, Utf8ToGbk("https://old/s?id=1")); }).join();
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
    window_->SetStatusText(1, Utf8ToGbk("x"));
    window_->SetItemText(window_->AddRow(), 0, Utf8ToGbk("y"));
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
  std::wstring ArticleAddress() { return WideFromUtf8("https://" + ServiceHost() + "/s?id=1001"); }
};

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

// The window after a check that found the sample article, its row selected.
TEST_F(ServiceCheckTest, WindowScreenshot) {
  const char* out = std::getenv("ARTICLECHECK_SCREENSHOT");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "ARTICLECHECK_SCREENSHOT not set";
  ShowWindow(window_->hwnd(), SW_SHOW);
  Click(MainWindow::kCheckButton);
  PumpUntil([&] { return Rows() == 1 || window_->controller()->WaitUntilIdle(0ms); }, 60s);
  ASSERT_TRUE(PumpUntil([&] { return Status(1) == kFoundStatus && Rows() == 1; }, 5s));
  SetForegroundWindow(window_->hwnd());
  SetFocus(Control(MainWindow::kResultList));
  SelectRow(0);
  PumpUntil([] { return false; }, 1500ms);
  RECT frame;
  GetWindowRect(window_->hwnd(), &frame);
  ASSERT_TRUE(SaveScreen(frame, WideFromUtf8(out)));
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
    window_->OnCheckFinished(outcome);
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
  ASSERT_TRUE(SaveScreen(screen, WideFromUtf8(out)));
}

}  // namespace
}  // namespace articlecheck
