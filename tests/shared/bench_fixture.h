#pragma once

// A bench window under test: loaded as at start-up, with a clock the test sets, timers that tick
// only when the test fires them, the message boxes replaced by recorders, and short ways to the
// controls' toolkit widgets.

#include "bench/layout.h"
#include "runtime/qt/testing.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

// Failed comparisons of texts print both texts.
template <>
inline char* QTest::toString<std::string>(const std::string& text) {
  return qstrdup(("\"" + text + "\"").c_str());
}

// The centre of one of a scroll bar's parts (an arrow, the thumb), as the style draws it.
QPoint scrollBarPart(QScrollBar* bar, QStyle::SubControl part);
QRect scrollBarPartRect(QScrollBar* bar, QStyle::SubControl part);
// A double click of the left button as the toolkit hands it to a widget: a press and its release,
// then the second press as a double-click event and its release, a millisecond apart each, clear of
// the test's presses before and after (QTest's time stamps).
void mouseDoubleClick(QWidget* widget, QPoint at = {});

struct RecordedMessage {
  std::string prompt;
  int flags;
  std::string title;
};

class BenchFixture {
 public:
  explicit BenchFixture(const forms::FormLayout& layout = bench::labor10Layout(), bool load = true);
  ~BenchFixture();

  bench::Labor10& form() { return *form_; }
  QWidget* window() { return forms::testing::window(*form_); }
  QWidget* widget(std::string_view name) { return forms::testing::widget(*form_, name); }
  QRadioButton* option(int n);
  QLineEdit* textBox(std::string_view name) { return qobject_cast<QLineEdit*>(widget(name)); }

  // Properties as the handlers see them.
  float top(std::string_view shape) { return form_->shape(shape).top(); }
  std::string caption(std::string_view label) { return form_->label(label).caption(); }
  std::string text(std::string_view textBox) { return form_->textBox(textBox).text(); }
  bool timersOn(); // both timers on; fails the test when they differ
  bool timersOff();

  // Selected option (1..4) and which are visible, as "1234" with '-' for a hidden one.
  int selectedOption();
  std::string visibleOptions();

  bool tick(std::string_view timer) { return forms::testing::fireTick(*form_, timer); }

  float now = 36000.0f; // the clock: ten in the morning
  std::vector<RecordedMessage> messages;
  std::vector<std::string> errors;

 private:
  std::unique_ptr<bench::Labor10> form_;
};
