// Run-time errors: a failing property step or floating-point error ends its handler at that step,
// is reported to the user, and ends the program with status 1; nothing runs after it. The suite
// runs on the program's own application object, so that one test can run the real event loop.

#include "bench_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cfloat>
#include <vector>

namespace {

// The bench's layout less one control, with the values that the load step sets changed beforehand,
// so that the steps it did before failing show.
struct LayoutWithout {
  explicit LayoutWithout(std::string_view missing) {
    const forms::FormLayout& full = bench::labor10Layout();
    for (const forms::ControlRow& row : full.controls) {
      if (row.name == missing) continue;
      controls.push_back(row);
      if (row.name == "D") controls.back().caption = "";
      if (row.name == "Option1") controls.back().settings &= ~forms::kSelected;
      if (row.name == "Option2") controls.back().settings |= forms::kSelected;
    }
    for (const forms::TimerRow& row : full.timers)
      if (row.name != missing) timers.push_back(row);
    layout = full;
    layout.controls.data = controls.data();
    layout.controls.size = controls.size();
    layout.timers.data = timers.data();
    layout.timers.size = timers.size();
  }
  std::vector<forms::ControlRow> controls;
  std::vector<forms::TimerRow> timers;
  forms::FormLayout layout;
};

// A window of its own, with one label, one text box and one timer.
constexpr forms::ControlRow kSmallControls[] = {
    {1, "Caption", forms::ControlKind::Label, "", 0, 0, 1500, 300, 0, "before"},
    {2, "Entry", forms::ControlKind::TextBox, "", 0, 300, 1500, 300, 1, ""},
    {3, "Fails", forms::ControlKind::CommandButton, "", 0, 600, 1500, 300, 2, "fails"},
    {4, "After", forms::ControlKind::CommandButton, "", 0, 900, 1500, 300, 3, "after"},
};
constexpr forms::TimerRow kSmallTimers[] = {{5, "Clock", 100}};
constexpr forms::FormLayout kSmall{"Small", "small", forms::kDefaultColour, 3000, 3000, nullptr, kSmallControls, {}, {},
                                   kSmallTimers};

} // namespace

class RuntimeErrors : public QObject {
  Q_OBJECT

 public:
  explicit RuntimeErrors(forms::Application& app) : app_(&app) {}

 private:
  forms::Application* app_;

 private slots:
  void loadStepWithAControlMissing();
  void wrongKindAndWrongName_data();
  void wrongKindAndWrongName();
  void floatingPointErrorEndsTheHandler();
  void errorEndsTheEventLoop();
};

void RuntimeErrors::loadStepWithAControlMissing() {
  LayoutWithout withoutTimer2("Timer2");
  BenchFixture bench(withoutTimer2.layout, /*load=*/false);
  QCOMPARE(bench.caption("D"), std::string());
  forms::testing::load(bench.form());

  QCOMPARE(forms::testing::exitStatus(), std::optional<int>(1));
  QCOMPARE(bench.errors.size(), std::size_t(1));
  const QString report = QString::fromStdString(bench.errors.front());
  QVERIFY2(report.contains(QStringLiteral("«Timer2»")) && report.contains(QStringLiteral("таймер")) &&
               report.contains(QStringLiteral("Enabled")),
           qPrintable(report));
  // The steps before the failing one stay done.
  QCOMPARE(bench.caption("D"), std::string("14"));
  QCOMPARE(bench.selectedOption(), 1);

  // Nothing runs after it: no click, no tick.
  QTest::mouseClick(bench.widget("Command1"), Qt::LeftButton);
  QCOMPARE(bench.text("T"), std::string());
  QVERIFY(!bench.tick("Timer1"));
  QCOMPARE(bench.errors.size(), std::size_t(1));
}

void RuntimeErrors::wrongKindAndWrongName_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("expected");
  QTest::newRow("wrong kind") << "Entry" << "«Entry» (надпись), свойство Caption: элемент другого вида (текстовое поле)";
  QTest::newRow("wrong name") << "Nothing" << "«Nothing» (надпись), свойство Caption: элемент не найден";
}

