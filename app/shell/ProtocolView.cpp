/*
 * Draws a list of equally high rows and works out each position by arithmetic, with no stored
 * layout per row. The vertical scroll bar's value is the number of the first row shown; painting,
 * hit testing, selection and visualRect all combine it with rowHeight. The horizontal bar counts
 * pixels instead. The scroll ranges therefore have to follow the row count and the viewport size,
 * which updateGeometries does after a reset, an insertion, a removal or showing, and before
 * scrollTo moves the bar.
 */
#include "ProtocolView.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {
// Width of the text column in characters: a protocol line and some room.
constexpr int kColumnChars = 100;
}  // namespace

ProtocolView::ProtocolView(QWidget* parent) : QAbstractItemView(parent) {
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));  // loaded when first measured
  setTabKeyNavigation(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAutoScroll(false);  // the protocol scrolls to its last line itself
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

int ProtocolView::rowHeight() const {
  // Zero means not measured yet. A font height of 16 gives rows of 18 pixels.
  if (rowHeight_ == 0) rowHeight_ = fontMetrics().height() + 2;
  return rowHeight_;
}

void ProtocolView::showEvent(QShowEvent* event) {
  QAbstractItemView::showEvent(event);
  // While hidden the view had only a provisional range; the real one needs the viewport's size.
  updateGeometries();
}

void ProtocolView::changeEvent(QEvent* event) {
  // Cleared before the base class reacts, so any layout it does measures the new font.
  if (event->type() == QEvent::FontChange) rowHeight_ = 0;
  QAbstractItemView::changeEvent(event);
}

int ProtocolView::rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }

int ProtocolView::firstShown() const { return verticalScrollBar()->value(); }

// Counts whole rows only: 100 pixels at 18 a row give 5. At least 1, so paging still moves in a
// very low window.
int ProtocolView::visibleRows() const { return std::max(1, viewport()->height() / rowHeight()); }

int ProtocolView::contentWidth() const {
  // Never narrower than the viewport, so a row fills the window; with a "W" of 8 pixels the column
  // is 800 wide.
  return std::max(viewport()->width(), fontMetrics().horizontalAdvance(QLatin1Char('W')) * kColumnChars);
}

QModelIndex ProtocolView::rowIndex(int row) const {
  // A row outside the model gives an invalid index, which indexAt relies on for clicks below the
  // last line.
  return model() && row >= 0 && row < rows() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

QRect ProtocolView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.parent() != rootIndex()) return {};
  // In viewport coordinates, so a row above the first shown gets a negative top: row 3 with row 5
  // first and 18-pixel rows starts at -36.
  return QRect(-horizontalOffset(), (index.row() - firstShown()) * rowHeight(), contentWidth(),
               rowHeight());
}

void ProtocolView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  updateGeometries();  // the range for the rows there are now
  const int row = index.row(), first = firstShown(), shown = visibleRows();
  int top = first;
  switch (hint) {
    case PositionAtTop: top = row; break;
    case PositionAtBottom: top = row - shown + 1; break;
    case PositionAtCenter: top = row - shown / 2; break;
    case EnsureVisible:
      // A row already in view leaves the position alone. With row 10 first and 5 shown, row 17
      // gives top 13, so rows 13 to 17 are seen.
      if (row < first) top = row;
      else if (row >= first + shown) top = row - shown + 1;
      break;
  }
  // top may be negative or too large here; the scroll bar limits it to its range.
  verticalScrollBar()->setValue(top);
}

QModelIndex ProtocolView::indexAt(const QPoint& point) const {
  // Integer division rounds towards zero, so without this test a point just above the viewport
  // would hit the first row.
  if (point.y() < 0) return {};
  return rowIndex(firstShown() + point.y() / rowHeight());
}

QModelIndex ProtocolView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int n = rows();
  if (n == 0) return {};
  // With no current row, -1 makes MoveDown land on row 0, and the clamp below brings MoveUp there
  // too.
  const int at = currentIndex().isValid() ? currentIndex().row() : -1;
  int to = at;
  switch (action) {
    case MoveUp:
    case MovePrevious: to = at - 1; break;
    case MoveDown:
    case MoveNext: to = at + 1; break;
    case MovePageUp: to = at - visibleRows(); break;
    case MovePageDown: to = at + visibleRows(); break;
    case MoveHome: to = 0; break;
    case MoveEnd: to = n - 1; break;
    default: return currentIndex();
  }
  return rowIndex(std::clamp(to, 0, n - 1));
}

