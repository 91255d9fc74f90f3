#include "form_impl.h"

#include "runtime/core/caption_wrap.h"
#include "runtime/core/layout_extent.h"
#include "runtime/core/layout_order.h"
#include "runtime/core/option_group.h"
#include "runtime/core/spoken_text.h"
#include "runtime/core/text_limit.h"
#include "runtime/core/units.h"

#include "page.h"
#include "runtime.h"
#include "styles.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace forms {
namespace {

FormImpl* shownForm = nullptr;

constexpr double kFirstRepeatMs = 500; // a held arrow of a scroll bar steps again after this, as the desktop's
constexpr double kRepeatMs = 50;       // and then at this pace

int rounded(double pixels) { return static_cast<int>(std::lround(pixels)); }

std::string px(double pixels) {
  std::string text = std::to_string(pixels);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text + "px";
}

// The place of a control inside its container, in CSS pixels (the browser scales them with its
// device pixel ratio).
std::string place(int left, int top, int width, int height) {
  return "left:" + px(left) + ";top:" + px(top) + ";width:" + px(width) + ";height:" + px(height) + ";";
}

std::string placeOf(const ControlRow& row) {
  return place(toPixels(row.left), toPixels(row.top), toPixels(row.width), toPixels(row.height));
}

std::string colourProperty(const char* property, Colour colour) {
  return colour == kDefaultColour ? std::string() : std::string(property) + ":" + cssColour(colour) + ";";
}

} // namespace

FormImpl* FormImpl::shown() { return shownForm; }

FormImpl::FormImpl(const FormLayout& layout) : layout_(layout), controls_(layout.name) {
  page::setTitle(layout.caption);
  page::create(layout.name, "div", "", "window", -1, "");
  page::setStyle(layout.name, colourProperty("background", layout.back) + "font:" + fontOf(layout.font) + ";");
  build();
  const Extent extent = layoutExtent(layout);
  page::fitWindow(layout.name, extent.width, extent.height);
  WebRuntime::get().attach(this);
}

FormImpl::~FormImpl() {
  stopTimers();
  WebRuntime::get().detach(this);
  if (shownForm == this) shownForm = nullptr;
}

std::string FormImpl::fontOf(const FontSpec* font) const {
  const FontSpec chosen = font ? *font : (layout_.font ? *layout_.font : FontSpec{"sans-serif"});
  // A layout that embeds its fonts is drawn with those alone, ahead of the system's.
  const std::string family = layout_.fonts.size != 0 ? std::string(kEmbeddedFamily) + ",sans-serif"
                                                      : "\"" + std::string(chosen.family) + "\",sans-serif";
  return std::string(chosen.weight >= 700 ? "700 " : "400 ") + std::to_string(fontPixels(chosen.points)) + "px " + family;
}

// Text is measured from the embedded font files, as on the desktop, so that every engine breaks the
// captions at the same blanks and sets the lines at the same rows; the canvas measures only the
// system's fonts of a layout that embeds none.
std::optional<TextMeasure> FormImpl::measureOf(const FontSpec* font) const {
  const FontSpec chosen = font ? *font : (layout_.font ? *layout_.font : FontSpec{"sans-serif"});
  const FaceMetrics* face = layout_.fonts.size != 0 ? faceOfWeight(embeddedFaces(), chosen.weight) : nullptr;
  if (!face) return std::nullopt;
  return TextMeasure(*face, fontPixels(chosen.points));
}

int FormImpl::textWidth(const WebControl& control, std::string_view text) const {
  return control.measure ? control.measure->width(text) : rounded(page::textWidth(control.font, text));
}

WebControl& FormImpl::add(std::string_view name, ControlKind kind, std::string_view container) {
  auto control = std::make_unique<WebControl>();
  control->index = static_cast<int>(all_.size());
  control->name = name;
  control->kind = kind;
  control->container = container;
  controls_.add(name, kind, control.get());
  all_.push_back(std::move(control));
  return *all_.back();
}

