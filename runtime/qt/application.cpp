// The program's application object and the check that a window can be shown at all.

#include "runtime/forms_runtime.h"

#include "runtime/qt/qt_form.h"
#include "runtime/qt/window_destroyed_filter.h"

#include <QApplication>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace forms {

namespace {

// The toolkit's own event loop rather than GLib's: a form's timers may tick a hundred times a
// second, and every turn of GLib's loop costs more. A setting of the user's own is kept.
bool chooseEventLoop() {
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  return true;
}

// A program that embeds its fonts draws with those alone, and an empty font configuration serves
// it: no font folders and no rules. The desktop's rendering settings (antialiasing, hinting,
// subpixel order) reach the toolkit through the display's resources all the same.
bool useEmbeddedFontsAlone(const FormLayout* layout) {
  if (!layout || layout->fonts.size == 0) return false;
  if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") || qEnvironmentVariableIsSet("FONTCONFIG_PATH")) return false;
  FcConfig* empty = FcConfigCreate();
  if (!empty) return false;
  const bool current = FcConfigSetCurrent(empty);
  FcConfigDestroy(empty); // the current configuration holds a reference of its own
  return current;
}

} // namespace

// Otherwise the system's font configuration is read while the toolkit connects to the display: the
// first text of the window needs it, and reading it takes about as long as the connection.
struct Application::Impl {
  Impl(int& argc, char** argv, const FormLayout* layout)
      : eventLoopChosen(chooseEventLoop()),
        fontConfiguration(useEmbeddedFontsAlone(layout) ? std::thread() : std::thread([] { FcInit(); })),
        app(argc, argv) {
    if (fontConfiguration.joinable()) fontConfiguration.join();
  }
  bool eventLoopChosen;
  std::thread fontConfiguration;
  QApplication app;
};

Application::Application(int& argc, char** argv) : Application(argc, argv, nullptr) {}

Application::Application(int& argc, char** argv, const FormLayout& layout) : Application(argc, argv, &layout) {}

Application::Application(int& argc, char** argv, const FormLayout* layout)
    : impl_(std::make_unique<Impl>(argc, argv, layout)) {
  QApplication::setStyle(QStringLiteral("Fusion"));
}

Application::~Application() = default;

int Application::run(Form& form) {
  QtRuntime& runtime = QtRuntime::get();
  qtForm(form).load();
  if (const auto status = runtime.exitStatus()) return *status;
  WindowDestroyedFilter destroyed(qtForm(form).window());
  QCoreApplication::instance()->installNativeEventFilter(&destroyed);
  qtForm(form).show();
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

// A Wayland display is a compositor's socket: the name in WAYLAND_DISPLAY (wayland-0 when it is not
// set) under XDG_RUNTIME_DIR, or an absolute path. Connecting to the socket is the check; the
// Wayland library is not asked, since it writes its own complaints to stderr. Empty when the
// display is reachable, otherwise why not.
std::string waylandDisplayProblem(const char* display) {
  std::string path = display;
  if (path.empty() || path.front() != '/') {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (!runtimeDir || !*runtimeDir) return "XDG_RUNTIME_DIR is not set";
    path = std::string(runtimeDir) + '/' + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return "its socket's path is too long";
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return std::strerror(errno);
  const bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  const int error = errno;
  ::close(socket);
  if (connected) return std::string();
  return path == display ? std::strerror(error) : path + ": " + std::strerror(error);
}

// The platforms that QT_QPA_PLATFORM names, a list separated by ';' that the toolkit tries in turn.
struct ChosenPlatforms {
  bool wayland = false;
  bool x = false;
  bool other = false; // offscreen, vnc, ...: no display to check
};

ChosenPlatforms chosenPlatforms(std::string_view list) {
  ChosenPlatforms chosen;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(';'), list.size());
    const std::string_view name = list.substr(0, end);
    if (name.substr(0, 7) == "wayland") chosen.wayland = true;
    else if (name.substr(0, 3) == "xcb") chosen.x = true;
    else if (!name.empty()) chosen.other = true;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return chosen;
}

} // namespace

// The toolkit (Qt 6.4) takes Wayland when WAYLAND_DISPLAY is set or the session type is wayland,
// and X otherwise or when the Wayland display fails; QT_QPA_PLATFORM overrides both.
bool DisplayAvailable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const bool chosen = platform && *platform;
  const ChosenPlatforms platforms = chosenPlatforms(chosen ? platform : "");
  if (platforms.other) return true;
  const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
  const char* sessionType = std::getenv("XDG_SESSION_TYPE");
  const bool hasWaylandDisplay = waylandDisplay && *waylandDisplay;
  const bool tryWayland = chosen ? platforms.wayland
                                 : hasWaylandDisplay || (sessionType && std::strcmp(sessionType, "wayland") == 0);
  const bool tryX = !chosen || platforms.x;
  if (tryWayland && std::getenv("WAYLAND_SOCKET")) return true; // a socket handed over by the compositor

  std::string problems;
  if (tryWayland) {
    const char* name = hasWaylandDisplay ? waylandDisplay : "wayland-0";
    const std::string problem = waylandDisplayProblem(name);
    if (problem.empty()) return true;
    problems = "cannot connect to the Wayland display \"" + std::string(name) + "\" (" + problem + ")";
  }
  const char* xDisplay = std::getenv("DISPLAY");
  if (tryX && xDisplay && *xDisplay) {
    if (xDisplayReachable(xDisplay)) return true;
    problems += (problems.empty() ? "cannot connect to" : " nor to");
    problems += " the X display \"" + std::string(xDisplay) + "\"";
  }
  if (problems.empty()) { // only X was to be tried, and DISPLAY is not set
    problems = chosen ? "no display to show the window on (DISPLAY is not set)"
                      : "no display to show the window on (neither WAYLAND_DISPLAY nor DISPLAY is set)";
  }
  const char* program = program_invocation_short_name;
  std::fprintf(stderr, "%s: %s; start it from a desktop session or under a virtual X server: xvfb-run -a %s\n",
               program, problems.c_str(), program);
  return false;
}

} // namespace forms
