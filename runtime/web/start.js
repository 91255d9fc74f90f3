// The page's start, run from its head, before the window's first frame (made when the page was
// built) is parsed: the embedded fonts made ready, the window fitted to the viewport with its first
// layout, and the program's script run once that frame is on the screen with its fonts. The program
// then builds its own window in the first frame's place, in one task, so that no frame in between
// shows another.
var Module = {};
(function () {
  const root = document.documentElement;
  root.dataset.forms = 'starting'; // the script runs: page.css shows the first frame, not #forms-blocked

  // The program cannot start: its window goes (it would only look alive) and the page says why.
  Module.formsFailed = (notice) => {
    const shown = document.getElementById('forms-first-frame');
    if (shown) shown.remove();
    document.getElementById(notice).hidden = false;
    root.dataset.forms = 'failed';
  };

  // The focus at the start (the first frame's, then the program's): in a frame only once the
  // student comes to it, so that the page around keeps its own focus and a frame from another
  // origin asks for none that it may not have.
  let waiting = null;
  Module.formsFocusAtStart = (element) => {
    if (window.top === window.self || document.hasFocus()) {
      element.focus({preventScroll: true});
      return;
    }
    if (!waiting) {
      window.addEventListener('focus', () => {
        if ((!document.activeElement || document.activeElement === document.body) && waiting.isConnected) {
          waiting.focus({preventScroll: true});
        }
      }, {once: true});
    }
    waiting = element;
  };

  // A policy that refuses inline style (style-src without 'unsafe-inline') leaves the page's style
  // element without its sheet, and the first frame's elements without their styles (Firefox drops
  // them). The same rules go in as a sheet made here, which such a policy allows, and the first
  // frame is not shown: the program builds its window through the CSSOM, which such a policy allows
  // too. A browser that cannot make such a sheet says so.
  const style = document.getElementById('forms-style');
  let restyled = false, unstyled = false;
  if (style && !style.sheet) {
    try {
      const sheet = new CSSStyleSheet();
      sheet.replaceSync(style.textContent + '\n#forms-first-frame { display: none; }');
      document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
      restyled = true;
    } catch (error) {
      unstyled = true;
    }
  }
  // A window larger than the viewport is shown whole at the largest scale that fits, the layout's
  // proportions kept; one that fits stays at its own pixels. The desktop's pictures of the controls
  // are those of the device pixels that the scale gives. The program fits its own window again.
  // A soft keyboard that takes the lower part of the viewport while a text box has the focus leaves
  // the window at its scale: the window moves up as far as the box needs to stay in view (of the
  // visual viewport), rather than shrinking to the strip above the keyboard.
  let resolution = null, fitted = null, shift = 0;
  const fit = () => {
    const root = document.documentElement;
    const form = document.querySelector('.window[data-width]');
    let scale = 1;
    if (form) {
      const width = root.clientWidth, height = root.clientHeight;
      const field = document.activeElement;
      const typing = !!field && field.matches('input.text-box') && form.contains(field);
      // What the student sees of the layout viewport: all of it, but for a keyboard over its foot
      // (the visual viewport unzoomed and lower than the layout viewport).
      const view = window.visualViewport && Math.abs(visualViewport.scale - 1) < 0.01 ? visualViewport : null;
      const top = view ? Math.max(0, view.offsetTop) : 0;
      const bottom = view ? Math.min(height, view.offsetTop + view.height) : height;
      const keyboard = typing && !!fitted && fitted.form === form && width === fitted.width &&
                       bottom - top < fitted.height;
      if (keyboard) {
        scale = fitted.scale;
      } else {
        if (width > 0 && height > 0)
          scale = Math.min(1, width / Number(form.dataset.width), height / Number(form.dataset.height));
        fitted = {form, width, height, scale};
        form.classList.toggle('fitted', scale < 1);
        if (scale < 1) {
          form.style.setProperty('--fit', String(scale));
          form.style.setProperty('--fit-width', width / scale + 'px');
          form.style.setProperty('--fit-height', height / scale + 'px');
        }
      }
      let moved = 0;
      if (keyboard) {
        const box = field.getBoundingClientRect();
        moved = Math.min(0, Math.max(bottom - 4 - (box.bottom - shift), top + 4 - (box.top - shift)));
      }
      if (moved !== shift) {
        shift = moved;
        form.style.translate = shift ? '0 ' + shift + 'px' : '';
      }
    }
    root.dataset.pixels = devicePixelRatio * scale >= 1.5 ? '2x' : '1x';
    // A browser zoom or another screen changes the ratio, not always the viewport's size.
    if (resolution) resolution.removeEventListener('change', fit);
    resolution = matchMedia('(resolution: ' + devicePixelRatio + 'dppx)');
    resolution.addEventListener('change', fit);
  };
  Module.formsFit = fit;
  // The first fit comes with the first frame's layout (a resize observer's first call), and every
  // later change of the viewport's size with its own: the page is never laid out twice for it. The
  // pictures are chosen at once for the window at its own pixels.
  document.documentElement.dataset.pixels = devicePixelRatio >= 1.5 ? '2x' : '1x';
  new ResizeObserver(fit).observe(document.documentElement);
  if (window.visualViewport) {
    visualViewport.addEventListener('resize', () => {
      if (shift || (document.activeElement && document.activeElement.matches('input.text-box'))) fit();
    });
  }
  // The text box left with the keyboard still up: the window fits what is left.
  document.addEventListener('focusout', (event) => {
    if (shift && event.target.matches('input.text-box')) setTimeout(fit);
  });

  // The embedded fonts, made from their bytes here rather than loaded by the style sheet: a face
  // made from bytes is ready before the window's first style is computed (at once in Chromium), so
  // no system font is looked up for the text in its place, and the first layout is the last.
  const bytes = (text) => Uint8Array.fromBase64 ? Uint8Array.fromBase64(text)
                                                : Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  Module.formsBytes = bytes; // the program's own WebAssembly, too
  const fonts = Promise.all(JSON.parse(document.getElementById('forms-fonts').textContent).map(({weight, data}) => {
    const face = new FontFace('forms-embedded', bytes(data), {weight: String(weight), display: 'block'});
    document.fonts.add(face);
    return face.loaded;
  })).catch(() => {});

  // The program's script is text of the page until it runs (forms-program, deflated and in base64),
  // so that reading and compiling it waits for the first frame.
  const parsed = new Promise((done) => {
    if (document.readyState !== 'loading') done();
    else document.addEventListener('DOMContentLoaded', done, {once: true});
  }).then(() => {
    const blocked = document.getElementById('forms-blocked'), first = document.getElementById('forms-first-frame');
    if (blocked) blocked.remove();
    if (first && (restyled || unstyled)) first.remove();
    const focused = document.querySelector('#forms-first-frame [data-autofocus]');
    if (focused) Module.formsFocusAtStart(focused);
  });
  // The program's text goes into a script element, which a policy that requires Trusted Types lets
  // in only through a policy: the page's own, where its trusted-types directive allows one.
  let policy = null;
  try {
    if (window.trustedTypes) policy = trustedTypes.createPolicy('forms-program', {createScript: (text) => text});
  } catch (refused) { /* a page that requires none runs without; one that does says so below */ }
  // The icon too (until then an empty one, so that the browser asks the server for none): the
  // browser draws it in the page's own process, before the first frame if it could.
  const run = () => {
    const icon = document.getElementById('forms-icon');
    if (icon) {
      icon.type = 'image/svg+xml';
      icon.href = icon.dataset.href;
    }
    const packed = bytes(document.getElementById('forms-program').textContent.trim());
    const code = typeof DecompressionStream === 'function'
      ? new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw'))).text()
      : Promise.resolve().then(() => new TextDecoder().decode(formsInflate(packed)));
    code.then((text) => {
      const program = document.createElement('script');
      try {
        program.text = policy ? policy.createScript(text) : text;
      } catch (refused) {
        Module.formsFailed('forms-failed-trusted-types');
        return;
      }
      document.body.appendChild(program);
      // A script that did not run (a policy that allows the page's own scripts alone) has not
      // made the program's entry.
      if (!Module['callMain'] && root.dataset.forms === 'starting') Module.formsFailed('forms-failed-script');
    }, () => Module.formsFailed('forms-failed-damaged'));
  };
  Promise.all([fonts, parsed]).then(() => {
    if (unstyled) return Module.formsFailed('forms-failed-style');
    const shown = document.getElementById('forms-first-frame');
    if (!shown || !shown.firstElementChild || document.hidden) run();
    else requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(run))); // once it has been shown
  });
})();
