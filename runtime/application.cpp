// The program's application object and the check that a window can be shown at all.

#include "forms_runtime.h"

#include "form_impl.h"
#include "measurement.h"

#include <QApplication>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <thread>

namespace forms {

namespace {

// The toolkit's own event loop rather than GLib's: a form's timers may tick a hundred times a
// second, and every turn of GLib's loop costs more. A setting of the user's own is kept.
bool chooseEventLoop() {
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  return true;
}

} // namespace

// The system's font configuration is read while the toolkit connects to the display: the first
// text of the window needs it, and reading it takes about as long as the connection.
struct Application::Impl {
  Impl(int& argc, char** argv)
      : eventLoopChosen(chooseEventLoop()), fontConfiguration([] { FcInit(); }), app(argc, argv) {
    fontConfiguration.join();
  }
  bool eventLoopChosen;
  std::thread fontConfiguration;
  QApplication app;
};

Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {
  QApplication::setStyle(QStringLiteral("Fusion"));
}

Application::~Application() = default;

int Application::run(Form& form) {
  Runtime& runtime = Runtime::get();
  form.impl().load();
  if (const auto status = runtime.exitStatus()) return *status;
  const auto measurement = Measurement::fromEnvironment(form.impl());
  form.impl().show();
  const int status = QApplication::exec();
  return runtime.exitStatus().value_or(status);
}

namespace {

// The X connection is opened through the library the toolkit itself uses, loaded only for this check,
// so that a missing or unreachable display is reported instead of aborting inside the toolkit.
bool xDisplayReachable(const char* display) {
  void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (!xcb) return true; // cannot tell; let the toolkit try
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
  auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
  bool reachable = true;
  if (connect && hasError && disconnect) {
    void* connection = connect(display, nullptr);
    reachable = hasError(connection) == 0;
    disconnect(connection);
  }
  dlclose(xcb);
  return reachable;
}

} // namespace

bool DisplayAvailable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0) return true; // offscreen, vnc, ...
  const char* display = std::getenv("DISPLAY");
  const char* program = program_invocation_short_name;
  if (!display || !*display) {
    std::fprintf(stderr, "%s: no display to show the window on (DISPLAY is not set); start it from a desktop "
                         "session or under a virtual X server: xvfb-run -a %s\n", program, program);
    return false;
  }
  if (!xDisplayReachable(display)) {
    std::fprintf(stderr, "%s: cannot connect to the X display \"%s\"; start it from a desktop session or under "
                         "a virtual X server: xvfb-run -a %s\n", program, display, program);
    return false;
  }
  return true;
}

} // namespace forms
