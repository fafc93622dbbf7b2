// CheckSession: a window's side of its checks, the same in every window: the
// engine (CheckController), the window's one update queue, the presenter and
// the feed between them, and what the window's buttons and menu do to them.
// A window makes one, hands it its surface, and forwards its events here;
// it draws what the presenter tells the surface and shows the boxes and
// dialogs the answers ask for.
//
// Window's thread only, except events(), whose calls come from any thread.
#ifndef ARTICLECHECK_APP_SHARED_CHECK_SESSION_H_
#define ARTICLECHECK_APP_SHARED_CHECK_SESSION_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/shared/check_presenter.h"
#include "app/shared/presenter_feed.h"
#include "app/shared/view_updates.h"
#include "app/shared/window_surface.h"
#include "check/check_controller.h"
#include "check/check_events.h"
#include "data/text.h"
#include "settings/settings.h"

namespace articlecheck {

class CheckSession {
 public:
  // `surface` is not owned and must outlive the session's Close. `settings`
  // are those the checks start with. `wake` asks the window's thread to
  // call RunPending soon (ViewUpdates). `read_text` reads the edit box as
  // GBK, with CR LF line ends; window's thread.
  CheckSession(WindowSurface& surface, Settings settings, std::function<void()> wake,
               std::function<Text()> read_text);
  // Close.
  ~CheckSession();
  CheckSession(const CheckSession&) = delete;
  CheckSession& operator=(const CheckSession&) = delete;

  // The window exists: the engine starts.
  void Open();
  // The window is closing: stops and joins every thread of every check, then
  // drops whatever they queued; nothing reaches the surface afterwards.
  // Again is harmless.
  void Close();
  // Runs the updates queued for the window (after `wake`).
  void RunPending() { updates_.RunPending(); }

  // 检测. Empties the list and starts a check of the edit box's text,
  // replacing the running one, if any, so that nothing of it shows any
  // more. An empty box while a check runs leaves that check, its rows and
  // its verdict alone. True when the person must be reminded to paste a
  // text first (the box is empty).
  bool PressCheck();
  // Before 检测: for an edit box whose check would send clearly more
  // searches than the search service tolerates (check/search_plan.h), the
  // question to ask (the estimated searches and time, the budget as the way
  // out; 是 checks all the same); "" when no question is needed.
  std::u16string LargeCheckQuestion();
  // 关闭: stops the running check, if any; the list, the status text and the
  // addresses already listed stay.
  void StopRun();
  // The person selected `row` (-1: none) of the list; `box_text` is the edit
  // box's text as the box counts positions.
  void SelectRow(int row, std::u16string_view box_text);
  // Writes the report of the last finished check to `path` (UTF-8); false,
  // with *error saying why in one line, when it could not. False with an
  // empty *error before a check finished.
  bool ExportReport(const std::string& path, std::string* error) const;

  // The settings the next check starts with; a running check keeps its own.
  const Settings& settings() const { return settings_; }
  void SetSettings(Settings settings);

  // Where the check's threads tell their events (any thread).
  CheckEvents& events() { return feed_; }
  // The edit box's text, as the engine reads it (PresenterFeed::ReadText).
  Text ReadText() { return feed_.ReadText(); }
  const CheckPresenter& presenter() const { return presenter_; }
  // The engine; null before Open and once the session is closing.
  CheckController* controller() { return controller_.get(); }

 private:
  ViewUpdates updates_;
  CheckPresenter presenter_;
  PresenterFeed feed_;
  Settings settings_;
  // Destroyed first: its threads tell the feed until they are joined.
  std::unique_ptr<CheckController> controller_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_CHECK_SESSION_H_
