#include "runtime/qt/accessibility.h"

#include "runtime/core/spoken_text.h"
#include "runtime/qt/accessibility_bus.h"
#include "runtime/qt/accessible_text.h"
#include "runtime/qt/frame_widget.h"
#include "runtime/qt/geometry.h"
#include "runtime/qt/label_widget.h"
#include "runtime/qt/line_widget.h"
#include "runtime/qt/scroll_bar_widget.h"
#include "runtime/qt/shape_widget.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QLineEdit>

#include <algorithm>

namespace forms {
namespace {

// A caption as one line of speech, by the core's rule.
QString spoken(const QString& caption) { return toQString(spokenText(caption.toStdString())); }

// What the form's builder tells of a widget, kept on the widget itself.
constexpr auto kRole = "forms.accessibleRole";
constexpr auto kRows = "forms.accessibleRows";        // the first column: the list's rows
constexpr auto kSecondColumn = "forms.secondColumn";  // the first column: the second column's widget
constexpr auto kUnread = "forms.unread";              // the second column

AccessibleRole roleOf(const QWidget* widget) {
  return static_cast<AccessibleRole>(widget->property(kRole).toInt());
}

// Where the caption's word of the given number starts, or -1 past its last word.
int wordStart(const QString& caption, int number) {
  for (int at = 0; at < caption.size(); ++at) {
    if (caption.at(at).isSpace() || (at > 0 && !caption.at(at - 1).isSpace())) continue;
    if (number-- == 0) return at;
  }
  return -1;
}

// A row of a table: one text, placed over its word in both columns.
class TableRowAccessible : public QAccessibleInterface {
 public:
  TableRowAccessible(QAccessibleInterface* list, int row) : list_(list), row_(row) {}

  bool isValid() const override { return list_->isValid(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list_->window(); }
  QAccessibleInterface* parent() const override { return list_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return {};
    const QStringList rows = list_->object()->property(kRows).toStringList();
    return row_ < rows.size() ? rows.at(row_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    QRect box;
    for (QObject* column : {list_->object(), list_->object()->property(kSecondColumn).value<QObject*>()}) {
      auto* label = qobject_cast<LabelWidget*>(column);
      if (!label) continue;
      const int word = wordStart(label->caption(), row_);
      if (word < 0) continue;
      const QRect at = label->characterRect(word);
      const QPoint origin = label->mapToGlobal(QPoint(0, 0));
      box |= QRect(origin.x(), origin.y() + at.top(), label->width(), std::max(at.height(), 1));
    }
    return box;
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    return state;
  }

 private:
  QAccessibleInterface* list_;
  int row_;
};

// A label: static text whose name is its caption unless the layout names it, and whose text is
// the caption, so that a screen reader reads what the label shows also under a name of its own.
//
// A heading is the same text under the role of a heading; a readout is named by its name and then
// its caption; the first column of a table is a list of the table's rows.
class LabelAccessible : public QAccessibleWidget, public AccessibleText {
 public:
  explicit LabelAccessible(LabelWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
  ~LabelAccessible() override {
    for (const QAccessible::Id id : rows_) QAccessible::deleteAccessibleInterface(id);
  }

  QString text(QAccessible::Text t) const override {
    const QString own = QAccessibleWidget::text(t);
    if (t != QAccessible::Name) return own;
    return toQString(spokenLabel(own.toStdString(), roleOf(widget()), content().toStdString()));
  }
  // (asked each time: the interface may be made before the form's builder tells the widget its role)
  QAccessible::Role role() const override {
    if (roleOf(widget()) == AccessibleRole::Heading) return QAccessible::Heading;
    return widget()->property(kRows).isValid() ? QAccessible::List : QAccessible::StaticText;
  }
  int childCount() const override {
    return role() == QAccessible::List ? static_cast<int>(widget()->property(kRows).toStringList().size()) : 0;
  }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    while (rows_.size() <= index) {
      auto* row = new TableRowAccessible(const_cast<LabelAccessible*>(this), static_cast<int>(rows_.size()));
      rows_.append(QAccessible::registerAccessibleInterface(row));
    }
    return QAccessible::accessibleInterface(rows_.at(index));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < rows_.size(); ++i)
      if (QAccessible::accessibleInterface(rows_.at(i)) == child) return i;
    return -1;
  }
  using AccessibleText::text;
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
  LabelWidget* label() const { return static_cast<LabelWidget*>(widget()); }
  mutable QList<QAccessible::Id> rows_; // the list's rows, made when first asked for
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

// A frame: a group named by its caption unless the layout names it, whose children are its
// controls but a table's second column, which the table's rows read.
class FrameAccessible : public QAccessibleWidget {
 public:
  explicit FrameAccessible(FrameWidget* frame) : QAccessibleWidget(frame, QAccessible::Grouping) {}

  QString text(QAccessible::Text t) const override {
    const QString own = QAccessibleWidget::text(t);
    return t == QAccessible::Name && own.isEmpty() ? spoken(static_cast<FrameWidget*>(widget())->caption()) : own;
  }
  int childCount() const override { return static_cast<int>(read().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAccessibleInterface*> children = read();
    return index >= 0 && index < children.size() ? children.at(index) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return static_cast<int>(read().indexOf(const_cast<QAccessibleInterface*>(child)));
  }

 private:
  QList<QAccessibleInterface*> read() const {
    QList<QAccessibleInterface*> children;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
      QAccessibleInterface* child = QAccessibleWidget::child(i);
      if (child && !(child->object() && child->object()->property(kUnread).toBool())) children.append(child);
    }
    return children;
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

// A notification of a window: invisible but for the moment it appears with a text to tell.
class AnnouncementAccessible : public QAccessibleInterface {
 public:
  explicit AnnouncementAccessible(QWidget* window) : window_(window) {}

  void setText(const QString& text) { text_ = text; }
  bool isValid() const override { return !window_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }

 private:
  QPointer<QWidget> window_;
  QString text_;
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

void announce(QWidget* window, const QString& text) {
  if (!window || !QAccessible::isActive()) return;
  static QHash<QWidget*, QAccessible::Id> announcements;
  auto found = announcements.find(window);
  if (found == announcements.end() || !QAccessible::accessibleInterface(*found)) {
    found = announcements.insert(window, QAccessible::registerAccessibleInterface(new AnnouncementAccessible(window)));
    QObject::connect(window, &QObject::destroyed, [window] {
      if (const QAccessible::Id id = announcements.take(window)) QAccessible::deleteAccessibleInterface(id);
    });
  }
  auto* announcement = static_cast<AnnouncementAccessible*>(QAccessible::accessibleInterface(*found));
  announcement->setText(text);
  // Hidden and shown again, so that the same text a second time is told too.
  for (const QAccessible::Event event : {QAccessible::ObjectHide, QAccessible::NameChanged, QAccessible::ObjectShow}) {
    QAccessibleEvent told(announcement, event);
    QAccessible::updateAccessibility(&told);
  }
}

void setAccessibleRole(QWidget* label, AccessibleRole role) { label->setProperty(kRole, static_cast<int>(role)); }

void setAccessibleRows(QWidget* firstColumn, QWidget* secondColumn, const QStringList& rows) {
  firstColumn->setProperty(kRows, rows);
  firstColumn->setProperty(kSecondColumn, QVariant::fromValue<QObject*>(secondColumn));
  secondColumn->setProperty(kUnread, true);
}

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
