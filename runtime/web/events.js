// The page's events, handed to the program: pointer and keys by the control's number
// (data-control), Tab for the whole window. The program decides what each does. Pointer events, so
// that a finger and a pen follow the mouse's rules.
(function () {
  const keys = {' ': 1, 'Enter': 2, 'ArrowLeft': 3, 'ArrowRight': 4, 'ArrowUp': 5, 'ArrowDown': 6,
                'PageUp': 7, 'PageDown': 8, 'Home': 9, 'End': 10};
  const controlOf = (target) => target && target.closest ? target.closest('[data-control]') : null;
  const number = (element) => Number(element.dataset.control);
  const takesFocus = (element) => element.matches('button, input, .scroll-bar');
  const running = () => Module.calledRun && document.documentElement.dataset.forms === 'ready';

  // A long press of a finger or a pen offers no menu, but in the text box (its copy and paste).
  let lastPointer = 'mouse';
  document.addEventListener('pointerdown', (event) => { lastPointer = event.pointerType; }, true);
  document.addEventListener('contextmenu', (event) => {
    const field = event.target && event.target.closest && event.target.closest('input.text-box');
    if (lastPointer !== 'mouse' && !field) event.preventDefault();
  });

  document.addEventListener('mousedown', (event) => {
    // A press on an open dialog beside its button (its text, the backdrop, and so the mouse events
    // that a double tap sends after it opened the notice) leaves the focus on the button.
    const dialog = document.querySelector('dialog[open]');
    if (dialog && !(event.target.closest && event.target.closest('dialog[open] button'))) {
      event.preventDefault();
      return;
    }
    const element = controlOf(event.target);
    // Labels, frames and shapes take no focus, and a click on them leaves it where it is.
    if (running() && element && !takesFocus(element)) event.preventDefault();
  });
  // A half of the scroll bar held by the mouse, a finger or a pen steps it at once and then again
  // until it lets go, wherever that is; the page's own gestures and focus stay out of it. The
  // program is handed the pointer's point in the bar's layout pixels, whatever the window's scale,
  // and decides which half it is on.
  document.addEventListener('pointerdown', (event) => {
    const element = controlOf(event.target);
    if (!running() || !element || !event.isPrimary || event.button !== 0 || !element.classList.contains('scroll-bar')) return;
    event.preventDefault();
    const height = element.offsetHeight; // the layout's pixels
    const scale = height ? element.getBoundingClientRect().height / height : 1;
    const point = (at) => {
      const box = element.getBoundingClientRect();
      return [(at.clientX - box.left) / scale, (at.clientY - box.top) / scale];
    };
    const index = number(element), pointer = event.pointerId;
    Module._forms_bar_press(index, ...point(event));
    let held = true;
    const release = (ended) => {
      if (!held || ended.pointerId !== pointer) return;
      held = false;
      if (Module.formsStopBarRepeat) Module.formsStopBarRepeat();
      Module._forms_bar_release(index);
      if (Module.formsReleaseBar === letGo) Module.formsReleaseBar = null;
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture', 'pointermove'])
        element.removeEventListener(type, type === 'pointermove' ? moved : release);
    };
    // Off the held half its repeat pauses and it shows raised; back over it, it goes on.
    const moved = (move) => {
      if (move.pointerId === pointer) Module._forms_bar_pointer(index, ...point(move));
    };
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) element.addEventListener(type, release);
    element.addEventListener('pointermove', moved);
    // The window left while the bar is held: its release may never come (see releaseAll).
    const letGo = () => release({pointerId: pointer});
    Module.formsReleaseBar = letGo;
    try { element.setPointerCapture(pointer); } catch (error) { /* a pointer already gone lets go at once */ }
  });
  // The wheel over the scroll bar, in 120ths of a notch (up positive, and sideways to the right),
  // which the program adds up into notches: a notch up raises it, one down lowers it, and a
  // touchpad's small turns step it as often as a mouse's notches of the same length. A notch is
  // three lines, or a page; in pixels it is the engine's own count of notches where the system
  // turned it (its legacy wheelDeltaY and wheelDeltaX, 120 a notch, left positive), else 120 pixels.
  const wheelUnits = (event) => {
    const mode = event.deltaMode; // asked first: Firefox then gives a mouse's notches in lines
    if (mode === WheelEvent.DOM_DELTA_LINE) return [-event.deltaY * 40, event.deltaX * 40];
    if (mode === WheelEvent.DOM_DELTA_PAGE) return [-event.deltaY * 120, event.deltaX * 120];
    return [event.isTrusted && event.wheelDeltaY ? event.wheelDeltaY : -event.deltaY,
            event.isTrusted && event.wheelDeltaX ? -event.wheelDeltaX : event.deltaX];
  };
  document.addEventListener('wheel', (event) => {
    const element = controlOf(event.target);
    if (!running() || !element || !element.classList.contains('scroll-bar')) return;
    event.preventDefault();
    const [up, right] = wheelUnits(event).map(Math.round);
    if (up || right) Module._forms_bar_wheel(number(element), up, right);
  }, {passive: false});
  // The presses of a mouse, a finger or a pen on a label, a frame, a button or an option are the
  // program's, which makes their clicks and double clicks: a press held until it is let go, over
  // the control or not (a button or an option shows pressed while the pointer is over it), or until
  // the pointer is taken away. No system setting of the double click reaches the page: the
  // program's own for the pointer's kind holds (any that the browser does not name is taken for a
  // finger).
  const pointerKinds = {mouse: 0, pen: 1, touch: 2};
  const pressed = (element) => element.matches('.label, .frame, button, input.option');
  document.addEventListener('pointerdown', (event) => {
    const element = controlOf(event.target);
    if (!running() || !element || !event.isPrimary || event.button !== 0 || !pressed(element)) return;
    const index = number(element), pointer = event.pointerId;
    const kind = pointerKinds[event.pointerType];
    Module._forms_pointer_press(index, event.timeStamp, Math.round(event.clientX), Math.round(event.clientY),
                                kind === undefined ? 2 : kind);
    const over = (at) => {
      const box = element.getBoundingClientRect();
      return at.clientX >= box.left && at.clientX < box.right && at.clientY >= box.top && at.clientY < box.bottom;
    };
    let held = true;
    const release = (ended, byMove) => {
      if (!held || ended.pointerId !== pointer) return;
      held = false;
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture', 'pointermove'])
        element.removeEventListener(type, type === 'pointermove' ? moved : release);
      if (Module.formsReleasePress === lost) Module.formsReleasePress = null;
      Module._forms_pointer_release(index, (ended.type === 'pointerup' || byMove) && over(ended) ? 1 : 0);
    };
    // The primary button let go while another is held comes as a move without it.
    const moved = (move) => {
      if (move.pointerId !== pointer) return;
      if (move.buttons & 1) Module._forms_pointer_move(index, over(move) ? 1 : 0);
      else release(move, true);
    };
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) element.addEventListener(type, release);
    element.addEventListener('pointermove', moved);
    // The window left while it is held: its release may never come (see releaseAll).
    const lost = () => release({pointerId: pointer});
    Module.formsReleasePress = lost;
    try { element.setPointerCapture(pointer); } catch (error) { /* a pointer already gone lets go at once */ }
  });
  // The click that the browser makes of a press and its release was the program's at the release:
  // the browser checks no option of its own. One that no pointer made (the keys' are the program's,
  // so an assistive tool's) is a press: the focus moves to what it pressed.
  document.addEventListener('click', (event) => {
    const element = controlOf(event.target);
    if (!running() || !element || !element.matches('button, input.option')) return;
    if (event.detail === 0) Module._forms_press(number(element));
    else event.preventDefault();
  });
  document.addEventListener('keydown', (event) => {
    if (!('keys' in document.documentElement.dataset)) document.documentElement.dataset.keys = ''; // see page.css
    // WebKitGTK gives Shift+Tab (GTK's ISO_Left_Tab) no key value, only the key's code.
    const key = event.key === 'Unidentified' && event.code === 'Tab' ? 'Tab' : event.key;
    // A modal dialog keeps the focus: Tab goes round its own buttons, never out to the page.
    const dialog = document.querySelector('dialog[open]');
    if (dialog && key === 'Tab') {
      const buttons = [...dialog.querySelectorAll('button')];
      const here = buttons.indexOf(document.activeElement);
      buttons[(here + (event.shiftKey ? buttons.length - 1 : 1)) % buttons.length].focus();
      event.preventDefault();
      return;
    }
    if (!running() || dialog) return;
    const held = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0);
    if (key === 'Tab') {
      if (held) return; // Ctrl+Tab and Alt+Tab are the browser's and the system's

      if (Module._forms_tab(event.shiftKey ? 1 : 0)) event.preventDefault();
      return;
    }
    const element = controlOf(document.activeElement);
    if (element && Module._forms_key(number(element), keys[key] || 0, event.repeat ? 1 : 0, held)) event.preventDefault();
  });
  document.addEventListener('keyup', (event) => {
    const element = controlOf(document.activeElement);
    if (running() && element && Module._forms_key_up(number(element), keys[event.key] || 0)) event.preventDefault();
  });
  // A press ends with what made it. The key-up of Space goes where the focus is, so a control that
  // loses the focus (a dialog opening, the window left) is released; the pointer's release goes to
  // the window, which does not see it once the window itself has lost the focus or is hidden.
  document.addEventListener('focusout', () => { if (running()) Module._forms_release_held(); });
  const releaseAll = () => {
    if (!running()) return;
    if (Module.formsReleaseBar) Module.formsReleaseBar();
    if (Module.formsReleasePress) Module.formsReleasePress();
    Module._forms_release_held();
  };
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => { if (document.hidden) releaseAll(); });
  // The display shows the start of its reading however the focus comes and goes.
  document.addEventListener('focusin', (event) => { if (event.target.type === 'text') event.target.scrollLeft = 0; });
  document.addEventListener('focusout', (event) => { if (event.target.type === 'text') event.target.scrollLeft = 0; });
})();
