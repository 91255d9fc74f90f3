// The page's side of the browser backend played at build time, under Node: the DOM operations of
// the window's start applied to elements of its own, and the window as it stands once it is shown
// written to standard output as HTML. That is the window's first frame, which the page shows while
// its program starts (make_page.py puts it into the file; module.js takes it away as the program
// builds its own).
//
// A start that asks the browser anything that only a browser can answer (the canvas's measure of a
// system font) or that opens a dialog cannot be played here: then nothing is written, and the page
// starts without a first frame of its own.

#include "runtime/web/page.h"

#include "runtime/web/element_shape.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace forms::page {
namespace {

struct Element {
  std::string tag;
  std::vector<std::pair<std::string, std::string>> attributes; // in the order first set
  std::vector<std::pair<std::string, std::string>> style;      // the declarations of the inline style
  std::string text;                                            // for an element without children
  std::vector<Element*> children;
  Element* parent = nullptr;
};

struct Document {
  std::deque<Element> elements;
  std::map<std::string, Element*, std::less<>> byId;
  Element body;
  std::string focused;
  bool playable = true;
};

Document& document() {
  static Document page;
  return page;
}

Element& newElement(std::string tag) {
  Element& element = document().elements.emplace_back();
  element.tag = std::move(tag);
  return element;
}

Element& byId(std::string_view id) {
  Document& page = document();
  const auto found = page.byId.find(id);
  if (found != page.byId.end()) return *found->second;
  // An id the program never made: a fault of the program that the browser would report; here the
  // start is not played.
  page.playable = false;
  static Element nowhere;
  nowhere = {};
  return nowhere;
}

void setAttributeOf(Element& element, std::string_view name, std::string_view value) {
  for (auto& [key, old] : element.attributes) {
    if (key == name) {
      old = value;
      return;
    }
  }
  element.attributes.emplace_back(name, value);
}

void removeAttributeOf(Element& element, std::string_view name) {
  auto& list = element.attributes;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& attribute) { return attribute.first == name; }),
             list.end());
}

const std::string* attributeOf(const Element& element, std::string_view name) {
  for (const auto& [key, value] : element.attributes)
    if (key == name) return &value;
  return nullptr;
}

void appendTo(Element& parent, Element& child) {
  if (child.parent) {
    auto& siblings = child.parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &child), siblings.end());
  }
  parent.children.push_back(&child);
  child.parent = &parent;
}

// The class list as the DOM's classList.toggle leaves it: a class already there (or already
// missing) leaves the attribute as it was, else its classes are written once each.
void toggleClassOf(Element& element, std::string_view cssClass, bool on) {
  const std::string* old = attributeOf(element, "class");
  std::vector<std::string> classes;
  for (std::size_t start = 0; old && start < old->size();) {
    std::size_t end = old->find(' ', start);
    if (end == std::string::npos) end = old->size();
    const std::string name = old->substr(start, end - start);
    if (!name.empty() && std::find(classes.begin(), classes.end(), name) == classes.end()) classes.push_back(name);
    start = end + 1;
  }
  const auto found = std::find(classes.begin(), classes.end(), cssClass);
  if ((found != classes.end()) == on) return;
  if (on) classes.emplace_back(cssClass);
  else classes.erase(found);
  std::string joined;
  for (const std::string& name : classes) joined += (joined.empty() ? "" : " ") + name;
  setAttributeOf(element, "class", joined);
}

// The recorded document, for the page's shape (element_shape.h).
struct Recorded {
  using Node = Element*;
  Node body() { return &document().body; }
  Node byId(std::string_view id) { return &forms::page::byId(id); }
  Node make(std::string_view tag) { return &newElement(std::string(tag)); }
  Node part(Node parent, std::string_view cssClass) {
    for (Element* child : parent->children) {
      const std::string* value = attributeOf(*child, "class");
      if (value && *value == cssClass) return child;
    }
    return nullptr;
  }
  bool none(Node node) { return node == nullptr; }
  void append(Node parent, Node child) { appendTo(*parent, *child); }
  void prepend(Node parent, Node child) {
    appendTo(*parent, *child);
    parent->children.pop_back();
    parent->children.insert(parent->children.begin(), child);
  }
  void set(Node node, std::string_view name, std::string_view value) {
    setAttributeOf(*node, name, value);
    if (name == "id") document().byId.emplace(std::string(value), node);
  }
  void remove(Node node, std::string_view name) { removeAttributeOf(*node, name); }
  void setText(Node node, std::string_view text) {
    node->text = text;
    node->children.clear();
  }
  void toggleClass(Node node, std::string_view cssClass, bool on) { toggleClassOf(*node, cssClass, on); }
};

