#pragma once

// The program's texts are UTF-8; Windows' wide functions take UTF-16. Converted at run time, so that
// the Russian texts show whatever the system's code page is.

#include <string>
#include <string_view>

namespace forms {

std::wstring toWide(std::string_view text);
std::string toUtf8(std::wstring_view text);

} // namespace forms
