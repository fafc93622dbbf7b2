// The main window on the offscreen platform: its controls, the view calls the
// check's threads make, the handlers, and whole checks against the local
// sample service.
//
// With ARTICLECHECK_SCREENSHOT=FILE.png set, WindowScreenshot writes a picture
// of the window after a found article (tools/screenshot.sh runs it on a
// virtual X display).
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QThread>
#include <QToolTip>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/qt/main_window.h"
#include "app/qt/result_list.h"
#include "app/qt/status_bar.h"
#include "app/qt/window_text.h"
#include "app/shared/settings_file_problem.h"
#include "data/charset_codec.h"
#include "support/cli_process.h"
#include "support/service_process.h"
#include "tests/gui/qt_test_environment.h"
#include "tests/support/thread_kit_probe.h"

namespace articlecheck {
namespace {

using namespace std::chrono_literals;

const QString kFoundStatus = QStringLiteral("检测成功，双击查看相似文章……");
const QString kSearchingStatus = QStringLiteral("检测相似度70%以上的文章中……");
const QString kStartingStatus = QStringLiteral(" 正在启动多线程处理检测文本……");
const QString kNotFoundStatus = QStringLiteral("检测完成，未发现相似文章。");
const QString kAlreadyListedStatus =
    QStringLiteral("检测完成，发现相似文章：本次运行中已列出过，不再重复列出。");

// Prose that no corpus article holds: four sentences.
const QString kUnpublishedText = QStringLiteral(
    "清晨的公园里总有一群老人在湖边慢慢地打着太极拳，动作舒缓而整齐。"
    "湖面上几只白色的鸭子悠闲地游来游去，偶尔把头扎进水里寻找吃的东西。"
    "长椅上坐着一位年轻的母亲，她一边推着婴儿车一边低声哼着一首老歌。");

// Runs the event loop until `done` holds; false after `limit`.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
  QDeadlineTimer deadline(limit);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

// Lets every update already queued reach the window.
void Drain() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct Message {
  QString title;
  QString text;
};

// A window whose message box and browser are observed instead of shown.
class WindowTest : public ::testing::Test {
 protected:
  void OpenWindow(Settings settings = {}, QString startup_problem = QString()) {
    WindowHooks hooks;
    hooks.show_message = [this](QWidget* owner, const QString& title, const QString& text) {
      EXPECT_EQ(owner, window_.get());
      messages_.push_back({title, text});
    };
    hooks.open_url = [this](const QUrl& url) { opened_.push_back(url); };
    hooks.ask = [this](QWidget* owner, const QString& title, const QString& text) {
      EXPECT_EQ(owner, window_.get());
      questions_.push_back({title, text});
      return answer_;
    };
    hooks.choose_report_path = [this](QWidget*, const QString& suggested) {
      suggested_report_ = suggested;
      return report_path_;
    };
    window_ = std::make_unique<MainWindow>(std::move(settings), std::move(startup_problem),
                                           std::move(hooks));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  void SetUp() override { OpenWindow(); }

  template <typename W>
  W* Find(const char* name) {
    W* widget = window_->findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QPlainTextEdit* Edit() { return Find<QPlainTextEdit>("编辑框_检测内容"); }
  ResultList* List() { return Find<ResultList>("超级列表框1"); }
  StatusBar* Status() { return Find<StatusBar>("状态条"); }
  QString Status1() { return Status()->PartText(1); }
  void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }

  // Lists an address the way a worker does.
  void AddAddress(const char* utf8) { window_->events().OnArticleListed(Listed(utf8)); }
  static ReportedArticle Listed(const std::string& utf8) {
    ReportedArticle article;
    article.url = Utf8ToGbk(utf8);
    return article;
  }

  void DoubleClickRow(int row) {
    ResultList* list = List();
    const QPoint centre = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
  }

  // The context menu's action with caption `text`; null when it has none.
  QAction* MenuAction(QMenu* menu, const char* text) {
    for (QAction* action : menu->actions()) {
      if (action->text() == QString::fromUtf8(text)) return action;
    }
    ADD_FAILURE() << "no menu action " << text;
    return nullptr;
  }

  std::unique_ptr<MainWindow> window_;
  std::vector<Message> messages_;
  std::vector<Message> questions_;  // asked before a check
  bool answer_ = false;             // 是 or 否 to every question
  std::vector<QUrl> opened_;
  QString report_path_;  // what the save dialog answers ("" cancels)
  QString suggested_report_;
};

QString TextOf(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  return QString();
}

// A text whose check would send clearly more searches than the search
// service tolerates is asked about first, with the searches, the time and
// the budget as the way out: 否 starts nothing, 是 checks all the same; a
// budget within the limit asks nothing.
TEST_F(WindowTest, ALongTextIsAskedAboutBeforeItsCheck) {
  QString long_text;
  for (int i = 0; i < 101; ++i)
    long_text += QStringLiteral("这是一句用来检验很长文本的句子内容足够长。");
  struct Case {
    int budget;
    bool answer;
    bool asked;
    bool started;
  } const cases[] = {{0, false, true, false}, {0, true, true, true}, {20, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.budget << " " << c.answer);
    Settings settings;
    // Nothing answers there: a started check ends at once, off the network.
    settings.search_host = "127.0.0.1:9";
    settings.article_host = "127.0.0.1:9";
    settings.search_budget = c.budget;
    window_.reset();
    OpenWindow(settings);
    questions_.clear();
    answer_ = c.answer;
    Edit()->setPlainText(long_text);
    Click("按钮_检测");
    ASSERT_EQ(questions_.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(questions_[0].title, QStringLiteral("文本很长"));
      for (const char* part : {"101 句", "101 次搜索", "约 100 次", "搜索预算"}) {
        EXPECT_TRUE(questions_[0].text.contains(QString::fromUtf8(part)))
            << part << ": " << questions_[0].text.toStdString();
      }
    }
    // A check that was started cut the text (and stopped on the refused
    // connections); none was started otherwise.
    ASSERT_TRUE(window_->controller()->WaitUntilIdle(30s));
    EXPECT_EQ(!window_->controller()->Sentences().empty(), c.started);
  }
}

TEST_F(WindowTest, ControlsSitWhereTheLayoutPutsThem) {
  struct Control {
    const char* name;
    const char* parent;
    QRect geometry;
    const char* text;  // nullptr: the control has no fixed text of its own
    int font_pixels;
  };
  const Control controls[] = {
      {"外形框1", "窗口", {-1, -1, 626, 37}, nullptr, 12},
      {"标签1", "外形框1", {17, 8, 256, 24}, "检测文章对比百家号文章库文章是否相似", 14},
      {"标签2", "外形框1", {509, 9, 112, 24}, nullptr, 10},
      {"外形框2", "窗口", {-1, 36, 626, 339}, nullptr, 12},
      {"按钮_检测", "外形框2", {532, 20, 84, 28}, "检测", 12},
      {"按钮_关闭", "外形框2", {532, 64, 84, 28}, "关闭", 12},
      {"分组框1", "外形框2", {8, 8, 512, 210}, "检测内容", 12},
      {"编辑框_检测内容", "分组框1", {10, 22, 492, 176}, nullptr, 12},
      {"分组框2", "外形框2", {8, 222, 610, 110}, "检测结果", 12},
      {"超级列表框1", "分组框2", {10, 22, 590, 76}, nullptr, 12},
      {"状态条", "窗口", {0, 389, 624, 20}, nullptr, 12},
  };
  for (const Control& control : controls) {
    SCOPED_TRACE(control.name);
    QWidget* widget = Find<QWidget>(control.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromUtf8(control.parent));
    EXPECT_EQ(widget->geometry(), control.geometry);
    if (control.text != nullptr) {
      EXPECT_EQ(TextOf(widget), QString::fromUtf8(control.text));
    }
    EXPECT_EQ(widget->font().pixelSize(), control.font_pixels);
    EXPECT_EQ(widget->font().families().value(0), QStringLiteral("微软雅黑"));
    EXPECT_TRUE(widget->isVisible());
  }
  EXPECT_FALSE(TextOf(Find<QLabel>("标签2")).isEmpty());
}

TEST_F(WindowTest, WindowIsFixedWithoutMaximiseAndCaptioned) {
  EXPECT_EQ(window_->objectName(), QStringLiteral("窗口"));
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("文章检测"));
  EXPECT_EQ(window_->size(), QSize(624, 409));
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
  const Qt::WindowFlags flags = window_->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(WindowTest, StatusBarHasThreeFixedParts) {
  StatusBar* status = Status();
  const int lefts[] = {0, 62, 482};
  const int widths[] = {62, 420, 200};
  for (int part = 0; part < 3; ++part) {
    SCOPED_TRACE(part);
    auto* label = status->findChild<QLabel*>(QStringLiteral("part%1").arg(part));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), QRect(lefts[part], 0, widths[part], 20));
  }
  EXPECT_EQ(status->PartText(0), QStringLiteral("检测状态："));
  EXPECT_EQ(status->PartText(1), QString());
  EXPECT_FALSE(status->PartText(2).isEmpty());

