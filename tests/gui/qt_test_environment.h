// Included once by every window test binary: one QApplication for the whole
// binary, made before the first test, and the thread checker's view of Qt.
#ifndef ARTICLECHECK_TESTS_GUI_QT_TEST_ENVIRONMENT_H_
#define ARTICLECHECK_TESTS_GUI_QT_TEST_ENVIRONMENT_H_

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

// Qt's libraries (and the GLib under its event loop) are not built for the
// thread checker, which cannot see their locks: memory Qt hands between its
// own threads (its image thread pool, posted events) would look raced. Calls
// out of Qt are not checked; the program's own code still is.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so\n"
         "called_from_lib:libQt6Gui.so\n"
         "called_from_lib:libQt6Widgets.so\n"
         "called_from_lib:libglib-2.0.so\n";
}

namespace articlecheck {
namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[32] = "articlecheck_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};
::testing::Environment* const qt_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_GUI_QT_TEST_ENVIRONMENT_H_
