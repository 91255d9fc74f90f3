#include "runtime/qt/accessible_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace forms {
namespace {

// The positions between the items of one kind, from 0 to the end of the text, both included. Words
// and sentences are the stretches between the toolkit's starts and ends of items, so a run of blanks
// is an item of its own, as the toolkit's own text controls count them.
std::vector<int> itemEdges(const QString& text, QAccessible::TextBoundaryType boundary, const QList<int>& lineStarts) {
  const int length = static_cast<int>(text.size());
  std::vector<int> edges{0};
  auto finderType = QTextBoundaryFinder::Grapheme;
  switch (boundary) {
    case QAccessible::CharBoundary: break;
    case QAccessible::WordBoundary: finderType = QTextBoundaryFinder::Word; break;
    case QAccessible::SentenceBoundary: finderType = QTextBoundaryFinder::Sentence; break;
    case QAccessible::LineBoundary:
      // A start that repeats, goes backwards or reaches the end is skipped, so no line is empty
      // and item() gets a sorted list to search.
      for (const int start : lineStarts)
        if (start > edges.back() && start < length) edges.push_back(start);
      if (length > 0) edges.push_back(length);
      return edges;
    case QAccessible::ParagraphBoundary:
    case QAccessible::NoBoundary:
      if (length > 0) edges.push_back(length);
      return edges;
  }
  // An empty text keeps its single edge 0; the push after the loop would add 0 a second time.
  if (length == 0) return edges;
  QTextBoundaryFinder finder(finderType, text);
  constexpr auto kItemEdge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
  // Both ends are pushed outside the loop, so it takes inner boundaries only; the finder's -1 when
  // it runs out also stops it. Words of "ab cd" give the edges 0, 2, 3, 5.
  for (qsizetype at = finder.toNextBoundary(); at > 0 && at < length; at = finder.toNextBoundary())
    if (finder.boundaryReasons() & kItemEdge) edges.push_back(static_cast<int>(at));
  edges.push_back(length);
  return edges;
}

QString answer(const QString& text, int start, int end, int* startOffset, int* endOffset) {
  *startOffset = start;
  *endOffset = end;
  return text.mid(start, end - start);
}

} // namespace

int AccessibleText::position(int offset, int length) const {
  if (offset == -1) return length;
  // The cursor still goes through the range check below, so a cursor of -1 counts as outside, not
  // as the end.
  if (offset == -2) offset = cursorPosition();
  return offset >= 0 && offset <= length ? offset : -1;
}

QString AccessibleText::text(int startOffset, int endOffset) const {
  const QString whole = content();
  const int length = static_cast<int>(whole.size());
  // Clamping both ends before subtracting keeps extreme integers from overflowing: on five
  // characters, 2 to the largest integer gives the last three.
  const int start = std::clamp(startOffset, 0, length);
  const int end = std::clamp(endOffset, 0, length);
  return end > start ? whole.mid(start, end - start) : QString();
}

int AccessibleText::characterCount() const { return static_cast<int>(content().size()); }

QString AccessibleText::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                     int* endOffset) const {
  return item(offset, boundary, Side::At, startOffset, endOffset);
}

QString AccessibleText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                         int* endOffset) const {
  return item(offset, boundary, Side::Before, startOffset, endOffset);
}

QString AccessibleText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                        int* endOffset) const {
  return item(offset, boundary, Side::After, startOffset, endOffset);
}

QString AccessibleText::item(int offset, QAccessible::TextBoundaryType boundary, Side side, int* startOffset,
                             int* endOffset) const {
  const QString whole = content();
  const int length = static_cast<int>(whole.size());
  const int at = position(offset, length);
  if (at < 0) return answer({}, -1, -1, startOffset, endOffset);
  // The edges start at 0 and `at` is not negative, so the search below passes at least one edge
  // and its minus one cannot wrap. With edges 0, 2, 3, 5 and `at` 2, it stops at the 3, so i is 1
  // and the item is 2 to 3.
  const std::vector<int> edges = itemEdges(whole, boundary, lineStarts());
  // The item that holds `at` begins at edges[i]; at the end of the text, i is the end's own edge.
  const auto i = static_cast<std::size_t>(std::upper_bound(edges.begin(), edges.end(), at) - edges.begin()) - 1;
  const std::size_t last = edges.size() - 1; // the end of the text
  switch (side) {
    case Side::At:
      if (i == last) return answer({}, length, length, startOffset, endOffset);
      return answer(whole, edges[i], edges[i + 1], startOffset, endOffset);
    case Side::Before:
      if (i == 0) return answer({}, 0, 0, startOffset, endOffset);
      return answer(whole, edges[i - 1], edges[i], startOffset, endOffset);
    case Side::After:
      // Covers both the last item and the end of the text, and keeps edges[i + 2] within the list.
      if (i + 1 >= last) return answer({}, length, length, startOffset, endOffset);
      return answer(whole, edges[i + 1], edges[i + 2], startOffset, endOffset);
  }
  return answer({}, -1, -1, startOffset, endOffset);
}

QString AccessibleText::attributes(int offset, int* startOffset, int* endOffset) const {
  const int length = characterCount();
  if (position(offset, length) < 0) return answer({}, -1, -1, startOffset, endOffset);
  return answer({}, 0, length, startOffset, endOffset);
}

} // namespace forms