  // Parts outside 0..2 change nothing; a check's steps write part 1, from a
  // worker thread as from anywhere.
  status->SetPartText(3, QStringLiteral("x"));
  status->SetPartText(-1, QStringLiteral("x"));
  std::thread([&] { window_->events().OnSentenceSearching(1); }).join();
  ASSERT_TRUE(WaitUntil([&] { return Status1() == kSearchingStatus; }));
  EXPECT_EQ(status->PartText(0), QStringLiteral("检测状态："));
  EXPECT_NE(status->PartText(2), QStringLiteral("x"));
}

TEST_F(WindowTest, ResultListIsOneUnsortedReportColumn) {
  ResultList* list = List();
  ASSERT_EQ(list->columnCount(), 1);
  EXPECT_EQ(list->horizontalHeaderItem(0)->text(),
            QStringLiteral("相似文章地址(双击查看相似文章)"));
  EXPECT_EQ(list->columnWidth(0), 560);
  EXPECT_TRUE(list->horizontalHeader()->isVisible());
  EXPECT_FALSE(list->horizontalHeader()->sectionsClickable());
  EXPECT_FALSE(list->isSortingEnabled());
  EXPECT_TRUE(list->showGrid());
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(list->rowCount(), 0);
}

TEST_F(WindowTest, EditBoxOpensWithTheSampleArticleAndReadsAsCrLfGbk) {
  QPlainTextEdit* edit = Edit();
  EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(144, 0, 255));
  EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_FALSE(edit->isReadOnly());

