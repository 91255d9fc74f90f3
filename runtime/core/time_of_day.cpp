#include "runtime/core/time_of_day.h"

#include <cmath>
#include <ctime>

#ifdef _WIN32
#include <windows.h>
#endif

namespace forms {
namespace {

constexpr double kSecondsPerDay = 86400;

#ifdef _WIN32
// Windows' local time to the millisecond.
double wallSecondsSinceMidnight() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return (local.wHour * 60.0 + local.wMinute) * 60.0 + local.wSecond + local.wMilliseconds / 1e3;
}
#else
// The C library's clock, which allocates nothing (the toolkit's time of day builds a date-time object
// for every reading).
double wallSecondsSinceMidnight() {
  timespec now{};
  std::tm local{};
  clock_gettime(CLOCK_REALTIME, &now);
  localtime_r(&now.tv_sec, &local);
  return (local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}
#endif

} // namespace

#ifdef _WIN32
// The performance counter.
double steadyClockSeconds() {
  static const double frequency = [] {
    LARGE_INTEGER value{};
    QueryPerformanceFrequency(&value);
    return static_cast<double>(value.QuadPart);
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}
#else
double steadyClockSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}
#endif

float TimeOfDay::secondsSinceMidnight() {
  const double steady = steady_ ? steady_() : steadyClockSeconds();
  if (!anchored_) {
    wallAtAnchor_ = wall_ ? wall_() : wallSecondsSinceMidnight();
    steadyAtAnchor_ = steady;
    anchored_ = true;
  }
  double seconds = std::fmod(wallAtAnchor_ + (steady - steadyAtAnchor_), kSecondsPerDay);
  if (seconds < 0) seconds += kSecondsPerDay;
  const auto single = static_cast<float>(seconds);
  // The last instants of the day round up to 86400 in single precision; that is midnight.
  return single < static_cast<float>(kSecondsPerDay) ? single : 0.0f;
}

void TimeOfDay::setSources(std::function<double()> wall, std::function<double()> steady) {
  wall_ = std::move(wall);
  steady_ = std::move(steady);
  anchored_ = false;
}

} // namespace forms
