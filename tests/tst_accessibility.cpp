// What a screen reader learns of the bench through the toolkit's accessibility: each control's role,
// its Russian name and the texts and values it shows.

#include "bench_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <map>

namespace {

QAccessibleInterface* accessible(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

// What a screen reader reads as the content of a control: its text, else its value.
QString shown(QAccessibleInterface* control) {
  if (auto* text = control->textInterface()) return text->text(0, text->characterCount());
  return control->text(QAccessible::Value);
}

// Every control below `parent` in the accessibility tree, by its toolkit object's name.
void collect(QAccessibleInterface* parent, std::map<QString, QAccessibleInterface*>& found) {
  for (int i = 0; i < parent->childCount(); ++i) {
    QAccessibleInterface* child = parent->child(i);
    if (!child) continue;
    QVERIFY(child->parent() && child->parent()->object() == parent->object());
    if (child->object()) found[child->object()->objectName()] = child;
    collect(child, found);
  }
}

} // namespace

class Accessibility : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void rolesAndNames_data();
  void rolesAndNames();
  void everyControlIsReachableAndNamed();
  void scrollBarSpeaksTheDiameter();
  void readoutsFollowTheBench();
};

void Accessibility::rolesAndNames_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QAccessible::Role>("role");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("content"); // the text or value that is read
  QTest::newRow("window") << "Labor10" << QAccessible::Window << "МЕТОД СТОКСА" << "";
  QTest::newRow("start") << "Command1" << QAccessible::Button << "ВКЛ" << "";
  QTest::newRow("stop") << "Command2" << QAccessible::Button << "ВЫКЛ" << "";
  QTest::newRow("reset") << "Command3" << QAccessible::Button << "СБРОС" << "";
  QTest::newRow("10 degrees") << "Option1" << QAccessible::RadioButton << "10 градусов" << "";
  QTest::newRow("20 degrees") << "Option2" << QAccessible::RadioButton << "20 градусов" << "";
  QTest::newRow("30 degrees") << "Option3" << QAccessible::RadioButton << "30 градусов" << "";
  QTest::newRow("50 degrees") << "Option4" << QAccessible::RadioButton << "50 градусов" << "";
  QTest::newRow("diameter selector") << "VScroll1" << QAccessible::ScrollBar << "Диаметр шарика" << "14";
  QTest::newRow("diameter readout") << "D" << QAccessible::StaticText << "Выбранный диаметр шарика" << "14";
  QTest::newRow("display") << "Tim" << QAccessible::EditableText << "Время падения шарика, секунды" << "";
  QTest::newRow("title") << "Label9" << QAccessible::StaticText << "Метод Стокса" << "Метод Стокса";
  QTest::newRow("stopwatch heading") << "Label1" << QAccessible::StaticText << "Время падения шарика"
                                     << "Время падения шарика";
  QTest::newRow("stopwatch panel") << "Frame1" << QAccessible::Grouping << "СЕКУНДОМЕР" << "";
  QTest::newRow("setup panel") << "Frame2" << QAccessible::Grouping << "Диаметр шарика и температура жидкости" << "";
  QTest::newRow("option group") << "Frame4" << QAccessible::Grouping << "Температура жидкости" << "";
  QTest::newRow("reference panel") << "Frame3" << QAccessible::Grouping << "Справочные данные" << "";
  QTest::newRow("table title") << "Label4" << QAccessible::StaticText
                               << "Зависимость коэффициента вязкости от температуры"
                               << "   Зависимость     коэффициента     вязкости от        температуры";
  QTest::newRow("temperature column") << "Label7" << QAccessible::StaticText << "10 20 30 50"
                                      << "10      20      30      50";
  QTest::newRow("coefficient column") << "Label8" << QAccessible::StaticText << "2,44 0,98 0,45 0,13"
                                      << "2,44          0,98    0,45    0,13";
  QTest::newRow("coefficient head") << "Label6" << QAccessible::StaticText << "коэффициент внутреннего трения"
                                    << "   коэффициент внутреннего трения";
  QTest::newRow("ball") << "Shape4" << QAccessible::Graphic << "Шарик" << "";
  QTest::newRow("mark 2") << "Shape5" << QAccessible::Graphic << "Метка 2" << "";
}

