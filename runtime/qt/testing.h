#pragma once

// Switches with which tests drive the runtime: a settable clock, recorders in place of the message
// boxes, a property step that fails on demand, single timer ticks, and access to the toolkit
// objects behind the controls. The program itself never calls these.

#include "runtime/forms_runtime.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QObject;
class QWidget;

namespace forms::testing {

// Restores the real clock and message boxes, clears the step switch and the end of the program.
void reset();

void setClock(std::function<float()> secondsSinceMidnight);
// Leaves the runtime's own time of day on, reading these in place of the wall clock (seconds since
// local midnight) and the steady clock; it anchors anew at its next reading.
void setClockSources(std::function<double()> wall, std::function<double()> steady);
void setMessageBox(std::function<int(std::string_view prompt, int flags, std::string_view title)> box);
void setErrorReport(std::function<void(std::string_view report)> report);

// Makes the n-th property step from now fail (1 is the next one); 0 turns it off.
void failPropertyStep(long n);
long propertyStepsSince(); // property steps since the last reset() or failPropertyStep()

// The exit status once a run-time error has ended the program.
std::optional<int> exitStatus();

// The load step as the program runs it before showing the window.
void load(Form& form);
// Shows the window as the program does: maximized, focus on the first control of the tab order.
void show(Form& form);
// Timers that are switched on tick only when fireTick says so: the event loop's own timeouts are
// dropped, so that a test that lets the loop run (to paint, or to deliver a click) gets no tick of
// the wall clock's choosing. Tests that want the real timers turn this off.
void holdTicks(bool held);
// Delivers one tick of the timer if it is switched on; returns whether it ticked. The tick comes out
// of turn: the timer's phase on the held timers' clock stays as it was.
bool fireTick(Form& form, std::string_view timer);
// Moves the held timers' clock on by ms milliseconds and delivers, in the order they fall due, the
// ticks of every window's timers that are switched on: each timer ticks every interval from the
// moment it was switched on (two timers due at once in the layout's order). Returns the ticks.
struct HeldTick {
  std::string timer;
  long long at; // milliseconds on the held timers' clock, which starts at 0 at reset()
};
std::vector<HeldTick> advanceTimers(long long ms);
bool timerEnabled(Form& form, std::string_view timer);
// One step of the scroll bar's half held now, as its repeat steps it (none while the pointer is off
// that half); false when none is held.
bool repeatHeldBar(Form& form);
// The half of a scroll bar that the pointer holds: "1" the upper, "-1" the lower, "0" none, with
// " away" after it while the pointer is off that half.
std::string heldBar(Form& form, std::string_view bar);
// From now on, each click raised on the control (its handler delivered or not) adds one to `count`.
void countClicks(Form& form, std::string_view control, int& count);
int timerInterval(Form& form, std::string_view timer);

QWidget* window(Form& form);
QObject* object(Form& form, std::string_view control);
QWidget* widget(Form& form, std::string_view control);
QStringList captionLines(Form& form, std::string_view label); // a label's caption as it is drawn

} // namespace forms::testing
