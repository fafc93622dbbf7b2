// StatusBar: the window's bottom line of three fixed-width parts
// (kStatusPartWidths), each a sunken text field. Part 0 starts at the left
// edge; a part that reaches past the bar's right edge is cut off there.
#ifndef ARTICLECHECK_APP_QT_STATUS_BAR_H_
#define ARTICLECHECK_APP_QT_STATUS_BAR_H_

#include <QLabel>
#include <QWidget>
#include <array>

namespace articlecheck {

class StatusBar : public QWidget {
  Q_OBJECT

 public:
  explicit StatusBar(QWidget* parent = nullptr);

  // Sets the text of part `part` (0-based); another index changes nothing.
  void SetPartText(int part, const QString& text);
  // The text of part `part`; "" for an index outside 0..2.
  QString PartText(int part) const;
  // The tooltip of part `part` ("" none); another index changes nothing.
  void SetPartToolTip(int part, const QString& text);
  QString PartToolTip(int part) const;
  // Makes part `part` a link: a pointing hand over it, and PartClicked when
  // it is clicked with the left button.
  void MakePartClickable(int part);

 signals:
  void PartClicked(int part);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QLabel*, 3> parts_{};  // owned by this widget
  std::array<bool, 3> clickable_{};
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_QT_STATUS_BAR_H_
