/*
 * Holds the single Runtime object, which the core reaches as Program::current() and which keeps a
 * list of attached forms. That list supplies the timers to stop after a run-time error and a
 * fallback parent for message boxes. The messageBox and errorReport hooks, when set, take the
 * place of the real boxes.
 */
#include "runtime_state.h"

#include "form_impl.h"
#include "geometry.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>

namespace forms {
namespace {

// Only bits 4 to 6 choose the icon: flags 52 & 0x70 gives 48, a warning.
QMessageBox::Icon iconOf(int flags) {
  switch (flags & 0x70) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

} // namespace

Runtime& Runtime::get() {
  static Runtime runtime;
  return runtime;
}

Program& Program::current() { return Runtime::get(); }

int Runtime::showMessage(std::string_view prompt, int flags, std::string_view title) const {
  if (messageBox) return messageBox(prompt, flags, title);
  // Only the OK box (flags 0 in the low bits) is offered; the program asks no questions.
  QMessageBox box(iconOf(flags), toQString(title), toQString(prompt), QMessageBox::Ok, messageParent());
  box.exec();
  return 1; // OK
}

void Runtime::end(const RuntimeError& error) {
  // Timers stop first, because the modal box runs its own event loop in which they would go on
  // ticking.
  for (FormImpl* form : forms_) form->stopTimers();
  if (errorReport) {
    errorReport(error.what());
  } else {
    QMessageBox::critical(messageParent(), QStringLiteral("Ошибка выполнения"),
                          QString::fromUtf8(error.what()));
  }
  // This only asks the event loop to finish with code 1; control still returns to the caller.
  QCoreApplication::exit(1);
}

QWidget* Runtime::messageParent() const {
  if (QWidget* active = QApplication::activeWindow()) return active;
  return forms_.empty() ? nullptr : forms_.front()->window();
}

void Runtime::attach(FormImpl* form) { forms_.push_back(form); }

void Runtime::detach(FormImpl* form) { forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end()); }

int ShowMessage(std::string_view prompt, int flags, std::string_view title) {
  return Runtime::get().showMessage(prompt, flags, title);
}

} // namespace forms
