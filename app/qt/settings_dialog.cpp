#include "app/qt/settings_dialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

#include "app/shared/settings_file_problem.h"
#include "app/shared/settings_texts.h"
#include "settings/settings_form.h"
#include "settings/settings_writer.h"

namespace articlecheck {
namespace {

// A "copy as cURL" command with all its headers runs to a few kilobytes;
// QLineEdit's own limit (32767) could cut one short of its cookie header.
constexpr int kMaxFieldLength = 1 << 20;

QString FromUtf16(const std::u16string& text) { return QString::fromStdU16String(text); }

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), text.size()); }

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

SettingsDialog::SettingsDialog(const Settings& current, std::string settings_path, QWidget* parent,
                               FileSystemCalls& calls)
    : QDialog(parent), settings_path_(std::move(settings_path)), calls_(calls) {
  const SettingsFormStart start = StartSettingsForm(settings_path_, current);
  saved_ = start.settings;
  comment_out_ = start.CommentOut();
  setObjectName(QStringLiteral("设置"));
  setWindowTitle(QString::fromUtf16(kSettingsDialogTitle));
  setModal(true);

  QFormLayout* form = BuildFields();

  notice_ = new QLabel;
  notice_->setObjectName(QStringLiteral("notice"));
  notice_->setWordWrap(true);
  notice_->setTextFormat(Qt::PlainText);
  notice_->hide();

  QDialogButtonBox* buttons = BuildButtons();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(notice_);
  layout->addWidget(buttons);

  // Return saves from every field. A button made default before it sits in
  // the dialog is not the dialog's own default, and on showing, the dialog
  // would make the first auto-default button after the focus (the CA
  // chooser) its default instead; so no button is auto-default, and 保存 is
  // made default once it is the dialog's.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  save_->setDefault(true);

  const SettingsDialogNotice opening = OpeningNotice(start);
  SetNotice(FromUtf16(opening.text), opening.is_problem);
}

QFormLayout* SettingsDialog::BuildFields() {
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  for (SettingField field : kSettingFields) {
    auto* edit = new QLineEdit(FromUtf8(SettingValue(saved_, field)));
    edit->setObjectName(QString::fromLatin1(SettingKey(field)));
    edit->setMaxLength(kMaxFieldLength);
    edit->setMinimumWidth(320);
    edit->setPlaceholderText(FromUtf16(SettingPlaceholder(field)));
    fields_[field] = edit;
  }

  QLineEdit* cookies = fields_[SettingField::kCookieList];
  cookies->setEchoMode(QLineEdit::Password);
  show_cookies_ = new QCheckBox(QString::fromUtf16(kShowCookiesToggle));
  connect(show_cookies_, &QCheckBox::toggled, this, [cookies](bool shown) {
    cookies->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  });
  connect(cookies, &QLineEdit::textEdited, this, &SettingsDialog::OnCookieTextEdited);
  auto* cookie_row = new QWidget;
  auto* cookie_layout = new QHBoxLayout(cookie_row);
  cookie_layout->setContentsMargins(0, 0, 0, 0);
  cookie_layout->addWidget(cookies);
  cookie_layout->addWidget(show_cookies_);

  QLineEdit* ca_file = fields_[SettingField::kCaFile];
  browse_ = new QPushButton(QString::fromUtf16(kBrowseButtonText));
  connect(browse_, &QPushButton::clicked, this, &SettingsDialog::ChooseCaFile);
  auto* ca_row = new QWidget;
  auto* ca_layout = new QHBoxLayout(ca_row);
  ca_layout->setContentsMargins(0, 0, 0, 0);
  ca_layout->addWidget(ca_file);
  ca_layout->addWidget(browse_);

  AddRow(form, SettingField::kSearchHost, fields_[SettingField::kSearchHost]);
  AddRow(form, SettingField::kArticleHost, fields_[SettingField::kArticleHost]);
  auto* cookie_hint = new QLabel(QString::fromUtf16(kCookieHint));
  cookie_hint->setWordWrap(true);
  AddRow(form, SettingField::kCookieList, cookie_row, cookie_hint);
  AddRow(form, SettingField::kProxy, fields_[SettingField::kProxy]);
  AddRow(form, SettingField::kCaFile, ca_row);
  AddRow(form, SettingField::kMemoryMinutes, fields_[SettingField::kMemoryMinutes]);
  AddRow(form, SettingField::kSearchBudget, fields_[SettingField::kSearchBudget]);
  AddRow(form, SettingField::kSearchIntervalMs, fields_[SettingField::kSearchIntervalMs]);
  AddRow(form, SettingField::kOwnAddresses, fields_[SettingField::kOwnAddresses]);
  return form;
}

