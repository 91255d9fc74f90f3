#pragma once

// What a screen reader is given of a caption, for every backend: its words in one text, each run of
// blanks, line breaks and no-break spaces one blank, none at the ends. The runs that place the words
// of a caption on the screen (the columns of a table) mean nothing read aloud.

#include "runtime/forms_runtime.h"

#include <string>
#include <string_view>
#include <vector>

namespace forms {

std::string spokenText(std::string_view caption); // UTF-8

// A readout read aloud: its name, then what it shows.
std::string spokenReadout(std::string_view name, std::string_view caption);

// What a screen reader reads of a label: a readout its name and its caption, a label that the
// layout names its name, any other its caption.
std::string spokenLabel(std::string_view name, AccessibleRole role, std::string_view caption);

// The layout's row for a control, or none.
const AccessibleRow* accessibleRowOf(const FormLayout& layout, std::string_view control);

// The rows of a table drawn as two columns of words, one word a row: each row's two words put in
// the pattern for "{1}" and "{2}"; as many rows as the shorter column has words.
std::vector<std::string> spokenRows(std::string_view first, std::string_view second, std::string_view pattern);

} // namespace forms