WebControl* FormImpl::control(std::string_view name) const { return static_cast<WebControl*>(controls_.find(name)); }

WebControl* FormImpl::at(int index) const {
  return index >= 0 && index < static_cast<int>(all_.size()) ? all_[static_cast<std::size_t>(index)].get() : nullptr;
}

void FormImpl::build() {
  auto fontOfRow = [this](const ControlRow& row) {
    // A control without a font of its own takes its container's, as on the desktop.
    const FontSpec* font = row.font;
    for (std::string_view container = row.container; !font && !container.empty();) {
      const WebControl* frame = control(container);
      if (!frame || !frame->row) break;
      font = frame->row->font;
      container = frame->row->container;
    }
    return font;
  };
  auto containerOf = [this](std::string_view name) -> std::string_view {
    if (name.empty()) return layout_.name;
    const WebControl* frame = control(name);
    if (!frame || frame->kind != ControlKind::Frame)
      throw std::invalid_argument("layout: container " + std::string(name) + " is not a frame before it");
    return frame->name;
  };

  for (const ControlRow* row : frameBuildOrder(layout_)) {
    WebControl& frame = add(row->name, ControlKind::Frame, containerOf(row->container));
    frame.row = row;
    frame.font = fontOf(fontOfRow(*row));
    frame.measure = measureOf(fontOfRow(*row));
    buildControl(frame);
  }
  for (const ControlRow& row : layout_.controls) {
    if (row.kind == ControlKind::Frame) continue;
    if (row.kind == ControlKind::Shape || row.kind == ControlKind::Line || row.kind == ControlKind::Timer)
      throw std::invalid_argument("layout: " + std::string(row.name) + " belongs in another table");
    WebControl& control = add(row.name, row.kind, containerOf(row.container));
    control.row = &row;
    control.font = fontOf(fontOfRow(row));
    control.measure = measureOf(fontOfRow(row));
    buildControl(control);
  }
  for (const ShapeRow& row : layout_.shapes) {
    WebControl& shape = add(row.name, ControlKind::Shape, layout_.name);
    shape.shape = &row;
    shape.top = static_cast<float>(row.top);
    buildShape(shape);
  }
  for (const LineRow& row : layout_.lines) buildLine(row, add(row.name, ControlKind::Line, containerOf(row.container)));
  for (const TimerRow& row : layout_.timers) {
    WebControl& timer = add(row.name, ControlKind::Timer, "");
    timer.timer = &row;
    timer.schedule = TickSchedule(row.intervalMs);
  }

  // Each container's elements from the back to the front: the page draws later ones in front.
  for (const Stacked& entry : stackingOrder(layout_)) page::append(entry.name, control(entry.name)->container);

  chain_ = tabChain(layout_);
  applyAccessibility();
  showTabStops();
}

