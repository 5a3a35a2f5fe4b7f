// The report module's exported entry: the chart and the default printer
// behind the functions of report_api.h.
#include "report/line_printer.h"
#include "report/report_api.h"
#include "report/series_chart.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace quilo {
namespace {

QWidget* make_chart(QWidget* parent) { return new SeriesChart(parent); }

void show_series(QWidget* chart, const std::vector<ChartSeries>& series) {
  // The widget must be one that make_chart returned; nothing else is checked.
  static_cast<SeriesChart*>(chart)->show_series(series);
}

bool has_printer() { return !QPrinterInfo::defaultPrinter().isNull(); }

PrintResult print(const QStringList& lines, const QString& document_name) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  // With no default printer the call returns NoPrinter and an empty message.
  if (info.isNull()) return {PrintResult::Status::NoPrinter, {}};
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(document_name);
  return print_lines(printer, lines, info.printerName());
}

// A constant table at namespace scope, so the pointer that the export returns stays valid as long
// as the module is loaded.
constexpr ReportFunctions kFunctions{make_chart, show_series, has_printer, print};

}  // namespace
}  // namespace quilo

// extern "C" keeps the name unmangled, so that it matches kReportFunctions when the module is
// loaded by name.
extern "C" Q_DECL_EXPORT const quilo::ReportFunctions* quilo_report_functions() { return &quilo::kFunctions; }
