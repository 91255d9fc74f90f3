// Starts a windowed program on the current X display and measures it from the outside:
//   map_ms          wall time from launch until the window manager maps the program's window
//   startup_cpu_ms  CPU time of the process (all its threads) once the window has settled: mapped
//                   and then quiet, under 0.5 ms of CPU in 250 ms
//   peak_rss_kb     peak resident memory at that moment
// With --first-frame it grabs the whole screen over and over from launch until the window has
// settled, takes one more grab then as the finished picture, and reports
//   first_frame_ms  wall time from launch until the screen first showed that picture and kept it
//                   (the time the grab that first showed it was asked for; grabs come every 3 ms or so)
// With --fall SECONDS it then clicks the points given with --click X,Y (in the window's pixels, in
// their order, through xdotool) and reports the CPU time and peak memory over the SECONDS that follow:
//   run_cpu_ms, run_wall_ms, run_peak_rss_kb
// With --track X,Y,W,H,SPEED it follows the ball through the fall from the outside: it grabs that
// rectangle of the window over and over, takes the topmost row of dark pixels (the ball's outline)
// in each grab, and compares these rows with a straight fall at SPEED pixels per second, laid so
// that the largest distance from it is least. When the X server took a grab is known only to lie
// between the moment the request was sent and the moment its reply was read (on a loaded machine
// this launcher may itself wait long for the processor in between), so each row is compared with
// the line over that whole interval:
//   track_samples      grabs in which the ball moved or had moved, from its first move on
//   track_deviation_px the largest distance, in pixels, of the ball's row from that line
//   track_bracket_ms   the longest of those intervals, in ms
// At the end it closes the window as a user would (WM_DELETE_WINDOW) and waits for the program.
//
//   perf-launch [--first-frame] [--fall SECONDS] [--click X,Y]... [--track X,Y,W,H,SPEED] -- PROGRAM [ARGS...]

#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the process, in ms, at nanosecond resolution: all its threads, also those that
// have ended (a helper thread of the start-up is gone by the time the window settles).
double cpuMilliseconds(pid_t pid) {
  clockid_t clock;
  timespec time{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &time) != 0) return -1;
  return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

long peakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

bool alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

// Grabs of the whole screen, each kept as the time it was asked for and a hash of its pixels.
class ScreenGrabs {
 public:
  ScreenGrabs(xcb_connection_t* x, const xcb_screen_t& screen, Clock::time_point start)
      : x_(x), root_(screen.root), width_(screen.width_in_pixels), height_(screen.height_in_pixels), start_(start) {}

  void grab() {
    const double ms = millisecondsSince(start_);
    auto* reply = xcb_get_image_reply(
        x_, xcb_get_image(x_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, 0, 0, width_, height_, ~0u), nullptr);
    if (!reply) return;
    const auto* pixels = xcb_get_image_data(reply);
    const int length = xcb_get_image_data_length(reply);
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a over 8-byte words
    for (int i = 0; i + 8 <= length; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, pixels + i, sizeof word);
      hash = (hash ^ word) * 1099511628211ull;
    }
    std::free(reply);
    grabs_.push_back({ms, hash});
  }

  // Grabs until `duration` has passed, at least once, leaving the server a millisecond between grabs.
  void grabFor(std::chrono::microseconds duration) {
    const auto until = Clock::now() + duration;
    do {
      grab();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (Clock::now() < until);
  }

  // The time of the first grab from which on the screen showed what the last grab shows.
  double lastPictureSinceMs() const {
    if (grabs_.empty()) return -1;
    auto first = grabs_.size() - 1;
    while (first > 0 && grabs_[first - 1].hash == grabs_.back().hash) --first;
    return grabs_[first].ms;
  }

 private:
  struct Grab {
    double ms;
    std::uint64_t hash;
  };
  xcb_connection_t* x_;
  xcb_window_t root_;
  std::uint16_t width_, height_;
  Clock::time_point start_;
  std::vector<Grab> grabs_;
};

