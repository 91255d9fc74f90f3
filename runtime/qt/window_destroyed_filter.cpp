#include "window_destroyed_filter.h"

#include <QCoreApplication>

#include <xcb/xproto.h>

namespace forms {

bool WindowDestroyedFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !window_) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  if (!window_->testAttribute(Qt::WA_WState_Created) || destroyed->window != window_->winId()) return false;
  QCoreApplication::exit(0);
  return true;
}

} // namespace forms
