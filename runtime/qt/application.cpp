// The program's application object: the toolkit started (its own event loop, the fonts'
// configuration read beside its connection to the display) and the form's window run.

#include "runtime/forms_runtime.h"

#include "runtime/qt/qt_form.h"
#include "runtime/qt/window_destroyed_filter.h"

#include <QApplication>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace forms {

namespace {

// The toolkit's own event loop rather than GLib's: a form's timers may tick a hundred times a
// second, and every turn of GLib's loop costs more. A setting of the user's own is kept.
bool chooseEventLoop() {
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  return true;
}

// A program that embeds its fonts draws with those alone, and an empty font configuration serves
// it: no font folders and no rules. The desktop's rendering settings (antialiasing, hinting,
// subpixel order) reach the toolkit through the display's resources all the same.
bool useEmbeddedFontsAlone(const FormLayout* layout) {
  if (!layout || layout->fonts.size == 0) return false;
  if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") || qEnvironmentVariableIsSet("FONTCONFIG_PATH")) return false;
  FcConfig* empty = FcConfigCreate();
  if (!empty) return false;
  const bool current = FcConfigSetCurrent(empty);
  FcConfigDestroy(empty); // the current configuration holds a reference of its own
  return current;
}

} // namespace

// Otherwise the system's font configuration is read while the toolkit connects to the display: the
// first text of the window needs it, and reading it takes about as long as the connection.
struct Application::Impl {
  Impl(int& argc, char** argv, const FormLayout* layout)
      : eventLoopChosen(chooseEventLoop()),
        fontConfiguration(useEmbeddedFontsAlone(layout) ? std::thread() : std::thread([] { FcInit(); })),
        app(argc, argv) {
    if (fontConfiguration.joinable()) fontConfiguration.join();
  }
  bool eventLoopChosen;
  std::thread fontConfiguration;
  QApplication app;
};

Application::Application(int& argc, char** argv) : Application(argc, argv, nullptr) {}

Application::Application(int& argc, char** argv, const FormLayout& layout) : Application(argc, argv, &layout) {}

Application::Application(int& argc, char** argv, const FormLayout* layout)
    : impl_(std::make_unique<Impl>(argc, argv, layout)) {
  QApplication::setStyle(QStringLiteral("Fusion"));
}

Application::~Application() = default;

int Application::run(Form& form) {
  QtRuntime& runtime = QtRuntime::get();
  qtForm(form).load();
  if (const auto status = runtime.exitStatus()) return *status;
  WindowDestroyedFilter destroyed(qtForm(form).window());
  QCoreApplication::instance()->installNativeEventFilter(&destroyed);
  qtForm(form).show();
  const int status = QApplication::exec();
  return runtime.exitStatus().value_or(status);
}

} // namespace forms
