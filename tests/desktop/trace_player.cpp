// The desktop's window played a script of user events read from standard input, one a line, each
// answered with one line (as the Windows testing program answers its switches): the input goes in
// as the toolkit's input events on the controls' widgets, and "state" answers every control's state
// as the window shows it, for tests/windows/wine/test_traces.py to compare with the other backends.
//   clock SECONDS | tick TIMER | click CONTROL [PIXELS right of its middle] | click-left CONTROL PIXELS |
//   double CONTROL | arrow up|down |
//   key NAME (X names: Tab, shift+Tab, Up, Down, Left, Right, space, Return; ctrl+ or alt+ held) |
//   wheel CONTROL NOTCHES | wheel-across CONTROL NOTCHES (left for negative ones)
//   press CONTROL (an assistive tool's: the accessible press of a button, the toggle of an option) |
//   hold up|down (the pointer's button held on a half of the diameter bar) | move upper|lower|off (the
//   pointer, its button held, over a half of the bar or beside it) | arrow-at ROW, hold-at ROW, move-at ROW
//   (the same on the bar's middle column, at its row of the layout's pixels) | down CONTROL (the
//   pointer's button held on its middle) | away CONTROL | back CONTROL (the pointer, its button held,
//   20 pixels right of it or back on its middle) | release (let go where it is) |
//   repeat (one step of the held half's repeat) |
//   fail N (the N-th property step from now fails) | box-ok | state -> D<tab>T<tab>Tim<tab>ball<tab>mark2<tab>selected<tab>visible<tab>bar<tab>
//   Timer1<tab>Timer2<tab>focus<tab>box<tab>the display's selection while it has the focus (START END
//   CARET, the caret at one of its ends)<tab>the bar's half held (1, -1, 0; " away" off it)<tab>the
//   buttons and options shown pressed

#include "bench_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QWheelEvent>

#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

const char* const kControls[] = {"D", "T", "Tim", "Option1", "Option2", "Option3", "Option4", "Command1",
                                 "Command2", "Command3", "VScroll1", "Frame1", "Frame2", "Label9"};

std::string selection(QLineEdit* box) {
  if (QApplication::focusWidget() != box) return "";
  const int caret = box->cursorPosition();
  const int start = box->hasSelectedText() ? box->selectionStart() : caret;
  const int end = box->hasSelectedText() ? box->selectionEnd() : caret;
  return std::to_string(start) + " " + std::to_string(end) + " " + std::to_string(caret);
}

// The buttons and options shown pressed, in the layout's order.
std::string pressed(BenchFixture& bench) {
  std::string names;
  for (const char* name : {"Command1", "Command2", "Command3", "Option1", "Option2", "Option3", "Option4"})
    if (qobject_cast<QAbstractButton*>(bench.widget(name))->isDown()) names += (names.empty() ? "" : " ") + std::string(name);
  return names;
}

std::string focusName(BenchFixture& bench) {
  QWidget* focused = QApplication::focusWidget();
  for (const char* name : kControls) {
    QWidget* widget = bench.widget(name);
    if (widget && focused && (widget == focused || widget->isAncestorOf(focused))) return name;
  }
  return "";
}

void key(const std::string& name) {
  static const std::map<std::string, Qt::Key> keys = {
      {"Tab", Qt::Key_Tab},     {"shift+Tab", Qt::Key_Backtab}, {"Up", Qt::Key_Up},
      {"Down", Qt::Key_Down},   {"Left", Qt::Key_Left},          {"Right", Qt::Key_Right},
      {"space", Qt::Key_Space}, {"Return", Qt::Key_Return}};
  // A key with one held, by X's names: shift+, ctrl+ or alt+.
  static const std::map<std::string, Qt::KeyboardModifier> held = {
      {"shift", Qt::ShiftModifier}, {"ctrl", Qt::ControlModifier}, {"alt", Qt::AltModifier}};
  QWidget* target = QApplication::focusWidget();
  const std::size_t plus = name.find('+');
  if (name == "shift+Tab" || plus == std::string::npos) {
    QTest::keyClick(target, keys.at(name), name == "shift+Tab" ? Qt::ShiftModifier : Qt::NoModifier);
    return;
  }
  QTest::keyClick(target, keys.at(name.substr(plus + 1)), held.at(name.substr(0, plus)));
}

