// Every property step of every handler, made to fail in turn: the handler stops at that step, the
// steps before it stay done, the report names the control, its kind and the property, the program
// ends with status 1, and no handler runs after it.

#include "bench_fixture.h"

#include <QApplication>
#include <QTest>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// What the handlers can change, read back after the fact.
struct Snapshot {
  std::string d, t, tim;
  float ball = 0, mark2 = 0;
  int selected = 0;
  std::string visible;
  bool stopwatchOn = false, fallOn = false;
  std::int16_t fallStep = 0;
  std::size_t notices = 0;

  bool operator==(const Snapshot& o) const {
    return d == o.d && t == o.t && tim == o.tim && ball == o.ball && mark2 == o.mark2 && selected == o.selected &&
           visible == o.visible && stopwatchOn == o.stopwatchOn && fallOn == o.fallOn && fallStep == o.fallStep &&
           notices == o.notices;
  }
};

std::string describe(const Snapshot& s) {
  return "D \"" + s.d + "\", T \"" + s.t + "\", Tim \"" + s.tim + "\", ball " + std::to_string(s.ball) + ", mark 2 " +
         std::to_string(s.mark2) + ", option " + std::to_string(s.selected) + " of " + s.visible + ", timers " +
         (s.stopwatchOn ? "on" : "off") + "/" + (s.fallOn ? "on" : "off") + ", FallStep " +
         std::to_string(s.fallStep) + ", notices " + std::to_string(s.notices);
}

Snapshot snapshot(BenchFixture& bench) {
  Snapshot s;
  s.d = bench.caption("D");
  s.t = bench.text("T");
  s.tim = bench.text("Tim");
  s.ball = bench.top("Shape4");
  s.mark2 = bench.top("Shape5");
  s.selected = bench.selectedOption();
  s.visible = bench.visibleOptions();
  s.stopwatchOn = forms::testing::timerEnabled(bench.form(), "Timer1");
  s.fallOn = forms::testing::timerEnabled(bench.form(), "Timer2");
  s.fallStep = bench.form().FallStep;
  s.notices = bench.messages.size();
  return s;
}

// One property step of a handler, as the report names it, and what it leaves done.
struct Step {
  std::string control;
  std::string kind;
  std::string property;
  std::function<void(Snapshot&)> done = nullptr; // nullptr: a read
};

struct Handler {
  std::string name;
  bool loaded;                               // the load step has run before
  std::function<void(BenchFixture&)> before; // brings the bench where every step shows
  std::function<void(BenchFixture&)> event;  // raises the handler as a student or a timer would
  std::function<void(Snapshot&)> byTheEvent; // what the event itself changes before the handler
  std::vector<Step> steps;
};

constexpr const char* kOption = "переключатель";
constexpr const char* kLabel = "надпись";
constexpr const char* kTextBox = "текстовое поле";
constexpr const char* kShape = "фигура";
constexpr const char* kTimer = "таймер";

void click(BenchFixture& bench, const char* button) { QTest::mouseClick(bench.widget(button), Qt::LeftButton); }

auto hide(int n) {
  return [n](Snapshot& s) { s.visible[n - 1] = '-'; };
}
auto show(int n) {
  return [n](Snapshot& s) { s.visible[n - 1] = char('0' + n); };
}

Step timerOff(const char* timer) {
  return {timer, kTimer, "Enabled",
          [on = std::string(timer) == "Timer1"](Snapshot& s) { (on ? s.stopwatchOn : s.fallOn) = false; }};
}

// A temperature click with D " 15": two readings of D, mark 2, the option's own state, three hides.
Handler temperature(int option, float top, std::array<int, 3> hidden) {
  const auto name = [](int n) { return "Option" + std::to_string(n); };
  Handler handler{"click of " + name(option),
                  true,
                  [](BenchFixture& bench) { bench.form().label("D").setCaption(" 15"); },
                  [option](BenchFixture& bench) { QTest::mouseClick(bench.option(option), Qt::LeftButton); },
                  [option](Snapshot& s) { s.selected = option; },
                  {{"D", kLabel, "Caption"},
                   {"D", kLabel, "Caption"},
                   {"Shape5", kShape, "Top", [top](Snapshot& s) { s.mark2 = top; }},
                   {name(option), kOption, "Value"}}};
  for (int other : hidden) handler.steps.push_back({name(other), kOption, "Visible", hide(other)});
  return handler;
}

