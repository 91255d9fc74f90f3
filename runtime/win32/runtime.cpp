#include "runtime/win32/runtime.h"

#include "runtime/core/message_box.h"
#include "runtime/core/time_of_day.h"
#include "runtime/win32/messages.h"
#include "runtime/win32/text.h"
#include "runtime/win32/win32_form.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace forms {
namespace {

UINT iconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Critical: return MB_ICONERROR;
    case MessageIcon::Question: return MB_ICONQUESTION;
    case MessageIcon::Exclamation: return MB_ICONWARNING;
    case MessageIcon::Information: return MB_ICONINFORMATION;
    case MessageIcon::None: break;
  }
  return 0;
}

} // namespace

// Set on the timer queue's thread and cleared outside it, hence atomic.
std::atomic<bool> Win32Runtime::pulsePending_{false};

double steadyMilliseconds() {
  return testSteadyMilliseconds >= 0 ? testSteadyMilliseconds : steadyClockSeconds() * 1000.0;
}

Win32Runtime& Win32Runtime::get() {
  static Win32Runtime runtime;
  return runtime;
}

Program& Program::current() { return Win32Runtime::get(); }

void Win32Runtime::detach(Win32Form* form) { forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end()); }

// exchange() tests and sets in one step. Posting does not wait for the window's thread, which may
// itself be waiting in stopPulse() for this callback to return.
void CALLBACK Win32Runtime::pulse(void* window, BOOLEAN) {
  // At most one pulse waits in the queue: a busy loop is not flooded.
  if (!pulsePending_.exchange(true)) PostMessageW(static_cast<HWND>(window), kPulseMessage, 0, 0);
}

void Win32Runtime::timing(bool running) {
  if (running == timing_) return;
  timing_ = running;
  if (running) {
    resolutionRaised_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    return;
  }
  stopPulse();
  if (std::exchange(resolutionRaised_, false)) timeEndPeriod(1);
}

void Win32Runtime::startPulse(HWND window, double inMs) {
  stopPulse();
  pulsePending_ = false;
  const DWORD due = static_cast<DWORD>(std::clamp(std::ceil(inMs), 0.0, 60000.0));
  if (!CreateTimerQueueTimer(&pulse_, nullptr, &Win32Runtime::pulse, window, due, 0, WT_EXECUTEINTIMERTHREAD | WT_EXECUTEONLYONCE))
    pulse_ = nullptr;
}

void Win32Runtime::stopPulse() {
  if (!pulse_) return;
  DeleteTimerQueueTimer(nullptr, pulse_, INVALID_HANDLE_VALUE); // waits for a pulse under way
  pulse_ = nullptr;
}

void Win32Runtime::changed(const Win32Control& control) const {
  if (!control.window) return;
  if (control.kind == ControlKind::Label) { // its name, or its value where the layout names it
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control.window, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, control.window, OBJID_CLIENT, CHILDID_SELF);
    return;
  }
  NotifyWinEvent(control.kind == ControlKind::OptionButton ? EVENT_OBJECT_STATECHANGE : EVENT_OBJECT_VALUECHANGE,
                 control.window, OBJID_CLIENT, CHILDID_SELF);
}

Accessibility& Win32Runtime::accessibility() {
  if (!accessibility_) accessibility_ = std::make_unique<Accessibility>();
  return *accessibility_;
}

void Win32Runtime::end(const RuntimeError& error) {
  for (Win32Form* form : forms_) form->stopTimers();
  if (errorReport) {
    errorReport(error.what());
  } else {
    const HWND owner = forms_.empty() ? nullptr : forms_.front()->window();
    MessageBoxW(owner, toWide(error.what()).c_str(), toWide(kErrorTitle).c_str(), MB_OK | iconStyle(kErrorIcon));
  }
  PostQuitMessage(1);
}

int ShowMessage(std::string_view prompt, int flags, std::string_view title) {
  Win32Form* shown = Win32Form::shown();
  if (shown) shown->enteringOtherLoop(); // the timers run on under the box
  MessageBoxW(shown ? shown->window() : nullptr, toWide(prompt).c_str(), toWide(title).c_str(),
              MB_OK | iconStyle(messageIcon(flags)));
  return kMessageAnswer;
}

struct Application::Impl {};

Application::Application(int& argc, char** argv) : Application(argc, argv, nullptr) {}

Application::Application(int& argc, char** argv, const FormLayout& layout) : Application(argc, argv, &layout) {}

Application::Application(int&, char**, const FormLayout* layout) : impl_(std::make_unique<Impl>()) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // The message boxes and the edit control's menu in the window's language, where Windows has it.
  if (layout && !layout->language.empty()) {
    std::wstring languages = toWide(layout->language);
    languages.push_back(L'\0');
    languages.push_back(L'\0');
    SetThreadPreferredUILanguages(MUI_LANGUAGE_NAME, languages.c_str(), nullptr);
  }
}

Application::~Application() = default;

int Application::run(Form& form) {
  Win32Runtime& runtime = Win32Runtime::get();
  Win32Form& window = win32Form(form);
  window.model().load();
  if (const auto status = runtime.exitStatus()) return *status;
  window.show();
  if (runtime.started) runtime.started(window);
  MSG message{};
  int status = 0;
  for (;;) {
    // The timers due are run between two messages; then the loop sleeps until the next message
    // or the next tick, whichever comes first.
    const DWORD wait = window.runDueTimers();
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      continue;
    }
    if (message.message == WM_QUIT) {
      status = static_cast<int>(message.wParam);
      break;
    }
    if (window.keyDown(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return runtime.exitStatus().value_or(status);
}

bool DisplayAvailable() { return true; }

} // namespace forms