void wheel(QWidget* widget, int notches, bool across) {
  const QPointF at = QPointF(widget->rect().center());
  const int turn = notches < 0 ? 120 : -120; // the toolkit's up and left positive
  for (int n = 0; n < std::abs(notches); ++n) {
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), across ? QPoint(turn, 0) : QPoint(0, turn), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
  }
}

// The widget that a pointer at this point of a control gets, as the window's own input would give
// it: the topmost shown widget there (none where the control is hidden and nothing else is), and
// the point in its coordinates.
struct Hit {
  QWidget* widget;
  QPoint at;
};
Hit hit(BenchFixture& bench, const std::string& control, std::optional<QPoint> at = {}) {
  QWidget* widget = bench.widget(control);
  const QPoint point = widget->mapTo(bench.window(), at ? *at : widget->rect().center());
  QWidget* under = bench.window()->childAt(point);
  if (!under) under = bench.window();
  return {under, under->mapFrom(bench.window(), point)};
}

} // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  BenchFixture bench;
  bool boxOpen = false;
  forms::testing::setMessageBox([&](std::string_view, int, std::string_view) {
    boxOpen = true;
    return 1;
  });
  forms::testing::show(bench.form());
  QApplication::setActiveWindow(bench.window());
  (void)QTest::qWaitForWindowActive(bench.window());
  std::cout << "ready" << std::endl;
  std::string line;
  long failing = 0;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command, argument;
    words >> command >> argument;
    std::string answer = "ok";
    // The box in place of the message box returns at once; as the real one is modal, no input reaches
    // the window while it is "open" (a run-time error's report is such a box too).
    static const std::set<std::string> kInput = {"click", "click-left", "double", "arrow", "arrow-at", "key", "wheel",
                                                 "wheel-across", "press", "hold", "hold-at", "move", "move-at", "down",
                                                 "away", "back", "release"};
    const bool open = boxOpen || !bench.errors.empty();
    if (failing && command != "state" && command != "fail") forms::testing::failPropertyStep(std::exchange(failing, 0));
    if (open && kInput.count(command)) {
      QApplication::processEvents();
      std::cout << answer << std::endl;
      continue;
    }
    if (command == "clock") {
      bench.now = std::stof(argument);
    } else if (command == "tick") {
      answer = bench.tick(argument) ? "ok" : "no";
    } else if (command == "click") {
      int dx = 0; // pixels right of its middle
      words >> dx;
      QWidget* widget = bench.widget(argument);
      const Hit target = hit(bench, argument, widget->rect().center() + QPoint(dx, 0));
      QTest::mouseClick(target.widget, Qt::LeftButton, {}, target.at);
    } else if (command == "click-left") {
      QWidget* widget = bench.widget(argument);
      int pixels = 4;
      words >> pixels;
      const Hit target = hit(bench, argument, QPoint(pixels, widget->height() / 2));
      QTest::mouseClick(target.widget, Qt::LeftButton, {}, target.at);
    } else if (command == "double") {
      const Hit target = hit(bench, argument);
      mouseDoubleClick(target.widget, target.at);
    } else if (command == "arrow") {
      auto* bar = qobject_cast<QScrollBar*>(bench.widget("VScroll1"));
      QTest::mouseClick(bar, Qt::LeftButton, {},
                        scrollBarPart(bar, argument == "up" ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine));
    } else if (command == "key") {
      key(argument);
    } else if (command == "wheel" || command == "wheel-across") {
      int notches = 0;
      words >> notches;
      wheel(bench.widget(argument), notches, command == "wheel-across");
    } else if (command == "press") {
      QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(bench.widget(argument))->actionInterface();
      const QString action = argument.rfind("Option", 0) == 0 ? QAccessibleActionInterface::toggleAction()
                                                              : QAccessibleActionInterface::pressAction();
      actions->doAction(action);
    } else if (command == "hold" || command == "move" || command == "arrow-at" || command == "hold-at" ||
               command == "move-at" || command == "down" || command == "away" || command == "back" || command == "release") {
      // The widget that the press went to has the pointer's moves and its release, as the toolkit's
      // grab gives them; `at` is the pointer's place in it.
      static QWidget* held = nullptr;
      static QPoint at;
      auto* bar = qobject_cast<QScrollBar*>(bench.widget("VScroll1"));
      const QPoint upper = scrollBarPart(bar, QStyle::SC_ScrollBarSubLine);
      const QPoint lower = scrollBarPart(bar, QStyle::SC_ScrollBarAddLine);
      const bool atRow = command.size() > 3 && command.compare(command.size() - 3, 3, "-at") == 0;
      const QPoint row = atRow ? QPoint(bar->width() / 2, std::stoi(argument)) : QPoint();
      if (command == "arrow-at") {
        QTest::mouseClick(bar, Qt::LeftButton, {}, row);
      } else if (command == "hold" || command == "hold-at") {
        held = bar;
        at = atRow ? row : argument == "up" ? upper : lower;
        QTest::mousePress(held, Qt::LeftButton, {}, at);
      } else if (command == "down") {
        const Hit target = hit(bench, argument);
        held = target.widget;
        at = target.at;
        QTest::mousePress(held, Qt::LeftButton, {}, at);
      } else if (command == "release") {
        QTest::mouseRelease(held, Qt::LeftButton, {}, at);
      } else {
        if (command == "move" || command == "move-at") {
          at = atRow ? row : argument == "upper" ? upper : argument == "lower" ? lower : QPoint(bar->width() + 20, upper.y());
        } else {
          QWidget* widget = bench.widget(argument);
          const QPoint there = command == "back" ? widget->rect().center() : QPoint(widget->width() + 20, widget->height() / 2);
          at = held->mapFrom(bench.window(), widget->mapTo(bench.window(), there));
        }
        QMouseEvent moved(QEvent::MouseMove, at, held->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(held, &moved);
      }
    } else if (command == "repeat") {
      answer = forms::testing::repeatHeldBar(bench.form()) ? "ok" : "no";
    } else if (command == "fail") {
      failing = std::stol(argument); // counted from the next event: "state" reads through property steps
    } else if (command == "box-ok") {
      boxOpen = false;
    } else if (command == "state") {
      std::ostringstream state;
      state << bench.caption("D") << '\t' << bench.text("T") << '\t' << bench.text("Tim") << '\t'
            << int(bench.top("Shape4")) << '\t' << int(bench.top("Shape5")) << '\t' << bench.selectedOption() << '\t'
            << bench.visibleOptions() << '\t' << bench.form().scrollBar("VScroll1").value() << '\t'
            << forms::testing::timerEnabled(bench.form(), "Timer1") << '\t'
            << forms::testing::timerEnabled(bench.form(), "Timer2") << '\t'
            // The box in place of the message box is no window: while it is "open", the keyboard
            // focus is the box's, as it is on the other backends.
            << (open ? std::string() : focusName(bench)) << '\t' << open << '\t'
            << (open ? std::string() : selection(bench.textBox("Tim"))) << '\t'
            << forms::testing::heldBar(bench.form(), "VScroll1") << '\t' << pressed(bench);
      answer = state.str();
    } else {
      answer = "unknown " + line;
    }
    QApplication::processEvents();
    std::cout << answer << std::endl;
  }
  return 0;
}
