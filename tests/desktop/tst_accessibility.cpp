// What a screen reader learns of the bench through the toolkit's accessibility: each control's role,
// its Russian name and the texts and values it shows.

#include "bench_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <limits>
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

// A character's rectangle across a control: within it from left to right, and on its lines, which
// may be a little taller than a control of the font's size (labels lift them: see LabelWidget).
bool drawnWithin(const QRect& character, const QRect& control) {
  return character.width() > 0 && character.left() >= control.left() && character.right() <= control.right() &&
         character.intersects(control);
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
  void referenceTableReadsInRows();
  void textQuestions_data();
  void textQuestions();
  void textRangesAndExtents();
  void displayEditedByTheScreenReader();
  void pressedByTheScreenReader();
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
  QTest::newRow("diameter readout") << "D" << QAccessible::StaticText << "Выбранный диаметр шарика 14" << "14";
  QTest::newRow("display") << "Tim" << QAccessible::EditableText << "Время падения шарика, секунды" << "";
  QTest::newRow("title") << "Label9" << QAccessible::Heading << "Метод Стокса" << "Метод Стокса";
  QTest::newRow("stopwatch heading") << "Label1" << QAccessible::StaticText << "Время падения шарика"
                                     << "Время падения шарика";
  QTest::newRow("stopwatch panel") << "Frame1" << QAccessible::Grouping << "СЕКУНДОМЕР" << "";
  QTest::newRow("setup panel") << "Frame2" << QAccessible::Grouping << "Диаметр шарика и температура жидкости" << "";
  QTest::newRow("option group") << "Frame4" << QAccessible::Grouping << "Температура жидкости" << "";
  QTest::newRow("reference panel") << "Frame3" << QAccessible::Grouping << "Справочные данные" << "";
  QTest::newRow("table title") << "Label4" << QAccessible::StaticText
                               << "Зависимость коэффициента вязкости от температуры"
                               << "   Зависимость     коэффициента     вязкости от        температуры";
  QTest::newRow("reference table") << "Label7" << QAccessible::List
                                   << "Коэффициент внутреннего трения по температуре" << "10      20      30      50";
  QTest::newRow("coefficient head") << "Label6" << QAccessible::StaticText << "коэффициент внутреннего трения"
                                    << "   коэффициент внутреннего трения";
  QTest::newRow("ball") << "Shape4" << QAccessible::Graphic << "Шарик" << "";
  QTest::newRow("mark 1") << "Label15" << QAccessible::StaticText << "Метка 1" << "1";
  QTest::newRow("mark 2") << "Label16" << QAccessible::StaticText << "Метка 2" << "2";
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
    if (row.name == "Label8") continue;
    QVERIFY2(found.count(name), qPrintable(name));
    QAccessibleInterface* control = found[name];
    QVERIFY2(control->role() != QAccessible::Client, qPrintable(name));
    if (row.name == "T") {
      QVERIFY(control->state().invisible);
    } else if (row.name == "Label8") { // the reference table's second column, read in its rows
      QVERIFY(!found.count(name));
      continue;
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

// The reference table is read row by row, each temperature with its coefficient, each row over
// its two items on the screen; the coefficients' column is not read apart from them.
void Accessibility::referenceTableReadsInRows() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowExposed(bench.window()));
  QAccessibleInterface* table = accessible(bench.widget("Label7"));
  QCOMPARE(table->childCount(), 4);
  const QStringList wanted = {"10 градусов: 2,44", "20 градусов: 0,98", "30 градусов: 0,45", "50 градусов: 0,13"};
  const QRect temperatures = accessible(bench.widget("Label7"))->rect();
  const QRect coefficients = accessible(bench.widget("Label8"))->rect();
  int above = temperatures.top() - 1;
  for (int i = 0; i < 4; ++i) {
    QAccessibleInterface* row = table->child(i);
    QVERIFY(row && row->isValid());
    QCOMPARE(row->role(), QAccessible::ListItem);
    QCOMPARE(row->text(QAccessible::Name), wanted.at(i));
    QCOMPARE(row->parent(), table);
    QCOMPARE(table->indexOfChild(row), i);
    QCOMPARE(table->child(i), row); // the same object each time it is asked for
    const QRect box = row->rect();
    QVERIFY2(box.top() > above && box.intersects(temperatures) && box.intersects(coefficients),
             qPrintable(QStringLiteral("row %1 at %2,%3 %4x%5").arg(i).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    above = box.top();
  }
  QVERIFY(!table->child(4) && !table->child(-1));
  QAccessibleInterface* frame = accessible(bench.widget("Frame3"));
  for (int i = 0; i < frame->childCount(); ++i) QVERIFY(frame->child(i)->object() != bench.widget("Label8"));
}

enum class Side { Before, At, After };
Q_DECLARE_METATYPE(Side)

// The questions a screen reader asks of a text, at every kind of offset: -1 is the end, an offset
// outside the text an error (-1, -1), and an item that is not there an empty text at the edge.
void Accessibility::textQuestions_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("typed"); // into the display first
  QTest::addColumn<int>("offset");
  QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
  QTest::addColumn<Side>("side");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("end");
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  const auto word = QAccessible::WordBoundary, character = QAccessible::CharBoundary,
             sentence = QAccessible::SentenceBoundary, line = QAccessible::LineBoundary;
  const QString title = QStringLiteral("Метод Стокса");
  auto row = [](const char* name, const QString& control, const QString& typed, int offset,
                QAccessible::TextBoundaryType boundary, Side side, const QString& text, int start, int end) {
    QTest::newRow(name) << control << typed << offset << boundary << side << text << start << end;
  };
  row("word at the end", "Label9", "", 12, word, Side::At, "", 12, 12);
  row("word at -1", "Label9", "", -1, word, Side::At, "", 12, 12);
  row("word before the end", "Label9", "", -1, word, Side::Before, "Стокса", 6, 12);
  row("word after the end", "Label9", "", 12, word, Side::After, "", 12, 12);
  row("word at the start", "Label9", "", 0, word, Side::At, "Метод", 0, 5);
  row("word inside", "Label9", "", 3, word, Side::At, "Метод", 0, 5);
  row("the blank between words", "Label9", "", 5, word, Side::At, " ", 5, 6);
  row("word after the first", "Label9", "", 2, word, Side::After, " ", 5, 6);
  row("word before the start", "Label9", "", 0, word, Side::Before, "", 0, 0);
  row("word past the end", "Label9", "", 13, word, Side::At, "", -1, -1);
  row("word before -2 (no cursor: 0)", "Label9", "", -2, word, Side::Before, "", 0, 0);
  row("sentence at the end", "Label9", "", -1, sentence, Side::At, "", 12, 12);
  row("sentence inside", "Label9", "", 4, sentence, Side::At, title, 0, 12);
  row("sentence before the end", "Label9", "", 12, sentence, Side::Before, title, 0, 12);
  row("sentence at INT_MAX", "Label9", "", kMax, sentence, Side::At, "", -1, -1);
  row("character at INT_MIN", "Label9", "", kMin, character, Side::Before, "", -1, -1);
  row("character at the start", "Label9", "", 0, character, Side::At, "М", 0, 1);
  row("character at the end", "Label9", "", 12, character, Side::At, "", 12, 12);
  row("character before the end", "Label9", "", 12, character, Side::Before, "а", 11, 12);
  row("character after the last", "Label9", "", 11, character, Side::After, "", 12, 12);
  row("line of one line", "Label9", "", 7, line, Side::At, title, 0, 12);
  // The readout's caption after a change of the bar is " 15": the blank is a word of its own.
  row("readout: word at the end", "D", "", -1, word, Side::At, "", 2, 2);
  row("readout: word before the end", "D", "", 2, word, Side::Before, "14", 0, 2);
  // Lines are the lines the label shows: the break drops one blank, the next line keeps the rest.
  row("first line of the table's title", "Label4", "", 0, line, Side::At, "   Зависимость     ", 0, 19);
  row("second line", "Label4", "", 19, line, Side::At, "коэффициента     ", 19, 36);
  row("line after the first", "Label4", "", 3, line, Side::After, "коэффициента     ", 19, 36);
  row("last line at the end", "Label4", "", -1, line, Side::Before, "температуры", 55, 66);
  row("line at the end", "Label4", "", 66, line, Side::At, "", 66, 66);
  row("empty display: word at 0", "Tim", "", 0, word, Side::At, "", 0, 0);
  row("empty display: word at -1", "Tim", "", -1, word, Side::Before, "", 0, 0);
  row("empty display: past the end", "Tim", "", 1, character, Side::At, "", -1, -1);
  row("typed: word at the cursor", "Tim", "12,5 s", -2, word, Side::At, "", 6, 6);
  row("typed: word before the cursor", "Tim", "12,5 s", -2, word, Side::Before, "s", 5, 6);
  row("typed: number", "Tim", "12,5 s", 1, word, Side::At, "12,5", 0, 4);
  row("typed: sentence at the end", "Tim", "12,5 s", -1, sentence, Side::At, "", 6, 6);
}

void Accessibility::textQuestions() {
  QFETCH(QString, control);
  QFETCH(QString, typed);
  QFETCH(int, offset);
  QFETCH(QAccessible::TextBoundaryType, boundary);
  QFETCH(Side, side);
  BenchFixture bench;
  QWidget* widget = bench.widget(control.toStdString());
  if (!typed.isEmpty()) QTest::keyClicks(widget, typed);
  QAccessibleTextInterface* text = accessible(widget)->textInterface();
  QVERIFY(text);
  int start = -7, end = -7;
  const QString answer = side == Side::At       ? text->textAtOffset(offset, boundary, &start, &end)
                         : side == Side::Before ? text->textBeforeOffset(offset, boundary, &start, &end)
                                                : text->textAfterOffset(offset, boundary, &start, &end);
  QTEST(answer, "text");
  QTEST(start, "start");
  QTEST(end, "end");
}

// Ranges at any ends come from within the text; a character's place is where it is drawn.
void Accessibility::textRangesAndExtents() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowExposed(bench.window()));
  QAccessibleTextInterface* title = accessible(bench.widget("Label9"))->textInterface();
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  QCOMPARE(title->text(kMin, 1000), QStringLiteral("Метод Стокса"));
  QCOMPARE(title->text(kMin, kMax), QStringLiteral("Метод Стокса"));
  QCOMPARE(title->text(6, kMax), QStringLiteral("Стокса"));
  QCOMPARE(title->text(5, 2), QString());
  QCOMPARE(title->text(kMax, kMin), QString());
  int start = 0, end = 0;
  title->attributes(3, &start, &end);
  QCOMPARE(QPair(start, end), QPair(0, 12));
  title->attributes(kMin, &start, &end);
  QCOMPARE(QPair(start, end), QPair(-1, -1));

  const QRect first = title->characterRect(0), second = title->characterRect(1), last = title->characterRect(11);
  const QRect label(bench.widget("Label9")->mapToGlobal(QPoint(0, 0)), bench.widget("Label9")->size());
  QVERIFY(drawnWithin(first, label) && drawnWithin(last, label));
  QCOMPARE(second.left(), first.right() + 1);
  QVERIFY(last.left() > second.left());
  QCOMPARE(title->characterRect(12).width(), 0); // the end: after the last character
  QCOMPARE(title->characterRect(12).left(), last.right() + 1);
  QVERIFY(title->characterRect(13).isNull());
  QVERIFY(title->characterRect(kMin).isNull());
  QCOMPARE(title->offsetAtPoint(second.center()), 1);
  QCOMPARE(title->offsetAtPoint(label.bottomRight() + QPoint(5, 5)), -1);

  // The second line of the table's title stands one line lower, at the left edge of the label.
  QAccessibleTextInterface* table = accessible(bench.widget("Label4"))->textInterface();
  const QRect lineOne = table->characterRect(3), lineTwo = table->characterRect(19);
  QCOMPARE(lineTwo.top(), lineOne.bottom() + 1);
  QCOMPARE(lineTwo.left(), bench.widget("Label4")->mapToGlobal(QPoint(0, 0)).x());

  QAccessibleTextInterface* display = accessible(bench.widget("Tim"))->textInterface();
  QTest::keyClicks(bench.widget("Tim"), QStringLiteral("12,5"));
  const QRect shownAt(bench.widget("Tim")->mapToGlobal(QPoint(0, 0)), bench.widget("Tim")->size());
  QVERIFY(drawnWithin(display->characterRect(0), shownAt));
  QCOMPARE(display->characterRect(1).left(), display->characterRect(0).right() + 1);
  QVERIFY(display->characterRect(5).isNull());
  QCOMPARE(display->offsetAtPoint(display->characterRect(2).center()), 2);
}

