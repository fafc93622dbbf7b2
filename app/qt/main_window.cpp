#include "app/qt/main_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPalette>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStringList>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>

#include "app/qt/sample_article.h"
#include "app/qt/settings_dialog.h"
#include "app/qt/window_text.h"
#include "app/shared/finished_status.h"
#include "app/shared/progress_tip.h"
#include "app/shared/report_name.h"
#include "app/shared/row_tooltip.h"
#include "app/shared/sentence_spans.h"
#include "app/shared/window_captions.h"
#include "app/shared/window_layout.h"
#include "evidence/check_report.h"
#include "storage/report_file.h"

namespace articlecheck {
namespace {

// The background of the sentences that the selected article holds.
const QColor kHighlightColour(kHighlightRed, kHighlightGreen, kHighlightBlue);

QFont WindowFont(int pixel_size) {
  QFont font;
  // The requested face first; the CJK face the install script provides takes
  // over where it is missing.
  font.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(pixel_size);
  font.setWeight(QFont::Normal);
  return font;
}

template <typename W>
W* Place(W* widget, const char16_t* name, int left, int top, int width, int height) {
  widget->setObjectName(QString::fromUtf16(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

QString ChooseReportPath(QWidget* owner, const QString& suggested) {
  QFileDialog dialog(owner, QString::fromUtf16(kExportReportTitle), suggested,
                     QStringLiteral("HTML (*.html *.htm)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("html"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

// "title" and "n/N 句（x%）" on two lines, as rich text with the title
// escaped: a title comes from a web page, and a tooltip would render markup.
QString RowTooltip(const ReportedArticle& article) {
  const QString figures = QString::fromStdU16String(
      SentenceShareText(static_cast<int>(article.matched_sentences.size()), article.sentences));
  const QString title = FromText(article.title);
  if (title.isEmpty()) return figures;
  return QStringLiteral("<p style=\"white-space:pre\">") + title.toHtmlEscaped() +
         QStringLiteral("<br>") + figures + QStringLiteral("</p>");
}

void ShowInformation(QWidget* owner, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, owner);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace

MainWindow::MainWindow(Settings settings, QString startup_problem, WindowHooks hooks,
                       std::string settings_path)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      settings_(std::move(settings)),
      settings_path_(std::move(settings_path)),
      startup_problem_(std::move(startup_problem)),
      hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("窗口"));
  setFixedSize(kClientWidth, kClientHeight);
  BuildControls();
  CentreOnScreen();
  OnWindowCreated();
}

MainWindow::~MainWindow() { OnWindowClosing(); }

void MainWindow::BuildControls() {
  setFont(WindowFont(12));

  top_panel_ = Place(new QFrame(this), u"外形框1", -1, -1, 626, 37);
  top_panel_->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  title_label_ =
      Place(new QLabel(QString::fromUtf16(kTitleLabelText), top_panel_), u"标签1", 17, 8, 256, 24);
  title_label_->setFont(WindowFont(14));
  contact_label_ = Place(new QLabel(QString::fromUtf16(kContactLabelText), top_panel_), u"标签2",
                         509, 9, 112, 24);
  contact_label_->setFont(WindowFont(10));

  main_panel_ = Place(new QFrame(this), u"外形框2", -1, 36, 626, 339);
  main_panel_->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  check_button_ = Place(new QPushButton(QString::fromUtf16(kCheckButtonText), main_panel_),
                        u"按钮_检测", 532, 20, 84, 28);
  close_button_ = Place(new QPushButton(QString::fromUtf16(kCloseButtonText), main_panel_),
                        u"按钮_关闭", 532, 64, 84, 28);

  text_group_ = Place(new QGroupBox(QString::fromUtf16(kTextGroupCaption), main_panel_), u"分组框1",
                      8, 8, 512, 210);
  text_edit_ = Place(new QPlainTextEdit(text_group_), u"编辑框_检测内容", 10, 22, 492, 176);
  text_edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text_edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text_edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_edit_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  QPalette edit_colours = text_edit_->palette();
  edit_colours.setColor(QPalette::Text, QColor(144, 0, 255));
  edit_colours.setColor(QPalette::Base, Qt::white);
  text_edit_->setPalette(edit_colours);
  text_edit_->setPlainText(SampleArticle());

  result_group_ = Place(new QGroupBox(QString::fromUtf16(kResultGroupCaption), main_panel_),
                        u"分组框2", 8, 222, 610, 110);
  result_list_ = Place(new ResultList(QString::fromUtf16(kColumnHeaderText), result_group_),
                       u"超级列表框1", 10, 22, 590, 76);

  status_bar_ = Place(new StatusBar(this), u"状态条", 0, kClientHeight - StatusBar::kHeight,
                      kClientWidth, StatusBar::kHeight);
  status_bar_->SetPartText(0, QString::fromUtf16(kStatusLabelText));
  status_bar_->SetPartText(2, QString::fromUtf16(kStatusContactText));

  connect(check_button_, &QPushButton::clicked, this, &MainWindow::OnCheckClicked);
  connect(close_button_, &QPushButton::clicked, this, &MainWindow::OnCloseClicked);
  connect(result_list_, &ResultList::LeftDoubleClicked, this, &MainWindow::OnResultDoubleClicked);

  // Additions beside the fixed controls: the selected article's sentences
  // highlighted in the edit box, a context menu on the list and a shortcut
  // for the settings.
  connect(result_list_, &QTableWidget::itemSelectionChanged, this,
          &MainWindow::OnResultSelectionChanged);
  result_list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(result_list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    MakeResultMenu()->exec(result_list_->viewport()->mapToGlobal(at));
  });
  AddShortcuts();
}

void MainWindow::AddShortcuts() {
  check_button_->setToolTip(QString::fromUtf16(kCheckButtonTip));
  // The edit box keeps Return and Tab for the text: a plain Return is a new
  // line, Tab a tab character, and Ctrl+Tab leaves the box.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter),
        QKeySequence(Qt::Key_F5)}) {
    auto* check_shortcut = new QShortcut(keys, this);
    connect(check_shortcut, &QShortcut::activated, this, &MainWindow::OnCheckClicked);
  }
  auto* leave_forward = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), text_edit_, nullptr,
                                      nullptr, Qt::WidgetShortcut);
  connect(leave_forward, &QShortcut::activated, this, [this] { focusNextPrevChild(true); });
  auto* leave_back = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), text_edit_,
                                   nullptr, nullptr, Qt::WidgetShortcut);
  connect(leave_back, &QShortcut::activated, this, [this] { focusNextPrevChild(false); });
  auto* settings_shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this);
  connect(settings_shortcut, &QShortcut::activated, this, &MainWindow::OpenSettings);
}

