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

// The form that receives the page's events: set by show(), cleared when that form is destroyed,
// null before and after.
FormImpl* shownForm = nullptr;

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int rounded(double pixels) { return static_cast<int>(std::lround(pixels)); }

// std::to_string writes six decimals, and the trailing zeros go: 12.5 gives "12.5px". For 100 the
// erasing stops at the point, which is then dropped too, so the zeros of the whole part stay and
// the result is "100px".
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

// The default colour writes no property at all, which leaves the choice to the page's style sheet
// or to inheritance.
std::string colourProperty(const char* property, Colour colour) {
  return colour == kDefaultColour ? std::string() : std::string(property) + ":" + cssColour(colour) + ";";
}

} // namespace

FormImpl* FormImpl::shown() { return shownForm; }

FormImpl::FormImpl(const FormLayout& layout) : layout_(layout), model_(layout, *this, WebRuntime::get()) {
  page::setTitle(layout.caption);
  // -1 because the window itself is no control and has no number for events.
  page::create(layout.name, "div", "", "window", -1, "");
  page::setStyle(layout.name, colourProperty("background", layout.back) + "font:" + fontOf(layout.font) + ";");
  // The window's element has to exist by now: a control without a container of its own names it as
  // its container.
  model_.build();
  // Each container's elements from the back to the front: the page draws later ones in front.
  for (const Stacked& entry : stackingOrder(layout_)) page::append(entry.name, containerId(*control(entry.name)));
  applyAccessibility();
  // Needs the finished chain of controls; show() does it again once the focus is set.
  showTabStops();
  const Extent extent = layoutExtent(layout);
  page::fitWindow(layout.name, extent.width, extent.height);
  WebRuntime::get().attach(this);
}

FormImpl::~FormImpl() {
  // Stopped first, so that no timer comes due for a form that is going away.
  stopTimers();
  WebRuntime::get().detach(this);
  // Another form may have been shown since; its entry must stay.
  if (shownForm == this) shownForm = nullptr;
}

std::string FormImpl::fontOf(const FontSpec* font) const {
  // The control's own font comes first, then the layout's, then a plain sans-serif.
  const FontSpec chosen = font ? *font : (layout_.font ? *layout_.font : FontSpec{"sans-serif"});
  // A layout that embeds its fonts is drawn with those alone, ahead of the system's.
  const std::string family = layout_.fonts.size != 0 ? std::string(kEmbeddedFamily) + ",sans-serif"
                                                      : "\"" + std::string(chosen.family) + "\",sans-serif";
  // Two weights are used: 700 and above is bold, anything lighter is regular, so 600 comes out as
  // 400.
  return std::string(chosen.weight >= 700 ? "700 " : "400 ") + std::to_string(fontPixels(chosen.points)) + "px " + family;
}

// Text is measured from the embedded font files, as on the desktop, so that every engine breaks the
// captions at the same blanks and sets the lines at the same rows; the canvas measures only the
// system's fonts of a layout that embeds none.
std::optional<TextMeasure> FormImpl::measureOf(const FontSpec* font) const {
  const FontSpec chosen = font ? *font : (layout_.font ? *layout_.font : FontSpec{"sans-serif"});
  const FaceMetrics* face = layout_.fonts.size != 0 ? faceOfWeight(embeddedFaces(), chosen.weight) : nullptr;
  // Without a measure the callers turn to the page's canvas, in textWidth(), buildControl() and
  // showCaption().
  if (!face) return std::nullopt;
  return TextMeasure(*face, fontPixels(chosen.points));
}

int FormImpl::textWidth(const WebControl& control, std::string_view text) const {
  return control.measure ? control.measure->width(text) : rounded(page::textWidth(control.font, text));
}

std::string FormImpl::containerId(const ControlState& control) const {
  // An empty container means that the control lies directly in the window.
  return std::string(control.container.empty() ? layout_.name : control.container);
}

// The model keeps its states as ControlState, but they are made here as WebControl, which is what
// the static_casts in create(), showCaption() and showTop() rely on.
std::unique_ptr<ControlState> FormImpl::makeControl(ControlKind) { return std::make_unique<WebControl>(); }

