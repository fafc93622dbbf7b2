/*
 * A one-column, read-only table whose rows are added one at a time and addressed by 0-based index.
 * The first cell of each row can also carry a tooltip, plus a list of sentence numbers kept under
 * a private item role beside its text. The mouse overrides clear the selection when a press lands
 * below the last row, so SelectedRow reads -1 when LeftDoubleClicked fires there.
 */
#include "app/qt/result_list.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPalette>

#include "app/shared/window_layout.h"

namespace articlecheck {
namespace {

// Where a row's sentence numbers are kept, beside its text.
constexpr int kSentencesRole = Qt::UserRole + 1;

}  // namespace

// The table starts with zero rows and one column, so rows come only from AppendRow. The palette
// sets black text on a white base for the item area.
ResultList::ResultList(const QString& header, QWidget* parent) : QTableWidget(0, 1, parent) {
  setHorizontalHeaderLabels({header});
  QHeaderView* top = horizontalHeader();
  top->setSectionsClickable(false);
  top->setSortIndicatorShown(false);
  top->setHighlightSections(false);
  top->setStretchLastSection(false);
  top->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Interactive mode keeps the column at kResultColumnWidth instead of stretching it to the view's
  // width, while the user can still drag it.
  top->setSectionResizeMode(QHeaderView::Interactive);
  setColumnWidth(0, kResultColumnWidth);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(18);
  setSortingEnabled(false);
  setShowGrid(true);
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  setPalette(colours);
}

int ResultList::SelectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  // SelectRows with SingleSelection allows at most one selected row, so the first selected row is
  // the only one.
  return rows.isEmpty() ? -1 : rows.first().row();
}

QString ResultList::ItemText(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  // A row made by AppendRow has no item until SetItemText or SetRowEvidence creates one, so
  // reading it gives an empty string.
  return cell ? cell->text() : QString();
}

void ResultList::SetItemText(int row, int column, const QString& text) {
  // An index out of range is dropped rather than growing the table.
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
  QTableWidgetItem* cell = item(row, column);
  if (cell) {
    cell->setText(text);
  } else {
    // setItem hands ownership of the new item to the table.
    setItem(row, column, new QTableWidgetItem(text));
  }
}

int ResultList::AppendRow() {
  const int row = rowCount();
  // The row count before insertion is the new row's index: with 3 rows, row 3 is inserted and 3 is
  // returned.
  insertRow(row);
  return row;
}

void ResultList::Clear() {
  clearSelection();
  setRowCount(0);
}

void ResultList::SetRowEvidence(int row, const QString& tooltip,
                                const QList<int>& sentence_numbers) {
  if (row < 0 || row >= rowCount()) return;
  QTableWidgetItem* cell = item(row, 0);
  // Evidence may come before the row's text, so the cell is made here. A later SetItemText only
  // changes the text and keeps the tooltip and numbers.
  if (cell == nullptr) {
    cell = new QTableWidgetItem();
    setItem(row, 0, cell);
  }
  cell->setToolTip(tooltip);
  cell->setData(kSentencesRole, QVariant::fromValue(sentence_numbers));
}

QList<int> ResultList::RowSentences(int row) const {
  const QTableWidgetItem* cell = item(row, 0);
  // A cell that was never given numbers holds an invalid QVariant, which converts to an empty
  // list.
  return cell ? cell->data(kSentencesRole).value<QList<int>>() : QList<int>();
}

void ResultList::mousePressEvent(QMouseEvent* event) {
  // A press below the last row leaves no row selected, so a double-click
  // there never acts on a row chosen earlier.
  if (!indexAt(event->position().toPoint()).isValid()) clearSelection();
  QTableWidget::mousePressEvent(event);
}

void ResultList::mouseDoubleClickEvent(QMouseEvent* event) {
  // The base class selects (or, below the last row, deselects) first, so the
  // handler reads the selection the double-click left.
  QTableWidget::mouseDoubleClickEvent(event);
  // Only the left button emits the signal; other buttons still get the base class's handling.
  if (event->button() == Qt::LeftButton) emit LeftDoubleClicked();
}

}  // namespace articlecheck
