#pragma once

// The sizes, in pixels, at which a window icon is drawn: those that title bars and task bars ask
// for. Menus take the installed picture itself; every size goes to the window manager with the
// window, so larger ones only cost. The icon is drawn once, at build time (forms-render-icon), and
// embedded as these square pictures one after the other, 32-bit premultiplied ARGB in the machine's
// byte order.

#include <cstddef>

namespace forms {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64};

constexpr std::size_t iconBytes() {
  std::size_t bytes = 0;
  for (const int size : kIconSizes) bytes += static_cast<std::size_t>(size) * size * 4;
  return bytes;
}

} // namespace forms
