// The program starts as soon as it is ready (start.js has run its script once the window's first
// frame was on the screen with its fonts): its window takes the first frame's place in one task.
(function () {
  const firstFrame = () => document.getElementById('forms-first-frame');
  Module.formsStart = () => {
    if (firstFrame()) firstFrame().remove();
    Module['callMain']([]);
  };
  Module['onRuntimeInitialized'] = () => Module.formsStart();

  // The real clock of the page's timers; the testing page puts its own in its place.
  Module.formsTime = {
    now: () => performance.now(),
    after: (ms, callback) => setTimeout(callback, ms),
    every: (ms, callback) => setInterval(callback, ms),
    cancel: (id) => clearTimeout(id), // the browser's timeouts and intervals share their numbers
  };

  // The end of the program, after a run-time error or an abort: no timer runs, the window takes no
  // input and the page says that the program has ended and how to start it again.
  Module.formsStopAll = function () {
    if (Module.formsTimers) {
      Module.formsTimers.forEach((id) => Module.formsTime.cancel(id));
      Module.formsTimers.clear();
    }
    if (Module.formsStopBarRepeat) Module.formsStopBarRepeat();
    document.querySelectorAll('.window').forEach((window) => { window.inert = true; });
    document.documentElement.dataset.forms = 'stopped';
    // A handler that waits for its message box goes on no more (page.cpp): the box goes.
    const message = document.getElementById('forms-message');
    if (message && message.open) message.close();
    // The reload's keys where there are keys (page.css): the Mac's own.
    const keys = document.getElementById('forms-ended-keys');
    if (/^(Mac|iPhone|iPad)/.test(navigator.platform)) keys.textContent = ' или клавишами ⌘R';
    document.getElementById('forms-ended').hidden = false;
  };

  // The program is embedded in this file. Its bytes are decoded here (by the start script's
  // decoder) rather than fetched from a data: URL, which a strict Content-Security-Policy
  // (connect-src) refuses; a policy that forbids WebAssembly altogether is said on the page.
  Module['instantiateWasm'] = function (imports, receive) {
    const bytes = Module.formsBytes(wasmBinaryFile.slice(wasmBinaryFile.indexOf(',') + 1));
    Promise.resolve().then(() => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module), () => Module.formsFailed('forms-failed'));
    return {};
  };

  // An abort of the program (memory that cannot grow, above all) ends it as a run-time error does,
  // with the same report, where no C++ can run any more.
  Module['onAbort'] = function (what) {
    if (document.documentElement.dataset.forms === 'failed') return;
    if (Module.formsStopAll) Module.formsStopAll();
    const error = document.getElementById('forms-error');
    error.querySelector('h1').textContent = Module.formsErrorTitle || 'Ошибка выполнения';
    error.querySelector('p').textContent = String(what).includes('OOM') && Module.formsOutOfMemory
        ? Module.formsOutOfMemory : 'Ошибка выполнения: программа прервана (' + what + ').';
    if (!error.open) error.showModal();
    error.querySelector('button').focus();
  };
})();