// The declarations of a style's text, split at the semicolons outside quotes and brackets.
std::vector<std::pair<std::string, std::string>> declarations(std::string_view css) {
  std::vector<std::pair<std::string, std::string>> found;
  const auto add = [&](std::string_view declaration) {
    const auto colon = declaration.find(':');
    if (colon == std::string_view::npos) return;
    const auto trimmed = [](std::string_view text) {
      while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
      return std::string(text);
    };
    found.emplace_back(trimmed(declaration.substr(0, colon)), trimmed(declaration.substr(colon + 1)));
  };
  char quote = 0;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < css.size(); ++i) {
    const char c = css[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ';' && depth == 0) {
      add(css.substr(start, i - start));
      start = i + 1;
    }
  }
  add(css.substr(start));
  return found;
}

void escapedInto(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += c;
    }
  }
}

void appendHtml(std::string& out, const Element& element) {
  const Document& page = document();
  out += '<';
  out += element.tag;
  for (const auto& [name, value] : element.attributes) {
    out += ' ';
    out += name;
    out += "=\"";
    escapedInto(out, value);
    out += '"';
  }
  if (!element.style.empty()) {
    std::string css;
    for (const auto& [property, value] : element.style) css += property + ':' + value + ';';
    out += " style=\"";
    escapedInto(out, css);
    out += '"';
  }
  // The focus that the program gives at its start is there before the program runs: the start
  // script gives it (not autofocus, which a frame's page may not take; see start.js).
  const std::string* id = attributeOf(element, "id");
  if (id && *id == page.focused) out += " data-autofocus";
  out += '>';
  if (element.tag == "input") return; // a void element
  escapedInto(out, element.text);
  for (const Element* child : element.children) appendHtml(out, *child);
  out += "</";
  out += element.tag;
  out += '>';
}

} // namespace

void create(std::string_view id, std::string_view tag, std::string_view type, std::string_view cssClass, int index,
            std::string_view parent) {
  Recorded page;
  shape::create(page, id, tag, type, cssClass, index, parent);
}

void append(std::string_view id, std::string_view parent) {
  Recorded page;
  shape::append(page, id, parent);
}

void setStyle(std::string_view id, std::string_view css) { byId(id).style = declarations(css); }

void setProperty(std::string_view id, std::string_view property, std::string_view value) {
  auto& style = byId(id).style;
  for (auto it = style.begin(); it != style.end(); ++it) {
    if (it->first != property) continue;
    if (value.empty()) style.erase(it);
    else it->second = value;
    return;
  }
  if (!value.empty()) style.emplace_back(property, value);
}

void setAttribute(std::string_view id, std::string_view name, std::string_view value) {
  Recorded page;
  shape::setAttribute(page, id, name, value);
}

void setLines(std::string_view id, std::string_view lines) {
  Recorded page;
  shape::setLines(page, id, lines);
}

void setSpoken(std::string_view id, std::string_view text) {
  Recorded page;
  shape::setSpoken(page, id, text);
}

void setValue(std::string_view id, std::string_view text) { setAttributeOf(byId(id), "value", text); }

std::string value(std::string_view id) {
  const std::string* text = attributeOf(byId(id), "value");
  return text ? *text : std::string();
}

void setChecked(std::string_view id, bool checked) {
  if (checked) setAttributeOf(byId(id), "checked", "");
  else removeAttributeOf(byId(id), "checked");
}

void setClass(std::string_view id, std::string_view cssClass, bool on) {
  Recorded page;
  shape::setClass(page, id, cssClass, on);
}

void focus(std::string_view id) {
  byId(id);
  document().focused = id;
}

void focusAtStart(std::string_view id) { focus(id); }

std::string focusedId() { return document().focused; }

void setState(std::string_view state) {
  if (state != "ready" || !document().playable) return;
  std::string out;
  for (const Element* element : document().body.children) appendHtml(out, *element);
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

void fitWindow(std::string_view id, int width, int height) {
  Recorded page;
  shape::setExtent(page, id, width, height);
}

// What only the browser has, or what the first frame would not show: the start is not played.
void stopped() { document().playable = false; }
void showDialog(std::string_view, std::string_view, std::string_view) { document().playable = false; }
void waitForDialog(std::string_view) {}
bool dialogWaiting() { return false; }
double textWidth(std::string_view, std::string_view) {
  document().playable = false;
  return 0;
}
FontMetrics fontMetrics(std::string_view) {
  document().playable = false;
  return {0, 0};
}
Ink ink(std::string_view, std::string_view) {
  document().playable = false;
  return {0, 0};
}

// The file carries its title already, and time does not pass before the first frame.
void setTitle(std::string_view) {}
void setReports(std::string_view, std::string_view) {}
double now() { return 0; }
void armTimer(int, double, double) {}
void cancelTimer(int) {}
void repeatBar(int, bool, double, double) {}
void selectText(std::string_view, int, int) {} // the first frame shows no selection

} // namespace forms::page
