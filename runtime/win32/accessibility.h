#pragma once

// What a screen reader (UI Automation, MSAA) is told of the controls besides what their standard
// classes tell: the names and descriptions the layout gives, as annotations of the controls'
// windows, and the events of a change. A label that the layout names is a readout: its name stays,
// its caption is its value.

#include <windows.h>

#include <string_view>

struct IAccPropServices;

namespace forms {

class Accessibility {
 public:
  Accessibility();
  ~Accessibility();
  Accessibility(const Accessibility&) = delete;
  Accessibility& operator=(const Accessibility&) = delete;

  void setName(HWND window, std::string_view name);
  void setDescription(HWND window, std::string_view description);
  void setValue(HWND window, std::string_view value);
  void setRole(HWND window, long role); // ROLE_SYSTEM_...

 private:
  IAccPropServices* services_ = nullptr; // none where the system offers no annotations
  bool initialised_ = false;
};

} // namespace forms