void FormImpl::create(ControlState& state) {
  auto& control = static_cast<WebControl&>(state);
  if (control.row) {
    const FontSpec* font = forms::fontOf(layout_, *control.row); // a control without one takes its container's
    control.font = fontOf(font);
    control.measure = measureOf(font);
    buildControl(control);
  } else if (control.shape) {
    buildShape(control);
  } else if (control.line) {
    buildLine(*control.line, control);
  }
  if (!control.visible && control.kind != ControlKind::Timer) showVisible(control); // a timer has no element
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

  switch (row.kind) {
    case ControlKind::Label: {
      const bool bordered = (row.settings & kSingleBorder) != 0;
      page::create(id, "div", "", bordered ? "control label bordered" : "control label", control.index, containerId(control));
      std::string outline;
      if (bordered) {
        const Outline edge{row.fore == kDefaultColour ? "#000" : cssColour(row.fore), 0, 0, width - 1, height - 1};
        outline = "--outline-1x:" + outlineLayers(&edge, 1, false) + ";--outline-2x:" + outlineLayers(&edge, 1, true) + ";";
      }
      // A label without a back colour of its own shows the window's.
      page::setStyle(id, common + outline + colourProperty("--back", row.back != kDefaultColour ? row.back : layout_.back) +
                             colourProperty("color", row.fore) +
                             ((row.settings & kCentred) ? "text-align:center;" : ""));
      showCaption(control);
      break;
    }
    case ControlKind::Frame: {
      page::create(id, "div", "", "control frame", control.index, containerId(control));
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
      page::create(id, "input", "text", "control text-box", control.index, containerId(control));
      page::setStyle(id, common + colourProperty("background-color", row.back) + colourProperty("color", row.fore) +
                             ((row.settings & kCentred) ? "text-align:center;" : ""));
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
                   containerId(control));
      page::setStyle(id, common + (graphical ? colourProperty("--face", row.back) : std::string()) +
                             colourProperty("color", row.fore) + "--caption-top:" + px((height - control.lineHeight) / 2) +
                             ";--mark:" + focusMark(width - 8, height - 8, row.fore) + ";");
      page::setLines(id, row.caption);
      page::setSpoken(id, spokenText(row.caption));
      break;
    }
    case ControlKind::OptionButton: {
      page::create(id, "input", "radio", "control option", control.index, containerId(control));
      page::setStyle(id, common + colourProperty("background-color", row.back) + "--indicator-top:" +
                             px((height - kIndicatorSize) / 2) + ";--mark:" + focusMark(width, height, row.fore) + ";");
      page::setChecked(id, control.selected);
      break;
    }
    case ControlKind::VScrollBar: {
      page::create(id, "div", "", "control scroll-bar", control.index, containerId(control));
      page::setStyle(id, common + "--half:" + px(height / 2) + ";--mark:" + focusMark(width - 4, height - 4, row.fore) + ";");
      // A spin button, which screen readers work in their focus mode, so that the arrow keys step
      // the diameter instead of moving the reading position (a scroll bar is left in browse mode).
      page::setAttribute(id, "role", "spinbutton");
      page::setAttribute(id, "aria-valuemin", std::to_string(row.range.minimum));
      page::setAttribute(id, "aria-valuemax", std::to_string(row.range.maximum));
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
  // An outline of 3 pixels has 1 outside the shape's edge and 2 inside, so a shape 100 wide gets
  // an element 102 wide that starts 1 pixel further left.
  const int overhang = row.outlineWidth / 2;
  const int width = toPixels(row.width) + 2 * overhang, height = toPixels(row.height) + 2 * overhang;
  page::create(row.name, "div", "", "control shape", control.index, containerId(control));
  // The top is left out here, because showTop() sets it and keeps track of it.
  std::string css = "left:" + px(toPixels(row.left) - overhang) + ";width:" + px(width) + ";height:" + px(height) + ";";
  if (row.form == ShapeForm::Circle) {
    css += "--circle:" + circlePicture(row) + ";";
    page::setClass(row.name, "circle", true);
  } else {
    const Colour outline = row.outlineColour == kDefaultColour ? 0 : row.outlineColour;
    // When the two outlines meet there is no interior left, and CSS borders would make the element
    // grow. With an outline of 4 an element 6 wide would become 8, so it is filled with the
    // outline's colour instead.
    const bool allOutline = width <= 2 * row.outlineWidth || height <= 2 * row.outlineWidth;
    if (row.outlineWidth > 0 && allOutline) {
      css += "background:" + cssColour(outline) + ";";
    } else {
      if (row.interior != Interior::Transparent) css += "background:" + cssColour(row.interiorColour) + ";";
      if (row.outlineWidth > 0) css += "border:" + px(row.outlineWidth) + " solid " + cssColour(outline) + ";";
    }
  }
  page::setStyle(row.name, css);
  // The first call for this shape, which places it; later calls move it from there.
  showTop(control, control.top);
}

void FormImpl::buildLine(const LineRow& row, WebControl& control) {
  page::create(row.name, "div", "", "control line", control.index, containerId(control));
  page::setAttribute(row.name, "aria-hidden", "true");
  // The line's pixels: from end pixel to end pixel, its width centred on them.
  const int x1 = toPixels(row.x1), y1 = toPixels(row.y1), x2 = toPixels(row.x2), y2 = toPixels(row.y2);
  // For even widths the extra pixel goes below or to the right: width 3 has one pixel on either
  // side, width 4 has one before and two after.
  const int half = (row.width - 1) / 2;
  std::string css;
  if (y1 == y2 || x1 == x2) {
    // Both end pixels count, so a line from 10 to 20 is 11 pixels long. With a width of 3 at row
    // 50 it covers rows 49 to 51.
    css = place(std::min(x1, x2) - (x1 == x2 ? half : 0), std::min(y1, y2) - (y1 == y2 ? half : 0),
                x1 == x2 ? row.width : std::abs(x2 - x1) + 1, y1 == y2 ? row.width : std::abs(y2 - y1) + 1);
  } else { // a slanting line: a bar turned about its first end pixel's centre
    // From end pixel to end pixel as well: 30 across and 40 down gives 50 + 1 = 51.
    const double length = std::hypot(x2 - x1, y2 - y1) + 1;
    // The width of 0 from place() is overridden by the one after it, which may have a fraction. As
    // y grows downwards on the page, the angle from atan2 is already the clockwise one that
    // rotate() takes.
    css = place(x1, y1 - half, 0, row.width) + "width:" + px(length) + ";transform-origin:0.5px " + px(half + 0.5) +
          ";transform:rotate(" + std::to_string(std::atan2(y2 - y1, x2 - x1)) + "rad);";
  }
  page::setStyle(row.name, css + "background:" + cssColour(row.colour) + ";");
}

namespace {

// What a screen reader reads of a label; the columns of a table are read in its rows.
std::string spokenOf(const FormLayout& layout, std::string_view name, std::string_view caption) {
  for (const AccessibleTable& table : layout.tables)
    if (table.firstColumn == name || table.secondColumn == name) return {};
  const AccessibleRow* row = accessibleRowOf(layout, name);
  return row ? spokenLabel(row->name, row->role, caption) : spokenText(caption);
}

} // namespace

void FormImpl::applyAccessibility() {
  for (const auto& control : model_.all()) {
    if (control->kind == ControlKind::Line || control->kind == ControlKind::Timer) continue;
    if (control->kind == ControlKind::Shape) page::setAttribute(control->name, "aria-hidden", "true");
  }
  // A layout that lacks a control (tests take controls away) keeps the names of the others.
  for (const AccessibleRow& row : layout_.accessible) {
    ControlState* named = control(row.control);
    if (!named || named->kind == ControlKind::Timer) continue;
    if (named->kind == ControlKind::Shape) {
      page::setAttribute(named->name, "aria-hidden", "");
      page::setAttribute(named->name, "role", "img");
    }
    // (a label's name is in its spoken text; a readout is not a live region: the bar that sets it
    // says the new value already)
    if (named->kind != ControlKind::Label && !row.name.empty()) page::setAttribute(named->name, "aria-label", row.name);
    if (row.role == AccessibleRole::Heading) {
      page::setAttribute(named->name, "role", "heading");
      page::setAttribute(named->name, "aria-level", "1");
    }
    if (!row.description.empty()) page::setAttribute(named->name, "aria-description", row.description);
  }
  // What a screen reader is told unasked: two slots of a live region, written in turn, so that the
  // same text twice is a new text each time.
  page::create("forms-announce", "div", "", "spoken", -1, "");
  page::setAttribute("forms-announce", "aria-live", "polite");
  // (each slot's text is there, empty, from the start: a screen reader hears a text put into a
  // live region, not always one that comes with a new element)
  for (const char* slot : {"forms-announce-1", "forms-announce-2"}) {
    page::create(slot, "div", "", "", -1, "forms-announce");
    page::setSpoken(slot, "");
  }
  // A table is a list of its rows, each one text; its columns are not read apart from them.
  for (const AccessibleTable& table : layout_.tables) {
    ControlState* first = control(table.firstColumn);
    ControlState* second = control(table.secondColumn);
    if (!first || !second) continue;
    page::setAttribute(first->name, "role", "list");
    if (const AccessibleRow* row = accessibleRowOf(layout_, first->name); row && !row->name.empty())
      page::setAttribute(first->name, "aria-label", row->name);
    page::setAttribute(second->name, "aria-hidden", "true");
    const std::vector<std::string> rows = spokenRows(first->caption, second->caption, table.row);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string id = std::string(first->name) + "-row" + std::to_string(i + 1);
      page::create(id, "span", "", "spoken", first->index, first->name);
      page::setAttribute(id, "role", "listitem");
      page::setSpoken(id, rows[i]);
    }
  }
  for (const auto& frame : model_.all())
    if (frame->kind == ControlKind::Frame && frame->row && !frame->row->caption.empty() &&
        !std::any_of(layout_.accessible.begin(), layout_.accessible.end(),
                     [&](const AccessibleRow& row) { return row.control == frame->name && !row.name.empty(); }))
      page::setAttribute(frame->name, "aria-label", frame->row->caption);
}

