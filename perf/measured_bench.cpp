// The bench as students run it, with the runtime's measurement hook on: when FORMS_MEASURE names a
// file, the ticks of the timers and the repaints of the window are written to it at the end.

#include "bench/layout.h"
#include "runtime/qt/measurement.h"
#include "runtime/qt/qt_form.h"

int main(int argc, char** argv) {
  if (!forms::DisplayAvailable()) return 1;
  forms::Application application(argc, argv, bench::labor10Layout());
  bench::Labor10 window;
  const auto measurement = forms::Measurement::fromEnvironment(forms::qtForm(window));
  return application.run(window);
}