  QFile sample(QStringLiteral(ARTICLECHECK_SOURCE_DIR "/app/resources/sample_article.txt"));
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  std::string expected = sample.readAll().toStdString();
  std::string crlf;
  for (char c : expected) {
    if (c == '\r') continue;
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const Text text = window_->ReadText();
  EXPECT_EQ(text, Utf8ToGbk(crlf));
  EXPECT_NE(text.find("\r\n\r\n"), std::string::npos) << "paragraphs are apart";

  // Return inserts a line break; a character GBK cannot hold becomes "?".
  edit->setPlainText(QStringLiteral("第一段"));
  edit->moveCursor(QTextCursor::End);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  edit->insertPlainText(QStringLiteral("第二段\U0001F600"));
  EXPECT_EQ(window_->ReadText(), Utf8ToGbk("第一段\r\n第二段?"));
}

TEST_F(WindowTest, EmptyEditBoxGivesTheReminderAndStartsNothing) {
  AddAddress("https://example.org/s?id=1");
  Drain();
  ASSERT_EQ(List()->rowCount(), 1);
  const QString status = Status1();
  Edit()->clear();

  Click("按钮_检测");
  Drain();

  EXPECT_EQ(List()->rowCount(), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, QStringLiteral("温馨提示："));
  EXPECT_EQ(messages_[0].text, QStringLiteral("请复制需要检测的文本内容，到文本框里，然后检测."));
  EXPECT_EQ(Status1(), status) << "the status text stays as it was";
  EXPECT_EQ(window_->controller()->DispatcherHandle(), kNoThread);
}

TEST_F(WindowTest, TextOfSpacesStartsACheckThatEndsWithoutSentences) {
  // No sentence means no request, so the default hosts are never reached.
  Edit()->setPlainText(QStringLiteral("   \n\n\u3000"));
  Click("按钮_检测");
  EXPECT_TRUE(messages_.empty());
  EXPECT_NE(window_->controller()->DispatcherHandle(), kNoThread);
  ASSERT_TRUE(window_->controller()->WaitUntilIdle(30s));
  Drain();
  EXPECT_EQ(Status1(), QStringLiteral("没有可检测的句子：每句至少需要14个汉字。"));
  EXPECT_EQ(List()->rowCount(), 0);
}

TEST_F(WindowTest, KeysPressCheckAndTabStaysInTheEditBox) {
  EXPECT_EQ(Find<QPushButton>("按钮_检测")->toolTip(),
            QStringLiteral("开始检测（Ctrl+Enter 或 F5）"));
  // Text without a sentence: a check starts and ends without a request.
  const QString spaces = QStringLiteral("   \n\u3000");
  struct Keys {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Keys& keys : {Keys{Qt::Key_Return, Qt::ControlModifier},
                           Keys{Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier},
                           Keys{Qt::Key_F5, Qt::NoModifier}}) {
    SCOPED_TRACE(QKeySequence(keys.key | keys.modifiers).toString().toStdString());
    Edit()->setPlainText(spaces);
    Status()->SetPartText(1, QString());
    Edit()->setFocus();
    QTest::keyClick(Edit(), keys.key, keys.modifiers);
    ASSERT_TRUE(window_->controller()->WaitUntilIdle(30s));
    Drain();
    EXPECT_EQ(Status1(), QStringLiteral("没有可检测的句子：每句至少需要14个汉字。"));
    EXPECT_EQ(Edit()->toPlainText(), spaces) << "the key must not reach the text";
  }

  window_->activateWindow();
  Edit()->setPlainText(QString());
  Edit()->setFocus();
  QTest::keyClick(Edit(), Qt::Key_Tab);
  EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("\t"));
  EXPECT_TRUE(Edit()->hasFocus());
  QTest::keyClick(Edit(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_FALSE(Edit()->hasFocus());
  EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("\t"));
}

// A CA file that cannot be read would fail every request: Check starts no
// check and the status bar says what to mend.
TEST_F(WindowTest, UnreadableCaFileStartsNoCheckAndSaysSo) {
  Settings settings = window_->controller()->settings();
  settings.ca_file = "/nonexistent/extra-ca.pem";
  window_->controller()->SetSettings(settings);
  Click("按钮_检测");
  Drain();
  EXPECT_EQ(
      Status1(),
      QStringLiteral("无法读取 CA 证书文件，检测没有开始：请在设置（Ctrl+,）中改正 CA 证书文件。"));
  EXPECT_EQ(window_->controller()->DispatcherHandle(), kNoThread);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(List()->rowCount(), 0);
}

TEST_F(WindowTest, RowsFromManyThreadsLandInOrderAndAnEmptiedListDropsLateOnes) {
  // Each thread lists an article; the order they listed them in is the order
  // of the rows, each with its own text.
  std::vector<std::thread> workers;
  std::vector<int> rows(8, -1);
  std::mutex order_mutex;
  int listed = 0;
  for (int i = 0; i < 8; ++i) {
    workers.emplace_back([&, i] {
      const ReportedArticle article = Listed("https://a.example/s?id=" + std::to_string(i));
      std::lock_guard order(order_mutex);
      rows[i] = listed++;
      window_->events().OnArticleListed(article);
    });
  }
  for (std::thread& worker : workers) worker.join();
  Drain();
  ResultList* list = List();
  ASSERT_EQ(list->rowCount(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list->ItemText(rows[i], 0), QStringLiteral("https://a.example/s?id=%1").arg(i));
  }

  // A thread that listed its article before the list was emptied: its queued
  // row may not appear in the emptied list, while a thread of the new list
  // lists from row 0.
  std::thread([&] {
    window_->events().OnArticleListed(Listed("https://old.example/s?id=1"));
  }).join();
  Edit()->clear();
  Click("按钮_检测");  // empties the list
  std::thread([&] {
    window_->events().OnArticleListed(Listed("https://new.example/s?id=2"));
  }).join();
  Drain();
  ASSERT_EQ(list->rowCount(), 1);
  EXPECT_EQ(list->ItemText(0, 0), QStringLiteral("https://new.example/s?id=2"));
}

TEST_F(WindowTest, FinishedCheckWritesItsVerdict) {
  struct Case {
    CheckVerdict verdict;
    int search_failed;  // searches that failed; the rest of the failures are downloads
    QString status;     // part 1 afterwards; the earlier text for no change
    FailureCause cause = FailureCause::kNone;  // of every failure; kNone: not known
    int already_listed = 0;                    // articles found but listed before
  };
  const Case cases[] = {
      {CheckVerdict::kNotFound, 0, QStringLiteral("检测完成，未发现相似文章。")},
      {CheckVerdict::kInconclusive, 2,
       QStringLiteral("检测未完成：所有句子都未能检索（搜索服务拒绝），结果不可靠。")},
      {CheckVerdict::kInconclusive, 0,
       QStringLiteral("检测未完成：部分文章未能下载，结果不可靠。")},
      {CheckVerdict::kNoSentences, 0, QStringLiteral("没有可检测的句子：每句至少需要14个汉字。")},
      {CheckVerdict::kFound, 0, kFoundStatus},
      {CheckVerdict::kFound, 0, kAlreadyListedStatus, FailureCause::kNone, 1},
      {CheckVerdict::kStopped, 0, QStringLiteral("检测已停止。")},
      {CheckVerdict::kInconclusive, 2,
       QStringLiteral("检测未完成：所有句子都未能检索（无法解析域名），结果不可靠。"),
       FailureCause::kNameNotResolved},
      {CheckVerdict::kInconclusive, 2,
       QStringLiteral("检测未完成：所有句子都未能检索（搜索服务拒绝），结果不可靠。"),
       FailureCause::kUnexpectedAnswer},
      {CheckVerdict::kInconclusive, 0,
       QStringLiteral("检测未完成：部分文章未能下载（服务器响应超时），结果不可靠。"),
       FailureCause::kTimedOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status.toStdString());
    std::thread([&] {
      window_->events().OnArticleListed(Listed("https://a.example/s?id=1"));
      CheckOutcome outcome;
      outcome.verdict = c.verdict;
      outcome.figures.search_failed = c.search_failed;
      outcome.figures.articles_failed = c.search_failed == 0 ? 1 : 0;
      outcome.figures.already_listed = c.already_listed;
      if (c.cause != FailureCause::kNone) {
        outcome.figures.search_failures[c.cause] = outcome.figures.search_failed;
        outcome.figures.article_failures[c.cause] = outcome.figures.articles_failed;
      }
      window_->events().OnCheckFinished(outcome);
    }).join();
    Drain();
    EXPECT_EQ(Status1(), c.status);
  }
}

TEST_F(WindowTest, DoubleClickOpensOnlyASelectedWebAddress) {
  AddAddress("https://127.0.0.1:1/s?id=1001");
  AddAddress("file:///etc/passwd");
  Drain();
  ASSERT_EQ(List()->rowCount(), 2);

  DoubleClickRow(0);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], QUrl(QStringLiteral("https://127.0.0.1:1/s?id=1001")));

  DoubleClickRow(1);
  EXPECT_EQ(List()->SelectedRow(), 1);
  EXPECT_EQ(opened_.size(), 1u) << "a local file is never handed to the desktop";

  // Below the last row nothing is selected, so nothing opens, even though a
  // row was selected before.
  DoubleClickRow(0);
  ASSERT_EQ(opened_.size(), 2u);
  const QPoint below(20, List()->viewport()->height() - 3);
  QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, below);
  EXPECT_EQ(List()->SelectedRow(), -1);
  EXPECT_EQ(opened_.size(), 2u);
}