int ProtocolView::horizontalOffset() const { return horizontalScrollBar()->value(); }

int ProtocolView::verticalOffset() const { return firstShown() * rowHeight(); }

void ProtocolView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
  // With no rows the upper bound of the clamps below would be -1, under the lower one, which
  // std::clamp does not allow.
  if (!model() || !selectionModel() || rows() == 0) return;
  const QRect r = rect.normalized();
  const int top = std::clamp(firstShown() + r.top() / rowHeight(), 0, rows() - 1);
  // Dragging past the end stops at the last row instead of giving an invalid index.
  const int bottom = std::clamp(firstShown() + r.bottom() / rowHeight(), 0, rows() - 1);
  selectionModel()->select(QItemSelection(rowIndex(top), rowIndex(bottom)), flags);
}

QRegion ProtocolView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  // last is one past the whole rows, to take in a row cut off at the bottom edge. With row 10
  // first and 5 whole rows, a selection of 8 to 20 is cut to 10 to 15.
  const int first = firstShown(), last = first + visibleRows();
  for (const QItemSelectionRange& range : selection) {
    const int top = std::max(range.top(), first), bottom = std::min(range.bottom(), last);
    if (top > bottom) continue;
    region += QRect(0, (top - first) * rowHeight(), viewport()->width(),
                    (bottom - top + 1) * rowHeight());
  }
  return region;
}

void ProtocolView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QStyle::State base = option.state;
  // Only the rows touched by the exposed rectangle are drawn, so the cost does not grow with the
  // length of the protocol.
  const int first = firstShown() + event->rect().top() / rowHeight();
  const int last = std::min(rows() - 1, firstShown() + event->rect().bottom() / rowHeight());
  const QModelIndex current = currentIndex();
  for (int row = std::max(first, 0); row <= last; ++row) {
    const QModelIndex index = rowIndex(row);
    option.rect = visualRect(index);
    // Restarted from base for each row, or the selected and focus flags would carry over to the
    // rows after it.
    option.state = base;
    if (selectionModel() && selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
    if (index == current && hasFocus()) option.state |= QStyle::State_HasFocus;
    itemDelegateForIndex(index)->paint(&painter, option, index);
  }
}

void ProtocolView::updateGeometries() {
  if (!isVisible()) {  // measured when shown; till then any row may be the first shown
    verticalScrollBar()->setRange(0, std::max(0, rows() - 1));
    return;
  }
  const int shown = visibleRows();
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setPageStep(shown);
  // The largest value leaves the last page full: 100 rows with 20 shown give 80.
  verticalScrollBar()->setRange(0, std::max(0, rows() - shown));
  horizontalScrollBar()->setSingleStep(fontMetrics().horizontalAdvance(QLatin1Char('W')));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setRange(0, std::max(0, contentWidth() - viewport()->width()));
  QAbstractItemView::updateGeometries();
}

// The vertical distance comes in rows, not pixels, so the viewport is repainted whole rather than
// shifted by it.
void ProtocolView::scrollContentsBy(int, int) { viewport()->update(); }

void ProtocolView::reset() {
  QAbstractItemView::reset();
  updateGeometries();
}

void ProtocolView::rowsInserted(const QModelIndex& parent, int first, int last) {
  QAbstractItemView::rowsInserted(parent, first, last);
  updateGeometries();
  // Rows added further down change nothing on screen, so appending below the visible part costs no
  // repaint.
  if (first <= firstShown() + visibleRows()) viewport()->update();
}

// Runs while the model still counts the old rows, so the range is set on the next turn of the
// event loop. With this as the timer's context, the call is dropped if the view is destroyed
// first.
void ProtocolView::rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) {
  QAbstractItemView::rowsAboutToBeRemoved(parent, first, last);
  // the rows shown move up once they are gone
  QTimer::singleShot(0, this, [this] {
    updateGeometries();
    viewport()->update();
  });
}
