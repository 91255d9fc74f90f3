// The window under real key and mouse events: the Tab order, whole runs by keyboard alone, Enter on
// the buttons, the focus marks, the toolkit's menus in Russian and the ownership notice.

#include "bench/ownership_notice.h"
#include "bench_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

// What a handler could have changed, to compare before and after.
std::string snapshot(BenchFixture& bench) {
  return bench.caption("D") + "|" + bench.text("T") + "|" + bench.text("Tim") + "|" +
         std::to_string(bench.top("Shape4")) + "|" + std::to_string(bench.top("Shape5")) + "|" +
         std::to_string(bench.selectedOption()) + bench.visibleOptions() + "|" + (bench.timersOn() ? "on" : "off");
}

void doubleClick(QWidget* widget, QPoint at = {}) {
  mouseDoubleClick(widget, at);
}

// A key pressed and let go where the focus is, as the keyboard delivers it.
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1) {
  for (int i = 0; i < times; ++i) QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

std::string focused() {
  return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("(none)");
}

// The texts of a menu's entries, without their mnemonic marks and shortcuts.
QStringList entries(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions())
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
  return texts;
}

QImage picture(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace

class KeyboardAndMouse : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void tabOrder_data();
  void tabOrder();
  void wholeRunByKeyboard_data();
  void wholeRunByKeyboard();
  void enterPressesAFocusedButtonOnce_data();
  void enterPressesAFocusedButtonOnce();
  void focusMarkShows();
  void menusAreRussian();
  void wheelStepsTheDiameterANotchAStep_data();
  void wheelStepsTheDiameterANotchAStep();
  void labelClickOnReleaseInsideIt();
  void buttonPressOfTheSecondButtonOrLostClicksNothing();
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

// Tab, Shift+Tab, the arrows, Space and Enter only: the diameter, a temperature, ВКЛ, ВЫКЛ as the
// ball passes mark 2, and СБРОС. The arrows move the focus among the options without selecting, and
// Tab into the group lands on the selected option, not on the one the arrows left the focus on.
void KeyboardAndMouse::wholeRunByKeyboard_data() {
  QTest::addColumn<int>("temperature"); // the option, 1 to 4
  QTest::addColumn<int>("diameter");
  QTest::addColumn<int>("selectKey");
  QTest::addColumn<float>("mark2");
  QTest::newRow("10 degrees, 14, Space") << 1 << 14 << int(Qt::Key_Space) << 5640.0f;
  QTest::newRow("20 degrees, 15, Enter") << 2 << 15 << int(Qt::Key_Return) << 6360.0f;
  QTest::newRow("30 degrees, 16, keypad Enter") << 3 << 16 << int(Qt::Key_Enter) << 5280.0f;
  QTest::newRow("50 degrees, 15, Space") << 4 << 15 << int(Qt::Key_Space) << 6000.0f;
}

void KeyboardAndMouse::wholeRunByKeyboard() {
  QFETCH(int, temperature);
  QFETCH(int, diameter);
  QFETCH(int, selectKey);
  QFETCH(float, mark2);
  const Qt::KeyboardModifiers selectModifiers = selectKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowActive(bench.window()));
  QCOMPARE(focused(), std::string("Command1"));

  key(Qt::Key_Tab, Qt::NoModifier, 5);
  QCOMPARE(focused(), std::string("VScroll1"));
  key(Qt::Key_Up, Qt::NoModifier, diameter - 14);
  QCOMPARE(bench.form().scrollBar("VScroll1").value(), diameter);

  key(Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(focused(), std::string("Option1"));
  key(Qt::Key_Right, Qt::NoModifier, temperature - 1);
  QCOMPARE(focused(), "Option" + std::to_string(temperature));
  QCOMPARE(bench.selectedOption(), 1); // moved, not selected
  QCOMPARE(bench.visibleOptions(), std::string("1234"));
  key(Qt::Key_Tab);
  key(Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(focused(), std::string("Option1")); // back into the group: on the selected option
  key(Qt::Key_Left); // the arrows go round
  QCOMPARE(focused(), std::string("Option4"));
  key(Qt::Key_Right, Qt::NoModifier, temperature);
  QCOMPARE(focused(), "Option" + std::to_string(temperature));

  key(Qt::Key(selectKey), selectModifiers);
  QCOMPARE(bench.selectedOption(), temperature);
  std::string visible = "----";
  visible[temperature - 1] = char('0' + temperature);
  QCOMPARE(bench.visibleOptions(), visible);
  QCOMPARE(bench.top("Shape5"), mark2);

  key(Qt::Key_Tab, Qt::NoModifier, 2);
  QCOMPARE(focused(), std::string("Command1"));
  key(Qt::Key_Return);
  QVERIFY(bench.timersOn());
  const float start = bench.now;
  int ticks = 0;
  while (bench.top("Shape4") < bench.top("Shape5")) { // 10 ms a fall tick, a stopwatch tick every 100 ms
    ++ticks;
    bench.now = start + 0.01f * static_cast<float>(ticks);
    QVERIFY(bench.tick("Timer2"));
    if (ticks % 10 == 0) QVERIFY(bench.tick("Timer1"));
  }
  key(Qt::Key_Tab);
  QCOMPARE(focused(), std::string("Command2"));
  key(Qt::Key_Enter, Qt::KeypadModifier);
  QVERIFY(bench.timersOff());
  const float ballAtStop = bench.top("Shape4");
  QVERIFY(ballAtStop >= mark2 && ballAtStop < mark2 + 22); // within a step past mark 2
  const auto shown = forms::TextToDouble(bench.text("Tim"));
  QVERIFY(ticks >= 10);
  QVERIFY2(shown && std::abs(*shown - (ticks / 10) * 0.1) < 0.01, bench.text("Tim").c_str()); // the last stopwatch tick's

  key(Qt::Key_Tab);
  QCOMPARE(focused(), std::string("Command3"));
  key(Qt::Key_Space);
  QCOMPARE(bench.top("Shape4"), 1560.0f);
  QCOMPARE(bench.selectedOption(), 1);
  QCOMPARE(bench.visibleOptions(), std::string("1234"));
  QCOMPARE(bench.text("Tim"), std::string("0"));
  key(Qt::Key_Tab, Qt::NoModifier, 2);
  QCOMPARE(focused(), std::string("Option1")); // the selected option after the reset
}

// Return and the keypad's Enter press the focused button: one click a press, none more while the
// key repeats; Space still works.
void KeyboardAndMouse::enterPressesAFocusedButtonOnce_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");
  for (const char* button : {"Command1", "Command2", "Command3"}) {
    QTest::newRow(QByteArray(button) + ", Enter") << button << int(Qt::Key_Return);
    QTest::newRow(QByteArray(button) + ", keypad Enter") << button << int(Qt::Key_Enter);
  }
}

void KeyboardAndMouse::enterPressesAFocusedButtonOnce() {
  QFETCH(QString, button);
  QFETCH(int, key);
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowActive(bench.window()));
  auto* pressed = qobject_cast<QPushButton*>(bench.widget(button.toStdString()));
  pressed->setFocus(Qt::TabFocusReason);
  int clicks = 0;
  forms::testing::countClicks(bench.form(), button.toStdString(), clicks);
  const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  QKeyEvent down(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(pressed, &down);
  QCOMPARE(clicks, 1);
  for (int i = 0; i < 3; ++i) { // held: the keyboard repeats the key
    QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), true);
    QApplication::sendEvent(pressed, &repeat);
  }
  QKeyEvent up(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(pressed, &up);
  QCOMPARE(clicks, 1);
  if (button == "Command1") QVERIFY(bench.timersOn());
  QTest::keyClick(pressed, Qt::Key_Space);
  QCOMPARE(clicks, 2);
}

