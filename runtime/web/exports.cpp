// The page's events into the shown window, by the control's number (data-control of its element).
// events.js calls these.

#include "form_impl.h"

#include <emscripten.h>

namespace {

forms::FormImpl* window() { return forms::FormImpl::shown(); }

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void forms_click(int index) {
  if (auto* form = window()) form->clicked(index);
}

EMSCRIPTEN_KEEPALIVE void forms_double_click(int index) {
  if (auto* form = window()) form->doubleClicked(index);
}

// The key as keyboard.h numbers it; whether it was taken (the page then does nothing of its own).
EMSCRIPTEN_KEEPALIVE int forms_key(int index, int key, int autoRepeat) {
  auto* form = window();
  return form && form->key(index, static_cast<forms::Key>(key), autoRepeat != 0);
}

EMSCRIPTEN_KEEPALIVE int forms_key_up(int index, int key) {
  auto* form = window();
  return form && form->keyReleased(index, static_cast<forms::Key>(key));
}

EMSCRIPTEN_KEEPALIVE int forms_tab(int backwards) {
  auto* form = window();
  return form && form->tab(backwards != 0);
}

EMSCRIPTEN_KEEPALIVE void forms_bar_press(int index, int upper) {
  if (auto* form = window()) form->barPressed(index, upper != 0);
}

EMSCRIPTEN_KEEPALIVE void forms_bar_repeat(int index, int upper) {
  if (auto* form = window()) form->barRepeatDue(index, upper != 0);
}

EMSCRIPTEN_KEEPALIVE void forms_bar_wheel(int index, int up) {
  if (auto* form = window()) form->barRepeated(index, up != 0);
}

EMSCRIPTEN_KEEPALIVE void forms_bar_release(int index) {
  if (auto* form = window()) form->barReleased(index);
}

EMSCRIPTEN_KEEPALIVE void forms_tick(int index) {
  if (auto* form = window()) form->timerDue(index);
}

} // extern "C"
