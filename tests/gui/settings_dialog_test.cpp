// The settings dialog on the offscreen platform: opened with Ctrl+, and from
// the result list's context menu, it round-trips the settings file, refuses
// wrong values field by field (a proxy with the settings file's words), keeps
// the old file when the write fails, shows and mends a file the window could
// not use, Return saves from every field, every text stays whole, and the
// next check (never the running one) uses what was saved.
//
// With ARTICLECHECK_SCREENSHOT_DIALOG=FILE.png set, DialogScreenshot writes
// a picture of the dialog, in Chinese, with a message under every field that
// can be wrong; with
// ARTICLECHECK_SCREENSHOT_REFUSED_LINES=FILE.png set,
// RefusedLinesAreNamedAndSavingCommentsOnlyThemOut one of the dialog naming
// the refused lines of a settings file.
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/qt/main_window.h"
#include "app/qt/result_list.h"
#include "app/qt/settings_dialog.h"
#include "app/qt/status_bar.h"
#include "app/shared/settings_file_problem.h"
#include "data/translation.h"
#include "settings/own_addresses.h"
#include "settings/proxy_address.h"
#include "support/service_process.h"
#include "tests/gui/qt_test_environment.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kSecret[] = "BAIDUID=S3CR3TVALUE:FG=1; BDUSS=ALSOSECRET";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Makes the temporary file of a save fail as a read-only folder makes it
// fail for an ordinary user. (The tests may run as root, whom the folder's
// mode does not stop, so the failure is injected.)
class ReadOnlyFolderCalls : public FileSystemCalls {
 public:
  int CreateNew(const char*, FileAccess) override {
    errno = EACCES;
    return -1;
  }
};

