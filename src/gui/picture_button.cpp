// Drawing a picture button from the cache, and its keys.
#include "gui/picture_button.h"

#include "gui/picture_cache.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>

namespace quilo {

QString pressed_picture(const QString& file) {
  const QFileInfo info(file);
  return info.completeBaseName() + QStringLiteral("_down.") + info.suffix();
}

namespace {

const QColor kFocusDots(255, 255, 255, 160);

}  // namespace

void draw_focus_frame(QPainter& p, QSize size) {
  p.setPen(QPen(kFocusDots, 1, Qt::DotLine));
  p.drawRect(QRect(QPoint(), size).adjusted(1, 1, -2, -2));
}

QImage focus_frame(QSize size) {
  // The dotted pen puts a dot on every third pixel of the outline, counted
  // clockwise from its top left corner; drawn straight onto the window, its
  // few hundred dots are blended on helper threads Qt starts for the purpose.
  // So the frame is set pixel by pixel, once for each size (a handful).
  if (size.width() < 5 || size.height() < 5) return {};
  static QHash<quint64, QImage> frames;
  const quint64 key = quint64(size.width()) << 32 | quint64(size.height());
  if (auto it = frames.constFind(key); it != frames.constEnd()) return *it;
  QImage frame(size, QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::transparent);
  const QRgb dot = qPremultiply(kFocusDots.rgba());
  const int x0 = 1, y0 = 1, x1 = size.width() - 2, y1 = size.height() - 2;
  const int across = x1 - x0, down = y1 - y0;
  const auto at = [&](int x, int y, int along) {
    if (along % 3 == 1) frame.setPixel(x, y, dot);
  };
  for (int x = x0 + 1; x <= x1; ++x) at(x, y0, x - x0);
  for (int y = y0 + 1; y <= y1; ++y) at(x1, y, across + y - y0);
  for (int x = x1 - 1; x >= x0; --x) at(x, y1, across + down + x1 - x);
  for (int y = y1 - 1; y >= y0; --y) at(x0, y, 2 * across + down + y1 - y);
  return *frames.insert(key, frame);
}

namespace {

// What a screen reader sees of a picture button: a push button, or for an
// option a radio button with its checked state, pressed by its action.
class AccessiblePictureButton : public QAccessibleWidget {
 public:
  explicit AccessiblePictureButton(PictureButton* b)
      : QAccessibleWidget(b, b->is_option() ? QAccessible::RadioButton : QAccessible::Button) {}
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const auto* b = static_cast<const PictureButton*>(widget());
    if (b->is_option()) {
      s.checkable = true;
      s.checked = b->latched();
    }
    return s;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) static_cast<PictureButton*>(widget())->click();
  }
};

QAccessibleInterface* accessible_picture_button(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(PictureButton::staticMetaObject.className()) && object->isWidgetType())
    return new AccessiblePictureButton(static_cast<PictureButton*>(object));
  return nullptr;
}

}  // namespace

PictureButton::PictureButton(PictureCache& pictures, const Control& control, QWidget* parent)
    : QAbstractButton(parent), pictures_(pictures), control_(control) {
  static const bool factory_installed = [] {
    QAccessible::installFactory(accessible_picture_button);
    return true;
  }();
  (void)factory_installed;
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QAbstractButton::pressed, this, [this] {
    if (on_approach) on_approach();
  });
}

void PictureButton::set_latched(bool latched) {
  if (latched_ == latched) return;
  latched_ = latched;
  update();
  if (is_option()) {
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool down = isDown() || latched_;
  QPixmap pm = down ? pictures_.get(pressed_picture(control_.picture)) : QPixmap();
  if (pm.isNull()) pm = pictures_.get(control_.picture);
  const QColor dim(0, 0, 0, 110);
  if (!pm.isNull()) {
    if (!isEnabled()) {
      // Dimmed where the picture is, not in its see-through corners.
      QPainter d(&pm);
      d.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      d.fillRect(QRectF(QPointF(0, 0), pm.deviceIndependentSize()), dim);
    }
    p.drawPixmap(0, 0, pm);
  } else {
    // Without its picture the button still shows what it does.
    p.fillRect(rect(), down ? QColor(60, 60, 90) : QColor(90, 90, 140));
    p.setPen(Qt::white);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect(), Qt::AlignCenter, control_.design.text);
    if (!isEnabled()) p.fillRect(rect(), dim);
  }
  if (hasFocus()) {
    // At other ratios the pen itself, which draws dashes there.
    const QImage frame = devicePixelRatio() == 1 ? focus_frame(size()) : QImage();
    if (!frame.isNull())
      p.drawImage(QPoint(0, 0), frame);
    else
      draw_focus_frame(p, size());
  }
}

void PictureButton::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
    e->accept();
    click();
    return;
  }
  QAbstractButton::keyPressEvent(e);
}

void PictureButton::enterEvent(QEnterEvent* e) {
  if (on_approach) on_approach();
  QAbstractButton::enterEvent(e);
}

void PictureButton::leaveEvent(QEvent* e) {
  if (on_depart && !hasFocus()) on_depart();
  QAbstractButton::leaveEvent(e);
}

void PictureButton::take_focus_back() {
  focus_back_ = true;
  setFocus(Qt::OtherFocusReason);
  focus_back_ = false;
}

void PictureButton::focusInEvent(QFocusEvent* e) {
  if (on_approach && !focus_back_) on_approach();
  QAbstractButton::focusInEvent(e);
}

void PictureButton::focusOutEvent(QFocusEvent* e) {
  if (on_depart && !underMouse()) on_depart();
  QAbstractButton::focusOutEvent(e);
}

}  // namespace quilo