const std::vector<Handler>& handlers() {
  static const std::vector<Handler> all = {
      {"load step",
       false,
       [](BenchFixture& bench) { // values other than the load step's, so that each of its writes shows
         bench.form().label("D").setCaption("x");
         bench.form().optionButton("Option3").setSelected(true);
         bench.form().timer("Timer1").setEnabled(true);
         bench.form().timer("Timer2").setEnabled(true);
       },
       [](BenchFixture& bench) { forms::testing::load(bench.form()); },
       nullptr,
       {{"D", kLabel, "Caption", [](Snapshot& s) { s.d = "14"; }},
        {"Option1", kOption, "Value", [](Snapshot& s) { s.selected = 1; }},
        {"Option2", kOption, "Value", nullptr},
        {"Option3", kOption, "Value", nullptr},
        {"Option4", kOption, "Value", nullptr},
        timerOff("Timer1"),
        timerOff("Timer2")}},
      {"ownership notice",
       true,
       nullptr,
       [](BenchFixture& bench) { mouseDoubleClick(bench.widget("Label9")); },
       [](Snapshot& s) { ++s.notices; },
       {}},
      {"change of VScroll1",
       true,
       [](BenchFixture& bench) { // at 15, D put back, so that D shows the next change
         QTest::keyClick(bench.widget("VScroll1"), Qt::Key_Up);
         bench.form().label("D").setCaption("14");
       },
       [](BenchFixture& bench) { QTest::keyClick(bench.widget("VScroll1"), Qt::Key_Up); },
       nullptr,
       {{"VScroll1", "вертикальная полоса прокрутки", "Value"},
        {"D", kLabel, "Caption", [](Snapshot& s) { s.d = " 16"; }}}},
      temperature(1, 5160, {2, 3, 4}),
      temperature(2, 6360, {1, 3, 4}),
      temperature(3, 5640, {1, 2, 4}),
      temperature(4, 6000, {1, 3, 2}),
      {"start step",
       true,
       nullptr,
       [](BenchFixture& bench) { click(bench, "Command1"); },
       nullptr,
       {{"Option1", kOption, "Value"},
        {"Option2", kOption, "Visible", hide(2)},
        {"Option3", kOption, "Visible", hide(3)},
        {"Option4", kOption, "Visible", hide(4)},
        {"T", kTextBox, "Text", [](Snapshot& s) { s.t = "36000"; }},
        {"Timer1", kTimer, "Enabled", [](Snapshot& s) { s.stopwatchOn = true; }},
        {"Timer2", kTimer, "Enabled", [](Snapshot& s) { s.fallOn = true; }}}},
      {"stop step",
       true,
       [](BenchFixture& bench) { click(bench, "Command1"); },
       [](BenchFixture& bench) { click(bench, "Command2"); },
       nullptr,
       {timerOff("Timer1"), timerOff("Timer2")}},
      {"reset step",
       true,
       [](BenchFixture& bench) { // a run at 30 degrees with the ball and the display moved on
         QTest::mouseClick(bench.option(3), Qt::LeftButton);
         click(bench, "Command1");
         for (int i = 0; i < 10; ++i) bench.tick("Timer2");
         bench.now = 36000.5f;
         bench.tick("Timer1");
       },
       [](BenchFixture& bench) { click(bench, "Command3"); },
       nullptr,
       {{"Tim", kTextBox, "Text"},
        {"Tim", kTextBox, "Text"},
        {"Tim", kTextBox, "Text", [](Snapshot& s) { s.tim = "0"; }},
        {"Shape4", kShape, "Top", [](Snapshot& s) { s.ball = 1560; }},
        {"Option1", kOption, "Value", [](Snapshot& s) { s.selected = 1; }},
        {"Option2", kOption, "Value"},
        {"Option3", kOption, "Value"},
        {"Option4", kOption, "Value"},
        {"Option1", kOption, "Visible", show(1)},
        {"Option2", kOption, "Visible", show(2)},
        {"Option3", kOption, "Visible", show(3)},
        {"Option4", kOption, "Visible", show(4)},
        timerOff("Timer1"),
        timerOff("Timer2")}},
      {"stopwatch tick",
       true,
       [](BenchFixture& bench) {
         click(bench, "Command1");
         bench.now = 36000.5f;
       },
       [](BenchFixture& bench) { bench.tick("Timer1"); },
       nullptr,
       {{"T", kTextBox, "Text"}, {"Tim", kTextBox, "Text", [](Snapshot& s) { s.tim = "0,5"; }}}},
      {"fall tick",
       true,
       [](BenchFixture& bench) {
         QTest::mouseClick(bench.option(4), Qt::LeftButton);
         click(bench, "Command1");
       },
       [](BenchFixture& bench) { bench.tick("Timer2"); },
       nullptr,
       {{"Option1", kOption, "Value"},
        {"Option2", kOption, "Value"},
        {"Option3", kOption, "Value", [](Snapshot& s) { s.fallStep = 22; }},
        {"Shape4", kShape, "Top"},
        {"Shape4", kShape, "Top"},
        {"Shape4", kShape, "Top", [](Snapshot& s) { s.ball = 1582; }}}},
  };
  return all;
}

} // namespace