void Drain() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class SettingsDialogTest : public ::testing::Test {
 protected:
  ResultList* List() { return window_->findChild<ResultList*>(QStringLiteral("超级列表框1")); }
  QString Status1() {
    return window_->findChild<StatusBar*>(QStringLiteral("状态条"))->PartText(1);
  }

  void SetUp() override {
    char pattern[] = "/tmp/settings_dialog_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/settings.ini";
  }
  void TearDown() override {
    window_.reset();
    service_.reset();
    fs::remove_all(dir_);
  }

  // `act` runs on the open dialog in place of the user; the dialog ends as
  // its Save or Cancel leaves it.
  void OpenWindow(Settings settings, std::string path, FileSystemCalls* calls = nullptr) {
    WindowHooks hooks;
    hooks.show_message = [](QWidget*, const QString&, const QString&) {};
    hooks.run_dialog = [this](QDialog* dialog) {
      auto* settings_dialog = qobject_cast<SettingsDialog*>(dialog);
      ASSERT_NE(settings_dialog, nullptr);
      ++dialogs_opened_;
      if (act_) act_(settings_dialog);
    };
    hooks.settings_file_calls = calls;
    window_ = std::make_unique<MainWindow>(std::move(settings), QString(), std::move(hooks),
                                           std::move(path));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  void WriteSettings(const std::string& content) {
    std::ofstream(path_, std::ios::binary) << content;
    chmod(path_.c_str(), 0600);
  }

  std::string dir_;
  std::string path_;
  std::unique_ptr<ServiceProcess> service_;
  std::unique_ptr<MainWindow> window_;
  std::function<void(SettingsDialog*)> act_;
  int dialogs_opened_ = 0;
};

TEST_F(SettingsDialogTest, CtrlCommaAndTheContextMenuOpenIt) {
  OpenWindow(Settings(), path_);
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QTest::keyClick(window_.get(), Qt::Key_Comma, Qt::ControlModifier);
  EXPECT_EQ(dialogs_opened_, 1);

  std::unique_ptr<QMenu> menu = window_->MakeResultMenu();
  QAction* settings = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith(QStringLiteral("设置…"))) settings = action;
  }
  ASSERT_NE(settings, nullptr);
  settings->trigger();
  EXPECT_EQ(dialogs_opened_, 2);
  // Cancelled both times: nothing written.
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SettingsDialogTest, RoundTripsTheSettingsFileAndTakesAPastedCurlCommand) {
  WriteSettings("# my own note\nproxy = http://old:1\n");
  Settings start;
  start.proxy = "http://old:1";
  OpenWindow(start, path_);

  const std::string ca_file = dir_ + "/extra-ca.pem";
  std::ofstream(ca_file) << "-----BEGIN CERTIFICATE-----\n";
  act_ = [&](SettingsDialog* dialog) {
    QLineEdit* cookies = dialog->Field(SettingField::kCookieList);
    EXPECT_EQ(cookies->echoMode(), QLineEdit::Password);
    dialog->ShowCookiesToggle()->setChecked(true);
    EXPECT_EQ(cookies->echoMode(), QLineEdit::Normal);

    // A browser's "copy as cURL", pasted as a user does.
    QApplication::clipboard()->setText(QString::fromStdString(
        "curl 'https://m.example/sf/vsearch?word=a' \\\n  -H 'accept: text/html' \\\n"
        "  -H 'cookie: " +
        std::string(kSecret) + "' \\\n  --compressed"));
    cookies->setFocus();
    QTest::keySequence(cookies, QKeySequence::Paste);
    EXPECT_EQ(cookies->text().toStdString(), kSecret);
    EXPECT_TRUE(dialog->Notice().contains(QStringLiteral("2 个 Cookie")))
        << dialog->Notice().toStdString();

    dialog->Field(SettingField::kSearchHost)->setText(QStringLiteral("127.0.0.1:8443"));
    dialog->Field(SettingField::kProxy)->setText(QString());
    bool chooser_called = false;
    dialog->SetFileChooser([&](QWidget* owner, const QString&) {
      chooser_called = owner == dialog;
      return QString::fromStdString(ca_file);
    });
    QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
    EXPECT_TRUE(chooser_called);
    EXPECT_EQ(dialog->Field(SettingField::kCaFile)->text().toStdString(), ca_file);
    QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << dialog->Notice().toStdString();
  };
  window_->OpenSettings();

  EXPECT_EQ(ReadFile(path_),
            "# my own note\nproxy = \nsearch_host = 127.0.0.1:8443\ncookie_list = " +
                std::string(kSecret) + "\nca_file = " + ca_file + "\n");
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  Settings loaded;
  std::string error;
  ASSERT_TRUE(LoadSettings(path_, &loaded, &error)) << error;
  EXPECT_EQ(loaded.cookie_list, kSecret);
  EXPECT_EQ(window_->settings().cookie_list, kSecret);
  EXPECT_EQ(window_->controller()->settings().search_host, "127.0.0.1:8443");

  // Opened again, the dialog shows what was saved.
  act_ = [](SettingsDialog* dialog) {
    EXPECT_EQ(dialog->Field(SettingField::kCookieList)->text().toStdString(), kSecret);
    EXPECT_EQ(dialog->Field(SettingField::kProxy)->text(), QString());
    dialog->reject();
  };
  window_->OpenSettings();
}

