// The history window's chart: lines of a balance, bars of each day's change.
#include "report/series_chart.h"

#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace quilo {

SeriesChart::SeriesChart(QWidget* parent) : QChartView(parent) {
  setRenderHint(QPainter::Antialiasing);
  chart()->setMargins(QMargins(4, 4, 4, 4));
  chart()->legend()->setAlignment(Qt::AlignBottom);
  chart()->setBackgroundRoundness(0);
}

void SeriesChart::show_series(const std::vector<ChartSeries>& series) {
  if (drawn_ && series == shown_) return;
  drawn_ = true;
  shown_ = series;
  QChart* c = chart();
  c->removeAllSeries();
  for (QAbstractAxis* axis : c->axes()) {
    c->removeAxis(axis);
    delete axis;
  }
  auto* x = new QDateTimeAxis;
  x->setFormat(QStringLiteral("yyyy/MM/dd"));
  auto* y = new QValueAxis;
  y->setLabelFormat(QStringLiteral("%.0f"));
  y->setTitleText(QStringLiteral("収支（円）"));
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(y, Qt::AlignLeft);

  qint64 first = 0, last = 0;
  double low = 0, high = 0;
  bool any = false;
  for (const ChartSeries& s : series) {
    if (s.bars) {
      // Each day's change as a bar from zero, half a day wide either side.
      auto* upper = new QLineSeries;
      auto* lower = new QLineSeries;
      constexpr qint64 kHalfDay = 12LL * 3600 * 1000 * 8 / 10;
      for (const auto& [date, value] : s.points) {
        const qint64 ms = date.startOfDay().toMSecsSinceEpoch();
        for (const auto& [at, v] : {std::pair{ms - kHalfDay, 0.0},
                                    {ms - kHalfDay, value},
                                    {ms + kHalfDay, value},
                                    {ms + kHalfDay, 0.0}}) {
          upper->append(double(at), v);
          lower->append(double(at), 0.0);
        }
        first = any ? std::min(first, ms) : ms;
        last = any ? std::max(last, ms) : ms;
        low = std::min(low, value);
        high = std::max(high, value);
        any = true;
      }
      auto* area = new QAreaSeries(upper, lower);
      // The area does not own its edges: they go with it as its children.
      upper->setParent(area);
      lower->setParent(area);
      area->setName(s.name);
      area->setColor(QColor(120, 160, 220, 150));
      area->setBorderColor(QColor(70, 110, 180));
      c->addSeries(area);
      area->attachAxis(x);
      area->attachAxis(y);
      continue;
    }
    auto* line = new QLineSeries;
    line->setName(s.name);
    // A balance of a single day is a point, not a line.
    line->setPointsVisible(s.points.size() < 2);
    QList<QPointF> points;
    points.reserve(qsizetype(s.points.size()));
    for (const auto& [date, value] : s.points) {
      const qint64 ms = date.startOfDay().toMSecsSinceEpoch();
      points.append(QPointF(double(ms), value));
      first = any ? std::min(first, ms) : ms;
      last = any ? std::max(last, ms) : ms;
      low = std::min(low, value);
      high = std::max(high, value);
      any = true;
    }
    line->replace(points);
    c->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
  }
  // An empty chart, or a single day, still gets a readable span.
  QDateTime start = any ? QDateTime::fromMSecsSinceEpoch(first) : QDate::currentDate().startOfDay();
  QDateTime end = any ? QDateTime::fromMSecsSinceEpoch(last) : start;
  // A single day sits in the middle of three, never on the axis.
  if (end <= start) {
    end = start.addDays(1);
    if (any) start = start.addDays(-1);
  }
  x->setRange(start, end);
  // No more ticks than days, so that no date is written twice.
  x->setTickCount(int(std::clamp<qint64>(start.daysTo(end) + 1, 2, 4)));
  if (high - low < 100) high = low + 100;
  y->setRange(low, high);
  y->applyNiceNumbers();
  c->legend()->setVisible(!series.empty());
}

}  // namespace quilo
