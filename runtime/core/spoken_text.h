#pragma once

// What a screen reader is given of a caption, for every backend: its words in one text, each run of
// blanks, line breaks and no-break spaces one blank, none at the ends. The runs that place the words
// of a caption on the screen (the columns of a table) mean nothing read aloud.

#include <string>
#include <string_view>

namespace forms {

std::string spokenText(std::string_view caption); // UTF-8

} // namespace forms