void RuntimeErrors::wrongKindAndWrongName() {
  QFETCH(QString, control);
  QFETCH(QString, expected);
  forms::testing::reset();
  std::vector<std::string> reports;
  forms::testing::setErrorReport([&](std::string_view report) { reports.emplace_back(report); });
  forms::Form form(kSmall);
  const std::string name = control.toStdString();
  bool afterTheError = false;
  form.on("Small", forms::Event::Load, [&] {
    form.textBox("Entry").setText("first step");
    form.label(name).caption();
    afterTheError = true;
  });
  forms::testing::load(form);
  QCOMPARE(reports.size(), std::size_t(1));
  QVERIFY2(QString::fromStdString(reports.front()).contains(expected), reports.front().c_str());
  QCOMPARE(form.textBox("Entry").text(), std::string("first step"));
  QVERIFY(!afterTheError);
  QCOMPARE(forms::testing::exitStatus(), std::optional<int>(1));
  forms::testing::reset();
}

void RuntimeErrors::floatingPointErrorEndsTheHandler() {
  forms::testing::reset();
  std::vector<std::string> reports;
  forms::testing::setErrorReport([&](std::string_view report) { reports.emplace_back(report); });
  forms::Form form(kSmall);
  int ticks = 0;
  form.on("Clock", forms::Event::Tick, [&] {
    ++ticks;
    form.label("Caption").setCaption("ticked");
    form.label("Caption").setCaption(forms::SingleToText(forms::AddChecked(FLT_MAX, FLT_MAX)));
  });
  form.timer("Clock").setEnabled(true);
  QVERIFY(forms::testing::fireTick(form, "Clock"));
  QCOMPARE(ticks, 1);
  QCOMPARE(form.label("Caption").caption(), std::string("ticked"));
  QCOMPARE(reports.size(), std::size_t(1));
  QVERIFY(QString::fromStdString(reports.front()).contains(QStringLiteral("переполнение")));
  QCOMPARE(forms::testing::exitStatus(), std::optional<int>(1));
  QVERIFY(!forms::testing::timerEnabled(form, "Clock")); // the timers stop with the program
  QVERIFY(!forms::testing::fireTick(form, "Clock"));
  QCOMPARE(ticks, 1);
  forms::testing::reset();
}

// The program's own run: load, show, event loop. A click posted before the loop starts switches a
// timer on and fails its handler; a second click posted behind it must find the program ended. A guard timer ends a loop
// that goes on after the error, so that the fault fails the test instead of hanging it.
void RuntimeErrors::errorEndsTheEventLoop() {
  forms::testing::reset();
  std::vector<std::string> reports;
  forms::testing::setErrorReport([&](std::string_view report) { reports.emplace_back(report); });
  forms::Form form(kSmall);
  std::vector<std::string> ran;
  form.on("Small", forms::Event::Load, [&] { ran.emplace_back("load"); });
  form.on("Fails", forms::Event::Click, [&] {
    ran.emplace_back("fails");
    form.timer("Clock").setEnabled(true);
    form.label("Nothing").setCaption("unreached");
    ran.emplace_back("after the failing step");
  });
  form.on("After", forms::Event::Click, [&] { ran.emplace_back("after"); });
  form.on("Clock", forms::Event::Tick, [&] { ran.emplace_back("tick"); });

  auto* fails = qobject_cast<QPushButton*>(forms::testing::widget(form, "Fails"));
  auto* after = qobject_cast<QPushButton*>(forms::testing::widget(form, "After"));
  QTimer::singleShot(0, fails, &QPushButton::click);
  QTimer::singleShot(0, after, &QPushButton::click);
  bool guardFired = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &guard, [&] {
    guardFired = true;
    QCoreApplication::exit(99);
  });
  guard.start(5000);

  QElapsedTimer elapsed;
  elapsed.start();
  const int status = app_->run(form);
  guard.stop();

  QVERIFY2(!guardFired, "the event loop went on after the run-time error");
  QCOMPARE(status, 1);
  QCOMPARE(reports.size(), std::size_t(1));
  QVERIFY2(QString::fromStdString(reports.front()).contains(QStringLiteral("«Nothing»")), reports.front().c_str());
  QCOMPARE(ran, (std::vector<std::string>{"load", "fails"}));
  QVERIFY(!forms::testing::timerEnabled(form, "Clock"));
  qInfo("the loop ended %lld ms after it started", static_cast<long long>(elapsed.elapsed()));
  forms::testing::reset();
}

int main(int argc, char** argv) {
  forms::Application application(argc, argv);
  QApplication::setAttribute(Qt::AA_Use96Dpi, true);
  RuntimeErrors suite(application);
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&suite, argc, argv);
}
#include "tst_runtime_errors.moc"
