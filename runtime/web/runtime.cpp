#include "runtime/web/runtime.h"

#include "runtime/core/message_box.h"
#include "runtime/web/page.h"
#include "runtime/web/web_form.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <utility>

namespace forms {
namespace {

// Memory kept back for the end of a program that has run out: the exception that carries the news
// and the report need a little, and without it an exception of the runtime's own would be lost.
constexpr std::size_t kReserveBytes = 64 * 1024;
void* reserve = nullptr;

// The first allocation that fails gives the reserve back and fails as bad_alloc, whatever its size.
void reserveGivenBack() {
  std::free(std::exchange(reserve, nullptr));
  std::set_new_handler(nullptr);
  throw std::bad_alloc();
}

// A call through the page's script, which catches what it throws: while a handler waits for its
// message box, the program's stack from the page's event down to the handler is unwound (Asyncify),
// and a C++ catch on it could not be. 1 when the call threw the program's own exception, which
// rethrown() hands back to C++.
EM_JS(int, js_guarded, (void* call, void* context), {
  try {
    wasmTable.get(call)(context);
    return 0;
  } catch (thrown) {
    if (!(thrown instanceof WebAssembly.Exception)) throw thrown;
    Module.formsThrown = thrown;
    return 1;
  }
});

EM_JS(void, js_rethrow, (), {
  const thrown = Module.formsThrown;
  Module.formsThrown = null;
  throw thrown;
});

// A box of the page with the icon asked for (page.css draws it) and its title and text.
void showBox(std::string_view id, MessageIcon icon, std::string_view title, std::string_view text) {
  constexpr std::pair<MessageIcon, const char*> kIconClasses[] = {{MessageIcon::Critical, "critical"},
                                                                  {MessageIcon::Question, "question"},
                                                                  {MessageIcon::Exclamation, "exclamation"},
                                                                  {MessageIcon::Information, "information"}};
  for (const auto& [kind, cssClass] : kIconClasses) page::setClass(id, cssClass, kind == icon);
  page::showDialog(id, title, text);
}

// What a guarded call threw, caught here, where no handler waits.
[[gnu::noinline]] void rethrown(Program& program) {
  try {
    js_rethrow();
  } catch (...) {
    program.failed();
  }
}

} // namespace

// The handler, called by the page's script (named in asyncify-add.txt: the calls below it are
// indirect, which the search for the functions that can wait does not follow).
extern "C" void forms_run_handler(void* handler) { (*static_cast<const std::function<void()>*>(handler))(); }

void runGuarded(Program& program, const std::function<void()>& handler) {
  if (js_guarded(reinterpret_cast<void*>(forms_run_handler), const_cast<std::function<void()>*>(&handler))) rethrown(program);
}

void guarded(void (*call)(void*), void* context) {
  if (js_guarded(reinterpret_cast<void*>(call), context)) rethrown(WebRuntime::get());
}

WebRuntime::WebRuntime() {
  reserve = std::malloc(kReserveBytes);
  std::set_new_handler(reserveGivenBack);
}

void WebRuntime::memoryRanOut() {
  if (const std::new_handler handler = std::get_new_handler()) handler();
  throw std::bad_alloc();
}

WebRuntime& WebRuntime::get() {
  static WebRuntime runtime;
  return runtime;
}

Program& Program::current() { return WebRuntime::get(); }

void WebRuntime::detach(WebForm* form) { forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end()); }

void WebRuntime::end(const RuntimeError& error) {
  for (WebForm* form : forms_) form->stopTimers();
  page::stopped();
  if (errorReport) {
    errorReport(error.what());
  } else {
    showBox("forms-error", kErrorIcon, kErrorTitle, error.what());
  }
}

// The box is a modal dialog of the page, with the icon that the flags ask for; the handler waits
// until it is closed, in any way, while the timers go on as on the desktop. One box waits at a time:
// a box asked for while another waits (by a timer's handler) is not shown.
int ShowMessage(std::string_view prompt, int flags, std::string_view title) {
  if (page::dialogWaiting()) return kMessageAnswer;
  showBox("forms-message", messageIcon(flags), title, prompt);
  page::waitForDialog("forms-message");
  return kMessageAnswer;
}

struct Application::Impl {};

Application::Application(int&, char**) {}

Application::Application(int&, char**, const FormLayout&) {}

Application::~Application() = default;

// The load step, then the window shown with the focus on the first tab stop. The page's events run
// the program from then on: the runtime stays alive after this returns to the browser, and so do
// the program's objects, which the stack still holds.
int Application::run(Form& form) {
  WebRuntime& runtime = WebRuntime::get();
  page::setReports(kErrorTitle, kOutOfMemory);
  webForm(form).model().load();
  if (const auto status = runtime.exitStatus()) return *status;
  webForm(form).show();
  page::setState("ready");
  emscripten_exit_with_live_runtime();
  return 0;
}

bool DisplayAvailable() { return true; }

} // namespace forms