void FormImpl::buildControl(WebControl& control) {
  const ControlRow& row = *control.row;
  const std::string_view id = row.name;
  const int width = toPixels(row.width), height = toPixels(row.height);
  if (control.measure) {
    control.ascent = control.measure->ascent();
    control.lineHeight = control.measure->lineHeight();
  } else {
    const page::FontMetrics metrics = page::fontMetrics(control.font);
    control.ascent = rounded(metrics.ascent);
    control.lineHeight = control.ascent + rounded(metrics.descent);
  }
  const std::string common = placeOf(row) + "font:" + control.font + ";--line:" + px(control.lineHeight) + ";";
  const bool hidden = (row.settings & kHidden) != 0;
  control.visible = !hidden;

  switch (row.kind) {
    case ControlKind::Label: {
      const bool bordered = (row.settings & kSingleBorder) != 0;
      page::create(id, "div", "", bordered ? "control label bordered" : "control label", control.index, control.container);
      std::string outline;
      if (bordered) {
        const Outline edge{row.fore == kDefaultColour ? "#000" : cssColour(row.fore), 0, 0, width - 1, height - 1};
        outline = "--outline-1x:" + outlineLayers(&edge, 1, false) + ";--outline-2x:" + outlineLayers(&edge, 1, true) + ";";
      }
      // A label without a back colour of its own shows the window's.
      page::setStyle(id, common + outline + colourProperty("--back", row.back != kDefaultColour ? row.back : layout_.back) +
                             colourProperty("color", row.fore) +
                             ((row.settings & kCentred) ? "text-align:center;" : ""));
      control.caption = std::string(row.caption);
      showCaption(control);
      break;
    }
    case ControlKind::Frame: {
      page::create(id, "div", "", "control frame", control.index, control.container);
      page::setAttribute(id, "role", "group");
      const int borderTop = row.caption.empty() ? 0 : control.lineHeight / 2;
      page::setStyle(id, common + etchedBorder(width, height, borderTop) + colourProperty("--back", row.back) +
                             colourProperty("color", row.fore));
      if (!row.caption.empty()) {
        page::setLines(id, row.caption);
        const int gap = textWidth(control, row.caption) + 4;
        page::setProperty(id, "--caption-width", px(gap));
      }
      break;
    }
    case ControlKind::TextBox: {
      page::create(id, "input", "text", "control text-box", control.index, control.container);
      page::setStyle(id, common + colourProperty("background-color", row.back) + colourProperty("color", row.fore) +
                             ((row.settings & kCentred) ? "text-align:center;" : "") + (hidden ? "display:none;" : ""));
      page::setAttribute(id, "spellcheck", "false");
      page::setAttribute(id, "autocomplete", "off");
      if (row.settings & kNumeric) page::setAttribute(id, "inputmode", "decimal");
      page::setAttribute(id, "maxlength", std::to_string(kTextBoxMaxLength));
      page::setValue(id, textBoxText(row.caption));
      break;
    }
    case ControlKind::CommandButton: {
      const bool graphical = (row.settings & kGraphical) != 0;
      page::create(id, "button", "button", graphical ? "control button graphical" : "control button", control.index,
                   control.container);
      page::setStyle(id, common + (graphical ? colourProperty("--face", row.back) : std::string()) +
                             colourProperty("color", row.fore) + "--caption-top:" + px((height - control.lineHeight) / 2) +
                             ";--mark:" + focusMark(width - 8, height - 8, row.fore) + ";" + (hidden ? "display:none;" : ""));
      page::setLines(id, row.caption);
      page::setSpoken(id, spokenText(row.caption));
      break;
    }
    case ControlKind::OptionButton: {
      page::create(id, "input", "radio", "control option", control.index, control.container);
      page::setStyle(id, common + colourProperty("background-color", row.back) + "--indicator-top:" +
                             px((height - kIndicatorSize) / 2) + ";--mark:" + focusMark(width, height, row.fore) + ";" +
                             (hidden ? "visibility:hidden;" : ""));
      control.selected = (row.settings & kSelected) != 0;
      page::setChecked(id, control.selected);
      break;
    }
    case ControlKind::VScrollBar: {
      page::create(id, "div", "", "control scroll-bar", control.index, control.container);
      page::setStyle(id, common + "--half:" + px(height / 2) + ";--mark:" + focusMark(width - 4, height - 4, row.fore) + ";" +
                             (hidden ? "visibility:hidden;" : ""));
      page::setAttribute(id, "role", "scrollbar");
      page::setAttribute(id, "aria-orientation", "vertical");
      page::setAttribute(id, "aria-valuemin", std::to_string(row.range.minimum));
      page::setAttribute(id, "aria-valuemax", std::to_string(row.range.maximum));
      control.value = row.range.value;
      page::setAttribute(id, "aria-valuenow", std::to_string(control.value));
      page::setLines(id, "\n"); // the upper and the lower arrow
      break;
    }
    default:
      break;
  }
}

