#include "bench/setup.h"

#include "bench/layout.h"

#include <array>
#include <string_view>

namespace bench {
namespace {

// The Top of mark 2 for each temperature by the diameter in D, and the options that a click on
// the temperature hides, in their order.
struct Mark2Row {
  std::string_view option;
  float top14, top15, top16;
  std::array<std::string_view, 3> hidden;
};

constexpr Mark2Row kMark2[] = {
    {"Option1", 5640, 5160, 4680, {"Option2", "Option3", "Option4"}},
    {"Option2", 6480, 6360, 5400, {"Option1", "Option3", "Option4"}},
    {"Option3", 5880, 5640, 5280, {"Option1", "Option2", "Option4"}},
    {"Option4", 6480, 6000, 5520, {"Option1", "Option3", "Option2"}},
};

// D is read anew for each comparison. A caption that is not a number compares equal to nothing.
bool diameterIs(Labor10& form, double diameter) { return forms::TextToDouble(form.label("D").caption()) == diameter; }

void temperatureClick(Labor10& form, const Mark2Row& row) {
  if (diameterIs(form, 14)) {
    form.shape("Shape5").setTop(row.top14);
  } else if (diameterIs(form, 15)) {
    form.shape("Shape5").setTop(row.top15);
  } else if (diameterIs(form, 16)) {
    form.shape("Shape5").setTop(row.top16);
  }
  if (form.optionButton(row.option).selected()) {
    for (std::string_view other : row.hidden) form.optionButton(other).setVisible(false);
  }
}

} // namespace

void diameterChange(Labor10& form) {
  const std::int16_t value = form.scrollBar("VScroll1").value();
  form.label("D").setCaption(forms::ValueToPaddedText(value));
}

void option1Click(Labor10& form) { temperatureClick(form, kMark2[0]); }
void option2Click(Labor10& form) { temperatureClick(form, kMark2[1]); }
void option3Click(Labor10& form) { temperatureClick(form, kMark2[2]); }
void option4Click(Labor10& form) { temperatureClick(form, kMark2[3]); }

} // namespace bench
