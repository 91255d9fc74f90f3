#pragma once

// What a screen reader (UI Automation, MSAA) is told of the controls besides what their standard
// classes tell: the names and descriptions the layout gives, as annotations of the controls'
// windows, and the events of a change. A readout's name stays, its caption is its value; the title
// is a heading; a table is read by its first column, whose value is the table's rows.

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
  // A role that MSAA has no number for ("заголовок"), which a screen reader says as it is given.
  void setRoleText(HWND window, std::string_view role);
  void setState(HWND window, long state); // STATE_SYSTEM_...

 private:
  IAccPropServices* services_ = nullptr; // none where the system offers no annotations
  bool initialised_ = false;
};

} // namespace forms
