/*
 * Gives Qt accessible objects for form controls through a factory that picks a class by the
 * widget's type. The classes here hold no copy of a text or value: they read the widget at each
 * question and pass changes on to it, so there is nothing to keep in step. Text questions are
 * shared with a common base, which gets the words through content(), while cursor, selection and
 * geometry are answered here. Rectangles and points cross the interface in screen coordinates and
 * are converted to and from the widget's own. installAccessibility() registers the factory before
 * it sets up the bus guard.
 */
#include "accessibility.h"

#include "runtime/core/spoken_text.h"

#include "accessibility_bus.h"
#include "accessible_text.h"
#include "frame_widget.h"
#include "geometry.h"
#include "label_widget.h"
#include "line_widget.h"
#include "scroll_bar_widget.h"
#include "shape_widget.h"

#include <QAccessibleWidget>
#include <QLineEdit>

#include <algorithm>

namespace forms {
namespace {

// A caption as one line of speech, by the core's rule.
QString spoken(const QString& caption) { return toQString(spokenText(caption.toStdString())); }

// A label: static text whose name is its caption unless the layout names it, and whose text is
// the caption, so that a screen reader reads what the label shows also under a name of its own.
class LabelAccessible : public QAccessibleWidget, public AccessibleText {
 public:
  explicit LabelAccessible(LabelWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    const QString own = QAccessibleWidget::text(t);
    return t == QAccessible::Name && own.isEmpty() ? spoken(content()) : own;
  }
  using AccessibleText::text;
  // The cast matters: with several base classes the text interface lies at another address than
  // the object's start, and a bare this turned into void* would give the caller the wrong one.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : QAccessibleWidget::interface_cast(type);
  }

  // A label has no cursor and no selection, so questions get fixed answers, offset 0 and an empty
  // range, and requests do nothing.
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  // A negative result of position() ends in an empty rectangle. The label measures in its own
  // coordinates, so its top left corner on the screen is added, but a null rectangle is passed on
  // unmoved.
  QRect characterRect(int offset) const override {
    const int at = position(offset, characterCount());
    if (at < 0) return {};
    const QRect drawn = label()->characterRect(at);
    return drawn.isNull() ? drawn : drawn.translated(label()->mapToGlobal(QPoint(0, 0)));
  }
  int offsetAtPoint(const QPoint& point) const override { return label()->offsetAt(label()->mapFromGlobal(point)); }
  void scrollToSubstring(int, int) override {}

 protected:
  QString content() const override { return label()->caption(); }
  QList<int> lineStarts() const override { return label()->lineStarts(); }