void FormImpl::announce(const std::string& text) {
  page::setSpoken(announcedSecond_ ? "forms-announce-1" : "forms-announce-2", "");
  page::setSpoken(announcedSecond_ ? "forms-announce-2" : "forms-announce-1", text);
  announcedSecond_ = !announcedSecond_;
}

std::string FormImpl::textOf(const ControlState& control) const {
  return control.kind == ControlKind::TextBox ? page::value(control.name) : control.caption;
}

// ---- What the property steps show ------------------------------------------------------------------

void FormImpl::showCaption(ControlState& state) {
  auto& label = static_cast<WebControl&>(state);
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
  page::setSpoken(row.name, spokenOf(layout_, label.name, caption));
}

void FormImpl::showSelected(ControlState& option) { page::setChecked(option.name, option.selected); }

// Hidden at start or later, of whatever kind, the same way: a hidden frame hides what it holds.
void FormImpl::showVisible(ControlState& control) { page::setClass(control.name, "hidden", !control.visible); }

void FormImpl::showTop(ControlState& state, float) {
  auto& shape = static_cast<WebControl&>(state);
  const ShapeRow& row = *shape.shape;
  // The element starts above the shape by the outline's outer half, as in buildShape().
  const int pixel = toPixels(shape.top) - row.outlineWidth / 2;
  // The first call sets the real top. Later ones shift the element from there by a transform,
  // which spares the page a new layout at each step: placed at 100 and moved to 140, it is shifted
  // by 40.
  if (!shape.placed) {
    page::setProperty(row.name, "top", px(pixel));
    shape.placed = true;
    shape.placedTop = shape.drawnTop = pixel;
    return;
  }
  if (pixel == shape.drawnTop) return; // a step within the same pixel row shows nothing new
  if (!shape.layered) {
    // Asked for at the first move, so that shapes that stay where they are take no layer of their
    // own.
    page::setProperty(row.name, "will-change", "transform");
    shape.layered = true;
  }
  page::setProperty(row.name, "transform", "translateY(" + px(pixel - shape.placedTop) + ")");
  shape.drawnTop = pixel;
}

