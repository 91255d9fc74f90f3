#pragma once

// The bench window Labor10: its layout, its load step and the ownership notice.

#include "runtime/forms_runtime.h"

#include <cstdint>

namespace bench {

// The falling-ball bench. Its state lives in the properties of its controls and in FallStep.
class Labor10 final : public forms::Form {
 public:
  Labor10();
  // The same window and handlers on another layout (tests use this to take a control away).
  explicit Labor10(const forms::FormLayout& layout);

  std::int16_t FallStep = 0; // the ball's step in twips per fall tick, set by each fall tick
};

const forms::FormLayout& labor10Layout();

void loadStep(Labor10& form);
void ownershipNotice(Labor10& form);

} // namespace bench
