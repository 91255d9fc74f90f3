#include "runtime/qt/runtime.h"

#include "runtime/core/message_box.h"
#include "runtime/qt/geometry.h"
#include "runtime/qt/qt_form.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>

namespace forms {
namespace {

QMessageBox::Icon toolkitIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

} // namespace

QtRuntime& QtRuntime::get() {
  static QtRuntime runtime;
  return runtime;
}

Program& Program::current() { return QtRuntime::get(); }

int QtRuntime::showMessage(std::string_view prompt, int flags, std::string_view title) const {
  if (messageBox) return messageBox(prompt, flags, title);
  QMessageBox box(toolkitIcon(messageIcon(flags)), toQString(title), toQString(prompt), QMessageBox::Ok, messageParent());
  box.exec();
  return kMessageAnswer;
}

void QtRuntime::end(const RuntimeError& error) {
  for (QtForm* form : forms_) form->stopTimers();
  if (errorReport) {
    errorReport(error.what());
  } else {
    QMessageBox box(toolkitIcon(kErrorIcon), toQString(kErrorTitle), QString::fromUtf8(error.what()), QMessageBox::Ok,
                    messageParent());
    box.exec();
  }
  QCoreApplication::exit(1);
}

QWidget* QtRuntime::messageParent() const {
  if (QWidget* active = QApplication::activeWindow()) return active;
  return forms_.empty() ? nullptr : forms_.front()->window();
}

void QtRuntime::attach(QtForm* form) { forms_.push_back(form); }

void QtRuntime::detach(QtForm* form) { forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end()); }

int ShowMessage(std::string_view prompt, int flags, std::string_view title) {
  return QtRuntime::get().showMessage(prompt, flags, title);
}

} // namespace forms