TEST_F(WindowTest, OpenAddressAcceptsOnlyWebAddresses) {
  struct Case {
    const char* address;
    bool opens;
  };
  const Case cases[] = {
      {"https://baijiahao.baidu.com/s?id=1", true},
      {"http://baijiahao.baidu.com/s?id=1", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {" https://leading.space/", false},
      {"httpx://odd.scheme/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    opened_.clear();
    window_->OpenAddress(Utf8ToGbk(c.address));
    ASSERT_EQ(opened_.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_EQ(opened_[0].toString(), QString::fromUtf8(c.address));
    }
  }
}

// Both feedback labels name where feedback goes within their width, give
// the address in their tooltip, and open it when clicked.
TEST_F(WindowTest, FeedbackLabelsFitAndOpenTheFeedbackAddress) {
  const QString address = QString::fromUtf8(ARTICLECHECK_FEEDBACK_URL);
  ASSERT_TRUE(address.startsWith(QStringLiteral("https://")));
  auto* label = Find<QLabel>("标签2");
  auto* part = Status()->findChild<QLabel*>(QStringLiteral("part2"));
  ASSERT_NE(part, nullptr);
  for (QLabel* shown : {label, part}) {
    SCOPED_TRACE(shown->text().toStdString());
    EXPECT_TRUE(shown->toolTip().contains(address));
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()) + shown->indent(),
              shown->contentsRect().width());
    opened_.clear();
    QTest::mouseClick(shown, Qt::LeftButton);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].toString(), address);
  }
}