// A screen reader's user edits the display through its text interfaces, within the text always.
void Accessibility::displayEditedByTheScreenReader() {
  BenchFixture bench;
  QAccessibleInterface* display = accessible(bench.widget("Tim"));
  QAccessibleEditableTextInterface* editable = display->editableTextInterface();
  QAccessibleTextInterface* text = display->textInterface();
  QVERIFY(editable && text);
  QVERIFY(display->state().editable);
  editable->insertText(0, QStringLiteral("4,5"));
  QCOMPARE(bench.text("Tim"), std::string("4,5"));
  editable->insertText(std::numeric_limits<int>::max(), QStringLiteral(" с"));
  QCOMPARE(bench.text("Tim"), std::string("4,5 с"));
  editable->replaceText(0, 3, QStringLiteral("1,25"));
  QCOMPARE(bench.text("Tim"), std::string("1,25 с"));
  editable->deleteText(4, std::numeric_limits<int>::max());
  QCOMPARE(bench.text("Tim"), std::string("1,25"));
  text->setSelection(0, std::numeric_limits<int>::min(), 2);
  int start = 0, end = 0;
  text->selection(0, &start, &end);
  QCOMPARE(QPair(start, end), QPair(0, 2));
  QCOMPARE(text->selectionCount(), 1);
  text->removeSelection(0);
  QCOMPARE(text->selectionCount(), 0);
  text->setCursorPosition(99);
  QCOMPARE(text->cursorPosition(), 4);
  display->setText(QAccessible::Value, QStringLiteral("0"));
  QCOMPARE(bench.text("Tim"), std::string("0"));
}

