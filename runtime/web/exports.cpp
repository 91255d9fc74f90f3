// The page's events into the shown window, by the control's number (data-control of its element).
// events.js calls these. Memory that runs out in the backend's own part of an event (outside a
// handler) ends the program as it does in a handler: each event is a guarded call (runtime.h), whose
// exception the page's script catches and hands back to the program, never to the page.

#include "runtime/web/runtime.h"
#include "runtime/web/web_form.h"

#include <emscripten.h>

namespace {

forms::WebForm* window() { return forms::WebForm::shown(); }

template <class Event>
int guarded(Event event) {
  struct Call {
    Event& event;
    int result = 1;
  } call{event};
  forms::guarded([](void* context) {
    auto& call = *static_cast<Call*>(context);
    call.result = call.event();
  }, &call);
  return call.result;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void forms_press(int index) {
  guarded([&] {
    if (auto* form = window()) form->press(index);
    return 0;
  });
}

// A label's or a frame's press at the event's time and place, by a mouse (0), a pen (1) or a finger
// (2): no setting of the double click reaches the page, so it is the core's for that pointer.
EMSCRIPTEN_KEEPALIVE void forms_pointer_press(int index, double ms, int x, int y, int pointer) {
  guarded([&] {
    const auto kind = pointer == 0 ? forms::PointerKind::Mouse : pointer == 1 ? forms::PointerKind::Pen : forms::PointerKind::Finger;
    if (auto* form = window()) form->pointerPressed(index, ms, x, y, forms::doubleClickWithoutSetting(kind));
    return 0;
  });
}

EMSCRIPTEN_KEEPALIVE void forms_pointer_move(int index, int inside) {
  guarded([&] {
    if (auto* form = window()) form->pointerMoved(index, inside != 0);
    return 0;
  });
}

EMSCRIPTEN_KEEPALIVE void forms_pointer_release(int index, int inside) {
  guarded([&] {
    if (auto* form = window()) form->pointerReleased(index, inside != 0);
    return 0;
  });
}

// The key as keyboard.h numbers it, and what was held with it (1 Ctrl, 2 Alt, 4 the system's key);
// whether it was taken (the page then does nothing of its own).
EMSCRIPTEN_KEEPALIVE int forms_key(int index, int key, int autoRepeat, int held) {
  return guarded([&] {
    auto* form = window();
    const forms::KeyModifiers modifiers{(held & 1) != 0, (held & 2) != 0, (held & 4) != 0};
    return form && form->key(index, static_cast<forms::Key>(key), autoRepeat != 0, modifiers) ? 1 : 0;
  });
}

EMSCRIPTEN_KEEPALIVE int forms_key_up(int index, int key) {
  return guarded([&] {
    auto* form = window();
    return form && form->keyReleased(index, static_cast<forms::Key>(key)) ? 1 : 0;
  });
}

EMSCRIPTEN_KEEPALIVE int forms_tab(int backwards) {
  return guarded([&] {
    auto* form = window();
    return form && form->tab(backwards != 0) ? 1 : 0;
  });
}

// A bar's press, and where its pointer is while a half is held, at a point in the bar's layout
// pixels from its top left corner.
EMSCRIPTEN_KEEPALIVE void forms_bar_press(int index, double x, double y) {
  guarded([&] {
    if (auto* form = window()) form->barPressed(index, x, y);
    return 0;
  });
}

EMSCRIPTEN_KEEPALIVE void forms_bar_repeat(int index, int upper) {
  guarded([&] {
    if (auto* form = window()) form->barRepeatDue(index, upper != 0);
    return 0;
  });
}

// The wheel's turn in 120ths of a notch, up or away from the user positive, and sideways, to the
// right positive.
EMSCRIPTEN_KEEPALIVE void forms_bar_wheel(int index, int up, int right) {
  guarded([&] {
    if (auto* form = window()) form->wheel(index, up, right);
    return 0;
  });
}

EMSCRIPTEN_KEEPALIVE void forms_bar_pointer(int index, double x, double y) {
  guarded([&] {
    if (auto* form = window()) form->barPointer(index, x, y);
    return 0;
  });
}

EMSCRIPTEN_KEEPALIVE void forms_bar_release(int index) {
  guarded([&] {
    if (auto* form = window()) form->barReleased(index);
    return 0;
  });
}

EMSCRIPTEN_KEEPALIVE void forms_release_held() {
  if (auto* form = window()) form->releaseHeld();
}

EMSCRIPTEN_KEEPALIVE void forms_tick(int index) {
  guarded([&] {
    if (auto* form = window()) form->timerDue(index);
    return 0;
  });
}

} // extern "C"
