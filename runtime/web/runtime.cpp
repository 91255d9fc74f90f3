#include "runtime/web/runtime.h"

#include "runtime/core/message_box.h"
#include "runtime/web/page.h"
#include "runtime/web/web_form.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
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

} // namespace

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
    page::showDialog("forms-error", kErrorTitle, error.what());
  }
}

int ShowMessage(std::string_view prompt, int, std::string_view title) {
  // The dialog shows no icon. It is modal and the handler goes on at once, as the timers do.
  page::showDialog("forms-message", title, prompt);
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
