#pragma once

// The event loop and the pointer of a real window system, for the checks that run on one.

#include <functional>

#include <QPoint>

class QWidget;

// How long a check waits for the window system, the pointer or a timer before it gives up. It waits
// only until what it waits for has happened, so a long patience costs nothing on a quiet machine
// and keeps a starved one (a loaded build machine, two cores) from failing a check that is right.
constexpr int kPatience = 30000; // milliseconds

// Runs the event loop, real timers and all, until the condition holds or the time is up. (Qt's
// qWaitFor sleeps between its looks, which would hold the bench's timers back.)
bool runUntil(const std::function<bool()>& condition, int milliseconds);

// A click of the X server's own pointer, as a student's mouse makes it (xdotool). The event loop
// runs on meanwhile, so that no tick is held back. Returns whether xdotool clicked.
bool xClick(QWidget* widget, QPoint at = {});
