// The entry of the core's suite on Windows, where the runtime's programs take their command line in
// UTF-16 (wmain) in place of GoogleTest's own main().

#include <gtest/gtest.h>

int wmain(int argc, wchar_t** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
