// MainWindow: the program's one window. The user pastes a text into the edit
// box and presses 检测 (Check); the list shows the address of an article that
// holds the text, the status bar says how the check goes, and a double-click
// on a listed address opens it in the web browser. 关闭 (Close) stops a
// running check; closing the window stops it too.
//
// Geometry and texts are those of app/shared/window_layout.h and
// app/shared/window_captions.h: a client area of 624 x 409 pixels that cannot
// be resized, every control at its fixed place relative to its parent.
//
// What the window shows of a check comes from the shared presenter through
// its CheckSession (app/shared/check_session.h): the window is the
// presenter's WindowSurface and only draws. The check's events reach the
// window's thread through the session's update queue; nothing reaches the
// widgets once the window has begun to close.
#ifndef ARTICLECHECK_APP_QT_MAIN_WINDOW_H_
#define ARTICLECHECK_APP_QT_MAIN_WINDOW_H_

#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/qt/result_list.h"
#include "app/qt/status_bar.h"
#include "app/shared/check_session.h"
#include "app/shared/window_surface.h"
#include "check/check_controller.h"
#include "check/check_events.h"
#include "check/check_outcome.h"
#include "settings/settings.h"
#include "storage/private_file.h"

namespace articlecheck {

// How the window reaches the desktop. An empty member uses the real thing;
// tests put observers here instead.
struct WindowHooks {
  // Shows an information box with one OK button, modal to the application and
  // owned by `owner`; returns when it is closed.
  std::function<void(QWidget* owner, const QString& title, const QString& text)> show_message;
  // Opens a web address in the desktop's browser.
  std::function<void(const QUrl& url)> open_url;
  // Runs a modal dialog of the window until it is closed (QDialog::exec).
  std::function<void(QDialog* dialog)> run_dialog;
  // The system calls through which the settings dialog writes the settings
  // file; null for the real ones.
  FileSystemCalls* settings_file_calls = nullptr;
  // Asks where to save the check report, suggesting `suggested`; "" when the
  // person cancels.
  std::function<QString(QWidget* owner, const QString& suggested)> choose_report_path;
  // Asks a yes-or-no question, modal to the window; true for 是.
  std::function<bool(QWidget* owner, const QString& title, const QString& text)> ask;
};

class MainWindow : public QWidget, public WindowSurface {
  Q_OBJECT

 public:
  // `settings` drive the checks. `startup_problem`, when not empty, is shown
  // once in a message box as soon as the event loop runs (a settings file
  // that could not be used, say). The settings dialog saves into
  // `settings_path` ("" when there is no place for a settings file).
  explicit MainWindow(Settings settings, QString startup_problem = QString(),
                      WindowHooks hooks = {}, std::string settings_path = {});
  // Stops the check's threads and waits for them before any widget goes.
  ~MainWindow() override;

  // The edit box's text as a check reads it (GBK, CR LF line ends). On the
  // window's thread; anywhere else the text the window's thread read last.
  Text ReadText() { return session_.ReadText(); }
  // Where a check's threads tell their events; any thread.
  CheckEvents& events() { return session_.events(); }

  // Event handlers, on the window's thread.
  void OnWindowCreated();
  void OnWindowClosing();
  void OnCheckClicked();
  void OnCloseClicked();
  void OnResultDoubleClicked();
  // The selected row's article: its sentences are highlighted in the edit
  // box (background only; the text stays as it is). No selection, no
  // highlight.
  void OnResultSelectionChanged();
  // Asks for a file and writes the report of the last finished check to it;
  // a failure is shown in a message box.
  void ExportReport();

  // Stops the running check, if any; the list, the status text and the
  // addresses already reported stay as they are.
  void StopRun();
  // The engine behind the window; null once the window has begun to close.
  CheckController* controller() { return session_.controller(); }

  // Opens `address` in the browser when it is a web address (IsWebAddress);
  // any other text, the empty one included, opens nothing.
  void OpenAddress(const Text& address);

  // The settings dialog (Ctrl+, or the result list's context menu). Saved
  // settings take effect with the next check; a running check keeps its own.
  void OpenSettings();
  // The settings the next check starts with.
  const Settings& settings() const { return session_.settings(); }
  // The result list's context menu, as a right click opens it: 打开,
  // 复制地址, 导出检测报告…, 设置…
  std::unique_ptr<QMenu> MakeResultMenu();
  // The outcome of the last finished check; null before one finished.
  const CheckOutcome* last_outcome() const { return session_.presenter().last_outcome(); }

  // WindowSurface: drawing what the presenter says; window's thread.
  void ShowStatusText(const std::u16string& text) override;
  void ShowStatusTips(const StatusTips& tips) override;
  void ShowProgress(int percent) override;  // nothing to draw: no taskbar progress here
  void AppendRow(const ResultRow& row) override;
  void ClearRows() override;
  void ShowHighlight(const std::vector<SentenceSpan>& spans) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A click on the feedback label opens the feedback address.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  // Ctrl+Return, Ctrl+Enter and F5 press 检测; Ctrl+, opens the settings.
  void AddShortcuts();
  void CentreOnScreen();
  void ShowMessage(const QString& title, const QString& text);
  // True when the person answers 是 (through hooks_.ask when set).
  bool Ask(const QString& title, const QString& text);
  // OpenAddress for a text already in UTF-16.
  void OpenWebAddress(const std::u16string& address);
  // Runs the updates the check's threads queued for the window.
  Q_INVOKABLE void RunPendingUpdates();

  const std::string settings_path_;
  const QString startup_problem_;
  const WindowHooks hooks_;

  // Controls, owned by their parents.
  QFrame* top_panel_ = nullptr;          // 外形框1
  QLabel* title_label_ = nullptr;        // 标签1
  QLabel* contact_label_ = nullptr;      // 标签2
  QFrame* main_panel_ = nullptr;         // 外形框2
  QPushButton* check_button_ = nullptr;  // 按钮_检测
  QPushButton* close_button_ = nullptr;  // 按钮_关闭
  QGroupBox* text_group_ = nullptr;      // 分组框1
  QPlainTextEdit* text_edit_ = nullptr;  // 编辑框_检测内容
  QGroupBox* result_group_ = nullptr;    // 分组框2
  ResultList* result_list_ = nullptr;    // 超级列表框1
  StatusBar* status_bar_ = nullptr;      // 状态条

  // Destroyed before the widgets: it joins the check's threads.
  CheckSession session_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_QT_MAIN_WINDOW_H_
