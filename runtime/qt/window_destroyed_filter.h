#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

namespace forms {

// Ends the program, as an ordinary close does, when another client of the X server destroys the
// window (xdotool windowclose, a session's clean-up): the toolkit only closes a window that is asked
// to close, and would go on running without one. Another window of the program destroyed so (the
// notice) is closed, and the program goes on.
class WindowDestroyedFilter : public QAbstractNativeEventFilter {
 public:
  explicit WindowDestroyedFilter(QWidget* window) : window_(window) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<QWidget> window_;
};

} // namespace forms
