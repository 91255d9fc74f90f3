#include "bench_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

BenchFixture::BenchFixture(const forms::FormLayout& layout, bool load) {
  forms::testing::reset();
  forms::testing::setClock([this] { return now; });
  forms::testing::holdTicks(true);
  forms::testing::setMessageBox([this](std::string_view prompt, int flags, std::string_view title) {
    messages.push_back({std::string(prompt), flags, std::string(title)});
    return 1;
  });
  forms::testing::setErrorReport([this](std::string_view report) { errors.emplace_back(report); });
  form_ = std::make_unique<bench::Labor10>(layout);
  if (load) forms::testing::load(*form_);
}

BenchFixture::~BenchFixture() {
  form_.reset();
  forms::testing::reset();
}

QRadioButton* BenchFixture::option(int n) {
  return qobject_cast<QRadioButton*>(widget(std::string("Option") + char('0' + n)));
}

bool BenchFixture::timersOn() {
  const bool stopwatch = forms::testing::timerEnabled(*form_, "Timer1");
  const bool fall = forms::testing::timerEnabled(*form_, "Timer2");
  if (stopwatch != fall) QTest::qFail("the two timers are switched apart", __FILE__, __LINE__);
  return stopwatch && fall;
}

bool BenchFixture::timersOff() {
  return !forms::testing::timerEnabled(*form_, "Timer1") && !forms::testing::timerEnabled(*form_, "Timer2");
}

int BenchFixture::selectedOption() {
  int selected = 0;
  for (int n = 1; n <= 4; ++n) {
    if (option(n)->isChecked()) selected = selected ? -1 : n;
  }
  return selected;
}

std::string BenchFixture::visibleOptions() {
  std::string shown;
  for (int n = 1; n <= 4; ++n) shown += option(n)->isVisibleTo(window()) ? char('0' + n) : '-';
  return shown;
}

QPoint scrollBarPart(QScrollBar* bar, QStyle::SubControl part) { return scrollBarPartRect(bar, part).center(); }

QRect scrollBarPartRect(QScrollBar* bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = Qt::Vertical;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.upsideDown = bar->invertedAppearance();
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

void mouseDoubleClick(QWidget* widget, QPoint at) {
  if (at.isNull()) at = widget->rect().center();
  const QPointF global = widget->mapToGlobal(QPointF(at));
  QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(static_cast<quint64>(++QTest::lastMouseTimestamp));
    QApplication::sendEvent(widget, &event);
  }
  QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}
