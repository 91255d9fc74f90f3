#pragma once

// The moving half of the bench: start, stop and reset of the stopwatch, the stopwatch tick that
// shows the seconds since the start, and the fall tick that lowers the ball.

namespace bench {

class Labor10;

void startStep(Labor10& form);
void stopStep(Labor10& form);
void resetStep(Labor10& form);
void stopwatchTick(Labor10& form);
void fallTick(Labor10& form);

} // namespace bench
