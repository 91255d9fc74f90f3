// The window under real key and mouse events: the Tab order and the ownership notice.

#include "bench/ownership_notice.h"
#include "bench_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// What a handler could have changed, to compare before and after.
std::string snapshot(BenchFixture& bench) {
  return bench.caption("D") + "|" + bench.text("T") + "|" + bench.text("Tim") + "|" +
         std::to_string(bench.top("Shape4")) + "|" + std::to_string(bench.top("Shape5")) + "|" +
         std::to_string(bench.selectedOption()) + bench.visibleOptions() + "|" + (bench.timersOn() ? "on" : "off");
}

void doubleClick(QWidget* widget, QPoint at = {}) {
  QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
}

} // namespace

class KeyboardAndMouse : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void tabOrder_data();
  void tabOrder();
  void noticeOnDoubleClickOfTitleOnly();
  void noticeWhileTheBallFalls();
  void noticeIsAnInformationBoxWithOk();
};

void KeyboardAndMouse::tabOrder_data() {
  QTest::addColumn<int>("selected");
  QTest::newRow("10 degrees") << 1;
  QTest::newRow("30 degrees") << 3;
}

void KeyboardAndMouse::tabOrder() {
  QFETCH(int, selected);
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowActive(bench.window()));
  if (selected != 1) QTest::mouseClick(bench.option(selected), Qt::LeftButton);
  bench.widget("Command1")->setFocus();
  const std::string option = "Option" + std::to_string(selected);
  const std::vector<std::string> order = {"Command1", "Command2", "Command3", "Tim", option, "VScroll1", "Command1"};
  QCOMPARE(QApplication::focusWidget(), bench.widget(order[0]));
  for (std::size_t i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName().toStdString(), order[i]);
  }
}

void KeyboardAndMouse::noticeOnDoubleClickOfTitleOnly() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowExposed(bench.window()));
  const std::string before = snapshot(bench);

  QTest::mouseClick(bench.widget("Label9"), Qt::LeftButton);
  QCOMPARE(bench.messages.size(), std::size_t(0));
  for (const char* other : {"Label1", "Label7", "Label10", "D", "Label16", "Frame1", "Frame2", "Frame3"}) {
    doubleClick(bench.widget(other), QPoint(3, bench.widget(other)->height() - 3));
    QVERIFY2(bench.messages.empty(), other);
  }
  doubleClick(bench.window(), QPoint(700, 30));
  QCOMPARE(bench.messages.size(), std::size_t(0));

  for (int shown = 1; shown <= 2; ++shown) {
    doubleClick(bench.widget("Label9"));
    QCOMPARE(bench.messages.size(), std::size_t(shown));
  }
  const RecordedMessage& notice = bench.messages.front();
  QCOMPARE(notice.prompt, std::string(bench::kOwnershipNotice));
  QCOMPARE(notice.flags, 64);
  QCOMPARE(notice.title, std::string("Прудупреждение"));
  QCOMPARE(snapshot(bench), before);
}

void KeyboardAndMouse::noticeWhileTheBallFalls() {
  BenchFixture bench;
  QTest::mouseClick(bench.widget("Command1"), Qt::LeftButton);
  QVERIFY(bench.timersOn());
  bench.tick("Timer2");
  const std::string before = snapshot(bench);
  doubleClick(bench.widget("Label9"));
  QCOMPARE(bench.messages.size(), std::size_t(1));
  QCOMPARE(snapshot(bench), before);
}

// The real box: modal, information icon, the notice, one OK button.
void KeyboardAndMouse::noticeIsAnInformationBoxWithOk() {
  BenchFixture bench;
  forms::testing::setMessageBox(nullptr);
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowExposed(bench.window()));
  QMessageBox* seen = nullptr;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  QTimer::singleShot(0, this, [&] {
    seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!seen) return;
    title = seen->windowTitle();
    text = seen->text();
    icon = seen->icon();
    buttons = static_cast<int>(seen->buttons().size());
    QTest::mouseClick(seen->button(QMessageBox::Ok), Qt::LeftButton);
  });
  doubleClick(bench.widget("Label9"));
  QVERIFY(seen);
  QCOMPARE(title, QStringLiteral("Прудупреждение"));
  QCOMPARE(text.toStdString(), std::string(bench::kOwnershipNotice));
  QCOMPARE(icon, QMessageBox::Information);
  QCOMPARE(buttons, 1);
  QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(KeyboardAndMouse)
#include "tst_keyboard_and_mouse.moc"
