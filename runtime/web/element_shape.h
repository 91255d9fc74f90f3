#pragma once

// The shape of the page's elements, written once for the two documents that build them: the
// browser's (page.cpp) and the one that the window's first frame is played into at build time
// (page_recorder.cpp). The first frame stands in for the page until its program has built its own
// elements, so the two must be alike to the attribute. The page's own scripts and style read the
// same names: events.js the control's number, start.js the window's extent, page.css the parts.
//
// A Document gives its elements as Nodes and these steps of the DOM, no more:
//   Node body();                                       the page's body
//   Node byId(std::string_view id);                    the element of that id
//   Node make(std::string_view tag);                   a new element, in no parent yet
//   Node part(Node parent, std::string_view cssClass); its child of that class, or a Node that none() says is none
//   bool none(Node node);
//   void append(Node parent, Node child);              put last among the parent's children (moved there)
//   void prepend(Node parent, Node child);             put first among them
//   void set(Node node, std::string_view name, std::string_view value);  an attribute
//   void remove(Node node, std::string_view name);     an attribute taken away
//   void setText(Node node, std::string_view text);    its text, in place of its children
//   void toggleClass(Node node, std::string_view cssClass, bool on);     as the DOM's classList.toggle

#include <string>
#include <string_view>

namespace forms::page::shape {

// Every element that the program makes: its control's name as its id, its type and class where it
// has them, and the control's number, by which the page's events name it (-1 for none).
inline constexpr std::string_view kControl = "data-control";

// The two parts of a control's element that the page draws a caption with: its lines for the eye,
// before everything else it holds (hidden from screen readers), and the text a screen reader reads,
// in one piece, after everything else.
struct Part {
  std::string_view tag, cssClass;
  bool first;      // made first among the element's children, else last
  bool forTheEye;  // hidden from screen readers
};
inline constexpr Part kLines{"div", "lines", true, true};
inline constexpr std::string_view kLine = "div"; // one line of the lines, in order
inline constexpr Part kSpoken{"span", "spoken", false, false};

// How far the window's controls reach (CSS pixels), on the window's element, for the page's fit.
inline constexpr std::string_view kWidth = "data-width", kHeight = "data-height";

template <class Document>
void create(Document& document, std::string_view id, std::string_view tag, std::string_view type,
            std::string_view cssClass, int index, std::string_view parent) {
  const auto element = document.make(tag);
  document.set(element, "id", id);
  if (!type.empty()) document.set(element, "type", type);
  if (!cssClass.empty()) document.set(element, "class", cssClass);
  document.set(element, kControl, std::to_string(index));
  document.append(parent.empty() ? document.body() : document.byId(parent), element);
}

// Moved to the end of its container's elements: the page draws later ones in front.
template <class Document>
void append(Document& document, std::string_view id, std::string_view parent) {
  document.append(document.byId(parent), document.byId(id));
}

// An empty value takes the attribute away.
template <class Document>
void setAttribute(Document& document, std::string_view id, std::string_view name, std::string_view value) {
  const auto element = document.byId(id);
  if (value.empty()) document.remove(element, name);
  else document.set(element, name, value);
}

template <class Document>
void setClass(Document& document, std::string_view id, std::string_view cssClass, bool on) {
  document.toggleClass(document.byId(id), cssClass, on);
}

// The element's part, made the first time it is asked for.
template <class Document>
auto partOf(Document& document, std::string_view id, const Part& kind) {
  const auto element = document.byId(id);
  auto part = document.part(element, kind.cssClass);
  if (!document.none(part)) return part;
  part = document.make(kind.tag);
  document.set(part, "class", kind.cssClass);
  if (kind.forTheEye) document.set(part, "aria-hidden", "true"); // a screen reader reads the spoken part
  if (kind.first) document.prepend(element, part);
  else document.append(element, part);
  return part;
}

// A caption's lines, separated by '\n'.
template <class Document>
void setLines(Document& document, std::string_view id, std::string_view lines) {
  const auto box = partOf(document, id, kLines);
  document.setText(box, "");
  for (std::size_t start = 0;;) {
    const std::size_t end = lines.find('\n', start);
    const auto line = document.make(kLine);
    document.setText(line, lines.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    document.append(box, line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

template <class Document>
void setSpoken(Document& document, std::string_view id, std::string_view text) {
  document.setText(partOf(document, id, kSpoken), text);
}

template <class Document>
void setExtent(Document& document, std::string_view id, int width, int height) {
  const auto window = document.byId(id);
  document.set(window, kWidth, std::to_string(width));
  document.set(window, kHeight, std::to_string(height));
}

} // namespace forms::page::shape
