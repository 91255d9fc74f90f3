#include "runtime/win32/dpi.h"

#include <cmath>

namespace forms {
namespace {

template <class Function>
Function lookUp(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

} // namespace

const Dpi& Dpi::get() {
  static const Dpi dpi;
  return dpi;
}

Dpi::Dpi() {
  if (HDC screen = GetDC(nullptr)) {
    system_ = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
  }
  if (system_ == 0) system_ = 96;
  if (withoutNewerFunctions) return;
  const HMODULE user = GetModuleHandleW(L"user32.dll");
  forWindow_ = lookUp<ForWindow>(user, "GetDpiForWindow");
  adjustForDpi_ = lookUp<AdjustForDpi>(user, "AdjustWindowRectExForDpi");
  metricsForDpi_ = lookUp<MetricsForDpi>(user, "GetSystemMetricsForDpi");
  if (!forWindow_) {
    // From the system's folder alone: a file of that name beside the program is never loaded. Where
    // the flag is unknown (Windows 7 without its update) there is no such library anyway.
    forMonitor_ = lookUp<ForMonitor>(LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32),
                                     "GetDpiForMonitor");
  }
}

UINT Dpi::ofSystem() const { return system_; }

UINT Dpi::ofWindow(HWND window) const {
  if (forWindow_) {
    if (const UINT dpi = forWindow_(window)) return dpi;
  }
  if (forMonitor_) {
    UINT x = 0, y = 0;
    if (SUCCEEDED(forMonitor_(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y)) && y)
      return y;
  }
  return system_;
}

void Dpi::adjustWindowRect(RECT& frame, DWORD style, DWORD exStyle, UINT dpi) const {
  if (adjustForDpi_ && adjustForDpi_(&frame, style, FALSE, exStyle, dpi)) return;
  // Before Windows 10 the frame is drawn at the system's DPI, whatever the monitor's.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
}

int Dpi::systemMetric(int index, UINT dpi) const {
  if (metricsForDpi_) return metricsForDpi_(index, dpi);
  return static_cast<int>(std::lround(GetSystemMetrics(index) * static_cast<double>(dpi) / system_));
}

} // namespace forms