// Every control that takes the focus shows a mark while it holds it: ВКЛ from the first frame, when
// the program gave it the focus and no key has been pressed yet, and each of the others.
void KeyboardAndMouse::focusMarkShows() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowActive(bench.window()));
  QApplication::setCursorFlashTime(0); // the display's text cursor does not blink between the pictures
  QCOMPARE(focused(), std::string("Command1"));
  const QImage startUp = picture(bench.widget("Command1"));
  for (const char* name : {"Command1", "Command2", "Command3", "Tim", "Option1", "Option2", "Option3", "Option4",
                           "VScroll1"}) {
    QWidget* control = bench.widget(name);
    QWidget* elsewhere = bench.widget(std::string(name) == "Command3" ? "Command2" : "Command3");
    control->setFocus(Qt::OtherFocusReason);
    QVERIFY2(control->hasFocus(), name);
    const QImage withFocus = picture(control);
    elsewhere->setFocus(Qt::OtherFocusReason);
    QVERIFY2(withFocus != picture(control), name);
    if (std::string(name) == "Command1") QCOMPARE(startUp, withFocus);
  }
}

// The toolkit's own menus speak Russian whatever the locale: the display's editing menu and the
// scroll bar's menu, which has no "Scroll here" with no track to point into.
void KeyboardAndMouse::menusAreRussian() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowActive(bench.window()));
  const QRegularExpression latin(QStringLiteral("[A-Za-z]")), cyrillic(QStringLiteral("[А-Яа-яЁё]"));

  const std::unique_ptr<QMenu> editing(bench.textBox("Tim")->createStandardContextMenu());
  QStringList texts = entries(*editing);
  QVERIFY(texts.size() >= 5);
  for (const QString& text : texts) QVERIFY2(!text.contains(latin) && text.contains(cyrillic), qPrintable(text));

  QWidget* bar = bench.widget("VScroll1");
  texts.clear();
  QTimer::singleShot(0, this, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      texts = entries(*menu);
      menu->close();
    }
  });
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, bar->rect().center(), bar->mapToGlobal(bar->rect().center()));
  QApplication::sendEvent(bar, &menuKey);
  QCOMPARE(texts.size(), 6); // to the ends, a page and a step each way
  for (const QString& text : texts) QVERIFY2(!text.contains(latin) && text.contains(cyrillic), qPrintable(text));
  QCOMPARE(bench.form().scrollBar("VScroll1").value(), 14);
}