// Return saves from wherever the dialog is typed into, as its one default
// button 保存 does; no other button (the CA chooser above all) ever takes
// Return, also after the dialog is shown and focus moved around in it.
// The budget and the interval show their defaults, are saved as typed and
// reach the checks started afterwards.
TEST_F(SettingsDialogTest, SavesTheBudgetAndTheIntervalForTheNextCheck) {
  OpenWindow(Settings(), path_);
  act_ = [](SettingsDialog* dialog) {
    EXPECT_EQ(dialog->Field(SettingField::kSearchBudget)->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog->Field(SettingField::kSearchIntervalMs)->text(), QStringLiteral("50"));
    dialog->Field(SettingField::kSearchBudget)->setText(QStringLiteral("20"));
    dialog->Field(SettingField::kSearchIntervalMs)->setText(QStringLiteral("200"));
    QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << dialog->Notice().toStdString();
  };
  window_->OpenSettings();
  const std::string saved = ReadFile(path_);
  EXPECT_NE(saved.find("search_budget = 20\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("search_interval_ms = 200\n"), std::string::npos) << saved;
  EXPECT_EQ(window_->controller()->settings().search_budget, 20);
  EXPECT_EQ(window_->controller()->settings().search_interval_ms, 200);
}

TEST_F(SettingsDialogTest, ReturnInEveryFieldSavesAndNeverOpensTheChooser) {
  OpenWindow(Settings(), path_);
  int chooser_opened = 0;
  for (SettingField field : kSettingFields) {
    SCOPED_TRACE(SettingKey(field));
    std::string host = std::string("h-") + SettingKey(field) + ".example";
    std::replace(host.begin(), host.end(), '_', '-');
    act_ = [&](SettingsDialog* dialog) {
      dialog->SetFileChooser([&](QWidget*, const QString&) {
        ++chooser_opened;
        return QString();
      });
      dialog->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
      for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        const bool save = button == dialog->SaveButton();
        EXPECT_EQ(button->isDefault(), save) << button->text().toStdString();
        EXPECT_FALSE(button->autoDefault() && !save) << button->text().toStdString();
      }
      // Focus passing over the chooser button leaves it no default.
      dialog->BrowseButton()->setFocus();
      QLineEdit* edit = dialog->Field(field);
      edit->setFocus();
      dialog->Field(SettingField::kSearchHost)->setText(QString::fromStdString(host));
      QTest::keyClick(edit, Qt::Key_Return);
      EXPECT_EQ(dialog->result(), QDialog::Accepted) << dialog->Notice().toStdString();
      EXPECT_FALSE(dialog->isVisible());
    };
    window_->OpenSettings();
    EXPECT_EQ(ReadFile(path_), "search_host = " + host + "\n");
    EXPECT_EQ(window_->settings().search_host, host);
  }
  EXPECT_EQ(chooser_opened, 0);
  EXPECT_EQ(dialogs_opened_, static_cast<int>(std::size(kSettingFields)));
}

TEST_F(SettingsDialogTest, RefusesWrongValuesFieldByFieldAndSavesNothing) {
  const std::string old = "# untouched\n";
  WriteSettings(old);
  OpenWindow(Settings(), path_);
  struct Case {
    SettingField field;
    const char* value;
    const char* problem;  // part of the message beside the field
  };
  const Case cases[] = {
      {SettingField::kSearchHost, "https://m.example/", "主机名"},
      {SettingField::kSearchHost, "", "主机名"},
      {SettingField::kSearchHost, "example.com:99999", "主机名"},
      {SettingField::kArticleHost, "a b", "主机名"},
      {SettingField::kProxy, "http://p\x01:1", "控制字符"},
      {SettingField::kProxy, "http://:pw@p:1", "[SCHEME://][USER[:PASSWORD]@]HOST[:PORT]"},
      {SettingField::kCaFile, "/nonexistent/ca.pem", "无法读取"},
      {SettingField::kMemoryMinutes, "-5", "整数"},
      {SettingField::kSearchBudget, "-1", "每句都搜索"},
      {SettingField::kSearchIntervalMs, "20", "50 到"},
      {SettingField::kOwnAddresses, "https://mine.example/a ftp://mine.example/", "http://"},
      {SettingField::kOwnAddresses, "https://user@mine.example/", "http://"},
  };
  for (const Case& c : cases) {
    act_ = [&](SettingsDialog* dialog) {
      dialog->Field(c.field)->setText(QString::fromUtf8(c.value));
      EXPECT_FALSE(dialog->Save());
      for (SettingField field : kSettingFields) {
        if (field == c.field) {
          EXPECT_TRUE(dialog->FieldProblem(field).contains(QString::fromUtf8(c.problem)))
              << SettingKey(field) << ": " << dialog->FieldProblem(field).toStdString();
        } else {
          EXPECT_EQ(dialog->FieldProblem(field), QString()) << SettingKey(field);
        }
      }
      EXPECT_NE(dialog->result(), QDialog::Accepted);
    };
    window_->OpenSettings();
    EXPECT_EQ(ReadFile(path_), old) << SettingKey(c.field);
  }
  EXPECT_EQ(window_->settings().search_host, Settings().search_host);
}

// A proxy the settings file would refuse is refused here too, with the
// words the file's message ends with, and nothing is written.
TEST_F(SettingsDialogTest, AProxyTheFileRefusesIsRefusedWithTheSameWords) {
  std::ofstream(dir_ + "/refused.ini") << "proxy = ftp//nonsense\n";
  Settings loaded;
  std::string file_error;
  ASSERT_FALSE(LoadSettings(dir_ + "/refused.ini", &loaded, &file_error));
  const std::string words = ProxyRuleWords();
  EXPECT_EQ(file_error, dir_ + "/refused.ini line 1: proxy " + words);

  WriteSettings("# mine\n");
  OpenWindow(Settings(), path_);
  act_ = [&](SettingsDialog* dialog) {
    dialog->Field(SettingField::kProxy)->setText(QStringLiteral("ftp//nonsense"));
    EXPECT_FALSE(dialog->Save());
    EXPECT_EQ(dialog->FieldProblem(SettingField::kProxy).toStdString(), words);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // A proxy as the rule has it is taken.
    dialog->Field(SettingField::kProxy)->setText(QStringLiteral("socks5h://p.example:1080"));
    EXPECT_TRUE(dialog->Save()) << dialog->Notice().toStdString();
  };
  window_->OpenSettings();
  EXPECT_EQ(ReadFile(path_), "# mine\nproxy = socks5h://p.example:1080\n");
}

// Own addresses the settings file would refuse are refused with the file's
// words; good ones are saved as the file writes them, blanks between them
// made one space, and the next check leaves their pages out.
TEST_F(SettingsDialogTest, OwnAddressesFollowTheFileRule) {
  std::ofstream(dir_ + "/refused.ini") << "own_addresses = mine.example\n";
  Settings loaded;
  std::string file_error;
  ASSERT_FALSE(LoadSettings(dir_ + "/refused.ini", &loaded, &file_error));
  const std::string words = OwnAddressRuleWords();
  EXPECT_EQ(file_error, dir_ + "/refused.ini line 1: own_addresses " + words);

  WriteSettings("# mine\n");
  OpenWindow(Settings(), path_);
  act_ = [&](SettingsDialog* dialog) {
    dialog->Field(SettingField::kOwnAddresses)->setText(QStringLiteral("mine.example"));
    EXPECT_FALSE(dialog->Save());
    EXPECT_EQ(dialog->FieldProblem(SettingField::kOwnAddresses).toStdString(), words);
    dialog->Field(SettingField::kOwnAddresses)
        ->setText(QStringLiteral(" https://Mine.example/s?id=1   http://b.example "));
    EXPECT_TRUE(dialog->Save()) << dialog->Notice().toStdString();
  };
  window_->OpenSettings();
  EXPECT_EQ(ReadFile(path_),
            "# mine\nown_addresses = https://Mine.example/s?id=1 http://b.example\n");
  EXPECT_EQ(window_->settings().own_addresses,
            (std::vector<std::string>{"https://Mine.example/s?id=1", "http://b.example"}));
}

// Every text of the dialog is whole, whatever it has to say: with a message
// under every field that can be wrong and the notice, pressed while the
// dialog is open and wide, and again once it is made as narrow as it goes
// (its texts then wrap into more lines).
TEST_F(SettingsDialogTest, EveryTextIsWholeWithAProblemUnderEveryField) {
  OpenWindow(Settings(), path_);
  act_ = [&](SettingsDialog* dialog) {
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const int narrowest = dialog->minimumWidth();
    dialog->resize(narrowest * 2, dialog->height());
    Drain();
    dialog->Field(SettingField::kSearchHost)->setText(QStringLiteral("m.example/s"));
    dialog->Field(SettingField::kArticleHost)->setText(QStringLiteral("https://a.example/"));
    dialog->Field(SettingField::kProxy)->setText(QStringLiteral("ftp//nonsense"));
    dialog->Field(SettingField::kCaFile)->setText(QStringLiteral("/nonexistent/ca.pem"));
    dialog->Field(SettingField::kMemoryMinutes)->setText(QStringLiteral("-5"));
    dialog->Field(SettingField::kSearchBudget)->setText(QStringLiteral("-1"));
    dialog->Field(SettingField::kSearchIntervalMs)->setText(QStringLiteral("1"));
    dialog->Field(SettingField::kOwnAddresses)->setText(QStringLiteral("mine.example"));
    EXPECT_FALSE(dialog->Save());
    for (int width : {narrowest * 2, narrowest}) {
      SCOPED_TRACE(width);
      dialog->resize(width, dialog->height());
      Drain();
      EXPECT_EQ(dialog->width(), width);
      int shown = 0;
      for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) continue;
        ++shown;
        const std::string text = label->text().toStdString();
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), needed) << text;
        if (!label->wordWrap()) {
          EXPECT_GE(label->width(), label->sizeHint().width()) << text;
        }
        const QRect in_dialog(label->mapTo(dialog, QPoint(0, 0)), label->size());
        EXPECT_TRUE(dialog->rect().contains(in_dialog)) << text;
      }
      // Nine captions, the cookie hint, eight problems and the notice.
      EXPECT_EQ(shown, 19);
    }
    dialog->reject();
  };
  window_->OpenSettings();
}

