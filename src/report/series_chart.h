// A line chart of values over dates, with a legend (Qt Charts): the history
// window's balance over time.
#pragma once

#include "model/control.h"

#include <QtCharts/QChartView>

#include <vector>

namespace quilo {

class SeriesChart : public QChartView {
 public:
  explicit SeriesChart(QWidget* parent);
  // Draws these series; nothing happens when they are what it shows already.
  void show_series(const std::vector<ChartSeries>& series);

 private:
  std::vector<ChartSeries> shown_;
  bool drawn_ = false;
};

}  // namespace quilo