// The ball's place in grabs of a rectangle of the window, each grab kept as the times its request
// was sent and its reply read, and the topmost row of the rectangle with a dark pixel (or -1).
class BallTrack {
 public:
  BallTrack(xcb_connection_t* x, xcb_window_t window, const std::string& column, Clock::time_point start)
      : x_(x), window_(window), start_(start) {
    std::sscanf(column.c_str(), "%d,%d,%d,%d,%lf", &left_, &top_, &width_, &height_, &speed_);
  }

  void grab() {
    const double sent = millisecondsSince(start_);
    auto* reply = xcb_get_image_reply(
        x_, xcb_get_image(x_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, left_, top_, width_, height_, ~0u), nullptr);
    const double read = millisecondsSince(start_);
    if (!reply) return;
    const auto* pixels = xcb_get_image_data(reply);
    const int length = xcb_get_image_data_length(reply);
    int row = -1;
    for (int y = 0; y < height_ && row < 0; ++y)
      for (int x = 0; x < width_; ++x) {
        const int at = (y * width_ + x) * 4; // 32 bits a pixel, blue green red
        if (at + 2 < length && pixels[at] < 0x50 && pixels[at + 1] < 0x50 && pixels[at + 2] < 0x50) {
          row = y;
          break;
        }
      }
    std::free(reply);
    samples_.push_back({sent, read, row});
  }

  void report() const {
    // From the first grab in which the ball had left its first row on.
    std::size_t first = 0;
    while (first < samples_.size() && (samples_[first].row < 0 || samples_[first].row == samples_.front().row))
      ++first;
    // Each grab gives the row less the line through the start at SPEED as an interval of offsets,
    // one for each moment between sent and read. The line that lies nearest to all these intervals
    // lies halfway between the highest of their lower ends and the lowest of their upper ends.
    double lowest = 1e300, highest = -1e300, bracket = 0;
    std::size_t count = 0;
    for (std::size_t i = first; i < samples_.size(); ++i) {
      const Sample& sample = samples_[i];
      if (sample.row < 0) continue;
      highest = std::max(highest, sample.row - speed_ * sample.read / 1000); // the lower end
      lowest = std::min(lowest, sample.row - speed_ * sample.sent / 1000);   // the upper end
      bracket = std::max(bracket, sample.read - sample.sent);
      ++count;
    }
    std::printf("track_samples %zu\ntrack_deviation_px %.2f\ntrack_bracket_ms %.1f\n", count,
                count ? std::max(0.0, highest - lowest) / 2 : -1.0, bracket);
  }

 private:
  struct Sample {
    double sent, read;
    int row;
  };
  xcb_connection_t* x_;
  xcb_window_t window_;
  Clock::time_point start_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  double speed_ = 0;
  std::vector<Sample> samples_;
};

// Lets time pass, grabbing the screen meanwhile if it is being watched.
void pass(std::chrono::microseconds duration, ScreenGrabs* screen) {
  if (screen) {
    screen->grabFor(duration);
  } else {
    std::this_thread::sleep_for(duration);
  }
}

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
  auto* reply = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return value;
}

// Waits for the first top-level window that is mapped after the launch; returns the program's
// own window (inside the manager's frame) or 0 if the program ended first.
xcb_window_t waitForMap(xcb_connection_t* x, pid_t pid) {
  std::unordered_map<xcb_window_t, xcb_window_t> clientOfFrame;
  while (alive(pid)) {
    xcb_generic_event_t* event = xcb_poll_for_event(x);
    if (!event) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    xcb_window_t mapped = 0;
    switch (event->response_type & 0x7f) {
      case XCB_REPARENT_NOTIFY: {
        auto* reparent = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
        clientOfFrame[reparent->parent] = reparent->window;
        break;
      }
      case XCB_MAP_NOTIFY: {
        auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (!map->override_redirect) {
          const auto client = clientOfFrame.find(map->window);
          mapped = client != clientOfFrame.end() ? client->second : map->window; // framed or bare
        }
        break;
      }
    }
    std::free(event);
    if (mapped) return mapped;
  }
  return 0;
}

