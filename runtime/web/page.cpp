#include "runtime/web/page.h"

#include "runtime/web/element_shape.h"
#include "runtime/web/runtime.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace forms::page {
namespace {

// The elements that one step of the page's shape works on (element_shape.h), by their numbers in
// Module.formsNodes for the length of that step; 0 is the body. Texts cross as UTF-8 with their
// length in bytes.
EM_JS(int, js_by_id, (const char* id, int idLength), {
  const nodes = Module.formsNodes || (Module.formsNodes = [document.body]);
  return nodes.push(document.getElementById(UTF8ToString(id, idLength))) - 1;
});

EM_JS(int, js_make, (const char* tag, int tagLength), {
  const nodes = Module.formsNodes || (Module.formsNodes = [document.body]);
  return nodes.push(document.createElement(UTF8ToString(tag, tagLength))) - 1;
});

EM_JS(int, js_part, (int node, const char* cls, int clsLength), {
  const nodes = Module.formsNodes;
  const part = nodes[node].querySelector(':scope > .' + UTF8ToString(cls, clsLength));
  return part ? nodes.push(part) - 1 : -1;
});

EM_JS(void, js_append, (int parent, int child), { Module.formsNodes[parent].appendChild(Module.formsNodes[child]); });

EM_JS(void, js_prepend, (int parent, int child), {
  const element = Module.formsNodes[parent];
  element.insertBefore(Module.formsNodes[child], element.firstChild);
});

EM_JS(void, js_set, (int node, const char* name, int nameLength, const char* value, int valueLength), {
  Module.formsNodes[node].setAttribute(UTF8ToString(name, nameLength), UTF8ToString(value, valueLength));
});

EM_JS(void, js_remove, (int node, const char* name, int nameLength), {
  Module.formsNodes[node].removeAttribute(UTF8ToString(name, nameLength));
});

EM_JS(void, js_text, (int node, const char* text, int textLength), {
  Module.formsNodes[node].textContent = UTF8ToString(text, textLength);
});

EM_JS(void, js_toggle, (int node, const char* cls, int clsLength, int on), {
  Module.formsNodes[node].classList.toggle(UTF8ToString(cls, clsLength), !!on);
});

EM_JS(void, js_release, (), { if (Module.formsNodes) Module.formsNodes.length = 1; });

// Assigning cssText replaces the whole inline style, so what js_property set before is lost. Set
// the full style first and change single properties afterwards.
EM_JS(void, js_style, (const char* id, int idLength, const char* css, int cssLength), {
  document.getElementById(UTF8ToString(id, idLength)).style.cssText = UTF8ToString(css, cssLength);
});

// Changes one property and keeps the rest of the inline style. The name is in CSS spelling, such
// as "background-color", and an empty value removes the property.
EM_JS(void, js_property, (const char* id, int idLength, const char* property, int propertyLength, const char* value,
                          int valueLength), {
  document.getElementById(UTF8ToString(id, idLength))
      .style.setProperty(UTF8ToString(property, propertyLength), UTF8ToString(value, valueLength));
});

// Setting a value from script raises no input or change event, so the page's handlers do not hear
// of it.
EM_JS(void, js_value, (const char* id, int idLength, const char* text, int textLength), {
  const field = document.getElementById(UTF8ToString(id, idLength));
  field.value = UTF8ToString(text, textLength);
  // A field without the focus shows its start already; asking it would lay the page out now.
  if (document.activeElement === field) {
    // A new value puts the caret at the end; this brings the caret and the view back to the start
    // of the text.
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

// The buffer is sized in UTF-8 bytes plus the closing zero, not in characters: "é" needs 3. The
// caller owns it and must free it; null means the allocation failed.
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

// Without preventScroll the browser could scroll the element into view and shift the window on the
// page.
EM_JS(void, js_focus, (const char* id, int idLength), {
  document.getElementById(UTF8ToString(id, idLength)).focus({preventScroll: true});
});

EM_JS(void, js_focus_at_start, (const char* id, int idLength), {
  Module.formsFocusAtStart(document.getElementById(UTF8ToString(id, idLength)));
});

// When no control has the focus the active element is usually the body, and an element without an
// id gives an empty text. Ownership is as in js_read_value.
EM_JS(char*, js_focused, (), {
  const text = (document.activeElement && document.activeElement.id) || "";
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  if (copy) stringToUTF8(text, copy, size);
  return copy;
});

// The page has one repeat at a time, so starting one cancels the last. With first 250 and every
// 50, started at 1000, the first is due at 1250; if it runs at 1270, the next is due at 1300 and
// waits 30. After a longer delay the wait is 0 until the pace is caught up. The next timer is set
// before the program is called, so that a stop during that call cancels it too.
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

// The texts are kept as JavaScript strings, so showing them later needs nothing from the program's
// memory.
EM_JS(void, js_reports, (const char* title, int titleLength, const char* memory, int memoryLength), {
  Module.formsErrorTitle = UTF8ToString(title, titleLength);
  Module.formsOutOfMemory = UTF8ToString(memory, memoryLength);
});

EM_JS(void, js_fit, (), { Module.formsFit(); });

// The canvas is shared with js_font_metrics. The requested name is remembered in formsFont because
// context.font may read back in another spelling; whoever changes the font must update both. With
// kerning off, a letter's advance does not depend on pairs such as "AV".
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

// A tick may cancel its own timer: js_arm_timer stores the repeating timer before it reports the
// first tick, so the lookup here finds the one that is running.
EM_JS(void, js_cancel_timer, (int index), {
  if (Module.formsTimers) { Module.formsTime.cancel(Module.formsTimers.get(index)); Module.formsTimers.delete(index); }
});

// The element must hold an h1, a p and a button. If the dialog is already open its texts are
// replaced, without a second showModal.
EM_JS(void, js_dialog, (const char* id, int idLength, const char* title, int titleLength, const char* text,
                        int textLength), {
  const dialog = document.getElementById(UTF8ToString(id, idLength));
  dialog.querySelector('h1').textContent = UTF8ToString(title, titleLength);
  dialog.querySelector('p').textContent = UTF8ToString(text, textLength);
  if (!dialog.open) dialog.showModal();
  dialog.querySelector('button').focus();
});

// The program's stack is unwound while this waits (Asyncify) and wound up once the dialog closes,
// in the same task as what closed it (the dialog's own close event would come a task later), but not
// after the program has stopped (a run-time error of a timer's handler meanwhile).
EM_ASYNC_JS(void, js_wait_dialog, (const char* id, int idLength), {
  const dialog = document.getElementById(UTF8ToString(id, idLength));
  Module.formsWaiting = true;
  await new Promise((closed) => {
    const watch = new MutationObserver(() => {
      if (dialog.open || document.documentElement.dataset.forms === 'stopped') return;
      watch.disconnect();
      closed();
    });
    watch.observe(dialog, {attributes: true, attributeFilter: ['open']});
  });
  Module.formsWaiting = false;
});

EM_JS(int, js_dialog_waiting, (), { return Module.formsWaiting ? 1 : 0; });

// Counts bytes, as UTF8ToString expects, so a view needs no closing zero. A zero byte inside the
// text would end it early on the page.
int size(std::string_view text) { return static_cast<int>(text.size()); }

// The page's copy of a text in the program's memory, which may have run out.
std::string takePageText(char* text) {
  if (!text) WebRuntime::memoryRanOut();
  const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free); // freed if the copy fails too
  return std::string(owned.get());
}

// The browser's document, for one step of the page's shape: the elements it names are let go at
// the step's end.
class Browser {
 public:
  using Node = int;
  Browser() = default;
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;
  ~Browser() { js_release(); }

  Node body() { return 0; }
  Node byId(std::string_view id) { return js_by_id(id.data(), size(id)); }
  Node make(std::string_view tag) { return js_make(tag.data(), size(tag)); }
  Node part(Node parent, std::string_view cssClass) { return js_part(parent, cssClass.data(), size(cssClass)); }
  bool none(Node node) { return node < 0; }
  void append(Node parent, Node child) { js_append(parent, child); }
  void prepend(Node parent, Node child) { js_prepend(parent, child); }
  void set(Node node, std::string_view name, std::string_view value) {
    js_set(node, name.data(), size(name), value.data(), size(value));
  }
  void remove(Node node, std::string_view name) { js_remove(node, name.data(), size(name)); }
  void setText(Node node, std::string_view text) { js_text(node, text.data(), size(text)); }
  void toggleClass(Node node, std::string_view cssClass, bool on) {
    js_toggle(node, cssClass.data(), size(cssClass), on);
  }
};

} // namespace

void create(std::string_view id, std::string_view tag, std::string_view type, std::string_view cssClass, int index,
            std::string_view parent) {
  Browser page;
  shape::create(page, id, tag, type, cssClass, index, parent);
}
void append(std::string_view id, std::string_view parent) {
  Browser page;
  shape::append(page, id, parent);
}
void setStyle(std::string_view id, std::string_view css) { js_style(id.data(), size(id), css.data(), size(css)); }
void setProperty(std::string_view id, std::string_view property, std::string_view value) {
  js_property(id.data(), size(id), property.data(), size(property), value.data(), size(value));
}
void setAttribute(std::string_view id, std::string_view name, std::string_view value) {
  Browser page;
  shape::setAttribute(page, id, name, value);
}
void setLines(std::string_view id, std::string_view lines) {
  Browser page;
  shape::setLines(page, id, lines);
}
void setValue(std::string_view id, std::string_view text) { js_value(id.data(), size(id), text.data(), size(text)); }
void selectText(std::string_view id, int anchor, int caret) { js_select(id.data(), size(id), anchor, caret); }
std::string value(std::string_view id) { return takePageText(js_read_value(id.data(), size(id))); }
void setChecked(std::string_view id, bool checked) { js_checked(id.data(), size(id), checked); }
void setClass(std::string_view id, std::string_view cssClass, bool on) {
  Browser page;
  shape::setClass(page, id, cssClass, on);
}
void focus(std::string_view id) { js_focus(id.data(), size(id)); }
void focusAtStart(std::string_view id) { js_focus_at_start(id.data(), size(id)); }
std::string focusedId() { return takePageText(js_focused()); }
void setSpoken(std::string_view id, std::string_view text) {
  Browser page;
  shape::setSpoken(page, id, text);
}
void setReports(std::string_view errorTitle, std::string_view outOfMemory) {
  js_reports(errorTitle.data(), size(errorTitle), outOfMemory.data(), size(outOfMemory));
}
void repeatBar(int index, bool upper, double firstMs, double everyMs) { js_repeat_bar(index, upper, firstMs, everyMs); }
void setTitle(std::string_view title) { js_title(title.data(), size(title)); }
void setState(std::string_view state) { js_state(state.data(), size(state)); }
void stopped() { js_stopped(); }
void fitWindow(std::string_view id, int width, int height) {
  {
    Browser page;
    shape::setExtent(page, id, width, height);
  }
  js_fit();
}

double textWidth(std::string_view font, std::string_view text) {
  return js_text_width(font.data(), size(font), text.data(), size(text));
}
// The empty text selects the cached path, one measurement per font name. The font should be loaded
// before the first call, or the metrics of a fallback stay in the cache.
FontMetrics fontMetrics(std::string_view font) {
  // All four slots are written whichever are wanted: the font's ascent and descent, then the
  // ink's.
  double out[4];
  js_font_metrics(font.data(), size(font), "", 0, out);
  return {out[0], out[1]};
}
// How far the drawn text itself reaches above and below the baseline. The second number is
// negative when all of it lies above, as with a quotation mark.
Ink ink(std::string_view font, std::string_view text) {
  double out[4];
  js_font_metrics(font.data(), size(font), text.data(), size(text), out);
  return {out[2], out[3]};
}

double now() { return js_now(); }
// Arming a timer again replaces the pending one of the same index. With 30 and 100 the ticks come
// about 30, 130 and 230 ms from now; a negative first wait counts as 0.
void armTimer(int index, double firstMs, double everyMs) { js_arm_timer(index, firstMs, everyMs); }
void cancelTimer(int index) { js_cancel_timer(index); }

void showDialog(std::string_view id, std::string_view title, std::string_view text) {
  js_dialog(id.data(), size(id), title.data(), size(title), text.data(), size(text));
}
void waitForDialog(std::string_view id) { js_wait_dialog(id.data(), size(id)); }
bool dialogWaiting() { return js_dialog_waiting() != 0; }

} // namespace forms::page
