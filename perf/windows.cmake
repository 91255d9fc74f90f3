# The Windows program's floor (perf/wine-perf): the bench's window as a plain Win32 form, built as
# the program is (static, without symbols, the same manifest, icon and embedded fonts). Left out of
# the default build; make perf builds it (the target floor-win32).
set(floor_out ${CMAKE_CURRENT_BINARY_DIR}/perf)
set(FLOOR_MANIFEST ${PROJECT_SOURCE_DIR}/runtime/win32/program.manifest)
set(FLOOR_ICON ${PROJECT_BINARY_DIR}/bench/windows/stokes-bench.ico) # drawn for the program
configure_file(${CMAKE_CURRENT_LIST_DIR}/floor_win32.rc.in ${floor_out}/floor-win32.rc @ONLY)
set_source_files_properties(${floor_out}/floor-win32.rc PROPERTIES OBJECT_DEPENDS
  "${FLOOR_MANIFEST};${FLOOR_ICON};${STOKES_LIBERATION_SANS_Regular};${STOKES_LIBERATION_SANS_Bold}")
add_executable(floor-win32 EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/floor_win32.cpp ${floor_out}/floor-win32.rc)
add_dependencies(floor-win32 stokes-bench)
target_compile_definitions(floor-win32 PRIVATE UNICODE _UNICODE WINVER=0x0A00 _WIN32_WINNT=0x0A00)
target_compile_options(floor-win32 PRIVATE -Wall -Wextra)
target_link_libraries(floor-win32 PRIVATE comctl32)
target_link_options(floor-win32 PRIVATE -static -municode -mwindows -s -Wl,--no-insert-timestamp -Wl,--file-alignment=0x1000)
set_target_properties(floor-win32 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/perf)