TEST_F(SettingsDialogTest, KeepsTheOldFileWhenItCannotBeWritten) {
  const std::string old = "# old\nsearch_host = old.example\n";
  WriteSettings(old);
  Settings start;
  start.search_host = "old.example";
  auto save_new_cookies = [](SettingsDialog* dialog) {
    dialog->Field(SettingField::kCookieList)->setText(QString::fromUtf8(kSecret));
    EXPECT_FALSE(dialog->Save());
    EXPECT_TRUE(dialog->Notice().contains(QStringLiteral("原来的设置文件保持不变")))
        << dialog->Notice().toStdString();
    EXPECT_FALSE(dialog->Notice().contains(QStringLiteral("S3CR3T")));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
  };

  // A folder the user may not write into.
  ReadOnlyFolderCalls read_only;
  OpenWindow(start, path_, &read_only);
  act_ = [&](SettingsDialog* dialog) {
    save_new_cookies(dialog);
    EXPECT_TRUE(dialog->Notice().contains(QStringLiteral("Permission denied")));
  };
  window_->OpenSettings();
  EXPECT_EQ(ReadFile(path_), old);
  EXPECT_EQ(window_->settings().cookie_list, "");

  // A settings path whose folder is a file: the real system refuses.
  std::ofstream(dir_ + "/plainfile") << "x";
  OpenWindow(start, dir_ + "/plainfile/settings.ini");
  act_ = save_new_cookies;
  window_->OpenSettings();
  EXPECT_EQ(ReadFile(dir_ + "/plainfile"), "x");
  EXPECT_EQ(window_->controller()->settings().cookie_list, "");
}

