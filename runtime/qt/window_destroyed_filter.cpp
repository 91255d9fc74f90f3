#include "runtime/qt/window_destroyed_filter.h"

#include <QApplication>

#include <xcb/xproto.h>

namespace forms {

bool WindowDestroyedFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !window_) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  const auto isNativeWindowOf = [destroyed](const QWidget* widget) {
    return widget->testAttribute(Qt::WA_WState_Created) && destroyed->window == widget->internalWinId();
  };
  if (isNativeWindowOf(window_)) {
    QCoreApplication::exit(0);
    return true;
  }
  // Any other window of the program (the notice's message box) is closed as its user would close
  // it: a modal box whose window is gone would otherwise wait for ever, and the window with it.
  for (QWidget* other : QApplication::topLevelWidgets()) {
    if (other != window_ && isNativeWindowOf(other)) {
      QMetaObject::invokeMethod(other, &QWidget::close, Qt::QueuedConnection);
      break;
    }
  }
  return false;
}

} // namespace forms
