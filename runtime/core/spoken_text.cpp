#include "runtime/core/spoken_text.h"

#include <algorithm>

namespace forms {

std::string spokenText(std::string_view caption) {
  std::string spoken;
  bool blank = false;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const char c = caption[i];
    const bool noBreakSpace = c == '\xC2' && i + 1 < caption.size() && caption[i + 1] == '\xA0';
    if (c == ' ' || (c >= '\t' && c <= '\r') || noBreakSpace) {
      blank = true;
      // Skips the second byte of the two-byte no-break space.
      if (noBreakSpace) ++i;
      continue;
    }
    if (blank && !spoken.empty()) spoken += ' ';
    blank = false;
    spoken += c;
  }
  return spoken;
}

std::string spokenReadout(std::string_view name, std::string_view caption) {
  const std::string shown = spokenText(caption);
  if (name.empty() || shown.empty()) return name.empty() ? shown : std::string(name);
  return std::string(name) + ' ' + shown;
}

std::string spokenLabel(std::string_view name, AccessibleRole role, std::string_view caption) {
  if (role == AccessibleRole::Readout) return spokenReadout(name, caption);
  return name.empty() ? spokenText(caption) : std::string(name);
}

const AccessibleRow* accessibleRowOf(const FormLayout& layout, std::string_view control) {
  for (const AccessibleRow& row : layout.accessible)
    if (row.control == control) return &row;
  return nullptr;
}

namespace {

std::vector<std::string> wordsOf(std::string_view caption) {
  std::vector<std::string> words;
  const std::string spoken = spokenText(caption);
  for (std::size_t start = 0; start < spoken.size();) {
    const std::size_t end = std::min(spoken.find(' ', start), spoken.size());
    words.emplace_back(spoken, start, end - start);
    start = end + 1;
  }
  return words;
}

} // namespace

std::vector<std::string> spokenRows(std::string_view first, std::string_view second, std::string_view pattern) {
  const std::vector<std::string> left = wordsOf(first), right = wordsOf(second);
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
    std::string row(pattern);
    // Both placeholders are found in the pattern before either is filled, so that an item holding
    // "{2}" is not filled again.
    const std::size_t one = row.find("{1}"), two = row.find("{2}");
    if (one != std::string::npos && two != std::string::npos && two < one) {
      row.replace(one, 3, left[i]);
      row.replace(two, 3, right[i]);
    } else {
      if (two != std::string::npos) row.replace(two, 3, right[i]);
      if (one != std::string::npos) row.replace(one, 3, left[i]);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

} // namespace forms
