// The falling-ball (Stokes) viscosity bench.

#include "bench/layout.h"

int main(int argc, char** argv) {
  if (!forms::DisplayAvailable()) return 1;
  forms::Application application(argc, argv, bench::labor10Layout());
  bench::Labor10 window;
  return application.run(window);
}
