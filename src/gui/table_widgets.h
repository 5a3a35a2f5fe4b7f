// The history window's table: text rows under column headings (a Qt model
// over the rows, so that ten thousand rows cost no widget each). Its chart is
// in the report module (report/series_chart.h).
#pragma once

#include "model/control.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <vector>

namespace quilo {

class RowsModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // Shows these headings and rows; false when they are what it shows already.
  bool show(const QStringList& columns, const std::vector<QStringList>& rows);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList columns_;
  std::vector<QStringList> rows_;
};

// A read-only table whose rows are picked whole.
class RowsTable : public QTableView {
 public:
  explicit RowsTable(QWidget* parent);
  RowsModel& rows() { return model_; }
  // Shows these rows under these columns and fits the columns to them.
  void show_rows(const QStringList& columns, const std::vector<QStringList>& rows);
  // Marks row `row` as picked (-1: none) without telling anyone.
  void show_picked(int row);

 private:
  // Each column as wide as its heading and its widest text among the first
  // rows (a figure must not be cut short), the room left shared out evenly.
  void fit_columns();

  RowsModel model_{this};
};

}  // namespace quilo
