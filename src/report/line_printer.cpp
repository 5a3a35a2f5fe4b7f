/*
 * Lays the lines top to bottom on the printer's printable area, each in a box as wide as that area
 * and as tall as its wrapped text. It moves to a new page when the next box would pass the bottom.
 * Any failure of the painter or the printer ends the document and returns a message that names the
 * printer.
 */
#include "report/line_printer.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace quilo {

PrintResult print_lines(QPrinter& printer, const QStringList& lines, const QString& printer_name) {
  auto failed = [&](const QString& what) {
    return PrintResult{PrintResult::Status::Failed,
                       QStringLiteral("プリンター「%1」%2").arg(printer_name, what)};
  };
  QPainter painter;
  if (!painter.begin(&printer)) return failed(QStringLiteral("で印刷を始められませんでした。"));
  // The painter's origin is the top-left corner of the printable area.
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  // At least one pixel, so that the text always has a box to be laid out and wrapped in.
  const int width = std::max(1, page.width());
  const int line_height = painter.fontMetrics().lineSpacing();
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;
  int y = 0;
  for (const QString& line : lines) {
    const QRect need = painter.boundingRect(QRect(0, 0, width, page.height()), flags, line);
    // A line is as tall as its wrapped text, or one line when it is empty; for example, text that
    // wraps to three lines takes three line spacings.
    const int height = std::max(line_height, need.height());
    // Only once something is on the page: a line taller than a whole page is drawn where it
    // starts, so no run of empty pages follows it.
    if (y > 0 && y + height > page.height()) {
      if (!printer.newPage()) {
        // The painter is ended before returning, so the printer is not left with an open document.
        painter.end();
        return failed(QStringLiteral("で次のページに進めませんでした。"));
      }
      y = 0;
    }
    painter.drawText(QRect(0, y, width, height), flags, line);
    y += height;
  }
  if (!painter.end()) return failed(QStringLiteral("で印刷を終えられませんでした。"));
  return {};
}

}  // namespace quilo