// A title comes from a web page: the tooltip shows it as text, never as
// markup, with the row's figures under it.
TEST_F(WindowTest, RowTooltipShowsTheTitleAsTextAndTheShare) {
  ReportedArticle article;
  article.url = "https://127.0.0.1:1/s?id=7";
  article.title = "<img src=x onerror=alert(1)><b>T</b>";
  article.sentences = 8;
  article.matched = 6;
  article.matched_sentences = {1, 2, 3, 5, 6, 7, 8};
  std::thread([&] { window_->events().OnArticleListed(article); }).join();
  Drain();
  const QString tip = List()->item(0, 0)->toolTip();
  EXPECT_TRUE(
      tip.contains(QStringLiteral("&lt;img src=x onerror=alert(1)&gt;&lt;b&gt;T&lt;/b&gt;")))
      << tip.toStdString();
  EXPECT_FALSE(tip.contains(QStringLiteral("<img"))) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QStringLiteral("<br>7/8 句（88%）"))) << tip.toStdString();
  EXPECT_EQ(List()->RowSentences(0), (QList<int>{1, 2, 3, 5, 6, 7, 8}));

  // Without a title only the figures, as plain text.
  article.url = "https://127.0.0.1:1/s?id=8";
  article.title.clear();
  article.matched_sentences = {4};
  std::thread([&] { window_->events().OnArticleListed(article); }).join();
  Drain();
  EXPECT_EQ(List()->item(1, 0)->toolTip(), QStringLiteral("1/8 句（13%）"));
}

TEST_F(WindowTest, ContextMenuOpensCopiesAndExportsOnlyWhenItCan) {
  std::unique_ptr<QMenu> menu = window_->MakeResultMenu();
  QStringList captions;
  for (QAction* action : menu->actions()) captions << action->text();
  EXPECT_EQ(captions.mid(0, 3), (QStringList{"打开", "复制地址", "导出检测报告…"}));
  EXPECT_FALSE(MenuAction(menu.get(), "打开")->isEnabled());
  EXPECT_FALSE(MenuAction(menu.get(), "复制地址")->isEnabled());
  EXPECT_FALSE(MenuAction(menu.get(), "导出检测报告…")->isEnabled()) << "no check has finished";

  AddAddress("https://127.0.0.1:1/s?id=1001");
  Drain();
  List()->selectRow(0);
  menu = window_->MakeResultMenu();
  ASSERT_TRUE(MenuAction(menu.get(), "打开")->isEnabled());
  MenuAction(menu.get(), "打开")->trigger();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].toString(), QStringLiteral("https://127.0.0.1:1/s?id=1001"));
  MenuAction(menu.get(), "复制地址")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://127.0.0.1:1/s?id=1001"));
}

TEST_F(WindowTest, CloseBeforeAnyCheckChangesNothing) {
  Click("按钮_关闭");
  Click("按钮_关闭");
  Drain();
  EXPECT_EQ(Status1(), QString());
  EXPECT_EQ(List()->rowCount(), 0);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(WindowTest, UnusableSettingsFileIsReportedOnceAndDefaultsApply) {
  const std::string path = ::testing::TempDir() + "/window_settings.ini";
  {
    std::ofstream file(path);
    file << "search_host = 127.0.0.1:1\nno_such_key = 1\n";
  }
  const WindowSettings loaded = LoadWindowSettings(path);
  QString problem = QString::fromStdU16String(loaded.problem);
  const Settings settings = loaded.settings;
  EXPECT_FALSE(problem.isEmpty());
  EXPECT_EQ(settings.search_host, Settings().search_host);
  EXPECT_EQ(settings.article_host, Settings().article_host);

  OpenWindow(settings, problem);
  ASSERT_TRUE(WaitUntil([&] { return !messages_.empty(); }));
  Drain();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, problem);
  EXPECT_EQ(window_->controller()->settings().search_host, Settings().search_host);

  // A good file gives its values and no problem.
  {
    std::ofstream file(path, std::ios::trunc);
    file << "search_host = 127.0.0.1:1\n";
  }
  const WindowSettings good = LoadWindowSettings(path);
  problem = QString::fromStdU16String(good.problem);
  EXPECT_EQ(good.settings.search_host, "127.0.0.1:1");
  EXPECT_TRUE(problem.isEmpty());
  std::remove(path.c_str());
}

// Whole checks against the local service, whose corpus holds the sample
// article the edit box opens with.
class ServiceCheckTest : public WindowTest {
 protected:
  void SetUp() override {}

  void StartService(std::vector<std::string> faults = {}, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--corpus", ARTICLECHECK_SOURCE_DIR "/tools/corpus"};
    args.insert(args.end(), extra.begin(), extra.end());
    for (const std::string& fault : faults) {
      args.push_back("--fault");
      args.push_back(fault);
    }
    service_ = std::make_unique<ServiceProcess>(args);
    ASSERT_TRUE(service_->started()) << service_->error();
    Settings settings;
    settings.search_host = settings.article_host = service_->host();
    settings.ca_file = service_->ca_file();
    OpenWindow(settings);
  }

