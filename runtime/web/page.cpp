#include "page.h"

#include "runtime.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace forms::page {
namespace {

// Texts cross as UTF-8 with their length in bytes.
EM_JS(void, js_create, (const char* id, int idLength, const char* tag, int tagLength, const char* type, int typeLength,
                        const char* cls, int clsLength, int index, const char* parent, int parentLength), {
  const element = document.createElement(UTF8ToString(tag, tagLength));
  element.id = UTF8ToString(id, idLength);
  if (typeLength) element.type = UTF8ToString(type, typeLength);
  if (clsLength) element.className = UTF8ToString(cls, clsLength);
  element.dataset.control = index;
  (parentLength ? document.getElementById(UTF8ToString(parent, parentLength)) : document.body).appendChild(element);
});

EM_JS(void, js_append, (const char* id, int idLength, const char* parent, int parentLength), {
  document.getElementById(UTF8ToString(parent, parentLength))
      .appendChild(document.getElementById(UTF8ToString(id, idLength)));
});

EM_JS(void, js_style, (const char* id, int idLength, const char* css, int cssLength), {
  document.getElementById(UTF8ToString(id, idLength)).style.cssText = UTF8ToString(css, cssLength);
});

EM_JS(void, js_property, (const char* id, int idLength, const char* property, int propertyLength, const char* value,
                          int valueLength), {
  document.getElementById(UTF8ToString(id, idLength))
      .style.setProperty(UTF8ToString(property, propertyLength), UTF8ToString(value, valueLength));
});

EM_JS(void, js_attribute, (const char* id, int idLength, const char* name, int nameLength, const char* value,
                           int valueLength), {
  const element = document.getElementById(UTF8ToString(id, idLength));
  const attribute = UTF8ToString(name, nameLength);
  if (valueLength) element.setAttribute(attribute, UTF8ToString(value, valueLength));
  else element.removeAttribute(attribute);
});

EM_JS(void, js_lines, (const char* id, int idLength, const char* text, int textLength), {
  const element = document.getElementById(UTF8ToString(id, idLength));
  let lines = element.querySelector(':scope > .lines');
  if (!lines) {
    lines = element.insertBefore(document.createElement('div'), element.firstChild);
    lines.className = 'lines';
    lines.setAttribute('aria-hidden', 'true'); // drawn for the eye; setSpoken gives the screen reader its text
  }
  lines.replaceChildren(...UTF8ToString(text, textLength).split('\n').map((line) => {
    const div = document.createElement('div');
    div.textContent = line;
    return div;
  }));
});

EM_JS(void, js_spoken, (const char* id, int idLength, const char* text, int textLength), {
  const element = document.getElementById(UTF8ToString(id, idLength));
  const spoken = element.querySelector(':scope > .spoken') ||
                 element.appendChild(Object.assign(document.createElement('span'), {className: 'spoken'}));
  spoken.textContent = UTF8ToString(text, textLength);
});

EM_JS(void, js_value, (const char* id, int idLength, const char* text, int textLength), {
  const field = document.getElementById(UTF8ToString(id, idLength));
  field.value = UTF8ToString(text, textLength);
  // A field without the focus shows its start already; asking it would lay the page out now.
  if (document.activeElement === field) {
    field.setSelectionRange(0, 0);
    field.scrollLeft = 0;
  }
});

EM_JS(void, js_select, (const char* id, int idLength, int anchor, int caret), {
  const field = document.getElementById(UTF8ToString(id, idLength));
  const at = (place) => place < 0 ? field.value.length : Math.min(place, field.value.length);
  const from = at(anchor), to = at(caret);
  field.setSelectionRange(Math.min(from, to), Math.max(from, to), to < from ? 'backward' : 'forward');
  field.scrollLeft = 0;
});

EM_JS(char*, js_read_value, (const char* id, int idLength), {
  const text = document.getElementById(UTF8ToString(id, idLength)).value;
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  if (copy) stringToUTF8(text, copy, size);
  return copy;
});

EM_JS(void, js_checked, (const char* id, int idLength, int checked), {
  document.getElementById(UTF8ToString(id, idLength)).checked = !!checked;
});

EM_JS(void, js_class, (const char* id, int idLength, const char* cls, int clsLength, int on), {
  document.getElementById(UTF8ToString(id, idLength)).classList.toggle(UTF8ToString(cls, clsLength), !!on);
});

EM_JS(void, js_focus, (const char* id, int idLength), {
  document.getElementById(UTF8ToString(id, idLength)).focus({preventScroll: true});
});

EM_JS(void, js_focus_at_start, (const char* id, int idLength), {
  Module.formsFocusAtStart(document.getElementById(UTF8ToString(id, idLength)));
});

EM_JS(char*, js_focused, (), {
  const text = (document.activeElement && document.activeElement.id) || "";
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  if (copy) stringToUTF8(text, copy, size);
  return copy;
});

EM_JS(void, js_repeat_bar, (int index, int upper, double first, double every), {
  const time = Module.formsTime;
  const stop = () => time.cancel(Module.formsBarRepeat);
  stop();
  // Each repeat is due a pace after the one before, on the clock, however late the one before ran.
  let due = time.now() + first;
  const repeat = () => {
    due += every;
    Module.formsBarRepeat = time.after(Math.max(0, due - time.now()), repeat);
    Module._forms_bar_repeat(index, upper);
  };
  Module.formsBarRepeat = time.after(first, repeat);
  Module.formsStopBarRepeat = stop;
});

EM_JS(void, js_title, (const char* text, int length), { document.title = UTF8ToString(text, length); });

EM_JS(void, js_state, (const char* text, int length), {
  document.documentElement.dataset.forms = UTF8ToString(text, length);
});

EM_JS(void, js_stopped, (), { Module.formsStopAll(); });

EM_JS(void, js_reports, (const char* title, int titleLength, const char* memory, int memoryLength), {
  Module.formsErrorTitle = UTF8ToString(title, titleLength);
  Module.formsOutOfMemory = UTF8ToString(memory, memoryLength);
});

EM_JS(void, js_fit, (const char* id, int idLength, int width, int height), {
  const window = document.getElementById(UTF8ToString(id, idLength));
  window.dataset.width = width;
  window.dataset.height = height;
  Module.formsFit();
});

EM_JS(double, js_text_width, (const char* font, int fontLength, const char* text, int textLength), {
  const context = Module.formsMeasure || (Module.formsMeasure = document.createElement('canvas').getContext('2d'));
  const name = UTF8ToString(font, fontLength);
  if (context.formsFont !== name) { context.font = name; context.fontKerning = 'none'; context.formsFont = name; }
  return context.measureText(UTF8ToString(text, textLength)).width;
});

// A font's own metrics are asked for each control, of the few fonts of a window: measured once.
EM_JS(void, js_font_metrics, (const char* font, int fontLength, const char* text, int textLength, double* out), {
  const context = Module.formsMeasure || (Module.formsMeasure = document.createElement('canvas').getContext('2d'));
  const name = UTF8ToString(font, fontLength);
  const fonts = Module.formsFontMetrics || (Module.formsFontMetrics = new Map());
  const known = textLength ? undefined : fonts.get(name);
  if (!known && context.formsFont !== name) { context.font = name; context.fontKerning = 'none'; context.formsFont = name; }
  const measured = known || context.measureText(UTF8ToString(text, textLength));
  if (!textLength) fonts.set(name, measured);
  HEAPF64[(out >> 3)] = measured.fontBoundingBoxAscent;
  HEAPF64[(out >> 3) + 1] = measured.fontBoundingBoxDescent;
  HEAPF64[(out >> 3) + 2] = measured.actualBoundingBoxAscent;
  HEAPF64[(out >> 3) + 3] = measured.actualBoundingBoxDescent;
});

EM_JS(double, js_now, (), { return Module.formsTime.now(); });

// The first tick after `first` ms, then one every `every` ms on one repeating timer, on the page's
// clock (Module.formsTime), whose cancel ends either.
EM_JS(void, js_arm_timer, (int index, double first, double every), {
  const timers = Module.formsTimers || (Module.formsTimers = new Map());
  const time = Module.formsTime;
  time.cancel(timers.get(index));
  timers.set(index, time.after(Math.max(0, first), () => {
    timers.set(index, time.every(every, () => Module._forms_tick(index)));
    Module._forms_tick(index);
  }));
});

EM_JS(void, js_cancel_timer, (int index), {
  if (Module.formsTimers) { Module.formsTime.cancel(Module.formsTimers.get(index)); Module.formsTimers.delete(index); }
});

EM_JS(void, js_dialog, (const char* id, int idLength, const char* title, int titleLength, const char* text,
                        int textLength), {
  const dialog = document.getElementById(UTF8ToString(id, idLength));
  dialog.querySelector('h1').textContent = UTF8ToString(title, titleLength);
  dialog.querySelector('p').textContent = UTF8ToString(text, textLength);
  if (!dialog.open) dialog.showModal();
  dialog.querySelector('button').focus();
});

int size(std::string_view text) { return static_cast<int>(text.size()); }

// The page's copy of a text in the program's memory, which may have run out.
std::string taken(char* text) {
  if (!text) WebRuntime::memoryRanOut();
  const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free); // freed if the copy fails too
  return std::string(owned.get());
}

} // namespace

