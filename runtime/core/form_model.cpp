#include "runtime/core/form_model.h"

#include "runtime/core/layout_order.h"
#include "runtime/core/option_group.h"
#include "runtime/core/scroll_bar_halves.h"
#include "runtime/core/units.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

namespace forms {

// The layout, view and program are kept by reference, and control states later point into the
// layout's rows, so all three must outlive the model.
FormModel::FormModel(const FormLayout& layout, FormView& view, Program& program)
    : layout_(layout), view_(view), program_(program), controls_(layout.name) {}

ControlState* FormModel::at(int index) const {
  return index >= 0 && index < static_cast<int>(all_.size()) ? all_[static_cast<std::size_t>(index)].get() : nullptr;
}

ControlState* FormModel::startFocus() const { return chain_.empty() ? nullptr : control(chain_.front()->name); }

// The index is the list's size before the control is appended, so at(index) finds it again. The
// name table keeps a raw pointer, which stays valid as the list grows because each state is
// allocated on its own and only its owning pointer moves.
ControlState& FormModel::add(std::string_view name, ControlKind kind, std::string_view container) {
  std::unique_ptr<ControlState> control = view_.makeControl(kind);
  control->index = static_cast<int>(all_.size());
  control->name = name;
  control->kind = kind;
  control->container = container;
  controls_.add(name, kind, control.get());
  all_.push_back(std::move(control));
  return *all_.back();
}

// The lookup sees only controls already added, so a container must be built before what it holds.
// An empty name means the window itself and is returned as empty.
std::string_view FormModel::containerOf(std::string_view name) const {
  if (name.empty()) return {};
  const ControlState* frame = control(name);
  if (!frame || frame->kind != ControlKind::Frame)
    throw std::invalid_argument("layout: container " + std::string(name) + " is not a frame before it");
  return frame->name;
}

void FormModel::build() {
  auto fromRow = [this](const ControlRow& row) -> ControlState& {
    ControlState& control = add(row.name, row.kind, containerOf(row.container));
    // The state points at the layout's row instead of copying it; the group order and the scroll
    // range are read through this pointer later.
    control.row = &row;
    control.visible = (row.settings & kHidden) == 0;
    if (row.kind == ControlKind::Label) control.caption = std::string(row.caption);
    if (row.kind == ControlKind::OptionButton) control.selected = (row.settings & kSelected) != 0;
    if (row.kind == ControlKind::VScrollBar) control.value = row.range.value;
    return control;
  };
  // Frames come first because containerOf throws for any container that has not been added yet.
  for (const ControlRow* row : frameBuildOrder(layout_)) view_.create(fromRow(*row));
  for (const ControlRow& row : layout_.controls) {
    // Already built by the loop above; adding it again would give the frame a second state.
    if (row.kind == ControlKind::Frame) continue;
    if (row.kind == ControlKind::Shape || row.kind == ControlKind::Line || row.kind == ControlKind::Timer)
      throw std::invalid_argument("layout: " + std::string(row.name) + " belongs in another table");
    view_.create(fromRow(row));
  }
  for (const ShapeRow& row : layout_.shapes) {
    ControlState& shape = add(row.name, ControlKind::Shape, {});
    shape.shape = &row;
    shape.top = static_cast<float>(row.top);
    view_.create(shape);
  }
  for (const LineRow& row : layout_.lines) {
    ControlState& line = add(row.name, ControlKind::Line, containerOf(row.container));
    line.line = &row;
    view_.create(line);
  }
  for (const TimerRow& row : layout_.timers) {
    ControlState& timer = add(row.name, ControlKind::Timer, {});
    timer.timer = &row;
    timer.schedule = TickSchedule(row.intervalMs);
    view_.create(timer);
  }
  // The chain is fixed here from the visibility in the layout, so tab() checks the current
  // visibility of each stop again.
  chain_ = tabChain(layout_);
}

// ---- Events and what the property steps change -----------------------------------------------------

void FormModel::on(std::string_view name, Event event, std::function<void()> handler) {
  // Load belongs to the window, so it is taken before the name is looked up and the name is not
  // checked.
  if (event == Event::Load) {
    load_ = std::move(handler);
    return;
  }
  ControlState* target = control(name);
  if (!target) throw std::invalid_argument("event of unknown control " + std::string(name));
  // Refusing the event here reports a wrong binding at once, instead of leaving a handler that
  // would never be called. Binding the same event again replaces the earlier handler.
  if (!raises(target->kind, event)) throw std::invalid_argument("control " + std::string(name) + " has no such event");
  switch (event) {
    case Event::Click: target->click = std::move(handler); break;
    case Event::DoubleClick: target->doubleClick = std::move(handler); break;
    case Event::Change: target->change = std::move(handler); break;
    case Event::Tick: target->tick = std::move(handler); break;
    case Event::Load: break;
  }
}

void FormModel::load() {
  if (load_) deliver(load_);
}

void FormModel::setCaption(ControlState& label, std::string_view text) {
  // An unchanged caption returns early, so the view is asked to show only real changes; setVisible
  // and setTop do the same.
  if (label.caption == text) return;
  label.caption = std::string(text);
  view_.showCaption(label);
}

void FormModel::setSelected(ControlState& option, bool selected) {
  bool changed = false;
  for (const auto& control : all_) { // the group, without a list of it: a handler sets options often
    if (control->kind != ControlKind::OptionButton || control->container != option.container) continue;
    ControlState* member = control.get();
    const bool after = selectedAfterSet(member->selected, member == &option, selected);
    if (after == member->selected) continue;
    member->selected = after;
    view_.showSelected(*member);
    changed = true;
  }
  if (changed) view_.showTabStops();
}

// The focus of a control that is hidden goes on to the next stop of the chain, as Tab takes it,
// before the platform hides it and moves the focus by a rule of its own.
void FormModel::setVisible(ControlState& control, bool visible) {
  if (control.visible == visible) return;
  control.visible = visible;
  if (!visible && control.pointerHeld) releasePointer(); // no click comes from a control not shown
  if (!visible && view_.focusedName() == control.name) tab(false);
  view_.showVisible(control);
  view_.showTabStops();
}

void FormModel::setTop(ControlState& shape, float twips) {
  if (shape.top == twips) return;
  // The old position is saved before it is overwritten, because the view is given both.
  const float before = shape.top;
  shape.top = twips;
  view_.showTop(shape, before);
}

std::vector<ControlState*> FormModel::groupOf(const ControlState& option) const {
  std::vector<ControlState*> members;
  // Options with an empty container, placed on the window itself, form one group in the same way.
  // Members come in the order they were built.
  for (const auto& control : all_)
    if (control->kind == ControlKind::OptionButton && control->container == option.container) members.push_back(control.get());
  return members;
}

// Asked for every option after each change of the focus, a selection or a visibility: the group is
// gathered into the same scratch list each time, which allocates nothing once it has grown.
bool FormModel::isTabStop(const ControlState& stop, std::string_view focused) const {
  if (stop.kind != ControlKind::OptionButton) return true;
  groupScratch_.clear();
  std::size_t here = 0;
  for (const auto& member : all_) {
    if (member->kind != ControlKind::OptionButton || member->container != stop.container) continue;
    if (member.get() == &stop) here = groupScratch_.size();
    groupScratch_.push_back({member->row->top, member->row->left, member->visible, member->selected, member->name == focused});
  }
  const auto tabStop = groupTabStop(groupScratch_);
  return tabStop && *tabStop == here;
}

// ---- Input ---------------------------------------------------------------------------------------

// What is told before and after the handler is kept out of this function: the page unwinds its
// stack while the handler waits for a message box, which an object to destroy here would prevent.
void FormModel::deliverByUser(const std::function<void()>& handler) {
  noteBeforeHandler();
  deliver(handler);
  announceAfterHandler();
}

bool FormModel::timerRunning(std::string_view name) const {
  const ControlState* timer = control(name);
  return timer && timer->kind == ControlKind::Timer && timer->running;
}

void FormModel::noteBeforeHandler() {
  announcements_.before([this](std::string_view name) { return timerRunning(name); });
}

void FormModel::announceAfterHandler() {
  const auto text = [this](std::string_view name) {
    const ControlState* shown = control(name);
    return shown ? view_.textOf(*shown) : std::string();
  };
  const auto running = [this](std::string_view name) { return timerRunning(name); };
  for (const std::string& said : announcements_.after(running, text)) view_.announce(said);
}

void FormModel::clicked(ControlState& target) {
  if (ended()) return;
  if (target.kind == ControlKind::OptionButton) setSelected(target, true); // a click selects, then is raised
  if (target.click) deliverByUser(target.click);
}

bool FormModel::press(ControlState& target) {
  if (ended() || !target.visible) return false;
  if (target.kind != ControlKind::CommandButton && target.kind != ControlKind::OptionButton) return false;
  view_.focus(target);
  view_.showTabStops();
  clicked(target);
  return true;
}

void FormModel::doubleClicked(ControlState& target) {
  if (!ended() && target.doubleClick) deliverByUser(target.doubleClick);
}

namespace {

bool pressable(const ControlState& control) {
  return control.kind == ControlKind::CommandButton || control.kind == ControlKind::OptionButton;
}

} // namespace

void FormModel::pointerPressed(ControlState& target, double ms, int x, int y, const DoubleClickReach& reach) {
  if (ended()) return;
  if (pressable(target)) {
    if (!target.visible) return;
    releaseHeld();
    lastPress_ = {}; // a press in between makes no double click of the presses around it
    view_.focus(target);
    view_.showTabStops();
    pointerHeld_ = &target;
    pressedTwice_ = false;
    target.pointerHeld = true;
    target.pointerAway = false;
    view_.showHeld(target);
    return;
  }
  releasePointer();
  const bool twice = lastPress_.control == &target && ms >= lastPress_.ms && ms - lastPress_.ms <= reach.ms &&
                     std::abs(x - lastPress_.x) <= reach.across && std::abs(y - lastPress_.y) <= reach.down;
  pointerHeld_ = &target;
  pressedTwice_ = twice;
  lastPress_ = twice ? Press{} : Press{&target, ms, x, y}; // a third press starts anew
  if (twice) doubleClicked(target);
}

// Off the button or option that it holds, the pointer shows it raised; back over it, pressed again.
void FormModel::pointerMoved(ControlState& target, bool inside) {
  if (pointerHeld_ != &target || !target.pointerHeld || target.pointerAway != inside) return;
  target.pointerAway = !inside;
  view_.showHeld(target);
}

void FormModel::pointerReleased(ControlState& target, bool inside) {
  if (pointerHeld_ != &target) return;
  pointerHeld_ = nullptr;
  const bool twice = std::exchange(pressedTwice_, false);
  if (target.pointerHeld) letGoPointer(target);
  if (inside && !twice) clicked(target);
}

void FormModel::letGoPointer(ControlState& held) {
  const bool shown = held.shownPressed();
  held.pointerHeld = held.pointerAway = false;
  if (shown) view_.showHeld(held);
}

void FormModel::releasePointer() {
  if (!pointerHeld_ || !pointerHeld_->pointerHeld) return; // a label's or a frame's press shows nothing
  letGoPointer(*std::exchange(pointerHeld_, nullptr));
}

void FormModel::releaseHeld() {
  releaseKey();
  releasePointer();
}

KeyAction FormModel::key(ControlState& target, Key key, bool autoRepeat, KeyModifiers held) {
  if (ended()) return KeyAction::Native;
  const KeyAction action = keyAction(target.kind, key, autoRepeat, held);
  switch (action) {
    case KeyAction::Native:
    case KeyAction::System:
    case KeyAction::Ignore: break;
    case KeyAction::Click: clicked(target); break;
    case KeyAction::ClickOnRelease:
      releaseHeld();
      keyHeld_ = &target;
      target.keyHeld = true;
      view_.showHeld(target);
      break;
    case KeyAction::FocusPreviousOption:
    case KeyAction::FocusNextOption: focusOption(target, action == KeyAction::FocusNextOption); break;
    default: scroll(target, action); break;
  }
  return action;
}

void FormModel::focusOption(ControlState& from, bool forward) {
  const std::vector<ControlState*> members = groupOf(from);
  std::vector<GroupMember> state;
  for (const ControlState* member : members)
    state.push_back({member->row->top, member->row->left, member->visible, member->selected, member == &from});
  const auto here = static_cast<std::size_t>(std::find(members.begin(), members.end(), &from) - members.begin());
  const auto next = arrowTarget(state, here, forward);
  if (!next) return;
  releaseHeld(); // the option held is not the focused one any more
  view_.focus(*members[*next]);
  view_.showTabStops();
}

bool FormModel::keyReleased(ControlState& target, Key key) {
  if (key != Key::Space || !keyHeld_) return false;
  // The pointer is cleared before the click is delivered, so the handler runs with nothing held. A
  // release that arrives at another control still ends the hold and counts as taken, but raises no
  // click.
  ControlState* held = std::exchange(keyHeld_, nullptr);
  held->keyHeld = false;
  view_.showHeld(*held);
  if (held == &target) clicked(target); // let go where it was pressed: the focus stayed on it
  return true;
}

void FormModel::releaseKey() {
  ControlState* held = std::exchange(keyHeld_, nullptr);
  if (!held) return;
  held->keyHeld = false;
  view_.showHeld(*held);
}

void FormModel::focusLeft(ControlState& control) {
  if (control.keyHeld || control.pointerHeld) releaseHeld();
}

bool FormModel::tab(bool backwards) {
  releaseHeld();
  const std::string focused = view_.focusedName();
  int current = -1;
  for (std::size_t i = 0; i < chain_.size(); ++i)
    if (chain_[i]->name == focused) current = static_cast<int>(i);
  const int next = nextTabStop(static_cast<int>(chain_.size()), current, !backwards, [&](int i) {
    const ControlState& stop = *control(chain_[static_cast<std::size_t>(i)]->name);
    return stop.visible && isTabStop(stop, focused);
  });
  if (next < 0) return false;
  ControlState& stop = *control(chain_[static_cast<std::size_t>(next)]->name);
  view_.focus(stop);
  if (stop.kind == ControlKind::TextBox) view_.showTextSelection(stop, kTextEnd, 0);
  view_.showTabStops();
  return true;
}

void FormModel::scroll(ControlState& bar, KeyAction action) {
  if (bar.kind != ControlKind::VScrollBar || ended()) return;
  const std::optional<int> value = scrolled(bar.row->range, bar.value, action);
  if (!value) return;
  bar.value = *value;
  view_.showValue(bar);
  if (bar.change) deliverByUser(bar.change);
}

void FormModel::scrollTo(ControlState& bar, int value) {
  if (bar.kind != ControlKind::VScrollBar || ended()) return;
  const int next = std::clamp(value, bar.row->range.minimum, bar.row->range.maximum);
  if (next == bar.value) return;
  bar.value = next;
  view_.showValue(bar);
  if (bar.change) deliver(bar.change);
}

// A notch up steps the bar as its upper arrow does, one down as its lower. The units are added up,
// so that a touchpad's stream of small turns steps it as often as a mouse's notches of the same
// length would; a turn the other way starts the count anew.
void FormModel::wheel(ControlState& bar, int delta, int /*right*/) {
  if (bar.kind != ControlKind::VScrollBar || ended() || delta == 0) return;
  if ((delta > 0) != (bar.wheelTurned > 0)) bar.wheelTurned = 0;
  bar.wheelTurned += delta;
  while (bar.wheelTurned >= kWheelNotch || bar.wheelTurned <= -kWheelNotch) {
    const bool up = bar.wheelTurned > 0;
    bar.wheelTurned -= up ? kWheelNotch : -kWheelNotch;
    scroll(bar, up ? KeyAction::Raise : KeyAction::Lower);
    if (ended()) return;
  }
}

namespace {

int barHalf(const ControlState& bar, double x, double y) {
  return barHalfAt(toPixels(bar.row->width), toPixels(bar.row->height), x, y);
}

} // namespace

// The upper half raises the value and the lower half lowers it, at once and then again while held.
void FormModel::barPressed(ControlState& bar, double x, double y) {
  if (bar.kind != ControlKind::VScrollBar || ended()) return;
  const int half = barHalf(bar, x, y);
  if (half == 0) return;
  view_.focus(bar);
  if (barHeld_ && barHeld_ != &bar) barReleased(*barHeld_);
  barHeld_ = &bar;
  bar.barHalf = half;
  bar.barAway = false;
  view_.showHeld(bar);
  scroll(bar, half > 0 ? KeyAction::Raise : KeyAction::Lower);
  view_.repeatBar(bar, kFirstRepeatMs, kRepeatMs);
}

// As the desktop's arrows: the repeat goes on in its pace while the pointer is away, stepping only
// while it is over the half that was pressed.
void FormModel::barPointer(ControlState& bar, double x, double y) {
  if (barHeld_ != &bar || bar.barHalf == 0) return;
  const bool away = barHalf(bar, x, y) != bar.barHalf;
  if (away == bar.barAway) return;
  bar.barAway = away;
  view_.showHeld(bar);
}

// A test drives the repeat of a held half itself, as it drives the timers.
void FormModel::barRepeatDue(ControlState& bar) {
  if (!program_.ticksHeld && bar.barHalf != 0 && !bar.barAway)
    scroll(bar, bar.barHalf > 0 ? KeyAction::Raise : KeyAction::Lower);
}

bool FormModel::repeatHeldBar() {
  if (!barHeld_) return false;
  if (!barHeld_->barAway) scroll(*barHeld_, barHeld_->barHalf > 0 ? KeyAction::Raise : KeyAction::Lower);
  return true;
}

void FormModel::barReleased(ControlState& bar) {
  if (barHeld_ == &bar) barHeld_ = nullptr;
  if (bar.barHalf == 0) return;
  bar.barHalf = 0;
  bar.barAway = false;
  view_.showHeld(bar);
}

// ---- Timers ----------------------------------------------------------------------------------------

void FormModel::switchTimer(ControlState& timer, bool enabled) {
  switch (timerSwitch(timer.running, enabled)) {
    case TimerSwitch::Start:
      timer.running = true;
      // The schedule starts from the same clock that timerDue reads, so the two can be compared.
      timer.schedule.start(view_.now());
      view_.armTimer(timer, timer.timer->intervalMs);
      break;
    case TimerSwitch::Stop:
      timer.running = false;
      view_.cancelTimer(timer);
      break;
    case TimerSwitch::Keep: break; // a running timer switched on again keeps its phase
  }
}

void FormModel::stopTimers() {
  for (const auto& control : all_)
    if (control->kind == ControlKind::Timer && control->running) switchTimer(*control, false);
}

void FormModel::timerDue(ControlState& timer) {
  if (timer.kind != ControlKind::Timer || !timer.running) return;
  // The backend's ticks keep the pace; they are armed anew only when the schedule's phase moves:
  // after a tick held up by more than a whole interval, which is not made up.
  const double now = view_.now();
  // The next due time if the pace is kept. With a due time of 1000 and an interval of 100 this is
  // 1100; should the schedule answer 1350 at time 1250 instead, the timer is armed again for 100
  // ms.
  const double paced = timer.schedule.due() + timer.timer->intervalMs;
  const double due = timer.schedule.ticked(now);
  if (due != paced) view_.armTimer(timer, due - now);
  // Checked after the schedule has moved on, so the pace continues while ticks are held, though
  // none is counted or delivered.
  if (program_.ticksHeld) return;
  ++timer.ticks;
  if (timer.tick) deliver(timer.tick);
}

bool FormModel::fireTick(std::string_view name) {
  ControlState* timer = control(name);
  if (!timer || timer->kind != ControlKind::Timer || !timer->running || ended()) return false;
  // Counts and delivers like a due tick but leaves the schedule alone, so the timer's phase does
  // not move.
  ++timer->ticks;
  if (timer->tick) deliver(timer->tick);
  return true;
}

} // namespace forms
