// The program's entry on Windows: the command line arrives in UTF-16 (-municode) and is handed to
// the program's main() in UTF-8, as on the other systems.

#include "runtime/win32/text.h"

#include <string>
#include <vector>

int main(int argc, char** argv);

extern "C" int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(forms::toUtf8(argv[i]));
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return main(argc, pointers.data());
}
