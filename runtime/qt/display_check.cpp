// The check that a window can be shown at all, before the toolkit is started: the display that the
// toolkit would choose (Wayland or X, as QT_QPA_PLATFORM, WAYLAND_DISPLAY and the session type
// choose it) reached, and otherwise why not told on stderr, with the way to run the program under
// a virtual X server.

#include "runtime/forms_runtime.h"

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
#include <unistd.h>

namespace forms {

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
