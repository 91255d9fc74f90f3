// The test hooks of the testing page (stokes-bench-testing.html alone).
window.formsTesting = {
  setClock: (seconds) => Module._forms_testing_set_clock(seconds === null ? 0 : 1, seconds === null ? 0 : seconds),
  holdTicks: (held) => Module._forms_testing_hold_ticks(held ? 1 : 0), // the scroll bar's repeat too
  repeatBar: () => !!Module._forms_testing_repeat_bar(),
  fireTick: (name) => !!Module.ccall('forms_testing_fire_tick', 'number', ['string'], [name]),
  timerEnabled: (name) => !!Module.ccall('forms_testing_timer_enabled', 'number', ['string'], [name]),
  failPropertyStep: (n) => Module._forms_testing_fail_property_step(n),
  exitStatus: () => { const status = Module._forms_testing_exit_status(); return status < 0 ? null : status; },
  ticks: (name) => Module.ccall('forms_testing_ticks', 'number', ['string'], [name]),
  top: (name) => Module.ccall('forms_testing_top', 'number', ['string'], [name]),
};
