/*
 * Places three framed labels side by side at fixed x offsets, each as wide as its
 * kStatusPartWidths entry. One event filter on the bar watches their left-button releases. Each
 * accessor takes a 0-based part index and, for an index outside the parts array, changes nothing
 * or returns an empty string.
 */
#include "app/qt/status_bar.h"

#include <QMouseEvent>

#include "app/shared/window_layout.h"

namespace articlecheck {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
  // Parts sit at fixed places rather than in a layout: their widths are part
  // of the window's look and must not stretch with the text they show.
  int left = 0;
  for (size_t i = 0; i < parts_.size(); ++i) {
    auto* part = new QLabel(this);
    part->setObjectName(QStringLiteral("part%1").arg(i));
    part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    part->setLineWidth(1);
    part->setIndent(2);
    part->setTextFormat(Qt::PlainText);
    part->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Each part's x is the sum of the widths before it: with widths a, b and c, the parts start at
    // 0, a and a+b.
    part->setGeometry(left, 0, kStatusPartWidths[i], kStatusBarPlace.height);
    left += kStatusPartWidths[i];
    parts_[i] = part;
    // QLabel has no click signal of its own, so the bar filters its labels to see their mouse
    // releases.
    part->installEventFilter(this);
  }
}

void StatusBar::MakePartClickable(int part) {
  if (part < 0 || part >= static_cast<int>(parts_.size())) return;
  // clickable_ starts all false, so only parts passed here ever emit PartClicked.
  clickable_[part] = true;
  parts_[part]->setCursor(Qt::PointingHandCursor);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (size_t i = 0; i < parts_.size(); ++i) {
      if (watched == parts_[i] && clickable_[i]) emit PartClicked(static_cast<int>(i));
    }
  }
  // The event is never swallowed, so the label still handles the release as usual.
  return QWidget::eventFilter(watched, event);
}

void StatusBar::SetPartText(int part, const QString& text) {
  if (part < 0 || part >= static_cast<int>(parts_.size())) return;
  parts_[part]->setText(text);
}

void StatusBar::SetPartToolTip(int part, const QString& text) {
  if (part < 0 || part >= static_cast<int>(parts_.size())) return;
  parts_[part]->setToolTip(text);
}

QString StatusBar::PartToolTip(int part) const {
  if (part < 0 || part >= static_cast<int>(parts_.size())) return QString();
  return parts_[part]->toolTip();
}

QString StatusBar::PartText(int part) const {
  if (part < 0 || part >= static_cast<int>(parts_.size())) return QString();
  return parts_[part]->text();
}

}  // namespace articlecheck