  void TearDown() override {
    window_.reset();  // joins the check's threads before the service goes
    service_.reset();
  }

  std::unique_ptr<ServiceProcess> service_;
};

TEST_F(ServiceCheckTest, FindsTheSampleArticleOnceInARun) {
  StartService();
  Click("按钮_检测");
  ASSERT_TRUE(WaitUntil([&] { return Status1() == kFoundStatus && List()->rowCount() == 1; }))
      << Status1().toStdString();
  const QString address = List()->ItemText(0, 0);
  EXPECT_EQ(address, QString::fromStdString(service_->base_url() + "/s?id=1001"));
  ASSERT_TRUE(window_->controller()->WaitUntilIdle(30s));
  Drain();
  EXPECT_EQ(List()->rowCount(), 1);
  EXPECT_EQ(Status1(), kFoundStatus);

  // Part of the same article again (short, so the check that finds nothing
  // new ends soon): the list is emptied and the address, listed once in this
  // run, does not come back.
  Edit()->setPlainText(Edit()->toPlainText().section(u'\n', 0, 0));
  Click("按钮_检测");
  EXPECT_EQ(List()->rowCount(), 0);
  ASSERT_TRUE(window_->controller()->WaitUntilIdle(30s));
  Drain();
  EXPECT_EQ(List()->rowCount(), 0);
  EXPECT_NE(Status1(), kFoundStatus);
  EXPECT_NE(Status1(), kStartingStatus);
  EXPECT_EQ(Status1(), kAlreadyListedStatus) << "the check ends saying why nothing is listed";
}

TEST_F(ServiceCheckTest, CheckDuringACheckStopsItAndNothingOfItShowsAfterwards) {
  // Every answer takes 150 ms: the sample article would be found and listed
  // well after the second press, if its check went on.
  StartService({}, {"--latency-ms", "150"});
  Click("按钮_检测");
  ASSERT_TRUE(WaitUntil([&] { return Status1() == kSearchingStatus; }));
  CheckController* controller = window_->controller();

  Edit()->setPlainText(kUnpublishedText);
  Click("按钮_检测");
  Drain();
  EXPECT_EQ(List()->rowCount(), 0);
  EXPECT_EQ(Status1(), kStartingStatus);
  bool found_shown = false;
  ASSERT_TRUE(WaitUntil([&] {
    found_shown = found_shown || List()->rowCount() > 0 || Status1() == kFoundStatus;
    return controller->WaitUntilIdle(0s) && ThreadKitProbe::LiveThreadCount(controller->kit()) == 0;
  })) << "the first check's threads were not stopped";
  Drain();
  EXPECT_FALSE(found_shown || List()->rowCount() > 0) << "the stopped check listed its article";
  EXPECT_EQ(Status1(), kNotFoundStatus);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ServiceCheckTest, EmptyBoxDuringACheckLeavesItRunning) {
  StartService({}, {"--latency-ms", "150"});
  Edit()->setPlainText(kUnpublishedText);
  Click("按钮_检测");
  ASSERT_TRUE(WaitUntil([&] { return Status1() == kSearchingStatus; }));
  CheckController* controller = window_->controller();
  AddAddress("https://127.0.0.1:1/s?id=1");  // a row the check listed
  Drain();
  ASSERT_EQ(List()->rowCount(), 1);

  Edit()->clear();
  Click("按钮_检测");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, QStringLiteral("温馨提示："));
  EXPECT_TRUE(controller->CheckRunning());
  ASSERT_TRUE(controller->WaitUntilIdle(30s));
  Drain();
  EXPECT_EQ(List()->rowCount(), 1) << "the running check's rows stay";
  EXPECT_EQ(Status1(), kNotFoundStatus) << "the running check's verdict comes";
}

TEST_F(ServiceCheckTest, StatusBarTooltipSaysHowFarARunningCheckIs) {
  StartService({}, {"--latency-ms", "100"});
  Edit()->setPlainText(kUnpublishedText);
  Click("按钮_检测");
  ASSERT_TRUE(WaitUntil([&] { return Status()->toolTip().startsWith(QStringLiteral("已检索 ")); }))
      << Status()->toolTip().toStdString();
  const QRegularExpression progress(QStringLiteral("^已检索 \\d+/(\\d+) 句，已比对文章 \\d+ 篇$"));
  const QRegularExpressionMatch match = progress.match(Status()->toolTip());
  ASSERT_TRUE(match.hasMatch()) << Status()->toolTip().toStdString();
  EXPECT_EQ(match.captured(1).toInt(), static_cast<int>(window_->controller()->Sentences().size()))
      << Status()->toolTip().toStdString();
  ASSERT_TRUE(window_->controller()->WaitUntilIdle(30s));
  Drain();
  EXPECT_EQ(Status1(), kNotFoundStatus);
  // A finished check has no progress to tell; its notes stay: two clauses of
  // the text are too short to search.
  EXPECT_EQ(Status()->toolTip(), QStringLiteral("另有 2 段文字不足 14 个汉字，没有检索。"));
}