void FormImpl::showValue(ControlState& bar) { page::setAttribute(bar.name, "aria-valuenow", std::to_string(bar.value)); }

void FormImpl::showHeld(ControlState& control) {
  if (control.kind != ControlKind::VScrollBar) {
    page::setClass(control.name, "held", control.keyHeld);
    return;
  }
  page::setClass(control.name, "upper-held", control.barHalf > 0 && !control.barAway);
  page::setClass(control.name, "lower-held", control.barHalf < 0 && !control.barAway);
}

void FormImpl::showTextSelection(ControlState& box, int anchor, int caret) { page::selectText(box.name, anchor, caret); }

void FormImpl::showTabStops() {
  // Read once for the whole chain, since whether a control is a tab stop can depend on which one
  // has the focus.
  const std::string focused = page::focusedId();
  const auto& chain = model_.chain();
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const ControlState& stop = *control(chain[i]->name);
    // Numbers start at 1, because 0 would put an element after the numbered ones. -1 keeps a
    // control out of the tab order but still lets it take the focus.
    page::setAttribute(stop.name, "tabindex", model_.isTabStop(stop, focused) ? std::to_string(i + 1) : "-1");
  }
}

std::string FormImpl::focusedName() const { return page::focusedId(); }

void FormImpl::focus(ControlState& control) { page::focus(control.name); }

