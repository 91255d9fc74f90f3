// The window's elements on the page, built once as the form is made: the window's own, one for each
// control at its layout's place, in its font and colours, stacked in the layout's drawing order, and
// what a screen reader is told of them. What the form's rules change later the view shows
// (web_form.cpp).

#include "runtime/web/web_form.h"

#include "runtime/core/font_faces.h"
#include "runtime/core/layout_extent.h"
#include "runtime/core/layout_order.h"
#include "runtime/core/scroll_bar_halves.h"
#include "runtime/core/spoken_text.h"
#include "runtime/core/text_limit.h"
#include "runtime/core/units.h"
#include "runtime/web/page.h"
#include "runtime/web/runtime.h"
#include "runtime/web/styles.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace forms {
namespace {

int rounded(double pixels) { return static_cast<int>(std::lround(pixels)); }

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

WebForm::WebForm(const FormLayout& layout) : layout_(layout), model_(layout, *this, WebRuntime::get()) {
  page::setTitle(layout.caption);
  page::create(layout.name, "div", "", "window", -1, "");
  page::setStyle(layout.name, colourProperty("background", layout.back) + "font:" + fontOf(layout.font) + ";");
  model_.build();
  // Each container's elements from the back to the front: the page draws later ones in front.
  for (const Stacked& entry : stackingOrder(layout_)) page::append(entry.name, containerId(*control(entry.name)));
  applyAccessibility();
  showTabStops();
  const Extent extent = layoutExtent(layout);
  page::fitWindow(layout.name, extent.width, extent.height);
  WebRuntime::get().attach(this);
}

std::string WebForm::fontOf(const FontSpec* font) const {
  const FontSpec chosen = font ? *font : (layout_.font ? *layout_.font : FontSpec{"sans-serif"});
  // A layout that embeds its fonts is drawn with those alone, ahead of the system's.
  const std::string family = layout_.fonts.size != 0 ? std::string(kEmbeddedFamily) + ",sans-serif"
                                                      : "\"" + std::string(chosen.family) + "\",sans-serif";
  return std::string(chosen.weight >= 700 ? "700 " : "400 ") + std::to_string(fontPixels(chosen.points)) + "px " + family;
}

// Text is measured from the embedded font files, as on the desktop, so that every engine breaks the
// captions at the same blanks and sets the lines at the same rows; the canvas measures only the
// system's fonts of a layout that embeds none.
std::optional<TextMeasure> WebForm::measureOf(const FontSpec* font) const {
  const FontSpec chosen = font ? *font : (layout_.font ? *layout_.font : FontSpec{"sans-serif"});
  const FaceMetrics* face = layout_.fonts.size != 0 ? faceOfWeight(embeddedFaces(), chosen.weight) : nullptr;
  if (!face) return std::nullopt;
  return TextMeasure(*face, fontPixels(chosen.points));
}

int WebForm::textWidth(const WebControl& control, std::string_view text) const {
  return control.measure ? control.measure->width(text) : rounded(page::textWidth(control.font, text));
}

std::string WebForm::containerId(const ControlState& control) const {
  return std::string(control.container.empty() ? layout_.name : control.container);
}

std::unique_ptr<ControlState> WebForm::makeControl(ControlKind) { return std::make_unique<WebControl>(); }

void WebForm::create(ControlState& state) {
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

void WebForm::buildControl(WebControl& control) {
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
      page::setStyle(id, common + "--half:" + px(barMiddle(height)) + ";--mark:" + focusMark(width - 4, height - 4, row.fore) + ";");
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

void WebForm::buildShape(WebControl& control) {
  const ShapeRow& row = *control.shape;
  const int overhang = row.outlineWidth / 2;
  const int width = toPixels(row.width) + 2 * overhang, height = toPixels(row.height) + 2 * overhang;
  page::create(row.name, "div", "", "control shape", control.index, containerId(control));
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
  showTop(control, control.top);
}

void WebForm::buildLine(const LineRow& row, WebControl& control) {
  page::create(row.name, "div", "", "control line", control.index, containerId(control));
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

void WebForm::applyAccessibility() {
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

} // namespace forms
