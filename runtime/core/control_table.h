#pragma once

// The controls of one window by name and kind, as a backend built them, and the property step that
// every get and set of a handler is: fetch the control by name and kind, access it once, release it.
// A wrong name or kind, or a step that a test makes fail, is a run-time error naming the window,
// the control, the kind asked for and the property. The floating-point status flags are cleared
// when a step is done, so that the status check after an addition sees only what came after it.

#include "runtime/core/floating_point_status.h"
#include "runtime/forms_runtime.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace forms {

// The kind of a control as a user reads it in an error report ("таймер").
const char* kindName(ControlKind kind);

class ControlTable {
 public:
  explicit ControlTable(std::string_view window) : window_(window) {}

  // Records a control; the object is the backend's own, handed back by fetch and step.
  void add(std::string_view name, ControlKind kind, void* object);

  struct Entry {
    std::string_view name; // the layout's own, lasting as long as the layout
    ControlKind kind;
    void* object;
  };
  std::optional<Entry> entry(std::string_view name) const;
  bool contains(std::string_view name) const { return controls_.count(name) != 0; }
  void* find(std::string_view name) const;                   // nullptr when there is none of that name
  void* find(std::string_view name, ControlKind kind) const; // nullptr also when it is of another kind
  template <class Visit>
  void forEach(Visit visit) const {
    for (const auto& [name, control] : controls_) visit(name, control.kind, control.object);
  }

  // The control of a property step, counted as one step; throws RuntimeError as said above.
  void* fetch(std::string_view name, ControlKind kind, const char* property) const;

  template <class Object, class Access>
  auto step(std::string_view name, ControlKind kind, const char* property, Access access) const {
    Object& object = *static_cast<Object*>(fetch(name, kind, property));
    struct ClearStatus {
      ~ClearStatus() { clearFloatingPointStatus(); }
    } clearStatus;
    return access(object);
  }

 private:
  struct Control {
    ControlKind kind;
    void* object;
  };
  std::string_view window_;
  std::unordered_map<std::string_view, Control> controls_;
};

} // namespace forms
