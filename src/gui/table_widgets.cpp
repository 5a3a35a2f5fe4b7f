// The table view of the history window.
#include "gui/table_widgets.h"

#include <QRegularExpression>

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace quilo {

bool RowsModel::show(const QStringList& columns, const std::vector<QStringList>& rows) {
  // Comparing first stops an unchanged refresh from resetting the model, which would clear the
  // view's selection. It also lets show_rows skip refitting the columns.
  if (columns == columns_ && rows == rows_) return false;
  beginResetModel();
  columns_ = columns;
  rows_ = rows;
  endResetModel();
  return true;
}

// A flat table: only the invisible root has rows, and no cell has children.
int RowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int RowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
  if (index.row() < 0 || index.row() >= int(rows_.size())) return {};
  // value() yields an empty string for a column that a short row lacks, so ragged rows show blank
  // cells.
  const QString text = rows_[index.row()].value(index.column());
  // Figures line up on their last digit.
  if (role == Qt::TextAlignmentRole) {
    // For example, "-1,234.5", "12%" and the 上限超過 mark go right; "3→5" and "1.2.3" stay left.
    static const QRegularExpression figure(QStringLiteral("^(-?[0-9][0-9,]*(\\.[0-9]+)?%?|上限超過)$"));
    return QVariant::fromValue(Qt::AlignVCenter |
                               (figure.match(text).hasMatch() ? Qt::AlignRight : Qt::AlignLeft));
  }
  // AccessibleTextRole returns the same text that is shown, so screen readers read the visible
  // cell.
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  return text;
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return columns_.value(section);
}

RowsTable::RowsTable(QWidget* parent) : QTableView(parent) {
  setModel(&model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(true);
  setWordWrap(false);
  verticalHeader()->setVisible(false);
  // Rows of one height: the view lays out ten thousand of them without measuring each.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
}

void RowsTable::show_rows(const QStringList& columns, const std::vector<QStringList>& rows) {
  if (model_.show(columns, rows)) fit_columns();
}

void RowsTable::fit_columns() {
  // Measuring the first rows is enough: a column's texts are of one kind, and
  // ten thousand rows would take long to measure.
  constexpr int kMeasuredRows = 200;
  constexpr int kPadding = 12;
  const QFontMetrics text(font());
  const QFontMetrics heading(horizontalHeader()->font());
  const int columns = model_.columnCount();
  // With no columns there is nothing to size, and the share below divides by columns.
  if (columns == 0) return;
  std::vector<int> widths(std::size_t(columns), 0);
  int total = 0;
  for (int col = 0; col < columns; ++col) {
    int w = heading.horizontalAdvance(model_.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString());
    // The header width is the floor, so a column of short figures under a long heading keeps the
    // heading readable.
    for (int row = 0; row < std::min(model_.rowCount(), kMeasuredRows); ++row)
      w = std::max(w, text.horizontalAdvance(model_.index(row, col).data().toString()));
    widths[std::size_t(col)] = w + kPadding;
    total += w + kPadding;
  }
  // The room inside the frame (the viewport may not be laid out yet), less the
  // scroll bar that the rows will need.
  int room = width() - 2 * frameWidth();
  const int rows_height = model_.rowCount() * verticalHeader()->defaultSectionSize();
  // For example, 500 rows of 20 px need 10000 px, more than the space under the heading, so a
  // vertical scroll bar's width is kept free.
  if (rows_height > height() - 2 * frameWidth() - horizontalHeader()->sizeHint().height())
    room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int extra = std::max(0, room - total);
  for (int col = 0; col < columns; ++col) {
    // The remainder goes one pixel each to the first columns: 10 spare pixels over 3 columns gives
    // 4, 3, 3.
    const int share = extra / columns + (col < extra % columns ? 1 : 0);
    horizontalHeader()->resizeSection(col, widths[std::size_t(col)] + share);
  }
}

void RowsTable::show_picked(int row) {
  // Blocking the selection model's signals keeps this change from reaching anything connected to
  // them.
  const QSignalBlocker block(selectionModel());
  if (row < 0 || row >= model_.rowCount()) {
    clearSelection();
    return;
  }
  // Nothing to do when the row is already current and selected.
  if (currentIndex().row() == row && selectionModel()->isRowSelected(row, {})) return;
  selectionModel()->setCurrentIndex(model_.index(row, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace quilo
