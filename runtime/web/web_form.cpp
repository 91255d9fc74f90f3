// The view of a Form on the page: the window shown, and what the form's rules change, shown on the
// elements that form_elements.cpp builds; the page's events are input.cpp's.

#include "runtime/web/web_form.h"

#include "runtime/core/caption_wrap_rule.h"
#include "runtime/core/spoken_text.h"
#include "runtime/core/units.h"
#include "runtime/web/page.h"
#include "runtime/web/runtime.h"
#include "runtime/web/styles.h"

#include <cmath>
#include <string>
#include <utility>

namespace forms {
namespace {

WebForm* shownForm = nullptr;

// What a screen reader reads of a label; the columns of a table are read in its rows.
std::string spokenOf(const FormLayout& layout, std::string_view name, std::string_view caption) {
  for (const AccessibleTable& table : layout.tables)
    if (table.firstColumn == name || table.secondColumn == name) return {};
  const AccessibleRow* row = accessibleRowOf(layout, name);
  return row ? spokenLabel(row->name, row->role, caption) : spokenText(caption);
}

} // namespace

WebForm* WebForm::shown() { return shownForm; }

WebForm::~WebForm() {
  stopTimers();
  WebRuntime::get().detach(this);
  if (shownForm == this) shownForm = nullptr;
}

void WebForm::show() {
  shownForm = this;
  if (const ControlState* first = model_.startFocus()) page::focusAtStart(first->name);
  showTabStops();
}

void WebForm::announce(const std::string& text) {
  page::setSpoken(announcedSecond_ ? "forms-announce-1" : "forms-announce-2", "");
  page::setSpoken(announcedSecond_ ? "forms-announce-2" : "forms-announce-1", text);
  announcedSecond_ = !announcedSecond_;
}

std::string WebForm::textOf(const ControlState& control) const {
  return control.kind == ControlKind::TextBox ? page::value(control.name) : control.caption;
}

// ---- What the property steps show ------------------------------------------------------------------

void WebForm::showCaption(ControlState& state) {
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

void WebForm::showSelected(ControlState& option) { page::setChecked(option.name, option.selected); }

// Hidden at start or later, of whatever kind, the same way: a hidden frame hides what it holds.
void WebForm::showVisible(ControlState& control) { page::setClass(control.name, "hidden", !control.visible); }

void WebForm::showTop(ControlState& state, float) {
  auto& shape = static_cast<WebControl&>(state);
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

void WebForm::showValue(ControlState& bar) { page::setAttribute(bar.name, "aria-valuenow", std::to_string(bar.value)); }

void WebForm::showHeld(ControlState& control) {
  if (control.kind != ControlKind::VScrollBar) {
    page::setClass(control.name, "held", control.shownPressed());
    return;
  }
  page::setClass(control.name, "upper-held", control.barHalf > 0 && !control.barAway);
  page::setClass(control.name, "lower-held", control.barHalf < 0 && !control.barAway);
}

void WebForm::showTextSelection(ControlState& box, int anchor, int caret) { page::selectText(box.name, anchor, caret); }

void WebForm::showTabStops() {
  const std::string focused = page::focusedId();
  const auto& chain = model_.chain();
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const ControlState& stop = *control(chain[i]->name);
    page::setAttribute(stop.name, "tabindex", model_.isTabStop(stop, focused) ? std::to_string(i + 1) : "-1");
  }
}

std::string WebForm::focusedName() const { return page::focusedId(); }

void WebForm::focus(ControlState& control) { page::focus(control.name); }

double WebForm::now() const { return page::now(); }

void WebForm::armTimer(ControlState& timer, double firstMs) {
  page::armTimer(timer.index, firstMs, timer.timer->intervalMs);
}

void WebForm::cancelTimer(ControlState& timer) { page::cancelTimer(timer.index); }

void WebForm::repeatBar(ControlState& bar, double firstMs, double thenMs) {
  page::repeatBar(bar.index, bar.barHalf > 0, firstMs, thenMs);
}

} // namespace forms
