#include "runtime/core/layout_order.h"

#include <algorithm>
#include <stdexcept>

namespace forms {

bool takesFocus(ControlKind kind) {
  return kind == ControlKind::TextBox || kind == ControlKind::CommandButton || kind == ControlKind::OptionButton ||
         kind == ControlKind::VScrollBar;
}

std::vector<const ControlRow*> tabChain(const FormLayout& layout) {
  std::vector<const ControlRow*> chain;
  for (const ControlRow& row : layout.controls)
    if (takesFocus(row.kind) && !(row.settings & kHidden)) chain.push_back(&row);
  // The stable sort keeps rows with equal tab indexes in the order of the table.
  std::stable_sort(chain.begin(), chain.end(),
                   [](const ControlRow* a, const ControlRow* b) { return a->tabIndex < b->tabIndex; });
  return chain;
}

const FontSpec* fontOf(const FormLayout& layout, const ControlRow& row) {
  // Each turn looks at one control and then moves out to the frame named as its container. An
  // empty or unmatched container ends the walk, and the window's font is used.
  const ControlRow* control = &row;
  // At most as many steps out as there are controls: frames that hold each other end the search.
  for (std::size_t step = 0; control && step <= layout.controls.size; ++step) {
    if (control->font) return control->font;
    const std::string_view container = control->container;
    control = nullptr;
    for (const ControlRow& frame : layout.controls)
      if (!container.empty() && frame.name == container && frame.kind == ControlKind::Frame) control = &frame;
  }
  return layout.font;
}

std::vector<const ControlRow*> frameBuildOrder(const FormLayout& layout) {
  std::vector<const ControlRow*> waiting, built;
  for (const ControlRow& row : layout.controls)
    if (row.kind == ControlKind::Frame) waiting.push_back(&row);
  auto isBuilt = [&built](std::string_view name) {
    return std::any_of(built.begin(), built.end(), [name](const ControlRow* row) { return row->name == name; });
  };
  while (!waiting.empty()) {
    // Takes the first frame whose container is already built. If A lies in B and B in the window,
    // B is taken first and A on the next round.
    const auto ready = std::find_if(waiting.begin(), waiting.end(),
                                    [&](const ControlRow* row) { return row->container.empty() || isBuilt(row->container); });
    // No frame is ready, so none ever would be. A container that names no frame at all ends here
    // too.
    if (ready == waiting.end()) throw std::invalid_argument("layout: frames hold each other in a circle");
    built.push_back(*ready);
    waiting.erase(ready);
  }
  return built;
}

// All containers share one list; each container's children keep their relative order when picked
// out of it.
std::vector<Stacked> stackingOrder(const FormLayout& layout) {
  struct Entry {
    Stacked control;
    int nr;
    bool graphical;
  };
  std::vector<Entry> entries;
  for (const ControlRow& row : layout.controls)
    entries.push_back({{row.name, row.container, row.kind}, row.nr, row.kind == ControlKind::Label});
  for (const ShapeRow& row : layout.shapes) entries.push_back({{row.name, "", ControlKind::Shape}, row.nr, true});
  for (const LineRow& row : layout.lines) entries.push_back({{row.name, row.container, ControlKind::Line}, row.nr, true});
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // Graphical entries sort first and so lie at the back. Within a layer, Nr 5 comes before Nr 2,
    // which is drawn later and ends up in front.
    return a.graphical != b.graphical ? a.graphical : a.nr > b.nr;
  });
  std::vector<Stacked> order;
  order.reserve(entries.size());
  for (const Entry& entry : entries) order.push_back(entry.control);
  return order;
}

bool raises(ControlKind kind, Event event) {
  switch (event) {
    case Event::Click: return kind == ControlKind::CommandButton || kind == ControlKind::OptionButton ||
                              kind == ControlKind::Label || kind == ControlKind::Frame;
    case Event::DoubleClick: return kind == ControlKind::Label || kind == ControlKind::Frame;
    case Event::Change: return kind == ControlKind::VScrollBar;
    case Event::Tick: return kind == ControlKind::Timer;
    // No control raises it; FormModel::on takes the window's load before asking here.
    case Event::Load: return false;
  }
  return false;
}

} // namespace forms
