#include "bench/fall_and_stopwatch.h"

#include "bench/layout.h"

namespace bench {
namespace {

constexpr float kBallStart = 1560; // twips; level with mark 1
constexpr float kFallLimit = 7255; // twips; the ball moves while its Top is above this
constexpr double kSecondsPerDay = 86400;
constexpr double kClockResolution = 1.0 / 128; // seconds between two single-precision times near 86400

// The ball's step per fall tick, by the selected temperature; 22 when none of the first three is.
std::int16_t stepOfSelection(Labor10& form) {
  if (form.optionButton("Option1").selected()) return 1;
  if (form.optionButton("Option2").selected()) return 3;
  if (form.optionButton("Option3").selected()) return 6;
  return 22;
}

} // namespace

void startStep(Labor10& form) {
  if (form.optionButton("Option1").selected()) {
    form.optionButton("Option2").setVisible(false);
    form.optionButton("Option3").setVisible(false);
    form.optionButton("Option4").setVisible(false);
  }
  form.textBox("T").setText(forms::SingleToText(forms::SecondsSinceMidnight()));
  form.timer("Timer1").setEnabled(true);
  form.timer("Timer2").setEnabled(true);
}

void stopStep(Labor10& form) {
  form.timer("Timer1").setEnabled(false);
  form.timer("Timer2").setEnabled(false);
}

void resetStep(Labor10& form) {
  // Zero the display by its own value; a display that is not a number (empty before the first run,
  // or typed over by the student) is zeroed all the same.
  const std::string first = form.textBox("Tim").text();
  const std::string second = form.textBox("Tim").text();
  const auto secondValue = forms::TextToDouble(second);
  const auto firstValue = forms::TextToDouble(first);
  const double zero = secondValue && firstValue ? forms::SubtractChecked(*secondValue, *firstValue) : 0.0;
  form.textBox("Tim").setText(forms::DoubleToText(zero));

  form.shape("Shape4").setTop(kBallStart);

  form.optionButton("Option1").setSelected(true);
  form.optionButton("Option2").setSelected(false);
  form.optionButton("Option3").setSelected(false);
  form.optionButton("Option4").setSelected(false);

  form.optionButton("Option1").setVisible(true);
  form.optionButton("Option2").setVisible(true);
  form.optionButton("Option3").setVisible(true);
  form.optionButton("Option4").setVisible(true);

  form.timer("Timer1").setEnabled(false);
  form.timer("Timer2").setEnabled(false);
}

void stopwatchTick(Labor10& form) {
  const std::string startText = form.textBox("T").text();
  const double now = forms::SecondsSinceMidnight();
  const auto start = forms::TextToDouble(startText);
  if (!start) return; // only the start step writes T, always with a number
  double elapsed = forms::SubtractChecked(now, *start);
  // The start time's text can read back a hair above the clock reading it was written from, so a
  // tick before the clock moves on by its resolution can come out a little below zero: no time
  // has passed. Any other negative difference is a run across midnight, one day more.
  if (elapsed < 0 && elapsed > -kClockResolution) elapsed = 0;
  if (elapsed < 0) elapsed = forms::AddChecked(elapsed, kSecondsPerDay);
  form.textBox("Tim").setText(forms::DoubleToText(elapsed));
}

void fallTick(Labor10& form) {
  form.FallStep = stepOfSelection(form);
  if (!(form.shape("Shape4").top() < kFallLimit)) return;
  const float top = form.shape("Shape4").top();
  form.shape("Shape4").setTop(forms::AddChecked(top, static_cast<float>(form.FallStep)));
}

} // namespace bench