class FailureInjection : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void everyStepOfEveryHandler_data();
  void everyStepOfEveryHandler();
};

void FailureInjection::everyStepOfEveryHandler_data() {
  QTest::addColumn<int>("handler");
  QTest::addColumn<int>("failing"); // the step made to fail; one past the last: none fails
  for (int h = 0; h < int(handlers().size()); ++h) {
    const Handler& handler = handlers()[h];
    for (int n = 1; n <= int(handler.steps.size()); ++n) {
      const Step& step = handler.steps[n - 1];
      QTest::addRow("%s, step %d (%s %s)", handler.name.c_str(), n, step.control.c_str(), step.property.c_str()) << h << n;
    }
    QTest::addRow("%s, all %d steps", handler.name.c_str(), int(handler.steps.size())) << h << int(handler.steps.size()) + 1;
  }
}

void FailureInjection::everyStepOfEveryHandler() {
  QFETCH(int, handler);
  QFETCH(int, failing);
  const Handler& h = handlers()[handler];
  const int count = int(h.steps.size());
  BenchFixture bench(bench::labor10Layout(), h.loaded);
  if (h.before) h.before(bench);
  Snapshot expected = snapshot(bench);
  if (h.byTheEvent) h.byTheEvent(expected);

  forms::testing::failPropertyStep(failing);
  h.event(bench);
  const long stepsRun = forms::testing::propertyStepsSince();
  forms::testing::failPropertyStep(0); // the snapshot's own readings are property steps too
  for (int n = 1; n < failing && n <= count; ++n)
    if (h.steps[n - 1].done) h.steps[n - 1].done(expected);

  if (failing > count) { // the handler ran all its steps, each of them the one listed
    QCOMPARE(stepsRun, long(count));
    QVERIFY2(bench.errors.empty(), bench.errors.empty() ? "" : bench.errors.front().c_str());
    QVERIFY(!forms::testing::exitStatus());
    QCOMPARE(describe(snapshot(bench)), describe(expected));
    return;
  }

  QCOMPARE(stepsRun, long(failing)); // no step after the failing one
  QCOMPARE(forms::testing::exitStatus(), std::optional<int>(1));
  QCOMPARE(bench.errors.size(), std::size_t(1));
  const Step& step = h.steps[failing - 1];
  const QString report = QString::fromStdString(bench.errors.front());
  for (const std::string& named : {"«" + step.control + "»", step.kind, step.property})
    QVERIFY2(report.contains(QString::fromStdString(named)), qPrintable(report));
  expected.stopwatchOn = expected.fallOn = false; // the end of the program stops the timers
  const Snapshot after = snapshot(bench);
  QCOMPARE(describe(after), describe(expected));

  // Nothing runs any more: no click, double-click or tick reaches a handler.
  forms::testing::failPropertyStep(0);
  for (const char* button : {"Command1", "Command2", "Command3"}) click(bench, button);
  mouseDoubleClick(bench.widget("Label9"));
  QVERIFY(!bench.tick("Timer1"));
  QVERIFY(!bench.tick("Timer2"));
  QCOMPARE(forms::testing::propertyStepsSince(), 0L);
  QCOMPARE(bench.errors.size(), std::size_t(1));
  QCOMPARE(describe(snapshot(bench)), describe(after));
}

QTEST_MAIN(FailureInjection)
#include "tst_failure_injection.moc"
