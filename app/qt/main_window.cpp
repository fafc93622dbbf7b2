/*
 * Builds the program's one fixed-size window and draws what the check session's presenter tells it
 * to. The constructor hands the session this window as its surface, a callback that queues
 * RunPendingUpdates on the window's thread, and a reader for the edit box's text. It then places
 * every control and opens the session. Buttons, shortcuts, the list's selection and its context
 * menu lead to handlers that mostly forward to the session, and the WindowSurface methods at the
 * end do the drawing. Message boxes, the browser, dialogs, the report file choice and questions go
 * through WindowHooks when a hook is set, otherwise through the real Qt calls.
 */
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
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStringList>
#include <QTextCursor>
#include <QTextEdit>

#include "app/qt/sample_article.h"
#include "app/qt/settings_dialog.h"
#include "app/qt/window_text.h"
#include "app/shared/report_name.h"
#include "app/shared/sentence_spans.h"
#include "app/shared/utf16_text.h"
#include "app/shared/web_address.h"
#include "app/shared/window_captions.h"
#include "app/shared/window_layout.h"

namespace articlecheck {
namespace {

// The background of the sentences that the selected article holds.
const QColor kHighlightColour(kHighlightRed, kHighlightGreen, kHighlightBlue);

// Sizes are given in pixels, the same unit as the fixed control places, and the second family in
// the list covers characters the first one lacks.
QFont WindowFont(int pixel_size) {
  QFont font;
  // The requested face first; the CJK face the install script provides takes
  // over where it is missing.
  font.setFamilies({QString::fromUtf16(kWindowFontFace), QString::fromUtf16(kFallbackFontFace)});
  font.setPixelSize(pixel_size);
  font.setWeight(QFont::Normal);
  return font;
}

// Names and positions the widget relative to its parent and returns the same pointer, so creating,
// placing and storing a control fit in one expression.
template <typename W>
W* Place(W* widget, const char16_t* name, const ControlPlace& place) {
  widget->setObjectName(QString::fromUtf16(name));
  widget->setGeometry(place.left, place.top, place.width, place.height);
  return widget;
}

QString FromUtf16(const std::u16string& text) { return QString::fromStdU16String(text); }

// The default suffix adds .html when the typed name has none; a cancel or an empty selection gives
// "", which ExportReport takes as "do nothing".
QString ChooseReportPath(QWidget* owner, const QString& suggested) {
  QFileDialog dialog(owner, QString::fromUtf16(kExportReportTitle), suggested,
                     QStringLiteral("HTML (*.html *.htm)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("html"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

// The row's tooltip drawn as rich text: a Qt tooltip renders markup, and a
// title comes from a web page, so it is escaped; the share goes under it.
QString RowTooltip(const ResultRow& row) {
  // With no title there is nothing to escape, so the share alone is shown as plain text.
  if (row.title.empty()) return FromUtf16(row.share);
  return QStringLiteral("<p style=\"white-space:pre\">") + FromUtf16(row.title).toHtmlEscaped() +
         QStringLiteral("<br>") + FromUtf16(row.share) + QStringLiteral("</p>");
}

void ShowInformation(QWidget* owner, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, owner);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace

// The flags leave out a maximize button, and together with setFixedSize they keep the client area
// at kClientWidth by kClientHeight. The update callback can run on any thread, so it only queues a
// call by name, which requires RunPendingUpdates to stay Q_INVOKABLE under that exact name. The
// text reader only runs after BuildControls has made text_edit_.
MainWindow::MainWindow(Settings settings, QString startup_problem, WindowHooks hooks,
                       std::string settings_path)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      settings_path_(std::move(settings_path)),
      startup_problem_(std::move(startup_problem)),
      hooks_(std::move(hooks)),
      session_(
          *this, std::move(settings),
          // Called by name, the queued call carries nothing of ours: every
          // update crosses to the window's thread through the session's
          // queue, under its lock, a hand-over that thread checkers can see.
          // A call still queued when the window is deleted is dropped with it.
          [this] { QMetaObject::invokeMethod(this, "RunPendingUpdates", Qt::QueuedConnection); },
          [this] { return EditTextToText(text_edit_->toPlainText()); }) {
  setObjectName(QStringLiteral("窗口"));
  // Sized before CentreOnScreen, which centres a rectangle of size().
  setFixedSize(kClientWidth, kClientHeight);
  BuildControls();
  CentreOnScreen();
  // Opens the session last, once every control the presenter may draw into exists.
  OnWindowCreated();
}

// Reaches session_.Close() even when the window is deleted without a close event; after closeEvent
// it runs a second time.
MainWindow::~MainWindow() { OnWindowClosing(); }

void MainWindow::BuildControls() {
  // Set before the children are made, so they inherit it; the title and contact labels override it
  // with their own sizes.
  setFont(WindowFont(kControlFontPixels));

  top_panel_ = Place(new QFrame(this), u"外形框1", kTopPanelPlace);
  top_panel_->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  title_label_ = Place(new QLabel(QString::fromUtf16(kTitleLabelText), top_panel_), u"标签1",
                       kTitleLabelPlace);
  title_label_->setFont(WindowFont(kTitleFontPixels));
  contact_label_ = Place(new QLabel(QString::fromUtf16(kContactLabelText), top_panel_), u"标签2",
                         kContactLabelPlace);
  contact_label_->setFont(WindowFont(kContactFontPixels));
  contact_label_->setToolTip(QString::fromUtf16(kFeedbackTip));
  contact_label_->setCursor(Qt::PointingHandCursor);
  // Makes the label react to clicks through eventFilter, because a QLabel has no clicked signal.
  contact_label_->installEventFilter(this);

  main_panel_ = Place(new QFrame(this), u"外形框2", kMainPanelPlace);
  main_panel_->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  check_button_ = Place(new QPushButton(QString::fromUtf16(kCheckButtonText), main_panel_),
                        u"按钮_检测", kCheckButtonPlace);
  close_button_ = Place(new QPushButton(QString::fromUtf16(kCloseButtonText), main_panel_),
                        u"按钮_关闭", kCloseButtonPlace);

  text_group_ = Place(new QGroupBox(QString::fromUtf16(kTextGroupCaption), main_panel_), u"分组框1",
                      kTextGroupPlace);
  text_edit_ = Place(new QPlainTextEdit(text_group_), u"编辑框_检测内容", kTextEditPlace);
  text_edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Chinese text has no spaces between words, so lines may break anywhere; this is also why the
  // horizontal scroll bar is off.
  text_edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text_edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_edit_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  QPalette edit_colours = text_edit_->palette();
  edit_colours.setColor(QPalette::Text, QColor(kEditTextRed, kEditTextGreen, kEditTextBlue));
  edit_colours.setColor(QPalette::Base, Qt::white);
  text_edit_->setPalette(edit_colours);
  text_edit_->setPlainText(SampleArticle());

  result_group_ = Place(new QGroupBox(QString::fromUtf16(kResultGroupCaption), main_panel_),
                        u"分组框2", kResultGroupPlace);
  result_list_ = Place(new ResultList(QString::fromUtf16(kColumnHeaderText), result_group_),
                       u"超级列表框1", kResultListPlace);

  status_bar_ = Place(new StatusBar(this), u"状态条", kStatusBarPlace);
  // Part 0 holds a fixed label, part 1 the status text (ShowStatusText) and part 2 the contact
  // text, which is the only part made clickable.
  status_bar_->SetPartText(0, QString::fromUtf16(kStatusLabelText));
  status_bar_->SetPartText(2, QString::fromUtf16(kStatusContactText));
  status_bar_->SetPartToolTip(2, QString::fromUtf16(kFeedbackTip));
  status_bar_->MakePartClickable(2);
  connect(status_bar_, &StatusBar::PartClicked, this,
          [this](int part) { OpenWebAddress(kFeedbackAddress); });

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
    // A new menu is built for each right click from the current selection, and the unique_ptr
    // deletes it once exec returns.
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
    // Parented to the window with the default window context, so these fire whichever control has
    // focus. Ctrl+Return is the main keyboard's key and Ctrl+Enter the keypad's.
    auto* check_shortcut = new QShortcut(keys, this);
    connect(check_shortcut, &QShortcut::activated, this, &MainWindow::OnCheckClicked);
  }
  // WidgetShortcut limits Ctrl+Tab to the moment the edit box has focus, since there plain Tab
  // types a tab. Qt reports Shift+Tab as Backtab, hence the key in the backward shortcut.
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
  // The row is taken when the menu opens. Copy uses this row, while 打开 goes through
  // OnResultDoubleClicked and reads the selection at the time it is triggered.
  const int row = result_list_->SelectedRow();
  const ResultMenuState state = session_.presenter().MenuFor(row);
  QAction* open = menu->addAction(QString::fromUtf16(kOpenAction));
  open->setEnabled(state.open);
  connect(open, &QAction::triggered, this, &MainWindow::OnResultDoubleClicked);
  QAction* copy = menu->addAction(QString::fromUtf16(kCopyAddressAction));
  copy->setEnabled(state.copy);
  connect(copy, &QAction::triggered, this, [this, row] {
    const std::u16string address = session_.presenter().WebAddressOf(row);
    if (!address.empty()) QGuiApplication::clipboard()->setText(FromUtf16(address));
  });
  QAction* report = menu->addAction(QString::fromUtf16(kExportReportAction));
  report->setEnabled(state.export_report);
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
  // With no settings_file_calls hook the dialog writes through the real file system calls.
  SettingsDialog dialog(session_.settings(), settings_path_, this,
                        hooks_.settings_file_calls != nullptr ? *hooks_.settings_file_calls
                                                              : FileSystemCalls::Real());
  if (hooks_.run_dialog) {
    hooks_.run_dialog(&dialog);
  } else {
    dialog.exec();
  }
  // result() is read after either path, so a run_dialog hook must end the dialog with accept or
  // reject. Only an accepted dialog's saved settings reach the session.
  if (dialog.result() != QDialog::Accepted) return;
  session_.SetSettings(dialog.saved());
}

void MainWindow::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the window keeps the position the system gives it.
  if (screen == nullptr) return;
  QRect frame(QPoint(0, 0), size());
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

void MainWindow::OnWindowCreated() {
  setWindowTitle(QString::fromUtf16(kWindowCaption));
  session_.Open();
  if (!startup_problem_.isEmpty()) {
    // Shown once the window is up, over it rather than before it.
    QMetaObject::invokeMethod(
        this, [this] { ShowMessage(QString::fromUtf16(kSettingsProblemTitle), startup_problem_); },
        Qt::QueuedConnection);
  }
}

void MainWindow::OnWindowClosing() { session_.Close(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // Always accepted, so the window closes even while a check runs; the check is stopped first.
  OnWindowClosing();
  event->accept();
}

void MainWindow::OnCheckClicked() {
  // An empty question means the check needs no confirmation, and answering 否 cancels it.
  const std::u16string question = session_.LargeCheckQuestion();
  if (!question.empty() &&
      !Ask(QString::fromUtf16(kLargeCheckTitle), QString::fromStdU16String(question))) {
    return;
  }
  if (session_.PressCheck()) {
    ShowMessage(QString::fromUtf16(kReminderTitle), QString::fromUtf16(kReminderText));
  }
}

// The Close button stops a running check and leaves the window open.
void MainWindow::OnCloseClicked() { StopRun(); }

void MainWindow::StopRun() { session_.StopRun(); }

// Target of the queued call made in the constructor.
void MainWindow::RunPendingUpdates() { session_.RunPending(); }

void MainWindow::OnResultDoubleClicked() {
  // Without a selected row there is no address to open.
  OpenWebAddress(session_.presenter().WebAddressOf(result_list_->SelectedRow()));
}

void MainWindow::OnResultSelectionChanged() {
  // The current text is passed along so the highlight spans are worked out against what the box
  // now holds.
  session_.SelectRow(result_list_->SelectedRow(), text_edit_->toPlainText().toStdU16String());
}

void MainWindow::ExportReport() {
  if (!session_.presenter().HasReport()) return;
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Falls back to the home folder when the system names no documents folder.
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
  // encodeName gives the path in the local file-name encoding that std::string paths use. The
  // session's error text is appended to the fixed failure text.
  if (!session_.ExportReport(QFile::encodeName(path).toStdString(), &error)) {
    ShowMessage(QString::fromUtf16(kExportReportTitle),
                QString::fromUtf16(kExportFailedText) + QString::fromStdString(error));
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only the release of a left click on the contact label counts. Returning true consumes it, and
  // every other event goes on to QWidget.
  if (watched == contact_label_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    OpenWebAddress(kFeedbackAddress);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::OpenAddress(const Text& address) { OpenWebAddress(Utf16FromText(address)); }

void MainWindow::OpenWebAddress(const std::u16string& address) {
  // The list holds addresses that came from the network; handing any other
  // kind of text to the desktop could open a local file or start a program.
  if (!IsWebAddress(address)) return;
  const QUrl url(FromUtf16(address));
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

bool MainWindow::Ask(const QString& title, const QString& text) {
  if (hooks_.ask) return hooks_.ask(this, title, text);
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, this);
  // Custom buttons carry the Chinese texts. Only a click on 是 returns true, so 否, the default, or
  // closing the box in any other way counts as no.
  QPushButton* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
  box.setDefaultButton(box.addButton(QStringLiteral("否"), QMessageBox::NoRole));
  box.exec();
  return box.clickedButton() == yes;
}

void MainWindow::ShowStatusText(const std::u16string& text) {
  status_bar_->SetPartText(1, FromUtf16(text));
}

void MainWindow::ShowStatusTips(const StatusTips& tips) {
  // The whole bar gets one tooltip, and part 1, the status text, gets its own.
  status_bar_->setToolTip(FromUtf16(tips.bar));
  status_bar_->SetPartToolTip(1, FromUtf16(tips.end_text));
}

void MainWindow::ShowProgress(int /*percent*/) {}

void MainWindow::AppendRow(const ResultRow& row) {
  // The list has one column, the article's address. The tooltip and the sentence indexes are
  // stored with the row for later use.
  const int index = result_list_->AppendRow();
  result_list_->SetItemText(index, 0, FromUtf16(row.address));
  result_list_->SetRowEvidence(index, RowTooltip(row),
                               QList<int>(row.sentences.begin(), row.sentences.end()));
}

void MainWindow::ClearRows() { result_list_->Clear(); }

void MainWindow::ShowHighlight(const std::vector<SentenceSpan>& spans) {
  // Extra selections only paint a background and leave the document and undo history untouched,
  // and an empty span list clears the previous highlight.
  QList<QTextEdit::ExtraSelection> highlights;
  QTextCharFormat format;
  format.setBackground(kHighlightColour);
  for (const SentenceSpan& span : spans) {
    QTextEdit::ExtraSelection highlight;
    highlight.cursor = QTextCursor(text_edit_->document());
    highlight.cursor.setPosition(span.start);
    // Positions count characters in the document: a span starting at 10 with length 5 covers
    // characters 10 to 14.
    highlight.cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
    highlight.format = format;
    highlights << highlight;
  }
  text_edit_->setExtraSelections(highlights);
}

}  // namespace articlecheck
