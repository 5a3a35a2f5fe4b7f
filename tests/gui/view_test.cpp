// The Qt windows project the model: every control under its name at its
// place, edits reach the model, model changes reach the widgets.
#include "desktop_fixture.h"
#include "gui/picture_button.h"
#include "model/accessible_texts.h"
#include "model/window_design.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <set>

using namespace quilo;

namespace {

using test::Desktop;

}  // namespace

TEST(Views, FocusFrameHasTheDottedPensPixels) {
  // The frame image must leave on a patterned window the very pixels the
  // dotted pen leaves, for every button size of the windows and a few more.
  std::set<std::pair<int, int>> sizes{{5, 5}, {5, 9}, {10, 31}, {250, 97}, {401, 6}};
  // Adds the size of every button and option in every form design, converted from twips to pixels;
  // the set drops duplicates, so each size is checked once.
  for (const FormDesign& form : all_form_designs())
    for (const ControlDesign& c : form.controls)
      if (c.kind == Kind::Button || c.kind == Kind::Option)
        sizes.insert({twips_to_px(c.width), twips_to_px(c.height)});
  for (const auto& [w, h] : sizes) {
    QImage pen(w, h, QImage::Format_RGB32);
    // A pattern that differs from pixel to pixel makes any pixel the frame wrongly touches or
    // misses show up; for example, (1,2) gets rgb(59,151,2).
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        pen.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 73) & 255, (x * y) & 255));
    // QImage shares its data implicitly, and painting into pen detaches it, so image keeps the
    // untouched pattern.
    QImage image = pen;
    {
      // The painter lives in its own block so painting ends before the images are compared.
      QPainter p(&pen);
      draw_focus_frame(p, QSize(w, h));
    }
    {
      QPainter p(&image);
      // Laying the frame image over the pattern must give exactly what direct drawing gives, so
      // the image's unpainted pixels must leave the pattern as it was.
      p.drawImage(QPoint(0, 0), focus_frame(QSize(w, h)));
    }
    EXPECT_TRUE(image == pen) << w << "x" << h;
  }
  EXPECT_TRUE(focus_frame(QSize(4, 40)).isNull());
}

TEST(Views, EveryControlAtItsPixelPlace) {
  Desktop d;
  for (int n : {1, 2, 3, 4}) {
    Form& form = *d.shell.app().form(QString("Form%1").arg(n));
    FormView& view = d.shell.view(n);
    EXPECT_EQ(view.objectName(), form.name());
    EXPECT_EQ(view.accessibleName(), accessible_text(form.name(), {}).name);
    // Design units are twips, 15 to a pixel, and integer division truncates: a client width of
    // 4815 gives 321 pixels.
    EXPECT_EQ(view.size(), QSize(form.design().client_width / 15, form.design().client_height / 15));
    for (const Control& c : form.controls()) {
      QWidget* w = view.findChild<QWidget*>(c.key());
      ASSERT_NE(w, nullptr) << c.key().toStdString();
      // Found by its key; a screen reader says its Japanese name.
      const AccessibleText spoken = accessible_text(form.name(), c.key());
      EXPECT_EQ(w->accessibleName(), spoken.name) << c.key().toStdString();
      // The spoken name must never simply be the object key.
      EXPECT_NE(w->accessibleName(), c.key());
      if (!spoken.description.isEmpty()) {
        EXPECT_EQ(w->accessibleDescription(), spoken.description);
      }
      // A label carries its own text as its description, so a screen reader reads the text along
      // with the name.
      if (c.design.kind == Kind::Label) {
        EXPECT_EQ(w->accessibleDescription(), c.text);
      }
      EXPECT_EQ(w->geometry(),
                QRect(c.design.left / 15, c.design.top / 15, c.design.width / 15, c.design.height / 15))
          << c.key().toStdString();
    }
  }
  EXPECT_EQ(d.shell.view(1).windowTitle(), "競馬予想 Quilo ピルピル THETA K");
  EXPECT_TRUE(d.shell.view(1).isVisible());
  // At start-up form 1 is shown while List1 and Label1(37) stay hidden.
  EXPECT_FALSE(d.shell.view(1).findChild<QWidget*>("List1")->isVisible());
  EXPECT_FALSE(d.shell.view(1).findChild<QWidget*>("Label1(37)")->isVisible());
}

TEST(Views, UserEditsReachTheModel) {
  Desktop d;
  FormView& v = d.shell.view(1);
  auto* text1 = v.findChild<QLineEdit*>("Text1");
  // Typing sends each key through the line edit, and the model ends up with the whole typed text.
  QTest::keyClicks(text1, "1.5");
  EXPECT_EQ(d.shell.app().main().text("Text1"), "1.5");

  auto* combo = v.findChild<QComboBox*>("Combo2");
  // Emitting activated runs the view's handler without opening the popup; the model must then hold
  // both the index and the item's text.
  emit combo->activated(4);  // the user picks " 5"
  EXPECT_EQ(d.shell.app().main().c("Combo2").selected, 4);
  EXPECT_EQ(d.shell.app().main().text("Combo2"), " 5");
  // Typing over the text leaves no list item chosen, so the index drops to -1 while the text
  // follows the typing.
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), "7");
  EXPECT_EQ(d.shell.app().main().c("Combo2").selected, -1);
  EXPECT_EQ(d.shell.app().main().text("Combo2"), "7");
}

TEST(Views, ModelChangesReachTheWidgets) {
  Desktop d;
  App& app = d.shell.app();
  // Array members are addressed by name and index here, and their widgets are keyed "Label1(8)".
  app.main().label("Label1", 8).text = "17";
  app.main().c("Combo3").selected = 4;
  app.main().c("Combo3").text = "05";
  app.main().c("Label4(3)").visible = true;
  // The widgets are checked only after refresh_all has carried the model's values to every view.
  d.shell.refresh_all();
  FormView& v = d.shell.view(1);
  EXPECT_EQ(v.findChild<QLabel*>("Label1(8)")->text(), "17");
  EXPECT_EQ(v.findChild<QLabel*>("Label1(8)")->accessibleDescription(), "17");  // read out with its name
  EXPECT_EQ(v.findChild<QComboBox*>("Combo3")->currentIndex(), 4);
  EXPECT_EQ(v.findChild<QComboBox*>("Combo3")->currentText(), "05");
  EXPECT_TRUE(v.findChild<QWidget*>("Label4(3)")->isVisible());
}

TEST(Views, ButtonsRunCommandsAndOpenWindows) {
  Desktop d;
  auto* how_to = d.shell.view(1).findChild<QAbstractButton*>("Command2");
  QTest::mouseClick(how_to, Qt::LeftButton);
  EXPECT_TRUE(d.shell.view(2).isVisible());
  EXPECT_FALSE(d.shell.view(1).findChild<QWidget*>("Label14")->isVisible());
  // The label keeps its picture's file name in the dynamic property "picture".
  EXPECT_EQ(d.shell.view(1).findChild<QLabel*>("Image1")->property("picture").toString(), "usermane.bmp");
  // Command2 on form 2 hides form 2, and Command5 on form 1 hides form 1.
  QTest::mouseClick(d.shell.view(2).findChild<QAbstractButton*>("Command2"), Qt::LeftButton);
  EXPECT_FALSE(d.shell.view(2).isVisible());
  QTest::mouseClick(d.shell.view(1).findChild<QAbstractButton*>("Command5"), Qt::LeftButton);
  EXPECT_FALSE(d.shell.view(1).isVisible());
}