// A file refused at start-up for its mode (a cookie list others may read):
// the window runs on the defaults and says, in Chinese, how the dialog mends
// it; the dialog shows the file's own values, and saving keeps every one of
// them and makes the file private.
TEST_F(SettingsDialogTest, AFileRefusedForItsModeIsShownAsItIsAndSavingMakesItPrivate) {
  const std::string original =
      "# mine\nsearch_host = s.example:8443\ncookie_list = " + std::string(kSecret) +
      "\nproxy = http://p:1\nmemory_minutes = 5\n";
  std::ofstream(path_, std::ios::binary) << original;
  ASSERT_EQ(chmod(path_.c_str(), 0644), 0);

  const WindowSettings window_start = LoadWindowSettings(path_);
  const QString problem = QString::fromStdU16String(window_start.problem);
  Settings start = window_start.settings;
  EXPECT_EQ(start.cookie_list, "");
  EXPECT_EQ(start.search_host, Settings().search_host);
  EXPECT_TRUE(problem.contains(QStringLiteral("本次按默认设置运行"))) << problem.toStdString();
  EXPECT_TRUE(problem.contains(QStringLiteral("其他用户也能读取"))) << problem.toStdString();
  EXPECT_TRUE(problem.contains(QStringLiteral("“设置…”（Ctrl+,"))) << problem.toStdString();
  EXPECT_TRUE(problem.contains(QStringLiteral("只有你能读写"))) << problem.toStdString();
  EXPECT_FALSE(problem.contains(QStringLiteral("chmod"))) << problem.toStdString();
  EXPECT_FALSE(problem.contains(QStringLiteral("S3CR3T")));

  OpenWindow(start, path_);
  act_ = [&](SettingsDialog* dialog) {
    EXPECT_EQ(dialog->Field(SettingField::kSearchHost)->text(), QStringLiteral("s.example:8443"));
    EXPECT_EQ(dialog->Field(SettingField::kCookieList)->text().toStdString(), kSecret);
    EXPECT_EQ(dialog->Field(SettingField::kCookieList)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->Field(SettingField::kProxy)->text(), QStringLiteral("http://p:1"));
    EXPECT_EQ(dialog->Field(SettingField::kMemoryMinutes)->text(), QStringLiteral("5"));
    EXPECT_TRUE(dialog->Notice().contains(QStringLiteral("保存后只有你能读写")))
        << dialog->Notice().toStdString();
    EXPECT_FALSE(dialog->Notice().contains(QStringLiteral("S3CR3T")));
    QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << dialog->Notice().toStdString();
  };
  window_->OpenSettings();

  EXPECT_EQ(ReadFile(path_), original);
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  Settings loaded;
  std::string error;
  ASSERT_TRUE(LoadSettings(path_, &loaded, &error)) << error;
  EXPECT_EQ(loaded.cookie_list, kSecret);
  EXPECT_EQ(window_->settings().search_host, "s.example:8443");
  EXPECT_EQ(window_->settings().cookie_list, kSecret);
}

