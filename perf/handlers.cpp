// Micro-benchmarks of the bench's handlers, property steps included, on a shown offscreen window,
// and of the number/text conversions. Each reports its heap allocations per call as "allocs".

#include "tests/shared/allocation_counter.h"

#include "bench/fall_and_stopwatch.h"
#include "bench/layout.h"
#include "bench/setup.h"
#include "runtime/forms_runtime.h"
#include "runtime/qt/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>

#include <cstdlib>
#include <memory>

namespace {

// The bench as the program shows it, loaded and idle.
class ShownBench {
 public:
  ShownBench() {
    forms::testing::reset();
    forms::testing::load(form);
    forms::testing::show(form);
    QApplication::processEvents();
  }
  ~ShownBench() { forms::testing::reset(); }

  bench::Labor10 form;
};

// Runs one handler per iteration; every so many calls, outside the timing, lets the event loop
// paint what the handler changed and gives the handler its starting state back.
template <class Call, class Restore>
void measure(benchmark::State& state, Call call, Restore restore) {
  constexpr long kCallsBetweenPaints = 1000;
  long calls = 0;
  long allocations = 0;
  for (auto _ : state) {
    const long before = heap::allocations();
    call();
    allocations += heap::allocations() - before;
    if (++calls % kCallsBetweenPaints == 0) {
      state.PauseTiming();
      QApplication::processEvents();
      restore();
      state.ResumeTiming();
    }
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) / calls);
}

void FallTick(benchmark::State& state) {
  ShownBench shown;
  bench::startStep(shown.form);
  bench::Labor10& form = shown.form;
  measure(state, [&] { bench::fallTick(form); }, [&] {
    if (form.shape("Shape4").top() >= 7255) form.shape("Shape4").setTop(1560); // fall again
  });
}

void StopwatchTick(benchmark::State& state) {
  ShownBench shown;
  bench::startStep(shown.form);
  measure(state, [&] { bench::stopwatchTick(shown.form); }, [] {});
}

void TemperatureClick(benchmark::State& state) {
  ShownBench shown;
  measure(state, [&] { bench::option1Click(shown.form); }, [] {});
}

void ResetStep(benchmark::State& state) {
  ShownBench shown;
  measure(state, [&] { bench::resetStep(shown.form); }, [] {});
}

void LoadStep(benchmark::State& state) {
  ShownBench shown;
  measure(state, [&] { bench::loadStep(shown.form); }, [] {});
}

void SingleToText(benchmark::State& state) {
  float value = 36125.37f; // a start time: ten in the morning and a bit
  measure(state, [&] { benchmark::DoNotOptimize(forms::SingleToText(value)); }, [] {});
}

void DoubleToText(benchmark::State& state) {
  double value = 12.345678901234567; // an elapsed time
  measure(state, [&] { benchmark::DoNotOptimize(forms::DoubleToText(value)); }, [] {});
}

void TextToDouble(benchmark::State& state) {
  const std::string text = "36125,37";
  measure(state, [&] { benchmark::DoNotOptimize(forms::TextToDouble(text)); }, [] {});
}

constexpr int kRepetitions = 9;

void repeated(benchmark::internal::Benchmark* benchmark) {
  benchmark->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->MinTime(0.05);
}

BENCHMARK(FallTick)->Apply(repeated);
BENCHMARK(StopwatchTick)->Apply(repeated);
BENCHMARK(TemperatureClick)->Apply(repeated);
BENCHMARK(ResetStep)->Apply(repeated);
BENCHMARK(LoadStep)->Apply(repeated);
BENCHMARK(SingleToText)->Apply(repeated);
BENCHMARK(DoubleToText)->Apply(repeated);
BENCHMARK(TextToDouble)->Apply(repeated);

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  forms::Application application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