 private:
  // The cast holds because the constructor takes nothing but a LabelWidget.
  LabelWidget* label() const { return static_cast<LabelWidget*>(widget()); }
};

// A text box: editable text that a screen reader reads, moves the cursor in, selects and edits,
// with its text as its value.
class TextBoxAccessible : public QAccessibleWidget, public AccessibleText, public QAccessibleEditableTextInterface {
 public:
  explicit TextBoxAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Value ? content() : QAccessibleWidget::text(t);
  }
  using AccessibleText::text;
  // A new value replaces the whole text, and a read-only box ignores it. Unlike replaceText(),
  // this goes through QLineEdit::setText(), which also clears the undo history.
  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
    if (!edit()->isReadOnly()) edit()->setText(text);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !edit()->isReadOnly();
    state.readOnly = edit()->isReadOnly();
    state.selectableText = true;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  int cursorPosition() const override { return edit()->cursorPosition(); }
  void setCursorPosition(int position) override { edit()->setCursorPosition(clamped(position)); }
  // A line edit has at most one selection, so only index 0 is answered. Without one the offsets
  // stay 0 and 0, where selectionStart() would give -1.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
    *startOffset = edit()->selectionStart();
    *endOffset = edit()->selectionEnd();
  }
  int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) edit()->deselect();
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex != 0) return;
    const int start = clamped(startOffset);
    // The length may be negative: offsets 5 and 2 in a text of 10 characters give start 5 and
    // length -3, which selects characters 2 to 4 and leaves the cursor at 2.
    edit()->setSelection(start, clamped(endOffset) - start);
  }
  // The line edit tells where its cursor stands; the other characters lie at their advances from it.
  QRect characterRect(int offset) const override {
    const QString whole = content();
    const int at = position(offset, static_cast<int>(whole.size()));
    if (at < 0) return {};
    const QRect cursor = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(edit()->font());
    // Measuring from the cursor takes in how far the text is scrolled. With characters 7 pixels
    // wide and the cursor at offset 4 and x 40, offset 2 lies at 40 + 14 - 28 = 26.
    const int x = cursor.x() + metrics.horizontalAdvance(whole.left(at)) -
                  metrics.horizontalAdvance(whole.left(edit()->cursorPosition()));
    // The offset just past the last character has nothing to measure, so its width is 0.
    const int width = at < whole.size() ? metrics.horizontalAdvance(whole.mid(at, 1)) : 0;
    return QRect(edit()->mapToGlobal(QPoint(x, cursor.top())), QSize(width, cursor.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = edit()->mapFromGlobal(point);
    // cursorPositionAt() gives the nearest position even for a point outside the box, so the
    // rectangle is tested first and -1 stands for no hit.
    return edit()->rect().contains(local) ? edit()->cursorPositionAt(local) : -1;
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    // The line edit keeps its cursor in view, so scrolling means moving the cursor. The start is
    // set last, so the cursor stays there.
    setCursorPosition(endIndex);
    setCursorPosition(startIndex);
  }

  void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  // deleteText() and insertText() both end here, so one read-only check serves all three.
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    if (edit()->isReadOnly()) return;
    const int start = clamped(startOffset);
    // A reversed range becomes empty instead of being swapped: offsets 5 and 2 give 5 and 5, so
    // nothing is removed and the text goes in at 5.
    const int end = std::max(start, clamped(endOffset));
    edit()->setSelection(start, end - start);
    edit()->insert(text); // as typed: undo and the text's limits apply
  }

 protected:
  QString content() const override { return edit()->text(); }

 private:
  QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
  // The upper bound is included, since the cursor may stand after the last character.
  int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

// A frame: a group named by its caption unless the layout names it.
class FrameAccessible : public QAccessibleWidget {
 public:
  explicit FrameAccessible(FrameWidget* frame) : QAccessibleWidget(frame, QAccessible::Grouping) {}

  QString text(QAccessible::Text t) const override {
    const QString own = QAccessibleWidget::text(t);
    return t == QAccessible::Name && own.isEmpty() ? spoken(static_cast<FrameWidget*>(widget())->caption()) : own;
  }
};

// The scroll bar runs over the negated range inside (see ScrollBarWidget); a screen reader gets
// and sets the value that the handlers see.
class ScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit ScrollBarAccessible(ScrollBarWidget* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Value ? QString::number(bar()->layoutValue()) : QAccessibleWidget::text(t);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                               : QAccessibleWidget::interface_cast(type);
  }

  QVariant currentValue() const override { return bar()->layoutValue(); }
  void setCurrentValue(const QVariant& value) override { bar()->setValue(-value.toInt()); }
  // Negation swaps the ends, so the greatest value comes from the bar's minimum. A bar running
  // from -100 to 0 reports 0 to 100, and setting 30 sets the bar to -30. The step is a distance
  // and keeps its sign.
  QVariant maximumValue() const override { return -bar()->minimum(); }
  QVariant minimumValue() const override { return -bar()->maximum(); }
  QVariant minimumStepSize() const override { return bar()->singleStep(); }

 private:
  ScrollBarWidget* bar() const { return static_cast<ScrollBarWidget*>(widget()); }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  // A form's window is a plain widget; to a screen reader it is a window, named by its title.
  if (className == QLatin1String("QWidget") && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  // These casts go by the object itself and not by className, so subclasses match too.
  if (auto* label = qobject_cast<LabelWidget*>(object)) return new LabelAccessible(label);
  if (auto* edit = qobject_cast<QLineEdit*>(object)) return new TextBoxAccessible(edit);
  if (auto* frame = qobject_cast<FrameWidget*>(object)) return new FrameAccessible(frame);
  if (auto* bar = qobject_cast<ScrollBarWidget*>(object)) return new ScrollBarAccessible(bar);
  if (qobject_cast<ShapeWidget*>(object) || qobject_cast<LineWidget*>(object))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
  // Null leaves the object to the toolkit's other factories.
  return nullptr;
}

} // namespace

void installAccessibility() {
  // The initialiser of the static runs once, so later calls pass straight through.
  static const bool installed = [] {
    QAccessible::installFactory(accessibleFactory);
    guardAccessibilityBus();
    return true;
  }();
  (void)installed;
}

} // namespace forms