void create(std::string_view id, std::string_view tag, std::string_view type, std::string_view cssClass, int index,
            std::string_view parent) {
  js_create(id.data(), size(id), tag.data(), size(tag), type.data(), size(type), cssClass.data(), size(cssClass), index,
            parent.data(), size(parent));
}
void append(std::string_view id, std::string_view parent) { js_append(id.data(), size(id), parent.data(), size(parent)); }
void setStyle(std::string_view id, std::string_view css) { js_style(id.data(), size(id), css.data(), size(css)); }
void setProperty(std::string_view id, std::string_view property, std::string_view value) {
  js_property(id.data(), size(id), property.data(), size(property), value.data(), size(value));
}
void setAttribute(std::string_view id, std::string_view name, std::string_view value) {
  js_attribute(id.data(), size(id), name.data(), size(name), value.data(), size(value));
}
void setLines(std::string_view id, std::string_view lines) { js_lines(id.data(), size(id), lines.data(), size(lines)); }
void setValue(std::string_view id, std::string_view text) { js_value(id.data(), size(id), text.data(), size(text)); }
void selectText(std::string_view id, int anchor, int caret) { js_select(id.data(), size(id), anchor, caret); }
std::string value(std::string_view id) { return taken(js_read_value(id.data(), size(id))); }
void setChecked(std::string_view id, bool checked) { js_checked(id.data(), size(id), checked); }
void setClass(std::string_view id, std::string_view cssClass, bool on) {
  js_class(id.data(), size(id), cssClass.data(), size(cssClass), on);
}
void focus(std::string_view id) { js_focus(id.data(), size(id)); }
void focusAtStart(std::string_view id) { js_focus_at_start(id.data(), size(id)); }
std::string focusedId() { return taken(js_focused()); }
void setSpoken(std::string_view id, std::string_view text) { js_spoken(id.data(), size(id), text.data(), size(text)); }
void setReports(std::string_view errorTitle, std::string_view outOfMemory) {
  js_reports(errorTitle.data(), size(errorTitle), outOfMemory.data(), size(outOfMemory));
}
void repeatBar(int index, bool upper, double firstMs, double everyMs) { js_repeat_bar(index, upper, firstMs, everyMs); }
void setTitle(std::string_view title) { js_title(title.data(), size(title)); }
void setState(std::string_view state) { js_state(state.data(), size(state)); }
void stopped() { js_stopped(); }
void fitWindow(std::string_view id, int width, int height) { js_fit(id.data(), size(id), width, height); }

double textWidth(std::string_view font, std::string_view text) {
  return js_text_width(font.data(), size(font), text.data(), size(text));
}
FontMetrics fontMetrics(std::string_view font) {
  double out[4];
  js_font_metrics(font.data(), size(font), "", 0, out);
  return {out[0], out[1]};
}
Ink ink(std::string_view font, std::string_view text) {
  double out[4];
  js_font_metrics(font.data(), size(font), text.data(), size(text), out);
  return {out[2], out[3]};
}

double now() { return js_now(); }
void armTimer(int index, double firstMs, double everyMs) { js_arm_timer(index, firstMs, everyMs); }
void cancelTimer(int index) { js_cancel_timer(index); }

void showDialog(std::string_view id, std::string_view title, std::string_view text) {
  js_dialog(id.data(), size(id), title.data(), size(title), text.data(), size(text));
}

} // namespace forms::page