void Accessibility::rolesAndNames() {
  QFETCH(QString, control);
  QFETCH(QAccessible::Role, role);
  QFETCH(QString, name);
  QFETCH(QString, content);
  BenchFixture bench;
  QWidget* widget = control == "Labor10" ? bench.window() : bench.widget(control.toStdString());
  QAccessibleInterface* interface = accessible(widget);
  QVERIFY(interface && interface->isValid());
  QCOMPARE(interface->role(), role);
  QCOMPARE(interface->text(QAccessible::Name), name);
  QCOMPARE(shown(interface), content);
}

// A screen reader walks the tree from the window: it meets every control of the layout with a
// role of its own and a name, except T, which the bench keeps hidden.
void Accessibility::everyControlIsReachableAndNamed() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowExposed(bench.window()));
  std::map<QString, QAccessibleInterface*> found;
  collect(accessible(bench.window()), found);
  for (const forms::ControlRow& row : bench::labor10Layout().controls) {
    const QString name = QString::fromUtf8(row.name.data(), static_cast<int>(row.name.size()));
    QVERIFY2(found.count(name), qPrintable(name));
    QAccessibleInterface* control = found[name];
    QVERIFY2(control->role() != QAccessible::Client, qPrintable(name));
    if (row.name == "T") {
      QVERIFY(control->state().invisible);
    } else {
      QVERIFY2(!control->state().invisible, qPrintable(name));
      QVERIFY2(!control->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(name));
    }
  }
  for (const forms::ShapeRow& row : bench::labor10Layout().shapes)
    QCOMPARE(found.at(QString::fromUtf8(row.name.data(), static_cast<int>(row.name.size())))->role(),
             QAccessible::Graphic);
}

// The bar runs over a negated range inside; the screen reader sees and sets the diameter itself,
// and a value it sets is a change like a step of the keyboard.
void Accessibility::scrollBarSpeaksTheDiameter() {
  BenchFixture bench;
  QAccessibleInterface* bar = accessible(bench.widget("VScroll1"));
  QAccessibleValueInterface* value = bar->valueInterface();
  QVERIFY(value);
  QCOMPARE(value->minimumValue().toInt(), 14);
  QCOMPARE(value->maximumValue().toInt(), 16);
  QCOMPARE(value->minimumStepSize().toInt(), 1);
  QCOMPARE(value->currentValue().toInt(), 14);

  QTest::keyClick(bench.widget("VScroll1"), Qt::Key_Up);
  QCOMPARE(value->currentValue().toInt(), 15);
  QCOMPARE(bar->text(QAccessible::Value), QStringLiteral("15"));

  value->setCurrentValue(16);
  QCOMPARE(bench.form().scrollBar("VScroll1").value(), 16);
  QCOMPARE(bench.caption("D"), std::string(" 16"));
  QCOMPARE(shown(accessible(bench.widget("D"))), QStringLiteral(" 16"));
}

// The screen reader reads the display and the options as they are after a run.
void Accessibility::readoutsFollowTheBench() {
  BenchFixture bench;
  QTest::mouseClick(bench.widget("Command1"), Qt::LeftButton);
  bench.now += 2.5f;
  QVERIFY(bench.tick("Timer1"));
  QTest::mouseClick(bench.widget("Command2"), Qt::LeftButton);
  QAccessibleInterface* display = accessible(bench.widget("Tim"));
  QVERIFY(!bench.text("Tim").empty());
  QCOMPARE(display->text(QAccessible::Value).toStdString(), bench.text("Tim"));
  QCOMPARE(shown(display).toStdString(), bench.text("Tim"));
  QVERIFY(accessible(bench.option(1))->state().checked);
  QVERIFY(accessible(bench.option(2))->state().invisible); // locked out by the start step
}

QTEST_MAIN(Accessibility)
#include "tst_accessibility.moc"
