#pragma once

#include "runtime/forms_runtime.h"

namespace forms {

// Registers the font files that a program embeds under the resource prefix "/fonts", once each per
// process, and puts their families first among the stand-ins for the Windows families that layouts
// name. A file that is not embedded or holds no font is a fault of the program: invalid_argument.
void registerEmbeddedFonts(Rows<std::string_view> files);

} // namespace forms