void FormImpl::buildShape(WebControl& control) {
  const ShapeRow& row = *control.shape;
  const int overhang = row.outlineWidth / 2;
  const int width = toPixels(row.width) + 2 * overhang, height = toPixels(row.height) + 2 * overhang;
  page::create(row.name, "div", "", "control shape", control.index, control.container);
  std::string css = "left:" + px(toPixels(row.left) - overhang) + ";width:" + px(width) + ";height:" + px(height) + ";";
  if (row.form == ShapeForm::Circle) {
    css += "--circle:" + circlePicture(row) + ";";
    page::setClass(row.name, "circle", true);
  } else {
    const Colour outline = row.outlineColour == kDefaultColour ? 0 : row.outlineColour;
    const bool allOutline = width <= 2 * row.outlineWidth || height <= 2 * row.outlineWidth;
    if (row.outlineWidth > 0 && allOutline) {
      css += "background:" + cssColour(outline) + ";";
    } else {
      if (row.interior != Interior::Transparent) css += "background:" + cssColour(row.interiorColour) + ";";
      if (row.outlineWidth > 0) css += "border:" + px(row.outlineWidth) + " solid " + cssColour(outline) + ";";
    }
  }
  page::setStyle(row.name, css);
  showTop(control);
}

void FormImpl::buildLine(const LineRow& row, WebControl& control) {
  page::create(row.name, "div", "", "control line", control.index, control.container);
  page::setAttribute(row.name, "aria-hidden", "true");
  // The line's pixels: from end pixel to end pixel, its width centred on them.
  const int x1 = toPixels(row.x1), y1 = toPixels(row.y1), x2 = toPixels(row.x2), y2 = toPixels(row.y2);
  const int half = (row.width - 1) / 2;
  std::string css;
  if (y1 == y2 || x1 == x2) {
    css = place(std::min(x1, x2) - (x1 == x2 ? half : 0), std::min(y1, y2) - (y1 == y2 ? half : 0),
                x1 == x2 ? row.width : std::abs(x2 - x1) + 1, y1 == y2 ? row.width : std::abs(y2 - y1) + 1);
  } else { // a slanting line: a bar turned about its first end pixel's centre
    const double length = std::hypot(x2 - x1, y2 - y1) + 1;
    css = place(x1, y1 - half, 0, row.width) + "width:" + px(length) + ";transform-origin:0.5px " + px(half + 0.5) +
          ";transform:rotate(" + std::to_string(std::atan2(y2 - y1, x2 - x1)) + "rad);";
  }
  page::setStyle(row.name, css + "background:" + cssColour(row.colour) + ";");
}

void FormImpl::applyAccessibility() {
  for (const auto& control : all_) {
    if (control->kind == ControlKind::Line || control->kind == ControlKind::Timer) continue;
    if (control->kind == ControlKind::Shape) page::setAttribute(control->name, "aria-hidden", "true");
  }
  // A layout that lacks a control (tests take controls away) keeps the names of the others.
  for (const AccessibleRow& row : layout_.accessible) {
    WebControl* named = control(row.control);
    if (!named || named->kind == ControlKind::Timer) continue;
    if (named->kind == ControlKind::Shape) {
      page::setAttribute(named->name, "aria-hidden", "");
      page::setAttribute(named->name, "role", "img");
    }
    // A label that the layout names is a readout (the diameter's): a screen reader hears it change.
    if (named->kind == ControlKind::Label && !row.name.empty()) page::setAttribute(named->name, "role", "status");
    if (!row.name.empty()) page::setAttribute(named->name, "aria-label", row.name);
    if (!row.description.empty()) page::setAttribute(named->name, "aria-description", row.description);
  }
  for (const auto& frame : all_)
    if (frame->kind == ControlKind::Frame && frame->row && !frame->row->caption.empty() &&
        !std::any_of(layout_.accessible.begin(), layout_.accessible.end(),
                     [&](const AccessibleRow& row) { return row.control == frame->name && !row.name.empty(); }))
      page::setAttribute(frame->name, "aria-label", frame->row->caption);
}

