// The list that shows the protocol: one fixed-pitch line per row, all rows
// of one height. A view of our own, because Qt's views lay out or position
// every row when rows come or the current row moves; here the cost of a new
// line and of selecting the last one does not grow with the lines held.
#pragma once

#include <QAbstractItemView>

class ProtocolView : public QAbstractItemView {
  Q_OBJECT
public:
  explicit ProtocolView(QWidget* parent = nullptr);

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  int rowHeight() const;
  // Rows that fit in the viewport whole (at least 1).
  int visibleRows() const;
  void reset() override;

protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void paintEvent(QPaintEvent* event) override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void rowsInserted(const QModelIndex& parent, int first, int last) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  int rows() const;
  int firstShown() const;
  int contentWidth() const;
  QModelIndex rowIndex(int row) const;

  mutable int rowHeight_ = 0;  // measured at first use: the font loads only when shown
};