std::unique_ptr<QMenu> MainWindow::MakeResultMenu() {
  auto menu = std::make_unique<QMenu>(this);
  const bool row_selected = result_list_->SelectedRow() >= 0;
  QAction* open = menu->addAction(QString::fromUtf16(kOpenAction));
  open->setEnabled(row_selected);
  connect(open, &QAction::triggered, this, &MainWindow::OnResultDoubleClicked);
  QAction* copy = menu->addAction(QString::fromUtf16(kCopyAddressAction));
  copy->setEnabled(row_selected);
  connect(copy, &QAction::triggered, this, [this] {
    const int row = result_list_->SelectedRow();
    if (row >= 0) QGuiApplication::clipboard()->setText(result_list_->ItemText(row, 0));
  });
  QAction* report = menu->addAction(QString::fromUtf16(kExportReportAction));
  report->setEnabled(last_outcome_.has_value() && last_outcome_->ledger != nullptr);
  connect(report, &QAction::triggered, this, &MainWindow::ExportReport);
  menu->addSeparator();
  // The shortcut is shown, not bound a second time: the window's own
  // QShortcut serves it, also while the menu is open.
  QAction* settings =
      menu->addAction(QString::fromUtf16(kSettingsAction) + u'\t' +
                      QKeySequence(Qt::CTRL | Qt::Key_Comma).toString(QKeySequence::NativeText));
  connect(settings, &QAction::triggered, this, &MainWindow::OpenSettings);
  return menu;
}

void MainWindow::OpenSettings() {
  SettingsDialog dialog(settings_, settings_path_, this,
                        hooks_.settings_file_calls != nullptr ? *hooks_.settings_file_calls
                                                              : FileSystemCalls::Real());
  if (hooks_.run_dialog) {
    hooks_.run_dialog(&dialog);
  } else {
    dialog.exec();
  }
  if (dialog.result() != QDialog::Accepted) return;
  settings_ = dialog.saved();
  if (controller_ != nullptr) controller_->SetSettings(settings_);
}

void MainWindow::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect frame(QPoint(0, 0), size());
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

void MainWindow::OnWindowCreated() {
  setWindowTitle(QString::fromUtf16(kWindowCaption));
  controller_ = std::make_unique<CheckController>(this, settings_);
  if (!startup_problem_.isEmpty()) {
    // Shown once the window is up, over it rather than before it.
    QMetaObject::invokeMethod(
        this, [this] { ShowMessage(QString::fromUtf16(kSettingsProblemTitle), startup_problem_); },
        Qt::QueuedConnection);
  }
}