// ---- What the property steps show ------------------------------------------------------------------

void FormImpl::showCaption(WebControl& label) {
  const ControlRow& row = *label.row;
  const bool bordered = (row.settings & kSingleBorder) != 0;
  const int width = toPixels(row.width) - (bordered ? 2 : 0), height = toPixels(row.height) - (bordered ? 2 : 0);
  const std::string_view caption = label.caption;
  const auto advance = [&](std::size_t start, std::size_t end) { return textWidth(label, caption.substr(start, end - start)); };
  const std::vector<LineRange> ranges = wrapCaption(caption, width, advance);
  std::string lines;
  for (const LineRange& line : ranges) {
    if (!lines.empty() || &line != &ranges.front()) lines += '\n';
    lines += caption.substr(line.start, line.end - line.start);
  }
  int lift = 0;
  const int count = static_cast<int>(ranges.size());
  if (count * label.lineHeight > height) { // the ink is measured only when the lines may be cut
    const std::string_view first = caption.substr(ranges.front().start, ranges.front().end - ranges.front().start);
    const std::string_view last = caption.substr(ranges.back().start, ranges.back().end - ranges.back().start);
    if (label.measure) {
      lift = captionLift(count, label.lineHeight, label.ascent, height, label.measure->ink(first).top,
                         label.measure->ink(last).bottom);
    } else {
      lift = captionLift(count, label.lineHeight, label.ascent, height,
                         -static_cast<int>(std::ceil(page::ink(label.font, first).ascent)),
                         static_cast<int>(std::ceil(page::ink(label.font, last).descent)) - 1);
    }
  }
  page::setProperty(row.name, "--lift", px(-lift));
  page::setLines(row.name, lines);
  page::setSpoken(row.name, spokenText(caption));
}

std::vector<WebControl*> FormImpl::groupOf(const WebControl& option) const {
  std::vector<WebControl*> members;
  for (const auto& control : all_)
    if (control->kind == ControlKind::OptionButton && control->container == option.container) members.push_back(control.get());
  return members;
}

void FormImpl::showSelection(WebControl& option, bool selected) {
  for (WebControl* member : groupOf(option)) {
    const bool after = selectedAfterSet(member->selected, member == &option, selected);
    if (after == member->selected) continue;
    member->selected = after;
    page::setChecked(member->name, after);
  }
  showTabStops();
}

void FormImpl::showVisible(WebControl& control, bool visible) {
  control.visible = visible;
  page::setProperty(control.name, "visibility", visible ? "visible" : "hidden");
  showTabStops();
}

void FormImpl::showTop(WebControl& shape) {
  const ShapeRow& row = *shape.shape;
  const int pixel = toPixels(shape.top) - row.outlineWidth / 2;
  if (!shape.placed) {
    page::setProperty(row.name, "top", px(pixel));
    shape.placed = true;
    shape.placedTop = shape.drawnTop = pixel;
    return;
  }
  if (pixel == shape.drawnTop) return; // a step within the same pixel row shows nothing new
  if (!shape.layered) {
    page::setProperty(row.name, "will-change", "transform");
    shape.layered = true;
  }
  page::setProperty(row.name, "transform", "translateY(" + px(pixel - shape.placedTop) + ")");
  shape.drawnTop = pixel;
}

// Of an option group only its tab stop takes part in the tab chain (the core's rule).
bool FormImpl::isTabStop(const WebControl& stop, std::string_view focused) const {
  if (stop.kind != ControlKind::OptionButton) return true;
  const std::vector<WebControl*> members = groupOf(stop);
  std::vector<GroupMember> state;
  for (const WebControl* member : members)
    state.push_back({member->row->top, member->row->left, member->visible, member->selected, member->name == focused});
  const auto tabStop = groupTabStop(state);
  return tabStop && members[*tabStop] == &stop;
}

