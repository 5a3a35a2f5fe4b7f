/*
 * Paint routines for the controls the views draw themselves. draw_picture() copies a pixmap one
 * clip rectangle at a time and backs PictureLabel. ShapeFrame and BoxedLabel add outlines, and
 * ResultCard paints a framed panel with its label text split into a heading and a body.
 */
#include "gui/painted_widgets.h"

#include <QPaintEvent>
#include <QPainter>

namespace quilo {

void draw_picture(QPainter& p, const QRegion& region, const QPixmap& picture) {
  const qreal ratio = picture.devicePixelRatio();
  // The picture's extent is in device-independent pixels, but the source rectangle is in device
  // pixels: at ratio 2, part (10,10,20,20) reads source (20,20,40,40).
  const QRect whole(QPoint(0, 0), picture.deviceIndependentSize().toSize());
  for (const QRect& r : region) {
    const QRect part = whole & r;
    if (part.isEmpty()) continue;
    p.setClipRect(part);
    p.drawPixmap(QRectF(part), picture,
                 QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio));
  }
  // Turns clipping off so that later drawing on p is not confined to the last rectangle.
  p.setClipping(false);
}

void PictureLabel::paintEvent(QPaintEvent* e) {
  const QPixmap picture = pixmap();
  // With no pixmap set, QLabel paints itself as usual, for example its text.
  if (picture.isNull()) return QLabel::paintEvent(e);
  QPainter p(this);
  draw_picture(p, e->region(), picture);
}

void ShapeFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(QColor(200, 160, 64), 1));
  // Shrinking the rectangle by one on the right and bottom keeps the 1-pixel pen's far edges
  // inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void BoxedLabel::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  // The box sits 2 pixels in on the left, 1 at the top, 3 on the right and 2 at the bottom, with
  // the pen's extra pixel included.
  p.drawRect(rect().adjusted(2, 1, -3, -2));
}

void ResultCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor base = palette().color(QPalette::Window);
  // The 1-pixel inset keeps the 2-pixel gold pen from being clipped at the widget's edge.
  const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
  QLinearGradient fill(outer.topLeft(), outer.bottomLeft());
  fill.setColorAt(0, base.lighter(170));
  fill.setColorAt(1, base);
  p.setPen(QPen(QColor(214, 176, 84), 2));
  p.setBrush(fill);
  p.drawRoundedRect(outer, 9, 9);
  p.setPen(QPen(QColor(255, 230, 150, 110), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(outer.adjusted(4, 4, -4, -4), 6, 6);

  // Result lines carry blanks for the file's layout; centred, they would
  // only push the text aside.
  QStringList lines = text().split(QLatin1Char('\n'));
  for (QString& line : lines) line = line.trimmed();
  const QString heading = lines.value(0);
  const QString body = lines.mid(1).join(QLatin1Char('\n'));
  QRect area = rect().adjusted(12, 10, -12, -10);
  // The heading gets one line plus 6 pixels, the rule is drawn 2 pixels below it, and the body
  // starts 6 pixels below the heading band.
  const int heading_height = fontMetrics().height() + 6;
  p.setPen(QColor(255, 214, 90));
  p.drawText(QRect(area.left(), area.top(), area.width(), heading_height),
             Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, heading);
  p.setPen(QColor(200, 160, 64, 160));
  p.drawLine(area.left() + 16, area.top() + heading_height + 2, area.right() - 16,
             area.top() + heading_height + 2);
  area.setTop(area.top() + heading_height + 6);
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, body);
}

}  // namespace quilo