QDialogButtonBox* SettingsDialog::BuildButtons() {
  auto* buttons = new QDialogButtonBox;
  save_ = buttons->addButton(QString::fromUtf16(kSaveButtonText), QDialogButtonBox::AcceptRole);
  QPushButton* cancel =
      buttons->addButton(QString::fromUtf16(kCancelButtonText), QDialogButtonBox::RejectRole);
  connect(save_, &QPushButton::clicked, this, [this] { Save(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  return buttons;
}

void SettingsDialog::AddRow(QFormLayout* form, SettingField field, QWidget* editor_row,
                            QLabel* hint) {
  auto* problem = new QLabel;
  problem->setObjectName(QString::fromLatin1(SettingKey(field)) + QStringLiteral("_problem"));
  problem->setTextFormat(Qt::PlainText);
  // A long message (the proxy rule) wraps under its field rather than
  // widening the dialog past the screen.
  problem->setWordWrap(true);
  QPalette red = problem->palette();
  red.setColor(QPalette::WindowText, QColor(200, 0, 0));
  problem->setPalette(red);
  problem->hide();
  problems_[field] = problem;

  auto* cell = new QWidget;
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(editor_row);
  column->addWidget(problem);
  if (hint != nullptr) column->addWidget(hint);
  form->addRow(FromUtf16(SettingCaption(field)), cell);
}

bool SettingsDialog::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // A new text (a message under a field, a notice) asks for a new layout; a
  // narrower dialog wraps its texts into more lines.
  if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) KeepTextsWhole();
  return handled;
}

void SettingsDialog::KeepTextsWhole() {
  // Qt keeps a window no smaller than its layout's minimum size, which does
  // not count the lines a wrapped text needs at the window's width: a message
  // appearing under a field would squeeze the texts around it, cutting them
  // top and bottom. So the dialog asks for that height itself.
  QLayout* rows = layout();
  if (rows == nullptr) return;
  const int needed = std::max(rows->totalMinimumSize().height(), heightForWidth(width()));
  if (needed != minimumHeight()) setMinimumHeight(needed);
}

void SettingsDialog::SetNotice(const QString& text, bool is_problem) {
  QPalette colours = palette();
  if (is_problem) colours.setColor(QPalette::WindowText, QColor(200, 0, 0));
  notice_->setPalette(colours);
  notice_->setText(text);
  notice_->setVisible(!text.isEmpty());
}

void SettingsDialog::OnCookieTextEdited(const QString& text) {
  // Only a pasted header or command is rewritten; a list being typed stays
  // exactly as typed.
  SettingsForm::CookieInput input = SettingsForm::ReadCookieInput(ToUtf8(text));
  if (!input.replace) return;
  fields_[SettingField::kCookieList]->setText(FromUtf8(input.cookie_list));
  SetNotice(FromUtf16(PastedCookiesNotice(input.read.pairs)), input.read.pairs == 0);
}

void SettingsDialog::ChooseCaFile() {
  QLineEdit* ca_file = fields_[SettingField::kCaFile];
  QString chosen = choose_file_ ? choose_file_(this, ca_file->text())
                                : QFileDialog::getOpenFileName(
                                      this, QString::fromUtf16(kChooseCaFileTitle), ca_file->text(),
                                      QStringLiteral("PEM 证书 (*.pem *.crt);;所有文件 (*)"));
  if (!chosen.isEmpty()) ca_file->setText(chosen);
}

bool SettingsDialog::Save() {
  SettingsForm form(saved_);
  for (SettingField field : kSettingFields) form.SetText(field, ToUtf8(fields_[field]->text()));
  SettingsForm::Result checked = form.Check();
  for (SettingField field : kSettingFields) {
    QLabel* problem = problems_[field];
    problem->setText(FromUtf16(SettingProblemText(checked.problem(field))));
    problem->setVisible(!problem->text().isEmpty());
  }
  if (!checked.ok()) {
    SetNotice(QString::fromUtf16(kSettingsRefusedNotice), true);
    return false;
  }
  std::string error;
  if (!SaveSettings(settings_path_, checked.settings, &error, calls_, comment_out_)) {
    SetNotice(QString::fromUtf16(kSettingsNotWrittenNotice) + FromUtf8(error), true);
    return false;
  }
  saved_ = checked.settings;
  SetNotice(QString(), false);
  accept();
  return true;
}

}  // namespace articlecheck
