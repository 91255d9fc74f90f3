#pragma once

#include <string_view>

namespace forms {

// Shows the toolkit's own texts (context menus, dialog buttons) in the given language, from the
// toolkit's translations installed with it, whatever the user's locale; once per process. Without
// the translation the texts stay in English and a warning says why.
void installToolkitTranslations(std::string_view language);

} // namespace forms
