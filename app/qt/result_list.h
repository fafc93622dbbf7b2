// ResultList: the one-column report list of similar article addresses. Rows
// are selected whole and one at a time, the grid is drawn, the header shows
// but does not sort, and nothing in it is editable.
#ifndef ARTICLECHECK_APP_QT_RESULT_LIST_H_
#define ARTICLECHECK_APP_QT_RESULT_LIST_H_

#include <QList>
#include <QString>
#include <QTableWidget>

namespace articlecheck {

class ResultList : public QTableWidget {
  Q_OBJECT

 public:
  // `header` is the caption of the single column.
  ResultList(const QString& header, QWidget* parent = nullptr);

  // 0-based index of the selected row; -1 when no row is selected.
  int SelectedRow() const;
  // The text of cell (row, column); "" when the cell does not exist.
  QString ItemText(int row, int column) const;
  // Sets the text of cell (row, column); nothing when the row or column does
  // not exist.
  void SetItemText(int row, int column, const QString& text);
  // Appends an empty row; returns its 0-based index.
  int AppendRow();
  // Removes every row.
  void Clear();

  // What the row's article holds: `tooltip` shows over the row, and
  // `sentence_numbers` (1-based) are kept with it. Nothing when the row does
  // not exist.
  void SetRowEvidence(int row, const QString& tooltip, const QList<int>& sentence_numbers);
  // The sentence numbers kept with the row; empty when there are none.
  QList<int> RowSentences(int row) const;

 signals:
  // A left double-click anywhere in the item area, on a row or below the
  // last one, after the list has updated its selection for it.
  void LeftDoubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_QT_RESULT_LIST_H_