double FormImpl::now() const { return page::now(); }

void FormImpl::armTimer(ControlState& timer, double firstMs) {
  // The first wait is given apart from the interval, so it may differ from the ones that follow.
  page::armTimer(timer.index, firstMs, timer.timer->intervalMs);
}

void FormImpl::cancelTimer(ControlState& timer) { page::cancelTimer(timer.index); }

void FormImpl::repeatBar(ControlState& bar, double firstMs, double thenMs) {
  page::repeatBar(bar.index, bar.barHalf > 0, firstMs, thenMs);
}

// ---- The page's events -------------------------------------------------------------------------------

void FormImpl::show() {
  shownForm = this;
  if (!model_.chain().empty()) page::focusAtStart(model_.chain().front()->name);
  showTabStops();
}

void FormImpl::clicked(int index) {
  // A number without a control is dropped, here and in the other events below.
  if (WebControl* target = at(index)) model_.clicked(*target);
}

void FormImpl::press(int index) {
  if (WebControl* target = at(index)) model_.press(*target);
}

void FormImpl::pointerPressed(int index, double ms, int x, int y, const DoubleClickReach& reach) {
  if (WebControl* target = at(index)) model_.pointerPressed(*target, ms, x, y, reach);
}

void FormImpl::pointerReleased(int index, bool inside) {
  if (WebControl* target = at(index)) model_.pointerReleased(*target, inside);
}

bool FormImpl::key(int index, Key key, bool autoRepeat) {
  WebControl* target = at(index);
  // False, also when there is no such control, leaves the key to the page.
  return target && model_.key(*target, key, autoRepeat);
}

bool FormImpl::keyReleased(int index, Key key) {
  WebControl* target = at(index);
  return target && model_.keyReleased(*target, key);
}

void FormImpl::releaseHeld() { model_.releaseKey(); }

bool FormImpl::tab(bool backwards) { return model_.tab(backwards); }

void FormImpl::barPressed(int index, bool upper) {
  if (WebControl* bar = at(index)) model_.barPressed(*bar, upper);
}

void FormImpl::wheel(int index, int delta) {
  if (WebControl* bar = at(index)) model_.wheel(*bar, delta);
}

// The half that is held is the model's: a repeat that comes after its release steps nothing.
void FormImpl::barRepeatDue(int index, bool) {
  if (WebControl* bar = at(index)) model_.barRepeatDue(*bar);
}

bool FormImpl::repeatHeldBar() { return model_.repeatHeldBar(); }

void FormImpl::barPointer(int index, int half) {
  if (WebControl* bar = at(index)) model_.barPointer(*bar, half);
}

void FormImpl::barReleased(int index) {
  if (WebControl* bar = at(index)) model_.barReleased(*bar);
}

void FormImpl::timerDue(int index) {
  if (WebControl* timer = at(index)) model_.timerDue(*timer);
}

} // namespace forms
