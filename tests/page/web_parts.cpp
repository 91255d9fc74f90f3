// Cuts the pictures of the browser page's style parts out of the desktop window, drawn offscreen as
// the reference pictures are (at the scale factor of its environment, QT_SCALE_FACTOR=1 or 2): the
// marks of the option buttons cleared and selected, raised and held, the two halves of the scroll bar, raised and held, the text
// box's panel with and without the focus, and the ball. The page (make web) shows them in place of
// its own approximations, so that it draws the desktop's very pixels outside the texts.
//   web_parts OUTPUT.txt      one line a picture: CSS selector, custom property, PNG in base64
// tst web_parts_* checks that bench/web-parts@Nx.txt is what this draws now; make web-parts draws
// them anew.

#include "bench_fixture.h"
#include "drawing_probes.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>

#include <cstdio>

namespace {

class Parts {
 public:
  explicit Parts(BenchFixture& bench) : bench_(bench) {}

  // The control's rectangle (or its part: x, y, width, height in its own pixels) of the window as it is now.
  void cut(const char* control, const char* property, QRect part = {}) {
    QCoreApplication::sendPostedEvents();
    QWidget* widget = bench_.widget(control);
    const QImage window = bench_.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = window.devicePixelRatio();
    if (part.isNull()) part = widget->rect();
    const QRect inWindow(widget->mapTo(bench_.window(), part.topLeft()), part.size());
    const QRect pixels(inWindow.topLeft() * ratio, inWindow.size() * ratio);
    QImage picture = window.copy(pixels);
    picture.setDevicePixelRatio(1);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    lines_ += QStringLiteral("#%1 %2 %3\n").arg(QLatin1String(control), QLatin1String(property),
                                                QString::fromLatin1(png.data().toBase64()));
  }

  const QString& lines() const { return lines_; }

 private:
  BenchFixture& bench_;
  QString lines_;
};

} // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.txt\n", argv[0]);
    return 2;
  }
  QApplication::setStyle(QStringLiteral("Fusion"));
  BenchFixture bench;
  QWidget* window = bench.window();
  window->resize(kPictureSize);
  window->show();
  QApplication::setActiveWindow(window);
  bench.widget("Command1")->setFocus(Qt::OtherFocusReason);
  Parts parts(bench);

  for (int n = 1; n <= 4; ++n) {
    const std::string option = "Option" + std::to_string(n);
    auto* button = bench.option(n);
    QStyleOptionButton style;
    style.initFrom(button);
    const QRect mark = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, button);
    for (const bool selected : {true, false}) {
      bench.form().optionButton(option).setSelected(selected);
      parts.cut(option.c_str(), selected ? "--option-on" : "--option-off", mark);
      button->setDown(true); // held by the pointer or Space
      parts.cut(option.c_str(), selected ? "--option-on-held" : "--option-off-held", mark);
      button->setDown(false);
    }
  }
  bench.form().optionButton("Option1").setSelected(true);

  auto* bar = qobject_cast<QScrollBar*>(bench.widget("VScroll1"));
  const QRect upper = scrollBarPartRect(bar, QStyle::SC_ScrollBarSubLine);
  const QRect lower = scrollBarPartRect(bar, QStyle::SC_ScrollBarAddLine);
  parts.cut("VScroll1", "--arrow-up", upper);
  parts.cut("VScroll1", "--arrow-down", lower);
  bar->setFocusPolicy(Qt::NoFocus); // held without its focus mark, which the page draws over it
  for (const auto& [half, property] : {std::pair{upper, "--arrow-up-held"}, std::pair{lower, "--arrow-down-held"}}) {
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, half.center());
    parts.cut("VScroll1", property, half);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, half.center());
  }
  bar->setFocusPolicy(Qt::StrongFocus);

  auto* display = qobject_cast<QLineEdit*>(bench.widget("Tim"));
  parts.cut("Tim", "--panel");
  display->setReadOnly(true); // focused without its text cursor, which the page draws itself
  display->setFocus(Qt::TabFocusReason);
  parts.cut("Tim", "--panel-focused");
  display->setReadOnly(false);

  parts.cut("Shape4", "--picture");

  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  out.write(parts.lines().toLatin1());
  return 0;
}