// The wheel over the diameter bar, from 14: a notch (120) a step, up raising; a touchpad's small
// turns add up to notches, and a turn the other way starts anew.
void KeyboardAndMouse::wheelStepsTheDiameterANotchAStep_data() {
  QTest::addColumn<QList<int>>("turns");
  QTest::addColumn<int>("diameter");
  QTest::newRow("a notch up") << QList<int>{120} << 15;
  QTest::newRow("two notches in one turn") << QList<int>{240} << 16;
  QTest::newRow("past the end") << QList<int>{120, 120, 120} << 16;
  QTest::newRow("down at the end") << QList<int>{-120} << 14;
  QTest::newRow("small turns") << QList<int>{40, 40, 30} << 14;
  QTest::newRow("small turns to a notch") << QList<int>{40, 40, 40} << 15;
  QTest::newRow("back and forth") << QList<int>{100, -20, 100} << 14;
}

void KeyboardAndMouse::wheelStepsTheDiameterANotchAStep() {
  QFETCH(QList<int>, turns);
  QFETCH(int, diameter);
  BenchFixture bench;
  QWidget* bar = bench.widget("VScroll1");
  const QPointF at = bar->rect().center();
  for (const int turn : turns) {
    QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(bar, &wheel);
  }
  QCOMPARE(bench.form().scrollBar("VScroll1").value(), diameter);
  QCOMPARE(forms::TextToDouble(bench.caption("D")).value_or(-1), double(diameter)); // its handler ran
}

// A label's click comes when the button is let go inside it, after a press on it; a double click
// is one click and then the double click, its second release no click.
void KeyboardAndMouse::labelClickOnReleaseInsideIt() {
  BenchFixture bench;
  std::string heard;
  bench.form().on("Label9", forms::Event::Click, [&] { heard += "click "; });
  bench.form().on("Label9", forms::Event::DoubleClick, [&] { heard += "double "; });
  QWidget* title = bench.widget("Label9");
  QTest::mouseClick(title, Qt::LeftButton);
  QCOMPARE(heard, std::string("click "));
  QTest::mousePress(title, Qt::LeftButton);
  QTest::mouseRelease(title, Qt::LeftButton, Qt::NoModifier, QPoint(-5, title->height() / 2)); // let go outside
  QTest::mouseRelease(bench.widget("Label1"), Qt::LeftButton); // pressed elsewhere
  QCOMPARE(heard, std::string("click "));
  mouseDoubleClick(title);
  QCOMPARE(heard, std::string("click click double "));
}

// The second button neither presses a button nor changes a press of the first; a press of the
// first that the window loses (another window activated) is let go without a click.
void KeyboardAndMouse::buttonPressOfTheSecondButtonOrLostClicksNothing() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QApplication::setActiveWindow(bench.window());
  QVERIFY(QTest::qWaitForWindowActive(bench.window()));
  int clicks = 0;
  bench.form().on("Command3", forms::Event::Click, [&] { ++clicks; });
  auto* button = qobject_cast<QAbstractButton*>(bench.widget("Command3"));
  QTest::mousePress(button, Qt::RightButton);
  QVERIFY(!button->isDown());
  QTest::mouseRelease(button, Qt::RightButton);
  QTest::mousePress(button, Qt::LeftButton);
  QTest::mouseClick(button, Qt::RightButton);
  QVERIFY(button->isDown());
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QVERIFY(!button->isDown());
  QTest::mouseRelease(button, Qt::LeftButton);
  QCOMPARE(clicks, 0);
  QTest::mouseClick(button, Qt::LeftButton);
  QCOMPARE(clicks, 1);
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
