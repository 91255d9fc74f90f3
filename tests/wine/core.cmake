# The core's GoogleTest suite built for Windows (in the mingw build, make windows), run under Wine by
# the host build's checks (tests/wine/CMakeLists.txt). GoogleTest is built from Debian's sources
# (package googletest), as no Windows build of it is packaged.
set(STOKES_GOOGLETEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's sources")
if(NOT EXISTS "${STOKES_GOOGLETEST_SOURCE}/src/gtest-all.cc")
  message(STATUS "No GoogleTest sources in ${STOKES_GOOGLETEST_SOURCE} (Debian's googletest): tst_core.exe is not built")
  return()
endif()
add_library(gtest_windows STATIC ${STOKES_GOOGLETEST_SOURCE}/src/gtest-all.cc ${STOKES_GOOGLETEST_SOURCE}/src/gtest_main.cc)
target_include_directories(gtest_windows SYSTEM PUBLIC ${STOKES_GOOGLETEST_SOURCE}/include PRIVATE ${STOKES_GOOGLETEST_SOURCE})
add_executable(tst_core ${PROJECT_SOURCE_DIR}/tests/tst_core.cpp)
target_link_libraries(tst_core PRIVATE forms_core gtest_windows)
target_compile_options(tst_core PRIVATE -Wall -Wextra)
