#pragma once

// The toolkit side of a Form: one widget per control, stacked in the layout's drawing order and
// chained in its tab order, the look-up of controls by name and kind for property steps, and the
// wiring of events to handlers.

#include "runtime/forms_runtime.h"
#include "runtime_state.h"

#include <QObject>
#include <QPointer>

#include <cfenv>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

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

  // One property step: fetch the control, access it once, release it. The floating-point status
  // flags are cleared when the step is done.
  template <class Widget, class Access>
  auto step(std::string_view name, ControlKind kind, const char* property, Access access) {
    Widget& widget = *static_cast<Widget*>(fetch(name, kind, property));
    struct ClearStatus {
      ~ClearStatus() { std::feclearexcept(FE_ALL_EXCEPT); }
    } clearStatus;
    return access(widget);
  }

  void on(std::string_view control, Event event, std::function<void()> handler);
  void load();
  void show();
  bool fireTick(std::string_view timer);
  void stopTimers();

  // For tests and tools: the toolkit object of a control, or nullptr.
  QObject* object(std::string_view name) const;

 private:
  struct Control {
    ControlKind kind;
    QObject* object;
  };

  QObject* fetch(std::string_view name, ControlKind kind, const char* property) const;
  void build();
  void stack();
  void chainTabOrder();
  void prepareFirstPaint() const;
  QWidget* containerOf(std::string_view name) const;

  const FormLayout& layout_;
  std::unique_ptr<QWidget> window_;
  std::unordered_map<std::string_view, Control> controls_;
  std::unordered_map<std::string_view, std::function<void()>> ticks_;
  std::function<void()> load_;
  QPointer<QWidget> firstFocus_;
};

} // namespace forms