// A screen reader's press of a button, or its toggle of an option, is a click at once, and moves
// the focus to what it pressed, as a pointer's press does.
void Accessibility::pressedByTheScreenReader() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowActive(bench.window()));
  const auto act = [&](const char* name, const QString& action) {
    QAccessibleActionInterface* actions = accessible(bench.widget(name))->actionInterface();
    QVERIFY(actions && actions->actionNames().contains(action));
    actions->doAction(action);
  };
  // A pointer's click is one click.
  QTest::mouseClick(bench.widget("Command1"), Qt::LeftButton);
  QCOMPARE(bench.text("T"), std::string("36000"));
  bench.now = 36005.0f;
  act("Command1", QAccessibleActionInterface::pressAction());
  QCOMPARE(bench.text("T"), std::string("36005"));
  QVERIFY(!bench.timersOff());
  act("Command3", QAccessibleActionInterface::pressAction());
  QVERIFY(bench.timersOff());
  QCOMPARE(bench.visibleOptions(), std::string("1234"));
  QCOMPARE(QApplication::focusWidget(), bench.widget("Command3"));
  act("Option3", QAccessibleActionInterface::toggleAction());
  QCOMPARE(bench.selectedOption(), 3);
  QCOMPARE(bench.visibleOptions(), std::string("--3-"));
  QCOMPARE(QApplication::focusWidget(), bench.widget("Option3"));
  act("Command2", QAccessibleActionInterface::pressAction());
  QCOMPARE(QApplication::focusWidget(), bench.widget("Command2"));
}

QTEST_MAIN(Accessibility)
#include "tst_accessibility.moc"
