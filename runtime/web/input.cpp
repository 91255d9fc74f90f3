// Input: the page's events (exports.cpp, from events.js), by the control's number, handed to the
// form's rules.

#include "runtime/web/web_form.h"

namespace forms {

void WebForm::press(int index) {
  if (WebControl* target = at(index)) model_.press(*target);
}

void WebForm::pointerPressed(int index, double ms, int x, int y, const DoubleClickReach& reach) {
  if (WebControl* target = at(index)) model_.pointerPressed(*target, ms, x, y, reach);
}

void WebForm::pointerMoved(int index, bool inside) {
  if (WebControl* target = at(index)) model_.pointerMoved(*target, inside);
}

void WebForm::pointerReleased(int index, bool inside) {
  if (WebControl* target = at(index)) model_.pointerReleased(*target, inside);
}

bool WebForm::key(int index, Key key, bool autoRepeat, KeyModifiers held) {
  WebControl* target = at(index);
  if (!target) return false;
  // A key that is no control's is kept from the browser's own elements too: an option's arrows.
  const KeyAction action = model_.key(*target, key, autoRepeat, held);
  return action == KeyAction::System || rulesTook(action);
}

bool WebForm::keyReleased(int index, Key key) {
  WebControl* target = at(index);
  return target && model_.keyReleased(*target, key);
}

void WebForm::releaseHeld() { model_.releaseHeld(); }

bool WebForm::tab(bool backwards) { return model_.tab(backwards); }

void WebForm::barPressed(int index, double x, double y) {
  if (WebControl* bar = at(index)) model_.barPressed(*bar, x, y);
}

void WebForm::wheel(int index, int up, int right) {
  if (WebControl* bar = at(index)) model_.wheel(*bar, up, right);
}

// The half that is held is the model's: a repeat that comes after its release steps nothing.
void WebForm::barRepeatDue(int index, bool) {
  if (WebControl* bar = at(index)) model_.barRepeatDue(*bar);
}

bool WebForm::repeatHeldBar() { return model_.repeatHeldBar(); }

void WebForm::barPointer(int index, double x, double y) {
  if (WebControl* bar = at(index)) model_.barPointer(*bar, x, y);
}

void WebForm::barReleased(int index) {
  if (WebControl* bar = at(index)) model_.barReleased(*bar);
}

void WebForm::timerDue(int index) {
  if (WebControl* timer = at(index)) model_.timerDue(*timer);
}


} // namespace forms
