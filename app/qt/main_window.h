// MainWindow: the program's one window. The user pastes a text into the edit
// box and presses 检测 (Check); the list shows the address of an article that
// holds the text, the status bar says how the check goes, and a double-click
// on a listed address opens it in the web browser. 关闭 (Close) stops a
// running check; closing the window stops it too.
//
// Geometry: the client area is 624 x 409 pixels and cannot be resized. The
// two panels are 626 pixels wide at x = -1, so they cover the client width
// with their side borders just outside it; the status bar takes the bottom 20
// pixels (top at 389). Every other control sits at its fixed place relative
// to its parent.
//
// The window is the check's CheckView. The check's threads call it from any
// thread; each call is queued to the window's thread in call order, and
// nothing reaches the widgets once the window has begun to close.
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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/qt/result_list.h"
#include "app/qt/status_bar.h"
#include "check/check_controller.h"
#include "check/check_view.h"
#include "settings/settings.h"
#include "storage/private_file.h"
#include "threads/mutex.h"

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
};

class MainWindow : public QWidget, public CheckView {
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

  // CheckView. ReadText belongs on the window's thread; anywhere else it
  // returns the text the window's thread read last. The other calls may come
  // from any thread.
  Text ReadText() override;
  void SetStatusText(int part, const Text& text) override;
  int AddRow() override;
  void SetItemText(int row, int column, const Text& text) override;
  void OnArticleReported(const ReportedArticle& article) override;
  // While a check runs, the status bar's tooltip says how far it is.
  void OnProgress(const CheckProgress& progress) override;
  void OnCheckFinished(const CheckOutcome& outcome) override;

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
  CheckController* controller() { return controller_.get(); }

  // Opens `address` in the browser when it is a web address ("http://" or
  // "https://"); any other text, the empty one included, opens nothing.
  void OpenAddress(const Text& address);

  // The settings dialog (Ctrl+, or the result list's context menu). Saved
  // settings take effect with the next check; a running check keeps its own.
  void OpenSettings();
  // The settings the next check starts with.
  const Settings& settings() const { return settings_; }
  // The result list's context menu, as a right click opens it: 打开,
  // 复制地址, 导出检测报告…, 设置…
  std::unique_ptr<QMenu> MakeResultMenu();
  // The outcome of the last finished check; null before one finished.
  const CheckOutcome* last_outcome() const { return last_outcome_ ? &*last_outcome_ : nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  // Ctrl+Return, Ctrl+Enter and F5 press 检测; Ctrl+, opens the settings.
  void AddShortcuts();
  void CentreOnScreen();
  void ShowMessage(const QString& title, const QString& text);
  // Empties the result list and restarts its row numbering. Window's thread.
  void ClearResults();
  // Forgets the view updates queued so far. Window's thread.
  void DropQueuedUpdates();
  // Queues `update` to run on the window's thread after every update queued
  // before it; dropped once the window has begun to close. Any thread.
  void Post(std::function<void()> update) ARTICLECHECK_EXCLUDES(mutex_);
  // The list generation of the calling thread's last AddRow (the current one
  // when it added none), so that its row updates land in that list.
  int GenerationOfThisThread() ARTICLECHECK_EXCLUDES(mutex_);
  // Post with mutex_ already held.
  void PostLocked(std::function<void()> update) ARTICLECHECK_REQUIRES(mutex_);
  // generation_ read on the window's thread, which alone writes it and may
  // therefore read it without the lock.
  int WindowThreadGeneration() const ARTICLECHECK_NO_THREAD_SAFETY_ANALYSIS { return generation_; }
  // Runs the queued updates in order. Window's thread.
  Q_INVOKABLE void RunPendingUpdates();

  Settings settings_;
  // The settings of the check started last. Window's thread.
  Settings check_settings_;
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

  // Guards everything below, which the check's threads share with the
  // window's thread.
  Mutex mutex_;
  // View updates waiting for the window's thread, oldest first.
  std::vector<std::function<void()>> pending_ ARTICLECHECK_GUARDED_BY(mutex_);
  // A RunPendingUpdates call is queued and has not started yet.
  bool run_posted_ ARTICLECHECK_GUARDED_BY(mutex_) = false;
  // The window has begun to close: updates are dropped.
  bool closing_ ARTICLECHECK_GUARDED_BY(mutex_) = false;
  // Rows handed out by AddRow in the list's current generation; the queued
  // inserts catch up with it in order.
  int next_row_ ARTICLECHECK_GUARDED_BY(mutex_) = 0;
  // Raised each time the list is emptied; an update made for an earlier
  // generation is dropped. Written only on the window's thread (see
  // WindowThreadGeneration).
  int generation_ ARTICLECHECK_GUARDED_BY(mutex_) = 0;
  // The generation of each thread's last AddRow, so that its following
  // SetItemText lands in the list it added the row to.
  std::map<std::thread::id, int> row_generation_ ARTICLECHECK_GUARDED_BY(mutex_);
  // The edit box text as ReadText last read it on the window's thread.
  Text last_text_ ARTICLECHECK_GUARDED_BY(mutex_);
  // The last finished check's outcome, for its report. Window's thread only.
  std::optional<CheckOutcome> last_outcome_;

  // Destroyed first: its threads call this object until they are joined.
  std::unique_ptr<CheckController> controller_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_QT_MAIN_WINDOW_H_