// The page's own order follows the chain too, for a browser that moves the focus itself.
void FormImpl::showTabStops() {
  const std::string focused = page::focusedId();
  for (std::size_t i = 0; i < chain_.size(); ++i) {
    const WebControl& stop = *control(chain_[i]->name);
    page::setAttribute(stop.name, "tabindex", isTabStop(stop, focused) ? std::to_string(i + 1) : "-1");
  }
}

void FormImpl::switchTimer(WebControl& timer, bool enabled) {
  switch (timerSwitch(timer.running, enabled)) {
    case TimerSwitch::Start:
      timer.running = true;
      timer.schedule.start(page::now());
      page::armTimer(timer.index, timer.timer->intervalMs, timer.timer->intervalMs);
      break;
    case TimerSwitch::Stop:
      timer.running = false;
      page::cancelTimer(timer.index);
      break;
    case TimerSwitch::Keep: break; // a running timer switched on again keeps its phase
  }
}

void FormImpl::stopTimers() {
  for (const auto& control : all_)
    if (control->kind == ControlKind::Timer && control->running) switchTimer(*control, false);
}

void FormImpl::timerDue(int index) {
  WebControl* timer = at(index);
  if (!timer || timer->kind != ControlKind::Timer || !timer->running) return;
  // The page's repeating timer keeps the pace; it is set anew only when the schedule's phase moves:
  // after a tick held up by more than a whole interval, which is not made up.
  const double now = page::now(), interval = timer->timer->intervalMs;
  const double paced = timer->schedule.due() + interval;
  const double due = timer->schedule.ticked(now);
  if (due != paced) page::armTimer(index, due - now, interval);
  if (WebRuntime::get().ticksHeld) return;
  ++timer->ticks;
  if (timer->tick) deliver(timer->tick);
}

bool FormImpl::fireTick(std::string_view name) {
  WebControl* timer = control(name);
  if (!timer || timer->kind != ControlKind::Timer || !timer->running || WebRuntime::get().exitStatus()) return false;
  ++timer->ticks;
  if (timer->tick) deliver(timer->tick);
  return true;
}

// ---- Events --------------------------------------------------------------------------------------

void FormImpl::on(std::string_view name, Event event, std::function<void()> handler) {
  if (event == Event::Load) {
    load_ = std::move(handler);
    return;
  }
  WebControl* target = control(name);
  if (!target) throw std::invalid_argument("event of unknown control " + std::string(name));
  if (!raises(target->kind, event)) throw std::invalid_argument("control " + std::string(name) + " has no such event");
  switch (event) {
    case Event::Click: target->click = std::move(handler); break;
    case Event::DoubleClick: target->doubleClick = std::move(handler); break;
    case Event::Change: target->change = std::move(handler); break;
    case Event::Tick: target->tick = std::move(handler); break;
    case Event::Load: break;
  }
}

void FormImpl::deliver(const std::function<void()>& handler) { WebRuntime::get().deliver(handler); }

void FormImpl::load() {
  if (load_) deliver(load_);
}

void FormImpl::show() {
  shownForm = this;
  if (!chain_.empty()) page::focus(chain_.front()->name);
  showTabStops();
}

void FormImpl::clicked(int index) {
  WebControl* target = at(index);
  if (!target || WebRuntime::get().exitStatus()) return;
  if (target->kind == ControlKind::OptionButton) showSelection(*target, true); // a click selects, then is raised
  if (target->click) deliver(target->click);
}

void FormImpl::doubleClicked(int index) {
  WebControl* target = at(index);
  if (target && target->doubleClick) deliver(target->doubleClick);
}

