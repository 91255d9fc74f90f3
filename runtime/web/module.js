// The program starts once the embedded fonts are ready: the captions are broken into lines by
// the width of their text.
Module['onRuntimeInitialized'] = function () {
  const fonts = ['400 11px forms-embedded', '700 11px forms-embedded'].map((font) => document.fonts.load(font));
  Promise.all(fonts).catch(() => {}).then(() => Module['callMain']([]));
};
