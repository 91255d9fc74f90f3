#pragma once

// The toolkit side of a Form: one widget per control, stacked in the layout's drawing order and
// chained in its tab order, and the wiring of events to handlers. The controls are looked up for
// property steps by the core's table.

#include "runtime/forms_runtime.h"
#include "runtime/core/announcements.h"
#include "runtime/core/control_table.h"
#include "runtime_state.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

class QTimer;
class QWidget;

namespace forms {

class FormImpl {
 public:
  explicit FormImpl(const FormLayout& layout);
  ~FormImpl();
  FormImpl(const FormImpl&) = delete;
  FormImpl& operator=(const FormImpl&) = delete;

  QWidget* window() const { return window_.get(); }
  const FormLayout& layout() const { return layout_; }

  // One property step on the toolkit object of a control (see ControlTable::step).
  template <class Widget, class Access>
  auto step(std::string_view name, ControlKind kind, const char* property, Access access) {
    return controls_.step<QObject>(name, kind, property,
                                   [&access](QObject& object) { return access(static_cast<Widget&>(object)); });
  }

  void on(std::string_view control, Event event, std::function<void()> handler);
  void load();
  void show();
  bool fireTick(std::string_view timer);
  void stopTimers();

  // For tests and tools: the toolkit object of a control, or nullptr.
  QObject* object(std::string_view name) const;

 private:
  void build();
  void add(std::string_view name, ControlKind kind, QObject* object);
  void chainTabOrder();
  void prepareFirstPaint() const;
  QWidget* containerOf(std::string_view name) const;

  const FormLayout& layout_;
  std::unique_ptr<QWidget> window_;
  ControlTable controls_; // each object a QObject*
  std::unordered_map<std::string_view, std::function<void()>> ticks_;
  std::function<void()> load_;
  QPointer<QWidget> firstFocus_;
  Announcements announcements_{layout_}; // what a screen reader hears after an event of the user's
};

} // namespace forms
