// The test hooks of the testing page (stokes-bench-testing.html alone).
(function () {
  // A clock of the test's own in place of the page's: the program's timers and the scroll bar's
  // repeat wait on it, and advance(ms) runs each callback that falls due, in the order they fall
  // due, `lateMs` after its time, as a browser's timers come a little late. The program's time of
  // day moves with it from `startSeconds`.
  const testClock = (startSeconds, lateMs) => {
    let now = 0, last = 0;
    const due = new Map();
    const setTime = (ms) => {
      now = ms;
      if (startSeconds !== null) Module._forms_testing_set_clock(1, startSeconds + now / 1000);
    };
    setTime(0);
    Module.formsTime = {
      now: () => now,
      after: (ms, callback) => { due.set(++last, {at: now + Math.max(0, ms) + lateMs, callback}); return last; },
      // A repeating timer's callbacks are due on its own grid, each late by lateMs, none made up.
      every: (ms, callback) => {
        const every = Math.max(1, ms);
        due.set(++last, {at: now + every + lateMs, every, callback});
        return last;
      },
      cancel: (id) => due.delete(id),
    };
    return (ms) => {
      const end = now + ms;
      for (;;) {
        let next = null;
        due.forEach((entry, id) => { if (entry.at <= end && (!next || entry.at < next[1].at)) next = [id, entry]; });
        if (!next) break;
        const id = next[0], entry = next[1];
        due.delete(id);
        setTime(Math.max(now, entry.at));
        if (entry.every) {
          entry.at += entry.every;
          due.set(id, entry);
        }
        entry.callback();
      }
      setTime(end);
    };
  };
  let advance = null;
  const repeats = [];
  // A switch that takes a control's name, called as it is (ccall would answer with a promise while
  // a handler waits for its message box).
  const named = (call, name, ...rest) => {
    const stack = stackSave();
    const size = lengthBytesUTF8(name) + 1;
    const text = stackAlloc(size);
    stringToUTF8(name, text, size);
    try {
      return call(text, ...rest);
    } finally {
      stackRestore(stack);
    }
  };

  window.formsTesting = {
    setClock: (seconds) => Module._forms_testing_set_clock(seconds === null ? 0 : 1, seconds === null ? 0 : seconds),
    holdTicks: (held) => Module._forms_testing_hold_ticks(held ? 1 : 0), // the scroll bar's repeat too
    repeatBar: () => !!Module._forms_testing_repeat_bar(),
    // "1" the upper half held by the pointer, "-1" the lower, "0" none; " away" while it is off it.
    heldBar: (name) => {
      const held = named(Module._forms_testing_held_bar, name);
      return held > 5 ? `${held - 10} away` : String(held);
    },
    fireTick: (name) => !!named(Module._forms_testing_fire_tick, name),
    timerEnabled: (name) => !!named(Module._forms_testing_timer_enabled, name),
    setVisible: (name, visible) => !!named(Module._forms_testing_set_visible, name, visible ? 1 : 0),
    failPropertyStep: (n) => Module._forms_testing_fail_property_step(n),
    watchDoubleClick: (name) => !!named(Module._forms_testing_watch_double_click, name),
    doubleClicksDone: () => Module._forms_testing_double_clicks_done(),
    showMessage: (flags) => Module._forms_testing_show_message(flags),
    exitStatus: () => { const status = Module._forms_testing_exit_status(); return status < 0 ? null : status; },
    ticks: (name) => named(Module._forms_testing_ticks, name),
    top: (name) => named(Module._forms_testing_top, name),
    useTestClock: (startSeconds = null, lateMs = 0) => { advance = testClock(startSeconds, lateMs); },
    advance: (ms) => advance(ms),
    now: () => Module.formsTime.now(),
    // The times on the page's clock at which a held arrow of a scroll bar stepped again.
    watchBarRepeats: () => {
      // The export's first call puts the program's own function in its place: the watch stays on.
      const repeat = Module._forms_bar_repeat;
      const watched = (...args) => {
        repeats.push(Module.formsTime.now());
        repeat(...args);
        Module._forms_bar_repeat = watched;
      };
      Module._forms_bar_repeat = watched;
    },
    barRepeats: () => repeats.slice(),
    exhaustMemory: (leftBytes) => Module._forms_testing_exhaust_memory(1, leftBytes),
    releaseMemory: () => Module._forms_testing_exhaust_memory(0, 0),
    memoryInUse: () => Module._forms_testing_memory_in_use(),
    // Emscripten's own end when memory cannot grow.
    abortOutOfMemory: () => { try { abort('OOM'); } catch (aborted) { /* the abort's own exception */ } },
  };

  // With ?first-frame in its address the page holds its program when it would start, showing the
  // window's first frame, until startProgram(); startHeld() says whether it is held there.
  if (location.search === '?first-frame') {
    const start = Module.formsStart;
    let held = false;
    Module.formsStart = () => { held = true; };
    window.formsTesting.startHeld = () => held;
    window.formsTesting.startProgram = () => { held = false; start(); };
  }
})();