bool FormImpl::key(int index, Key key, bool autoRepeat) {
  WebControl* target = at(index);
  if (!target || WebRuntime::get().exitStatus()) return false;
  const KeyAction action = keyAction(target->kind, key, autoRepeat);
  switch (action) {
    case KeyAction::Native: return false;
    case KeyAction::Ignore: return true;
    case KeyAction::Click: clicked(index); return true;
    case KeyAction::ClickOnRelease:
      releaseHeld(); // one control at a time looks pressed: the last that Space went down on
      held_ = target;
      page::setClass(target->name, "held", true);
      return true;
    case KeyAction::FocusPreviousOption:
    case KeyAction::FocusNextOption: {
      const std::vector<WebControl*> members = groupOf(*target);
      std::vector<GroupMember> state;
      for (const WebControl* member : members)
        state.push_back({member->row->top, member->row->left, member->visible, member->selected, member == target});
      const auto here = static_cast<std::size_t>(std::find(members.begin(), members.end(), target) - members.begin());
      if (const auto next = arrowTarget(state, here, action == KeyAction::FocusNextOption)) {
        page::focus(members[*next]->name);
        showTabStops();
      }
      return true;
    }
    default: scroll(*target, action); return true;
  }
}

bool FormImpl::keyReleased(int index, Key key) {
  WebControl* target = at(index);
  if (key != Key::Space || !held_) return false;
  WebControl* held = std::exchange(held_, nullptr);
  page::setClass(held->name, "held", false);
  if (held == target) clicked(index); // let go where it was pressed: the focus stayed on it
  return true;
}

void FormImpl::releaseHeld() {
  if (WebControl* held = std::exchange(held_, nullptr)) page::setClass(held->name, "held", false);
}

bool FormImpl::tab(bool backwards) {
  releaseHeld();
  const std::string focused = page::focusedId();
  int current = -1;
  for (std::size_t i = 0; i < chain_.size(); ++i)
    if (chain_[i]->name == focused) current = static_cast<int>(i);
  const int next = nextTabStop(static_cast<int>(chain_.size()), current, !backwards, [&](int i) {
    const WebControl& stop = *control(chain_[static_cast<std::size_t>(i)]->name);
    return stop.visible && isTabStop(stop, focused);
  });
  if (next < 0) return false;
  page::focus(chain_[static_cast<std::size_t>(next)]->name);
  showTabStops();
  return true;
}

void FormImpl::scroll(WebControl& bar, KeyAction action) {
  const std::optional<int> value = scrolled(bar.row->range, bar.value, action);
  if (!value) return;
  bar.value = *value;
  page::setAttribute(bar.name, "aria-valuenow", std::to_string(bar.value));
  if (bar.change) deliver(bar.change);
}

// The upper half raises the value and the lower half lowers it, at once and then again while held.
void FormImpl::barPressed(int index, bool upper) {
  WebControl* bar = at(index);
  if (!bar || bar->kind != ControlKind::VScrollBar || WebRuntime::get().exitStatus()) return;
  page::focus(bar->name);
  page::setClass(bar->name, upper ? "upper-held" : "lower-held", true);
  heldHalf_ = {index, upper};
  scroll(*bar, upper ? KeyAction::Raise : KeyAction::Lower);
  page::repeatBar(index, upper, kFirstRepeatMs, kRepeatMs);
}

void FormImpl::barRepeated(int index, bool upper) {
  WebControl* bar = at(index);
  if (bar && bar->kind == ControlKind::VScrollBar && !WebRuntime::get().exitStatus())
    scroll(*bar, upper ? KeyAction::Raise : KeyAction::Lower);
}

// A test drives the repeat of a held half itself, as it drives the timers.
void FormImpl::barRepeatDue(int index, bool upper) {
  if (!WebRuntime::get().ticksHeld) barRepeated(index, upper);
}

bool FormImpl::repeatHeldBar() {
  if (heldHalf_.bar < 0) return false;
  barRepeated(heldHalf_.bar, heldHalf_.upper);
  return true;
}

void FormImpl::barReleased(int index) {
  WebControl* bar = at(index);
  if (heldHalf_.bar == index) heldHalf_ = {};
  if (!bar) return;
  page::setClass(bar->name, "upper-held", false);
  page::setClass(bar->name, "lower-held", false);
}

} // namespace forms
