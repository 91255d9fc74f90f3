#include "accessibility.h"

#include "frame_widget.h"
#include "label_widget.h"
#include "line_widget.h"
#include "scroll_bar_widget.h"
#include "shape_widget.h"

#include <QAccessibleWidget>

namespace forms {
namespace {

// A caption as one line of speech: the runs of blanks that place its words on the screen say nothing.
QString spoken(const QString& caption) { return caption.simplified(); }

// A label: static text whose name is its caption unless the layout names it, and whose text is
// the caption, so that a screen reader reads what the label shows also under a name of its own.
class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit LabelAccessible(LabelWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    const QString own = QAccessibleWidget::text(t);
    return t == QAccessible::Name && own.isEmpty() ? spoken(caption()) : own;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : QAccessibleWidget::interface_cast(type);
  }

  QString text(int startOffset, int endOffset) const override {
    return caption().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(caption().size()); }
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

 private:
  const QString& caption() const { return static_cast<LabelWidget*>(widget())->caption(); }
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
  if (auto* label = qobject_cast<LabelWidget*>(object)) return new LabelAccessible(label);
  if (auto* frame = qobject_cast<FrameWidget*>(object)) return new FrameAccessible(frame);
  if (auto* bar = qobject_cast<ScrollBarWidget*>(object)) return new ScrollBarAccessible(bar);
  if (qobject_cast<ShapeWidget*>(object) || qobject_cast<LineWidget*>(object))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
  return nullptr;
}

} // namespace

void installAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(accessibleFactory);
    return true;
  }();
  (void)installed;
}

} // namespace forms