// A file with lines the loader refuses: the start-up message and the dialog
// name them by number and key (never the cookie list in them), the dialog
// shows the rest, and saving turns only those lines into comments.
TEST_F(SettingsDialogTest, RefusedLinesAreNamedAndSavingCommentsOnlyThemOut) {
  const std::string original =
      "# mine\nsearch_host = s.example\ncookie_list = " + std::string(kSecret) +
      "\x01\nthis line has no equals sign\n"
      "proxy = http://p:1\n";
  WriteSettings(original);

  const WindowSettings window_start = LoadWindowSettings(path_);
  const QString problem = QString::fromStdU16String(window_start.problem);
  Settings start = window_start.settings;
  EXPECT_EQ(start.search_host, Settings().search_host);
  EXPECT_TRUE(problem.contains(QStringLiteral("第 3 行（cookie_list）：值含有控制字符")))
      << problem.toStdString();
  EXPECT_TRUE(problem.contains(QStringLiteral("第 4 行：不是“名称 = 值”的形式")))
      << problem.toStdString();
  EXPECT_TRUE(problem.contains(QStringLiteral("“设置…”（Ctrl+,"))) << problem.toStdString();
  EXPECT_TRUE(problem.contains(QStringLiteral("改为注释"))) << problem.toStdString();
  EXPECT_FALSE(problem.contains(QStringLiteral("S3CR3T")));
  EXPECT_FALSE(problem.contains(QStringLiteral("line 3")));

  OpenWindow(start, path_);
  const char* screenshot = std::getenv("ARTICLECHECK_SCREENSHOT_REFUSED_LINES");
  act_ = [&](SettingsDialog* dialog) {
    const QString notice = dialog->Notice();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("设置文件中有无法识别的行，保存时将改为注释")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("第 3 行（cookie_list）：值含有控制字符")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("第 4 行："))) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("S3CR3T")));
    EXPECT_EQ(dialog->Field(SettingField::kSearchHost)->text(), QStringLiteral("s.example"));
    EXPECT_EQ(dialog->Field(SettingField::kProxy)->text(), QStringLiteral("http://p:1"));
    EXPECT_EQ(dialog->Field(SettingField::kCookieList)->text(), QString());
    if (screenshot != nullptr && *screenshot != '\0') {
      dialog->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
      ASSERT_TRUE(dialog->grab().save(QString::fromLocal8Bit(screenshot), "PNG")) << screenshot;
    }
    EXPECT_TRUE(dialog->Save()) << dialog->Notice().toStdString();
  };
  window_->OpenSettings();

  EXPECT_EQ(ReadFile(path_),
            "# mine\nsearch_host = s.example\n# cookie_list = " + std::string(kSecret) +
                "\x01\n# this line has no equals sign\n"
                "proxy = http://p:1\n");
  Settings loaded;
  std::string error;
  ASSERT_TRUE(LoadSettings(path_, &loaded, &error)) << error;
  EXPECT_EQ(loaded.search_host, "s.example");
  EXPECT_EQ(window_->settings().proxy, "http://p:1");
}

