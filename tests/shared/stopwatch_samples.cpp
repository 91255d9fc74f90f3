#include "stopwatch_samples.h"

#include "bench_fixture.h"

StopwatchSamples::StopwatchSamples(BenchFixture& bench) {
  QObject::connect(bench.textBox("T"), &QLineEdit::textChanged, &context_, [this] { started_ = clock_.elapsed(); });
  QObject::connect(bench.textBox("Tim"), &QLineEdit::textChanged, &context_, [this](const QString& text) {
    displays_.push_back({clock_.elapsed(), forms::TextToDouble(text.toStdString()).value_or(-1)});
  });
  clock_.start();
}