// Returns once the process has used under 0.5 ms of CPU in 250 ms, or after longestMs.
void waitUntilQuiet(pid_t pid, double longestMs, ScreenGrabs* screen) {
  constexpr double kQuietMs = 250, kQuietCpuMs = 0.5;
  const auto start = Clock::now();
  double windowStartCpu = cpuMilliseconds(pid);
  auto windowStart = Clock::now();
  while (millisecondsSince(start) < longestMs && alive(pid)) {
    pass(std::chrono::milliseconds(10), screen);
    const double cpu = cpuMilliseconds(pid);
    if (cpu - windowStartCpu > kQuietCpuMs) {
      windowStartCpu = cpu;
      windowStart = Clock::now();
    } else if (millisecondsSince(windowStart) >= kQuietMs) {
      return;
    }
  }
}

void close(xcb_connection_t* x, xcb_window_t window) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = atom(x, "WM_PROTOCOLS");
  message.data.data32[0] = atom(x, "WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  xcb_flush(x);
}

int usage() {
  std::fprintf(stderr, "usage: perf-launch [--first-frame] [--fall SECONDS] [--click X,Y]... [--track X,Y,W,H,SPEED] "
                       "-- PROGRAM [ARGS...]\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  double fallSeconds = 0;
  bool firstFrame = false;
  std::string track;
  std::vector<std::string> clicks;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string option = argv[first];
    if (option == "--") {
      ++first;
      break;
    }
    if (option == "--first-frame") {
      firstFrame = true;
      continue;
    }
    if (first + 1 >= argc) return usage();
    if (option == "--fall") {
      fallSeconds = std::atof(argv[++first]);
    } else if (option == "--click") {
      clicks.emplace_back(argv[++first]);
    } else if (option == "--track") {
      track = argv[++first];
    } else {
      return usage();
    }
  }
  if (first >= argc) return usage();

  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "perf-launch: no X display\n");
    return 1;
  }
  fcntl(xcb_get_file_descriptor(x), F_SETFD, FD_CLOEXEC); // not the program's connection
  const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const xcb_window_t root = screen.root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask));

  const auto launched = Clock::now();
  std::unique_ptr<ScreenGrabs> grabs = firstFrame ? std::make_unique<ScreenGrabs>(x, screen, launched) : nullptr;
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[first], argv + first);
    std::perror(argv[first]);
    _exit(127);
  }
  const xcb_window_t window = waitForMap(x, pid);
  if (!window) {
    std::fprintf(stderr, "perf-launch: %s ended before its window was mapped\n", argv[first]);
    return 1;
  }
  std::printf("map_ms %.1f\n", millisecondsSince(launched));
  // A program that repaints all the time never gets quiet; the fall starts a second after the map.
  waitUntilQuiet(pid, fallSeconds > 0 ? 1000 : 10000, grabs.get());
  std::printf("startup_cpu_ms %.2f\npeak_rss_kb %ld\n", cpuMilliseconds(pid), peakResidentKb(pid));
  if (grabs) {
    grabs->grab(); // the finished picture
    std::printf("first_frame_ms %.1f\n", grabs->lastPictureSinceMs());
  }

  if (fallSeconds > 0) {
    for (const std::string& click : clicks) {
      std::ostringstream command;
      const auto comma = click.find(',');
      command << "xdotool mousemove --sync --window " << window << ' ' << click.substr(0, comma) << ' '
              << click.substr(comma + 1) << " click 1";
      if (std::system(command.str().c_str()) != 0) std::fprintf(stderr, "perf-launch: the click failed\n");
    }
    const auto start = Clock::now();
    const double startCpu = cpuMilliseconds(pid);
    std::unique_ptr<BallTrack> ball = track.empty() ? nullptr : std::make_unique<BallTrack>(x, window, track, start);
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(fallSeconds));
    if (ball) {
      while (Clock::now() < end) {
        ball->grab();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    } else {
      std::this_thread::sleep_until(end);
    }
    const double cpu = cpuMilliseconds(pid) - startCpu;
    std::printf("run_cpu_ms %.2f\nrun_wall_ms %.1f\nrun_peak_rss_kb %ld\n", cpu, millisecondsSince(start),
                peakResidentKb(pid));
    if (ball) ball->report();
  }
  std::fflush(stdout);

  close(x, window);
  int status = 0;
  for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    std::fprintf(stderr, "perf-launch: %s did not close its window; killed\n", argv[first]);
    return 1;
  }
  xcb_disconnect(x);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
