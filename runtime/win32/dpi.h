#pragma once

// The display's scale on every Windows from 7 SP1 on. Windows 10 1607 and later give each window
// its own DPI (per monitor, with the frame's metrics at it); Windows 8.1 gives each monitor its own;
// Windows 7 one for the whole system. The functions newer than Windows 7 are looked up at run time,
// so that the program starts on every one of them, and the system's DPI stands in where they are
// missing.

#include <windows.h>

namespace forms {

class Dpi {
 public:
  static const Dpi& get();

  UINT ofWindow(HWND window) const; // of the monitor it is on where the system knows that
  UINT ofSystem() const;
  void adjustWindowRect(RECT& frame, DWORD style, DWORD exStyle, UINT dpi) const;
  int systemMetric(int index, UINT dpi) const;

  // The testing build's switch: none of the newer functions looked up, as on Windows 7.
  static inline bool withoutNewerFunctions = false;

 private:
  Dpi();
  using ForWindow = UINT(WINAPI*)(HWND);
  using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  using MetricsForDpi = int(WINAPI*)(int, UINT);
  using ForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  ForWindow forWindow_ = nullptr;       // user32, Windows 10 1607
  AdjustForDpi adjustForDpi_ = nullptr; // user32, Windows 10 1607
  MetricsForDpi metricsForDpi_ = nullptr; // user32, Windows 10 1607
  ForMonitor forMonitor_ = nullptr;     // shcore, Windows 8.1
  UINT system_ = 96;
};

} // namespace forms
