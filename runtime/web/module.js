// The program starts once the embedded fonts are ready: the captions are broken into lines by
// the width of their text. The fonts are asked for at once, while the program is made ready.
(function () {
  const fonts = Promise.all(['400 11px forms-embedded', '700 11px forms-embedded'].map((font) => document.fonts.load(font)))
                       .catch(() => {});
  Module['onRuntimeInitialized'] = function () { fonts.then(() => Module['callMain']([])); };
})();
