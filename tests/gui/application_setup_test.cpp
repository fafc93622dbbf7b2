// The application's one-time set-up: Qt's own texts in the window's language
// and the program's icon, whatever the locale and wherever it was started.
#include "app/qt/application_setup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "tests/gui/qt_test_environment.h"

namespace articlecheck {
namespace {

bool HasChinese(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
  }
  return false;
}

class ApplicationSetupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The test binary runs under LANG=C: Qt's texts must not follow it.
    ASSERT_TRUE(PrepareApplication(*qobject_cast<QApplication*>(QCoreApplication::instance())))
        << "Qt's Chinese translations (qtbase_zh_CN.qm) were not found";
  }
};

TEST_F(ApplicationSetupTest, EditBoxMenuSpeaksChinese) {
  QPlainTextEdit edit;
  edit.setPlainText(QStringLiteral("文字"));
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  int actions = 0;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    ++actions;
    EXPECT_TRUE(HasChinese(action->text())) << action->text().toStdString();
  }
  EXPECT_GE(actions, 5);  // undo, redo, cut, copy, paste, delete, select all
}

TEST_F(ApplicationSetupTest, MessageBoxButtonsSpeakChinese) {
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_TRUE(HasChinese(box.button(QMessageBox::Ok)->text()))
      << box.button(QMessageBox::Ok)->text().toStdString();
  EXPECT_TRUE(HasChinese(box.button(QMessageBox::Cancel)->text()));
}

TEST_F(ApplicationSetupTest, WindowHasTheProgramIconWithoutAnInstalledTheme) {
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_FALSE(icon.pixmap(64, 64).isNull());
}

}  // namespace
}  // namespace articlecheck
