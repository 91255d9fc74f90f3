// The switches with which the browser checks drive the program, in the testing page alone
// (testing.js binds them to window.formsTesting): a set clock, held ticks, single ticks, a held
// scroll bar's repeat, any control shown or hidden, a failing property step, the exit status, the
// ticks delivered, a shape's Top, memory taken until almost none is left, the memory in use, how
// many times a control's double-click handler has returned, and a message box with any flags.

#include "runtime/web/runtime.h"
#include "runtime/web/web_form.h"

#include <emscripten.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FORMS_ADDRESS_SANITIZER 1
#include <sanitizer/allocator_interface.h>
#endif
#endif
#ifndef FORMS_ADDRESS_SANITIZER
#include <emscripten/emmalloc.h>
#endif

#include <cstdlib>
#include <new>
#include <string>
#include <utility>

namespace {

// The blocks that a test holds to leave the program short of memory, chained through themselves.
struct Held {
  Held* next;
};
Held* heldBlocks = nullptr;

int doubleClicksDone = 0;

forms::WebControl* timer(const char* name) {
  forms::WebForm* form = forms::WebForm::shown();
  forms::WebControl* control = form ? form->control(name) : nullptr;
  return control && control->kind == forms::ControlKind::Timer ? control : nullptr;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void forms_testing_set_clock(int set, double seconds) {
  forms::WebRuntime::get().clock = set ? std::function<float()>([seconds] { return static_cast<float>(seconds); })
                                       : std::function<float()>();
}

EMSCRIPTEN_KEEPALIVE void forms_testing_hold_ticks(int held) { forms::WebRuntime::get().ticksHeld = held != 0; }

// One repeat of the scroll bar's half that a pointer holds (the page's own repeat waits while ticks
// are held); 0 when none is held.
EMSCRIPTEN_KEEPALIVE int forms_testing_repeat_bar() {
  forms::WebForm* form = forms::WebForm::shown();
  return form && form->repeatHeldBar();
}

// The half of a scroll bar that the pointer holds: 1 the upper, -1 the lower, 0 none; 10 added while
// the pointer is off that half.
EMSCRIPTEN_KEEPALIVE int forms_testing_held_bar(const char* name) {
  forms::WebForm* form = forms::WebForm::shown();
  forms::WebControl* control = form ? form->control(name) : nullptr;
  if (!control || control->kind != forms::ControlKind::VScrollBar) return 0;
  return control->barHalf + (control->barAway ? 10 : 0);
}

EMSCRIPTEN_KEEPALIVE int forms_testing_fire_tick(const char* name) {
  forms::WebForm* form = forms::WebForm::shown();
  return form && form->fireTick(name);
}

EMSCRIPTEN_KEEPALIVE int forms_testing_timer_enabled(const char* name) {
  const forms::WebControl* control = timer(name);
  return control && control->running;
}

EMSCRIPTEN_KEEPALIVE double forms_testing_ticks(const char* name) {
  const forms::WebControl* control = timer(name);
  return control ? static_cast<double>(control->ticks) : -1;
}

// A shape's Top in twips, single precision as the handlers keep it: the page places it on whole
// pixels, as the desktop does, so its element's place tells it only to 15 twips.
EMSCRIPTEN_KEEPALIVE double forms_testing_top(const char* name) {
  forms::WebForm* form = forms::WebForm::shown();
  forms::WebControl* control = form ? form->control(name) : nullptr;
  return control && control->kind == forms::ControlKind::Shape ? control->top : -1;
}

// Any control shown or hidden, as an option's Visible step does it: the page's way for every kind.
EMSCRIPTEN_KEEPALIVE int forms_testing_set_visible(const char* name, int visible) {
  forms::WebForm* form = forms::WebForm::shown();
  forms::WebControl* control = form ? form->control(name) : nullptr;
  if (!control || control->kind == forms::ControlKind::Timer) return 0;
  form->model().setVisible(*control, visible != 0);
  return 1;
}

EMSCRIPTEN_KEEPALIVE void forms_testing_fail_property_step(int n) {
  forms::WebRuntime::get().stepCount = 0;
  forms::WebRuntime::get().failingStep = n;
}

// Takes all memory that the program's memory can grow to but `left` bytes, which a handler's small
// needs (an exception's own block) may still have; 0 gives it all back.
EMSCRIPTEN_KEEPALIVE void forms_testing_exhaust_memory(int take, int left) {
  if (!take) {
    while (heldBlocks) std::free(std::exchange(heldBlocks, heldBlocks->next));
    return;
  }
  static void* volatile reserve; // volatile: the compiler may not drop an allocation it never sees used
  reserve = std::malloc(static_cast<std::size_t>(left));
  for (std::size_t size = std::size_t{1} << 30; size >= sizeof(Held); size /= 2)
    while (void* block = std::malloc(size)) heldBlocks = new (block) Held{heldBlocks};
  std::free(reserve);
}

EMSCRIPTEN_KEEPALIVE double forms_testing_memory_in_use() {
#ifdef FORMS_ADDRESS_SANITIZER // the checked build's allocator (make web-checked)
  return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<double>(emmalloc_dynamic_heap_size() - emmalloc_free_dynamic_memory());
#endif
}

// From now on each return of the control's double-click handler is counted: the code after the
// handler's last step.
EMSCRIPTEN_KEEPALIVE int forms_testing_watch_double_click(const char* name) {
  forms::WebForm* form = forms::WebForm::shown();
  forms::WebControl* control = form ? form->control(name) : nullptr;
  if (!control || !control->doubleClick) return 0;
  control->doubleClick = [handler = std::move(control->doubleClick)] {
    handler();
    ++doubleClicksDone;
  };
  return 1;
}

EMSCRIPTEN_KEEPALIVE int forms_testing_double_clicks_done() { return doubleClicksDone; }

// A handler that shows a message box with these flags, delivered as the window's handlers are. It
// is kept, as the window's are: no object to destroy may stand across a call that can wait.
EMSCRIPTEN_KEEPALIVE void forms_testing_show_message(int flags) {
  static std::function<void()> handler;
  handler = [flags] { forms::ShowMessage("Проверка", flags, "Проверка"); };
  if (forms::WebForm* form = forms::WebForm::shown()) form->model().deliver(handler);
}

EMSCRIPTEN_KEEPALIVE int forms_testing_exit_status() { return forms::WebRuntime::get().exitStatus().value_or(-1); }

} // extern "C"
