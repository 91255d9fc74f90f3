#pragma once

// The backend's own window messages.

#include <windows.h>

namespace forms {

constexpr UINT kPulseMessage = WM_APP + 1;   // a timer may be due (posted by the timer queue's thread)
constexpr UINT kCommandMessage = WM_APP + 2; // a test's command line (lParam: a std::string it owns)
constexpr UINT_PTR kRepeatTimer = 1;         // a scroll bar's arrow held down

} // namespace forms
