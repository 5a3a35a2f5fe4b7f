// The report module's entry: the history window's chart and printing. The
// program loads the module on first use, so that Qt Charts and Qt Print
// Support (and what they load) stay out of its start-up.
#pragma once

#include "media/platform.h"
#include "model/control.h"

#include <QStringList>

#include <vector>

class QWidget;

namespace quilo {

struct ReportFunctions {
  // A line chart of values over dates, child of parent.
  QWidget* (*make_chart)(QWidget* parent);
  // Draws these series on a chart of make_chart; nothing when they are drawn already.
  void (*show_series)(QWidget* chart, const std::vector<ChartSeries>& series);
  // Whether there is a default printer to print on.
  bool (*has_printer)();
  // Prints the lines on the default printer as a document of this name.
  PrintResult (*print)(const QStringList& lines, const QString& document_name);
};

// The module's one exported function, and its name.
using GetReportFunctions = const ReportFunctions* (*)();
inline constexpr char kReportFunctions[] = "quilo_report_functions";

}  // namespace quilo
