// The window's checks against a sample service that misbehaves in one way per
// case: each check ends by itself, the status bar and the result list say
// what the content dictates, and no thread of the check is left running.
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QToolTip>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/qt/main_window.h"
#include "app/qt/result_list.h"
#include "app/qt/status_bar.h"
#include "app/shared/settings_file_problem.h"
#include "tests/gui/qt_test_environment.h"
#include "tests/support/cli_process.h"
#include "tests/support/corpus_environment.h"
#include "tests/support/service_process.h"
#include "tests/support/thread_kit_probe.h"

namespace articlecheck {
namespace {

using namespace std::chrono_literals;

// One article: an unrelated opening paragraph, then the text checked. A zero
// byte between the two (nul) hides the text from the comparison.
const char kArticleText[] =
    "山脚下那座废弃的水磨坊已经有几十年没有转动过了。"
    "村里的孩子们夏天总喜欢跑到磨坊后面的小溪里捉螃蟹。"
    "守磨坊的老人去世以后那把生锈的大铁锁再也没人打开。"
    "如今岸边的芦苇比从前高出了许多，溪水依旧清澈见底。";
const char kUnrelatedOpening[] =
    "这一段写的是另一件事情，和要检测的文字没有任何关系，只是文章的开头。";

// Registers a corpus holding one document, id 11: the opening, a blank line, the article and a
// newline. Each service below reads it through --corpus, and a found check must list the address
// ending in /s?id=11.
CorpusEnvironment* const corpus_env =
    AddCorpusEnvironment({{11, std::string(kUnrelatedOpening) + "\n\n" + kArticleText + "\n"}});

// The expected end texts below are compared exactly with part 1 of the status bar, so any change
// to the window's wording must be made here too.
const QString kFound = QStringLiteral("检测成功，双击查看相似文章……");
const QString kNotFound = QStringLiteral("检测完成，未发现相似文章。");
const QString kInconclusive =
    QStringLiteral("检测未完成：所有句子都未能检索（搜索服务拒绝），结果不可靠。");
// A failed download names its cause.
QString DownloadsFailed(const char* cause) {
  // The cause sits between a fixed prefix and suffix, so the four download texts below differ only
  // in that middle part.
  return QStringLiteral("检测未完成：部分文章未能下载（") + QString::fromUtf8(cause) +
         QStringLiteral("），结果不可靠。");
}
// Expected both when the list has too many entries (huge) and when it has too many bytes
// (hugebytes).
const QString kListTooLarge =
    QStringLiteral("检测未完成：所有句子都未能检索（搜索结果过大），结果不可靠。");
const QString kArticleError = DownloadsFailed("服务器返回错误");
const QString kArticleTooLarge = DownloadsFailed("页面过大");
const QString kConnectionLost = DownloadsFailed("连接中断");
const QString kTooManyRedirects = DownloadsFailed("重定向过多");

// Five passes let updates posted by the check's last step, and any events those post in turn,
// reach the widgets before the test reads them.
void Drain() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Expected for three faults: verification, verificationredirect and loginlist.
const QString kVerification =
    QStringLiteral("搜索服务要求安全验证：请在浏览器中验证，再在设置中更新Cookie后重试");

// One fault case: the service's --fault name, the exact end text of status part 1, and whether the
// result list holds one row.
struct Row {
  const char* fault;  // "" none
  const QString* status;
  bool listed;
  // What the status bar's tooltip says: "" nothing; "verification" the steps
  // that lift the block; "figures" the figures of an inconclusive check.
  const char* tip = "";
};

TEST(WindowFaultsTest, EachFaultEndsTheCheckWithItsVerdictAndNoThreadLeft) {
  // Order does not matter: each row gets a fresh service process and window. Only the plain run
  // and emoji end found with a row, and only not-found outcomes leave the tooltip empty.
  const Row rows[] = {
      {"", &kFound, true},
      {"emptysearch", &kInconclusive, false, "figures"},
      {"lidnoamp", &kInconclusive, false, "figures"},
      {"nonjson", &kInconclusive, false, "figures"},
      {"deep", &kInconclusive, false, "figures"},
      {"huge", &kListTooLarge, false, "figures"},
      {"hugebytes", &kListTooLarge, false, "figures"},
      {"manyarticles", &kNotFound, false},
      {"notitleurl", &kNotFound, false},
      {"article500", &kArticleError, false, "figures"},
      {"bigarticle", &kArticleTooLarge, false, "figures"},
      {"nul", &kNotFound, false},
      {"emoji", &kFound, true},
      {"reset", &kConnectionLost, false, "figures"},
      {"redirectloop", &kTooManyRedirects, false, "figures"},
      {"blocked", &kInconclusive, false, "figures"},
      {"verification", &kVerification, false, "verification"},
      {"verificationredirect", &kVerification, false, "verification"},
      {"loginlist", &kVerification, false, "verification"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fault);
    std::vector<std::string> args = {"--corpus", corpus_env->dir(), "--results", "4"};
    // The first row adds no --fault flag, so the service runs unaltered.
    if (*row.fault != '\0') args.insert(args.end(), {"--fault", row.fault});
    ServiceProcess service(args);
    ASSERT_TRUE(service.started()) << service.error();
    Settings settings;
    // Search and article requests both go to the one service, and the window is given the
    // service's CA file.
    settings.search_host = settings.article_host = service.host();
    settings.ca_file = service.ca_file();
    WindowHooks hooks;
    std::vector<QString> messages;
    // Records any message box text instead of showing a dialog. The row ends by expecting none, so
    // every fault must be reported through the status bar alone.
    hooks.show_message = [&](QWidget*, const QString&, const QString& text) {
      messages.push_back(text);
    };
    hooks.open_url = [](const QUrl&) {};
    auto window = std::make_unique<MainWindow>(settings, QString(), hooks);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    window->findChild<QPlainTextEdit*>(QStringLiteral("编辑框_检测内容"))
        ->setPlainText(QString::fromUtf8(kArticleText));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("按钮_检测")), Qt::LeftButton);
    CheckController* controller = window->controller();
    // A generous bound, only to catch a hang; the event loop keeps running so
    // the window takes the check's updates meanwhile.
    QDeadlineTimer deadline(60s);
    // WaitUntilIdle(0ms) only polls. Each turn serves events for up to 20 ms, then sleeps 5 ms,
    // until the check is idle or 60 s have passed.
    while (!controller->WaitUntilIdle(0ms) && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    // Checked again after the loop to tell a finished check from an expired deadline.
    ASSERT_TRUE(controller->WaitUntilIdle(0ms)) << "the check did not end";
    Drain();

    EXPECT_EQ(controller->RunningCount(), 0);
    // Idle alone is not enough: no run may still be counted and no thread of the controller's kit
    // may still be alive.
    EXPECT_EQ(ThreadKitProbe::LiveThreadCount(controller->kit()), 0);
    auto* status = window->findChild<StatusBar*>(QStringLiteral("状态条"));
    EXPECT_EQ(status->PartText(1), *row.status) << status->PartText(1).toStdString();
    // The end text stays on the part's one line.
    auto* part = status->findChild<QLabel*>(QStringLiteral("part1"));
    ASSERT_NE(part, nullptr);
    // The text's advance plus the indent must fit the label's content width. For example, a 400 px
    // label with an 8 px indent allows at most 392 px of text, so the end text is never cut.
    EXPECT_LE(part->fontMetrics().horizontalAdvance(part->text()) + part->indent(),
              part->contentsRect().width())
        << part->text().toStdString();
    const QString tip = status->PartToolTip(1);
    const std::string tip_kind = row.tip;
    // Both the "figures" and "verification" kinds must carry the figures wording. An empty kind
    // must leave no tooltip at all.
    if (tip_kind.empty()) {
      EXPECT_TRUE(tip.isEmpty()) << tip.toStdString();
    } else {
      EXPECT_TRUE(tip.contains(QStringLiteral("已检索"))) << tip.toStdString();
    }
    // A verification tooltip must also name each step, including the service's own https address,
    // and report that zero sentences were searched.
    if (tip_kind == "verification") {
      for (const QString& step :
           {QStringLiteral("安全验证"), QString::fromStdString("https://" + service.host() + "/"),
            QStringLiteral("Cookie"), QStringLiteral("Ctrl+,"), QStringLiteral("再次点击“检测”")}) {
        EXPECT_TRUE(tip.contains(step)) << step.toStdString() << " in " << tip.toStdString();
      }
      EXPECT_TRUE(tip.contains(QStringLiteral("已检索 0 句"))) << tip.toStdString();
    }
    auto* list = window->findChild<ResultList*>(QStringLiteral("超级列表框1"));
    ASSERT_EQ(list->rowCount(), row.listed ? 1 : 0);
    if (row.listed) {
      // The one row's first column is the address of corpus document 11 on this service.
      EXPECT_EQ(list->ItemText(0, 0), QString::fromStdString(service.base_url() + "/s?id=11"));
    }
    EXPECT_TRUE(messages.empty());
    window.reset();  // before the service goes
  }
}

// With ARTICLECHECK_SCREENSHOT_VERIFICATION=FILE.png set, writes a picture of
// the screen after a check the search service asked to verify, with the
// status bar's tooltip open (run on a virtual X display).
TEST(WindowFaultsTest, VerificationScreenshot) {
  const char* out = std::getenv("ARTICLECHECK_SCREENSHOT_VERIFICATION");
  // Skipped unless the variable is set and non-empty, so ordinary runs write no files.
  if (out == nullptr || *out == '\0')
    GTEST_SKIP() << "ARTICLECHECK_SCREENSHOT_VERIFICATION not set";
  ServiceProcess service({"--corpus", corpus_env->dir(), "--fault", "verification"});
  ASSERT_TRUE(service.started()) << service.error();
  Settings settings;
  settings.search_host = settings.article_host = service.host();
  settings.ca_file = service.ca_file();
  MainWindow window(settings);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.findChild<QPlainTextEdit*>(QStringLiteral("编辑框_检测内容"))
      ->setPlainText(QString::fromUtf8(kArticleText));
  // Starts the check directly, without a click. The loop below has no assertion, so pictures are
  // written even if the deadline passes.
  window.OnCheckClicked();
  QDeadlineTimer deadline(60s);
  while (!window.controller()->WaitUntilIdle(0ms) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  Drain();
  auto* part = window.findChild<StatusBar*>(QStringLiteral("状态条"))
                   ->findChild<QLabel*>(QStringLiteral("part1"));
  // A grab of the window alone, saved beside the main picture, before the tooltip is opened.
  ASSERT_TRUE(window.grab().save(QString::fromLocal8Bit(out) + QStringLiteral(".window.png")));
  // Opens the tooltip just above the label's top edge, 40 px in from its left.
  QToolTip::showText(part->mapToGlobal(QPoint(40, -8)), part->toolTip(), part);
  QTest::qWait(500);
  // Grabs the whole screen, because the tooltip is its own top-level window and does not appear in
  // the window's grab.
  QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
  ASSERT_TRUE(shot.save(QString::fromLocal8Bit(out), "PNG")) << out;
}

TEST(WindowFaultsTest, SettingsProblemsNeverShowTheCookieList) {
  const std::string dir = CliProcess::MakeTempDir();
  const std::string path = dir + "/settings.ini";
  // Each case puts a marker word in the cookie value; the problem text must never contain it.
  const std::string lines[] = {
      "cookie_list = BDUSS=window-SECRET-1\n",                       // readable by others
      "cookie_list = BDUSS=window-SECRET-1\x01\n",                   // control character
      "search_host = a.example\ncookies = BDUSS=window-SECRET-1\n",  // unknown key
  };
  for (const std::string& content : lines) {
    SCOPED_TRACE(content);
    std::ofstream(path, std::ios::trunc) << content;
    // All three files get mode 0644, so every case is readable by others. Only the first has no
    // other fault.
    std::filesystem::permissions(path, std::filesystem::perms(0644));
    const WindowSettings loaded = LoadWindowSettings(path);
    const QString problem = QString::fromStdU16String(loaded.problem);
    const Settings& settings = loaded.settings;
    // Each case must report a problem, not echo the cookie value, and leave the cookie list empty.
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_FALSE(problem.contains(QStringLiteral("SECRET"))) << problem.toStdString();
    EXPECT_TRUE(settings.cookie_list.empty());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace articlecheck
