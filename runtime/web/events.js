// The page's events, handed to the program: pointer and keys by the control's number
// (data-control), Tab for the whole window. The program decides what each does.
(function () {
  const keys = {' ': 1, 'Enter': 2, 'ArrowLeft': 3, 'ArrowRight': 4, 'ArrowUp': 5, 'ArrowDown': 6,
                'PageUp': 7, 'PageDown': 8, 'Home': 9, 'End': 10};
  const controlOf = (target) => target && target.closest ? target.closest('[data-control]') : null;
  const number = (element) => Number(element.dataset.control);
  const takesFocus = (element) => element.matches('button, input, .scroll-bar');
  const running = () => Module.calledRun && document.documentElement.dataset.forms === 'ready';

  document.addEventListener('mousedown', (event) => {
    const element = controlOf(event.target);
    if (!running() || !element) return;
    // Labels, frames and shapes take no focus, and a click on them leaves it where it is.
    if (!takesFocus(element)) event.preventDefault();
    if (event.button === 0 && element.classList.contains('scroll-bar')) {
      event.preventDefault();
      const box = element.getBoundingClientRect();
      const upper = event.clientY - box.top < Math.floor(box.height / 2) ? 1 : 0;
      Module._forms_bar_press(number(element), upper);
      const release = () => {
        if (Module.formsStopBarRepeat) Module.formsStopBarRepeat();
        Module._forms_bar_release(number(element));
        document.removeEventListener('mouseup', release);
        element.removeEventListener('mouseleave', release);
        if (Module.formsReleaseBar === release) Module.formsReleaseBar = null;
      };
      Module.formsReleaseBar = release;
      document.addEventListener('mouseup', release);
      element.addEventListener('mouseleave', release);
    }
  });
  // The wheel over the scroll bar steps it as its arrows do: a notch up raises it, one down lowers it.
  document.addEventListener('wheel', (event) => {
    const element = controlOf(event.target);
    if (!running() || !element || !element.classList.contains('scroll-bar')) return;
    event.preventDefault();
    if (event.deltaY) Module._forms_bar_wheel(number(element), event.deltaY < 0 ? 1 : 0);
  }, {passive: false});
  document.addEventListener('click', (event) => {
    const element = controlOf(event.target);
    if (running() && element && !element.classList.contains('scroll-bar')) Module._forms_click(number(element));
  });
  document.addEventListener('dblclick', (event) => {
    const element = controlOf(event.target);
    if (running() && element) Module._forms_double_click(number(element));
  });
  document.addEventListener('keydown', (event) => {
    // A modal dialog keeps the focus: Tab goes round its own buttons, never out to the page.
    const dialog = document.querySelector('dialog[open]');
    if (dialog && event.key === 'Tab') {
      const buttons = [...dialog.querySelectorAll('button')];
      const here = buttons.indexOf(document.activeElement);
      buttons[(here + (event.shiftKey ? buttons.length - 1 : 1)) % buttons.length].focus();
      event.preventDefault();
      return;
    }
    if (!running() || dialog || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.key === 'Tab') {
      if (Module._forms_tab(event.shiftKey ? 1 : 0)) event.preventDefault();
      return;
    }
    const element = controlOf(document.activeElement);
    if (element && Module._forms_key(number(element), keys[event.key] || 0, event.repeat ? 1 : 0)) event.preventDefault();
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
    Module._forms_release_held();
  };
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => { if (document.hidden) releaseAll(); });
  // The display shows the start of its reading however the focus comes and goes.
  document.addEventListener('focusin', (event) => { if (event.target.type === 'text') event.target.scrollLeft = 0; });
  document.addEventListener('focusout', (event) => { if (event.target.type === 'text') event.target.scrollLeft = 0; });
})();