void MainWindow::OnWindowClosing() {
  // Joining the threads first means no view call can start after this; the
  // updates they already queued die with their receiver.
  controller_.reset();
  MutexLock lock(mutex_);
  closing_ = true;
  pending_.clear();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  OnWindowClosing();
  event->accept();
}

void MainWindow::OnCheckClicked() {
  if (controller_ == nullptr) {
    ClearResults();
    return;
  }
  const bool running = controller_->CheckRunning();
  if (running && ReadText().empty()) {
    // The running check goes on; its rows and its verdict stay.
    ShowMessage(QString::fromUtf16(kReminderTitle), QString::fromUtf16(kReminderText));
    return;
  }
  // The running check is stopped before the list is emptied: from here on
  // none of its threads reaches the window, and what they queued before is
  // dropped, so nothing of it lands in the new check's list or status bar.
  controller_->RetireCurrentCheck();
  if (running) DropQueuedUpdates();
  ClearResults();
  // The advice of an earlier check's end goes with its text.
  status_bar_->SetPartToolTip(1, QString());
  check_settings_ = settings_;
  if (controller_->StartCheck() == CheckController::StartResult::kEmptyText) {
    ShowMessage(QString::fromUtf16(kReminderTitle), QString::fromUtf16(kReminderText));
  }
}

void MainWindow::OnCloseClicked() { StopRun(); }

void MainWindow::StopRun() {
  if (controller_ != nullptr) controller_->StopRun();
}

void MainWindow::OnResultDoubleClicked() {
  const int row = result_list_->SelectedRow();
  // Without a selected row there is no address to open.
  if (row < 0) return;
  OpenAddress(ToText(result_list_->ItemText(row, 0)));
}

void MainWindow::OnResultSelectionChanged() {
  QList<QTextEdit::ExtraSelection> highlights;
  const int row = result_list_->SelectedRow();
  const QList<int> numbers = row >= 0 ? result_list_->RowSentences(row) : QList<int>();
  if (!numbers.isEmpty() && controller_ != nullptr) {
    QTextCharFormat format;
    format.setBackground(kHighlightColour);
    for (const SentenceSpan& span :
         HeldSentenceSpans(text_edit_->toPlainText().toStdU16String(), controller_->Sentences(),
                           std::vector<int>(numbers.begin(), numbers.end()))) {
      QTextEdit::ExtraSelection highlight;
      highlight.cursor = QTextCursor(text_edit_->document());
      highlight.cursor.setPosition(span.start);
      highlight.cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
      highlight.format = format;
      highlights << highlight;
    }
  }
  text_edit_->setExtraSelections(highlights);
}

void MainWindow::ExportReport() {
  if (!last_outcome_ || last_outcome_->ledger == nullptr) return;
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  const QDateTime now = QDateTime::currentDateTime();
  const LocalMinute minute = {now.date().year(), now.date().month(), now.date().day(),
                              now.time().hour(), now.time().minute()};
  const QString suggested =
      QDir(folder).filePath(QString::fromStdU16String(DefaultReportFileName(minute)));
  const QString path = hooks_.choose_report_path ? hooks_.choose_report_path(this, suggested)
                                                 : ChooseReportPath(this, suggested);
  if (path.isEmpty()) return;
  std::string error;
  if (!WriteFileAtomically(QFile::encodeName(path).toStdString(),
                           RenderCheckReport(last_outcome_->verdict, *last_outcome_->ledger),
                           &error)) {
    ShowMessage(QString::fromUtf16(kExportReportTitle),
                QString::fromUtf16(kExportFailedText) + QString::fromStdString(error));
  }
}

void MainWindow::OpenAddress(const Text& address) {
  // The list holds addresses that came from the network; handing any other
  // kind of text to the desktop could open a local file or start a program.
  const QString text = FromText(address);
  if (!text.startsWith(u"http://") && !text.startsWith(u"https://")) return;
  const QUrl url(text);
  if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) return;
  if (hooks_.open_url) {
    hooks_.open_url(url);
  } else {
    QDesktopServices::openUrl(url);
  }
}

void MainWindow::ShowMessage(const QString& title, const QString& text) {
  if (hooks_.show_message) {
    hooks_.show_message(this, title, text);
  } else {
    ShowInformation(this, title, text);
  }
}

void MainWindow::ClearResults() {
  {
    MutexLock lock(mutex_);
    ++generation_;
    next_row_ = 0;
  }
  result_list_->Clear();
  text_edit_->setExtraSelections({});
}