TEST_F(ServiceCheckTest, CloseInMidCheckStopsEveryThread) {
  StartService({"slow"});
  Click("按钮_检测");
  ASSERT_TRUE(WaitUntil([&] { return Status1() == kSearchingStatus; }));
  CheckController* controller = window_->controller();
  ASSERT_GT(controller->RunningCount(), 0);

  Click("按钮_关闭");
  // The service answers a search only after 6 s; a stop that works ends the
  // threads long before that.
  ASSERT_TRUE(controller->WaitUntilIdle(5s));
  for (ThreadHandle handle : controller->WorkerHandles()) {
    SCOPED_TRACE(handle);
    EXPECT_NE(controller->kit().ThreadState(handle), ThreadStatus::kRunning);
  }
  Drain();
  EXPECT_EQ(List()->rowCount(), 0);
  EXPECT_EQ(Status1(), QStringLiteral("检测已停止。")) << "nothing runs any more";

  // A new check can start its workers after the forced stop.
  Click("按钮_检测");
  ASSERT_TRUE(WaitUntil([&] { return controller->RunningCount() > 0; }));
  Click("按钮_关闭");
  EXPECT_TRUE(controller->WaitUntilIdle(5s));
}

TEST_F(ServiceCheckTest, ClosingTheWindowInMidCheckEndsCleanly) {
  StartService({"slow"});
  Click("按钮_检测");
  ASSERT_TRUE(WaitUntil([&] { return window_->controller()->RunningCount() > 0; }));

  // An update queued just before the close must not show afterwards.
  std::thread([&] {
    window_->events().OnArticleListed(Listed("https://127.0.0.1:1/s?id=1"));
  }).join();
  EXPECT_TRUE(window_->close());
  EXPECT_EQ(window_->controller(), nullptr) << "the threads were joined";
  const QString status = Status1();
  QTest::qWait(300);
  EXPECT_EQ(Status1(), status) << "no update after the window closed";
  EXPECT_NE(Status1(), kFoundStatus);
  EXPECT_EQ(List()->rowCount(), 0);
  window_.reset();
}

// A paragraph no article of the corpus holds, written before the sample so
// that the listed article holds most of the text but not all of it.
const QString kUnpublishedParagraph = QStringLiteral(
    "清晨的公园里总有一群老人在湖边慢慢地打着太极拳，动作舒缓而整齐。"
    "湖面上几只白色的鸭子悠闲地游来游去，偶尔把头扎进水里寻找吃的东西。\n\n");

// Selecting the listed row marks, in the edit box, exactly the sentences its
// article holds, without changing the text; no selection, no marks; a new
// check clears them. The tooltip names the article and its share.
TEST_F(ServiceCheckTest, SelectedRowHighlightsTheSentencesItsArticleHolds) {
  StartService();
  const QString text = kUnpublishedParagraph + Edit()->toPlainText();
  Edit()->setPlainText(text);
  Click("按钮_检测");
  ASSERT_TRUE(WaitUntil([&] { return Status1() == kFoundStatus && List()->rowCount() == 1; }));
  ASSERT_TRUE(window_->controller()->WaitUntilIdle(30s));
  Drain();
  EXPECT_TRUE(Edit()->extraSelections().isEmpty()) << "nothing selected yet";

  List()->selectRow(0);
  Drain();
  const QList<QTextEdit::ExtraSelection> marks = Edit()->extraSelections();
  const TextList sentences = window_->controller()->Sentences();
  ASSERT_GT(sentences.size(), 50u);
  // The sample's sentences, not those of the unpublished paragraph.
  const auto unpublished = std::count_if(
      sentences.begin(), sentences.end(),
      [](const Text& sentence) { return kUnpublishedParagraph.contains(FromText(sentence)); });
  ASSERT_GT(unpublished, 0);
  const int n = static_cast<int>(sentences.size());
  const int held = n - static_cast<int>(unpublished);
  EXPECT_EQ(marks.size(), held);
  const int sample_start = static_cast<int>(kUnpublishedParagraph.size());
  for (const QTextEdit::ExtraSelection& mark : marks) {
    EXPECT_GE(mark.cursor.selectionStart(), sample_start);
    EXPECT_NE(mark.format.background(), QBrush());
    const Text marked = ToText(mark.cursor.selectedText());
    EXPECT_NE(std::find(sentences.begin(), sentences.end(), marked), sentences.end())
        << GbkToUtf8(marked);
  }
  EXPECT_EQ(Edit()->toPlainText(), text) << "highlighting never changes the text";
  const QString tip = List()->item(0, 0)->toolTip();
  EXPECT_TRUE(tip.contains(
      QStringLiteral("<br>%1/%2 句（%3%）").arg(held).arg(n).arg(qRound(100.0 * held / n))))
      << tip.toStdString();

  List()->clearSelection();
  Drain();
  EXPECT_TRUE(Edit()->extraSelections().isEmpty());
  List()->selectRow(0);
  Drain();
  EXPECT_FALSE(Edit()->extraSelections().isEmpty());
  Click("按钮_检测");
  EXPECT_TRUE(Edit()->extraSelections().isEmpty()) << "a new check clears the marks";
  ASSERT_TRUE(window_->controller()->WaitUntilIdle(30s));
}