TEST_F(SettingsDialogTest, TheNextCheckUsesTheSavedValuesAndTheRunningOneKeepsItsOwn) {
  // Slow enough answers that the check still runs while the dialog saves.
  service_ = std::make_unique<ServiceProcess>(std::vector<std::string>{
      "--corpus", ARTICLECHECK_SOURCE_DIR "/tools/corpus", "--latency-ms", "150"});
  ASSERT_TRUE(service_->started()) << service_->error();
  Settings start;
  start.search_host = start.article_host = service_->host();
  start.ca_file = service_->ca_file();
  OpenWindow(start, path_);

  window_->OnCheckClicked();
  // Nothing listens on port 1: searches sent there fail at once.
  act_ = [](SettingsDialog* dialog) {
    dialog->Field(SettingField::kSearchHost)->setText(QStringLiteral("127.0.0.1:1"));
    EXPECT_TRUE(dialog->Save()) << dialog->Notice().toStdString();
  };
  window_->OpenSettings();
  ASSERT_TRUE(window_->controller()->WaitUntilIdle(60s));
  Drain();
  EXPECT_EQ(List()->rowCount(), 1);
  EXPECT_EQ(Status1(), QStringLiteral("检测成功，双击查看相似文章……"));

  window_->OnCheckClicked();
  ASSERT_TRUE(window_->controller()->WaitUntilIdle(60s));
  Drain();
  EXPECT_EQ(List()->rowCount(), 0);
  EXPECT_EQ(Status1(),
            QStringLiteral("检测未完成：所有句子都未能检索（无法连接服务器），结果不可靠。"));
}

TEST_F(SettingsDialogTest, DialogScreenshot) {
  const char* out = std::getenv("ARTICLECHECK_SCREENSHOT_DIALOG");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "ARTICLECHECK_SCREENSHOT_DIALOG not set";
  OpenWindow(Settings(), path_);
  // The result list's context menu, as a right click opens it.
  std::unique_ptr<QMenu> menu = window_->MakeResultMenu();
  menu->popup(List()->viewport()->mapToGlobal(QPoint(40, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
  ASSERT_TRUE(window_->screen()->grabWindow(0).save(QString::fromLocal8Bit(out) +
                                                    QStringLiteral(".menu.png")));
  menu->close();
  // As a user sees it: the engine's words in Chinese, a wrong value in every
  // field that can hold one (a cookie field keeps only its pairs).
  SetUpTranslation(Language::kSimplifiedChinese);
  act_ = [out](SettingsDialog* dialog) {
    dialog->Field(SettingField::kCookieList)->setText(QString::fromUtf8(kSecret));
    dialog->Field(SettingField::kSearchHost)->setText(QStringLiteral("m.example/s"));
    dialog->Field(SettingField::kArticleHost)->setText(QStringLiteral("https://a.example/"));
    dialog->Field(SettingField::kProxy)->setText(QStringLiteral("ftp//nonsense"));
    dialog->Field(SettingField::kCaFile)->setText(QStringLiteral("/nonexistent/ca.pem"));
    dialog->Field(SettingField::kMemoryMinutes)->setText(QStringLiteral("-5"));
    // Shown before the messages come, as a user presses 保存 in it.
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->Save();
    Drain();
    ASSERT_TRUE(dialog->grab().save(QString::fromLocal8Bit(out), "PNG")) << out;
  };
  window_->OpenSettings();
}

}  // namespace
}  // namespace articlecheck
