// ResultList: the one-column report list of similar article addresses. Rows
// are selected whole and one at a time, the grid is drawn, the header shows
// but does not sort, and nothing in it is editable.
#ifndef ARTICLECHECK_APP_RESULT_LIST_H_
#define ARTICLECHECK_APP_RESULT_LIST_H_

#include <QString>
#include <QTableWidget>

namespace articlecheck {

class ResultList : public QTableWidget {
  Q_OBJECT

 public:
  static constexpr int kColumnWidth = 560;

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

 signals:
  // A left double-click anywhere in the item area, on a row or below the
  // last one, after the list has updated its selection for it.
  void LeftDoubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_RESULT_LIST_H_
