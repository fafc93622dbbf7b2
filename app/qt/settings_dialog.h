// SettingsDialog: edits the settings of the checks and saves them in the
// settings file. Fields: search host, article host, cookie list (masked, with
// a toggle that shows it), proxy, an extra CA file (with a file chooser) and
// how long the memory of earlier checks is used.
//
// The cookie field takes a pasted "Cookie:" header line or a browser's "copy
// as cURL" command and keeps only the cookie pairs. Saving checks every
// field with the settings file's rules (SettingsForm) and shows a wrong value
// beside its field; then nothing is written. A file that cannot be written
// stays as it was and the dialog says why. The cookie list is never shown
// in a message.
//
// The dialog shows the settings file's own values whenever it can be read,
// also when the window could not use it (StartSettingsForm), and opens with
// a notice of what saving will mend: the lines the loader refuses, named by
// number and key, become comments, and a file holding a cookie list others
// may read becomes private.
#ifndef ARTICLECHECK_APP_QT_SETTINGS_DIALOG_H_
#define ARTICLECHECK_APP_QT_SETTINGS_DIALOG_H_

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "storage/private_file.h"

namespace articlecheck {

class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows the values of the file at `settings_path`, or `current` when there
  // is no such file or it cannot be read. Saving writes to `settings_path`
  // ("" means there is no place for a settings file: saving says so) through
  // `calls`.
  SettingsDialog(const Settings& current, std::string settings_path, QWidget* parent = nullptr,
                 FileSystemCalls& calls = FileSystemCalls::Real());

  // The settings written by the last successful save (the ones shown at
  // first until then).
  const Settings& saved() const { return saved_; }

  // Replaces the file chooser of the CA field (a QFileDialog by default):
  // returns the path chosen, or "" when the choice was cancelled.
  void SetFileChooser(std::function<QString(QWidget* owner, const QString& start)> chooser) {
    choose_file_ = std::move(chooser);
  }

  // The editor of `field`; the cookie one is masked until the toggle shows it.
  QLineEdit* Field(SettingField field) const { return fields_.at(field); }
  // The message beside `field`: "" when its value is fine.
  QString FieldProblem(SettingField field) const { return problems_.at(field)->text(); }
  // The message under the fields: what saving will mend in the file (when
  // the dialog opens), why the last save failed, or what a paste into the
  // cookie field kept; "" when there is nothing to say.
  QString Notice() const { return notice_->text(); }
  QCheckBox* ShowCookiesToggle() const { return show_cookies_; }
  QPushButton* BrowseButton() const { return browse_; }
  QPushButton* SaveButton() const { return save_; }

  // Checks the fields and, when every one is fine, saves and closes the
  // dialog as accepted; otherwise it stays open with the problems shown.
  // True when saved.
  bool Save();
  // Opens the file chooser and puts the chosen path into the CA field.
  void ChooseCaFile();

 protected:
  bool event(QEvent* event) override;

 private:
  // The field's caption, `editor_row`, the message under it and, when
  // given, a hint under that, in one column of growing height.
  // The fields with their labels, hints and problem lines; the save and
  // cancel buttons.
  QFormLayout* BuildFields();
  QDialogButtonBox* BuildButtons();
  void AddRow(QFormLayout* form, SettingField field, QWidget* editor_row, QLabel* hint = nullptr);
  void OnCookieTextEdited(const QString& text);
  void SetNotice(const QString& text, bool is_problem);
  // Makes the dialog at least as tall as its texts need at its width.
  void KeepTextsWhole();

  const std::string settings_path_;
  FileSystemCalls& calls_;
  Settings saved_;
  // The refused lines of the file the dialog opened on, which saving
  // comments out.
  std::vector<int> comment_out_;
  std::map<SettingField, QLineEdit*> fields_;
  std::map<SettingField, QLabel*> problems_;
  QCheckBox* show_cookies_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPushButton* save_ = nullptr;
  QLabel* notice_ = nullptr;
  std::function<QString(QWidget*, const QString&)> choose_file_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_QT_SETTINGS_DIALOG_H_
