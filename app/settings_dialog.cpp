/*
 * Builds a modal settings dialog with one line edit per setting field, seeded from the current
 * settings. Each edit sits in a cell above a hidden red label that shows that field's problem.
 * Save copies every field's text into a SettingsForm and shows each field's problem from its
 * Check. Only when every field passes does it write the file with SaveSettings, then keeps the
 * result as saved_ and accepts. The cookie edit is masked unless its checkbox is ticked, and a
 * pasted header is cut down to its cookie list as it is edited; the CA file row adds a browse
 * button.
 */
#include "app/settings_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

#include "engine/settings_form.h"
#include "engine/settings_writer.h"

namespace articlecheck {
namespace {

// A "copy as cURL" command with all its headers runs to a few kilobytes;
// QLineEdit's own limit (32767) could cut one short of its cookie header.
constexpr int kMaxFieldLength = 1 << 20;

// Maps a check result to the message under its field; kNone gives an empty string, which Save
// takes as "hide the label".
QString ProblemText(SettingProblem problem) {
  switch (problem) {
    case SettingProblem::kNone:
      return QString();
    case SettingProblem::kControlCharacter:
      return QStringLiteral("含有控制字符（如换行），不能使用。");
    case SettingProblem::kNotHost:
      return QStringLiteral("应为主机名，可带端口，例如 m.baidu.com 或 127.0.0.1:8443。");
    case SettingProblem::kUnreadableFile:
      return QStringLiteral("无法读取这个文件。");
    case SettingProblem::kNotMinutes:
      return QStringLiteral("应为 0 到 %1 之间的整数（0 表示不使用以往检测的记录）。")
          .arg(kMaxMemoryMinutes);
  }
  // Reached only for a value outside the listed enumerators; the empty text keeps the label
  // hidden.
  return QString();
}

// The size is passed explicitly, so the whole string converts even if it holds zero bytes.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), text.size()); }

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

// saved_ starts as `current` and is the base the form in Save builds on, so any part of Settings
// that has no field here keeps its value.
SettingsDialog::SettingsDialog(const Settings& current, std::string settings_path, QWidget* parent,
                               FileSystemCalls& calls)
    : QDialog(parent), settings_path_(std::move(settings_path)), calls_(calls), saved_(current) {
  setObjectName(QStringLiteral("设置"));
  setWindowTitle(QStringLiteral("设置"));
  setModal(true);

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  // Every editor is created and stored in fields_ first, because the lookups below index fields_
  // by field.
  for (SettingField field : kSettingFields) {
    auto* edit = new QLineEdit(FromUtf8(SettingValue(current, field)));
    edit->setObjectName(QString::fromLatin1(SettingKey(field)));
    edit->setMaxLength(kMaxFieldLength);
    edit->setMinimumWidth(320);
    fields_[field] = edit;
  }

  QLineEdit* cookies = fields_[SettingField::kCookieList];
  // The cookie list is masked by default; the checkbox's lambda switches the echo mode both ways.
  cookies->setEchoMode(QLineEdit::Password);
  cookies->setPlaceholderText(QStringLiteral("名称=值; 名称=值"));
  show_cookies_ = new QCheckBox(QStringLiteral("显示"));
  connect(show_cookies_, &QCheckBox::toggled, this, [cookies](bool shown) {
    cookies->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  });
  // textEdited, unlike textChanged, is not emitted by setText, so the rewrite in
  // OnCookieTextEdited does not call itself again.
  connect(cookies, &QLineEdit::textEdited, this, &SettingsDialog::OnCookieTextEdited);
  auto* cookie_row = new QWidget;
  auto* cookie_layout = new QHBoxLayout(cookie_row);
  cookie_layout->setContentsMargins(0, 0, 0, 0);
  cookie_layout->addWidget(cookies);
  cookie_layout->addWidget(show_cookies_);

  QLineEdit* ca_file = fields_[SettingField::kCaFile];
  ca_file->setPlaceholderText(QStringLiteral("不填则只用系统的证书"));
  browse_ = new QPushButton(QStringLiteral("浏览…"));
  connect(browse_, &QPushButton::clicked, this, &SettingsDialog::ChooseCaFile);
  auto* ca_row = new QWidget;
  auto* ca_layout = new QHBoxLayout(ca_row);
  ca_layout->setContentsMargins(0, 0, 0, 0);
  ca_layout->addWidget(ca_file);
  ca_layout->addWidget(browse_);

  fields_[SettingField::kProxy]->setPlaceholderText(QStringLiteral("不填则不用代理"));

  AddRow(form, SettingField::kSearchHost, QStringLiteral("搜索服务主机："),
         fields_[SettingField::kSearchHost]);
  AddRow(form, SettingField::kArticleHost, QStringLiteral("文章平台主机："),
         fields_[SettingField::kArticleHost]);
  AddRow(form, SettingField::kCookieList, QStringLiteral("Cookie："), cookie_row);
  auto* cookie_hint =
      new QLabel(QStringLiteral("可直接粘贴浏览器里的 Cookie 请求头，或“复制为 cURL”的整条命令，"
                                "只保留其中的 Cookie。"));
  cookie_hint->setWordWrap(true);
  // An empty caption puts the hint under the cookie row without a label of its own.
  form->addRow(QString(), cookie_hint);
  AddRow(form, SettingField::kProxy, QStringLiteral("代理："), fields_[SettingField::kProxy]);
  AddRow(form, SettingField::kCaFile, QStringLiteral("额外的 CA 证书："), ca_row);
  fields_[SettingField::kMemoryMinutes]->setPlaceholderText(QStringLiteral("分钟；0 表示不使用"));
  AddRow(form, SettingField::kMemoryMinutes, QStringLiteral("记录保留（分钟）："),
         fields_[SettingField::kMemoryMinutes]);

  notice_ = new QLabel;
  notice_->setObjectName(QStringLiteral("notice"));
  notice_->setWordWrap(true);
  // Plain text, so an error message from SaveSettings is shown as is, never read as markup.
  notice_->setTextFormat(Qt::PlainText);
  notice_->hide();

  auto* buttons = new QDialogButtonBox;
  save_ = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  save_->setDefault(true);
  // The dialog closes only through Save's accept(), because the box's accepted signal is left
  // unconnected; a failed check or write keeps it open.
  connect(save_, &QPushButton::clicked, this, [this] { Save(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(notice_);
  layout->addWidget(buttons);
}

// Save looks up problems_ for each entry of kSettingFields, so each such field needs its own
// AddRow call.
void SettingsDialog::AddRow(QFormLayout* form, SettingField field, const QString& caption,
                            QWidget* editor_row) {
  auto* problem = new QLabel;
  problem->setObjectName(QString::fromLatin1(SettingKey(field)) + QStringLiteral("_problem"));
  problem->setTextFormat(Qt::PlainText);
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
  form->addRow(caption, cell);
}

void SettingsDialog::SetNotice(const QString& text, bool is_problem) {
  // The dialog's own palette is taken each time, so a notice that follows a red one is drawn in
  // the normal colour.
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
  // replace is false while a cookie list is typed by hand; the text is then left untouched.
  if (!input.replace) return;
  fields_[SettingField::kCookieList]->setText(FromUtf8(input.cookie_list));
  // For example, a paste holding three pairs says three were taken, in the normal colour; one
  // holding none is shown in red.
  SetNotice(input.read.pairs > 0
                ? QStringLiteral("已从粘贴的内容中取出 %1 个 Cookie。").arg(input.read.pairs)
                : QStringLiteral("粘贴的内容里没有 Cookie。"),
            input.read.pairs == 0);
}

void SettingsDialog::ChooseCaFile() {
  QLineEdit* ca_file = fields_[SettingField::kCaFile];
  // A choose_file_ hook, when set, stands in for the native file dialog; it gets the current text
  // as the starting point.
  QString chosen = choose_file_ ? choose_file_(this, ca_file->text())
                                : QFileDialog::getOpenFileName(
                                      this, QStringLiteral("选择 CA 证书文件"), ca_file->text(),
                                      QStringLiteral("PEM 证书 (*.pem *.crt);;所有文件 (*)"));
  // An empty answer means the choice was cancelled, so the old path stays.
  if (!chosen.isEmpty()) ca_file->setText(chosen);
}

bool SettingsDialog::Save() {
  SettingsForm form(saved_);
  for (SettingField field : kSettingFields) form.SetText(field, ToUtf8(fields_[field]->text()));
  SettingsForm::Result checked = form.Check();
  for (SettingField field : kSettingFields) {
    QLabel* problem = problems_[field];
    problem->setText(ProblemText(checked.problem(field)));
    // Each label is refreshed on every save, so a problem that has been corrected disappears.
    problem->setVisible(!problem->text().isEmpty());
  }
  if (!checked.ok()) {
    SetNotice(QStringLiteral("有的设置不对，请按提示改正；设置没有保存。"), true);
    return false;
  }
  std::string error;
  // Nothing is accepted when the write fails; the notice appends the writer's error text.
  if (!SaveSettings(settings_path_, checked.settings, &error, calls_)) {
    SetNotice(QStringLiteral("设置没有保存，原来的设置文件保持不变：\n") + FromUtf8(error), true);
    return false;
  }
  // saved_ is updated before accept, so it matches what was written.
  saved_ = checked.settings;
  SetNotice(QString(), false);
  accept();
  return true;
}

}  // namespace articlecheck