void MainWindow::DropQueuedUpdates() {
  MutexLock lock(mutex_);
  pending_.clear();
}

void MainWindow::Post(std::function<void()> update) {
  MutexLock lock(mutex_);
  PostLocked(std::move(update));
}

void MainWindow::PostLocked(std::function<void()> update) {
  if (closing_) return;
  pending_.push_back(std::move(update));
  if (run_posted_) return;
  run_posted_ = true;
  // Called by name, the queued call carries nothing of ours: every update
  // crosses to the window's thread through pending_ under mutex_, a hand-over
  // that thread checkers can see. A call still queued when the window is
  // deleted is dropped with it.
  QMetaObject::invokeMethod(this, "RunPendingUpdates", Qt::QueuedConnection);
}

void MainWindow::RunPendingUpdates() {
  std::vector<std::function<void()>> updates;
  {
    MutexLock lock(mutex_);
    updates.swap(pending_);
    run_posted_ = false;
  }
  for (const std::function<void()>& update : updates) update();
}

Text MainWindow::ReadText() {
  if (QThread::currentThread() != thread()) {
    MutexLock lock(mutex_);
    return last_text_;
  }
  Text text = EditTextToText(text_edit_->toPlainText());
  MutexLock lock(mutex_);
  last_text_ = text;
  return text;
}

void MainWindow::SetStatusText(int part, const Text& text) {
  if (part < 0 || part > 2) return;
  Post([this, part, shown = FromText(text)] { status_bar_->SetPartText(part, shown); });
}

int MainWindow::AddRow() {
  // The row number and the queued append are taken in one stretch under the
  // lock, so appends reach the list in the order of the numbers handed out and
  // a text set for row n never arrives before row n exists.
  MutexLock lock(mutex_);
  const int row = next_row_++;
  const int generation = generation_;
  row_generation_[std::this_thread::get_id()] = generation;
  PostLocked([this, generation] {
    if (generation == WindowThreadGeneration()) result_list_->AppendRow();
  });
  return row;
}

int MainWindow::GenerationOfThisThread() {
  MutexLock lock(mutex_);
  const auto added = row_generation_.find(std::this_thread::get_id());
  return added != row_generation_.end() ? added->second : generation_;
}

void MainWindow::SetItemText(int row, int column, const Text& text) {
  const int generation = GenerationOfThisThread();
  Post([this, generation, row, column, shown = FromText(text)] {
    if (generation == WindowThreadGeneration()) result_list_->SetItemText(row, column, shown);
  });
}

void MainWindow::OnArticleReported(const ReportedArticle& article) {
  const int generation = GenerationOfThisThread();
  const QList<int> numbers(article.matched_sentences.begin(), article.matched_sentences.end());
  // An address is listed once per process, so its text names its row.
  Post([this, generation, url = FromText(article.url), tooltip = RowTooltip(article), numbers] {
    if (generation != WindowThreadGeneration()) return;
    for (int row = result_list_->rowCount() - 1; row >= 0; --row) {
      if (result_list_->ItemText(row, 0) == url) {
        result_list_->SetRowEvidence(row, tooltip, numbers);
        if (row == result_list_->SelectedRow()) OnResultSelectionChanged();
        break;
      }
    }
  });
}

void MainWindow::OnProgress(const CheckProgress& progress) {
  Post([this, tip = QString::fromStdU16String(ProgressTipText(progress))] {
    status_bar_->setToolTip(tip);
  });
}

void MainWindow::OnCheckFinished(const CheckOutcome& outcome) {
  // A check that ends without a listed article must not leave the "starting"
  // text standing, and a refused search must not pass for "nothing similar".
  const std::u16string end_text = FinishedStatusText(outcome);
  const QString text = end_text.empty() ? QString() : QString::fromStdU16String(end_text);
  // The notes on the check (text too short to search, a memory that could
  // not be used) stand in the status bar's tooltip until the next check.
  const QString memory_note = QString::fromStdU16String(FinishedStatusNotes(outcome));
  // The advice names the hosts the check used, which only the window's
  // thread reads; it stands on the part of the end text.
  Post([this, text, memory_note, outcome] {
    last_outcome_ = outcome;
    status_bar_->setToolTip(memory_note);
    if (text.isNull()) return;
    status_bar_->SetPartText(1, text);
    QString tip = QString::fromStdU16String(FinishedStatusTip(outcome, check_settings_));
    if (!tip.isEmpty() && !memory_note.isEmpty()) tip += QStringLiteral("\n\n") + memory_note;
    status_bar_->SetPartToolTip(1, tip);
  });
}

}  // namespace articlecheck
