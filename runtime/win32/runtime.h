#pragma once

// The program as the Windows backend shows it: the message boxes, the message loop that wakes the
// timers when they are due, what a screen reader is told of a change, and the end after a run-time
// error (the timers stopped, the error's box, the message loop left with status 1). The delivery of
// events, the clock and the test switches are the core's Program.

#include "runtime/core/program.h"
#include "runtime/win32/accessibility.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace forms {

class Win32Form;
struct Win32Control;

// Milliseconds of the steady clock (the performance counter).
double steadyMilliseconds();
// The testing build's steady clock, in milliseconds, in place of the performance counter for the
// timers' pace and the time of day; negative: the real one.
inline double testSteadyMilliseconds = -1;

class Win32Runtime : public Program {
 public:
  static Win32Runtime& get();

  void attach(Win32Form* form) { forms_.push_back(form); }
  void detach(Win32Form* form);

  // The timers are woken by the message loop's wait, until the next tick is due by their
  // schedules. Inside another loop (a message box's, a window dragged or sized, a menu), which
  // waits for messages alone, a pulse from the timer queue's thread, one at a time at the next
  // due time, wakes it in its place. The system's timer runs at a millisecond's resolution only
  // while a timer runs: an idle program leaves it alone (a finer resolution costs a laptop's battery).
  void timing(bool running);
  bool timing() const { return timing_; } // a timer runs
  bool timerResolutionRaised() const { return timing_ && resolutionRaised_; }
  void startPulse(HWND window, double inMs);
  void stopPulse();
  bool pulsing() const { return pulse_ != nullptr; }
  void pulseTaken() { pulsePending_ = false; }

  // A screen reader is told that what a control shows has changed.
  void changed(const Win32Control& control) const;
  Accessibility& accessibility();

  bool textHidden = false; // a test's switch: every text left out, all else drawn as it is

  // The testing build's commands (a line each); in the shipped program there are none.
  using CommandHandler = void (*)(Win32Form& form, const std::string& line);
  using StartHandler = void (*)(Win32Form& form);
  CommandHandler commands = nullptr;
  StartHandler started = nullptr;
  void command(Win32Form& form, const std::string& line) const {
    if (commands) commands(form, line);
  }

 protected:
  void end(const RuntimeError& error) override;

 private:
  static void CALLBACK pulse(void* window, BOOLEAN);
  std::vector<Win32Form*> forms_;
  std::unique_ptr<Accessibility> accessibility_;
  HANDLE pulse_ = nullptr;
  bool timing_ = false;
  bool resolutionRaised_ = false;
  static std::atomic<bool> pulsePending_;
};

} // namespace forms