// 导出检测报告… writes the last finished check's report where the save
// dialog says; a path it cannot write is one message, and nothing else.
TEST_F(ServiceCheckTest, ExportWritesTheReportOfTheLastFinishedCheck) {
  StartService();
  Click("按钮_检测");
  ASSERT_TRUE(window_->controller()->WaitUntilIdle(30s));
  Drain();
  ASSERT_NE(window_->last_outcome(), nullptr);
  std::unique_ptr<QMenu> menu = window_->MakeResultMenu();
  ASSERT_TRUE(MenuAction(menu.get(), "导出检测报告…")->isEnabled());

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  report_path_ = dir.filePath(QStringLiteral("报告.html"));
  MenuAction(menu.get(), "导出检测报告…")->trigger();
  EXPECT_TRUE(suggested_report_.endsWith(QStringLiteral(".html")))
      << suggested_report_.toStdString();
  QFile file(report_path_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
  EXPECT_TRUE(html.contains(QString::fromStdString(service_->base_url() + "/s?id=1001")));
  for (const Text& sentence : window_->controller()->Sentences()) {
    EXPECT_TRUE(html.contains(FromText(sentence))) << GbkToUtf8(sentence);
  }
  EXPECT_TRUE(messages_.empty());

  report_path_ = dir.filePath(QStringLiteral("no such folder/报告.html"));
  MenuAction(menu.get(), "导出检测报告…")->trigger();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, QStringLiteral("导出检测报告"));
  EXPECT_FALSE(messages_[0].text.contains(u'\n')) << messages_[0].text.toStdString();

  // A named pipe and a link are refused as the command-line tool refuses
  // them, in the message, and stay what they were.
  report_path_ = dir.filePath(QStringLiteral("管道.html"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(report_path_).constData(), 0600), 0);
  MenuAction(menu.get(), "导出检测报告…")->trigger();
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[1].text, QStringLiteral("检测报告未能保存：") + report_path_ +
                                   QStringLiteral(": is a device, a pipe or a socket; a report "
                                                  "replaces only a regular file"));
  struct stat info {};
  ASSERT_EQ(::lstat(QFile::encodeName(report_path_).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  const QString kept = dir.filePath(QStringLiteral("报告.html"));
  report_path_ = dir.filePath(QStringLiteral("链接.html"));
  ASSERT_TRUE(QFile::link(kept, report_path_));
  MenuAction(menu.get(), "导出检测报告…")->trigger();
  ASSERT_EQ(messages_.size(), 3u);
  EXPECT_TRUE(messages_[2].text.contains(QStringLiteral("is a symbolic link to ") + kept))
      << messages_[2].text.toStdString();
  EXPECT_TRUE(QFileInfo(report_path_).isSymLink());

  report_path_.clear();  // the dialog was cancelled
  MenuAction(menu.get(), "导出检测报告…")->trigger();
  EXPECT_EQ(messages_.size(), 3u);
}

// A check whose memory cannot be used still finds the article, and says why
// it ran without it in the status bar's tooltip; a check with a working
// memory clears the tooltip again.
TEST_F(ServiceCheckTest, ACheckWithoutItsMemorySaysSoInTheStatusBarTooltip) {
  StartService();
  const std::string dir = CliProcess::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  std::ofstream(dir + "/plain") << "x";
  window_->controller()->SetMemory({dir + "/plain/articlecheck/memory.sqlite3"});
  Click("按钮_检测");
  ASSERT_TRUE(window_->controller()->WaitUntilIdle(30s));
  Drain();
  EXPECT_EQ(Status1(), kFoundStatus);
  const QString tip = Status()->toolTip();
  // After the note on the text's short pieces, the memory's on one line.
  const QStringList lines = tip.split(u'\n');
  ASSERT_EQ(lines.size(), 2) << tip.toStdString();
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" 个汉字，没有检索。"))) << tip.toStdString();
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("本次检测未能使用以往检测的记录：")))
      << tip.toStdString();
  EXPECT_TRUE(lines[1].contains(QString::fromStdString(dir + "/plain"))) << tip.toStdString();

  const char* out = std::getenv("ARTICLECHECK_SCREENSHOT_MEMORY");
  if (out != nullptr && *out != '\0') {
    QToolTip::showText(Status()->mapToGlobal(QPoint(100, 5)), tip, Status());
    QTest::qWait(500);
    QScreen* screen = window_->screen();
    ASSERT_TRUE(screen->grabWindow(0).save(QString::fromLocal8Bit(out), "PNG")) << out;
  }

  window_->controller()->SetMemory({dir + "/cache/articlecheck/memory.sqlite3"});
  Click("按钮_检测");
  ASSERT_TRUE(window_->controller()->WaitUntilIdle(30s));
  Drain();
  EXPECT_EQ(Status()->toolTip(), lines[0]) << "the memory note is gone";
  std::filesystem::remove_all(dir);
}

TEST_F(ServiceCheckTest, WindowScreenshot) {
  const char* out = std::getenv("ARTICLECHECK_SCREENSHOT");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "ARTICLECHECK_SCREENSHOT not set";
  StartService();
  // Most of the text is published: the selected row marks it and leaves the
  // first paragraph unmarked.
  Edit()->setPlainText(kUnpublishedParagraph + Edit()->toPlainText());
  Click("按钮_检测");
  ASSERT_TRUE(WaitUntil([&] { return Status1() == kFoundStatus && List()->rowCount() == 1; }));
  List()->selectRow(0);
  Drain();
  ASSERT_TRUE(window_->grab().save(QString::fromLocal8Bit(out), "PNG")) << out;
}

}  // namespace
}  // namespace articlecheck
