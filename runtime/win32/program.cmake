# The Windows backend (cross-compiled with mingw-w64): the window and its controls on the Win32 API.
add_library(forms_win32 STATIC
  win32/accessibility.cpp win32/accessibility.h
  core/model_steps.cpp
  win32/controls.cpp
  win32/direct_write.cpp win32/direct_write.h
  win32/dpi.cpp win32/dpi.h
  win32/fonts.cpp win32/fonts.h
  win32/win32_form.h
  win32/input.cpp
  win32/look.cpp
  win32/messages.h
  win32/painter.cpp win32/painter.h
  win32/parts.cpp win32/parts.h
  win32/runtime.cpp win32/runtime.h
  win32/text.cpp win32/text.h
  win32/view.cpp
  win32/window.cpp
)
target_link_libraries(forms_win32 PUBLIC forms_core comctl32 oleacc ole32 uuid dwrite)
target_compile_options(forms_win32 PRIVATE -Wall -Wextra)
# Unicode throughout: the wide functions, and the entry that takes the command line in UTF-16.
# Windows 7's functions alone, as its headers declare them: a newer one is looked up at run time
# (win32/dpi.cpp), so that the program starts on Windows 7 SP1 and 8.1 too.
target_compile_definitions(forms_core PUBLIC UNICODE _UNICODE WINVER=0x0601 _WIN32_WINNT=0x0601)
# One file that runs with nothing installed: the C and C++ libraries and the thread library inside.
target_link_options(forms_core PUBLIC -static -municode -mwindows -Wl,--no-insert-timestamp -Wl,--file-alignment=0x1000)

find_program(FORMS_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(FORMS_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# forms_add_windows_program(NAME MAIN LIBRARY ICON.svg PARTS@1x PARTS@2x FONT.ttf...): NAME.exe, the
# shipped program, and NAME-testing.exe, the same with the test switches (win32/testing.cpp). The
# icon, the fonts, the desktop's pictures of controls, the manifest and the version are inside.
function(forms_add_windows_program name main library icon parts_1x parts_2x)
  set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/windows)
  set(sizes 16 20 24 32 40 48 64 256)
  set(pictures)
  foreach(size ${sizes})
    list(APPEND pictures ${out}/icon-${size}.png)
    add_custom_command(OUTPUT ${out}/icon-${size}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
      COMMAND ${FORMS_RSVG_CONVERT} -w ${size} -h ${size} -o ${out}/icon-${size}.png ${icon}
      DEPENDS ${icon} VERBATIM)
  endforeach()
  add_custom_command(OUTPUT ${out}/${name}.ico
    COMMAND ${FORMS_PYTHON} ${here}/make_icon.py ${out}/${name}.ico ${pictures}
    DEPENDS ${here}/make_icon.py ${pictures}
    COMMENT "Drawing the program's icon" VERBATIM)
  add_custom_command(OUTPUT ${out}/parts.cpp
    COMMAND ${FORMS_PYTHON} ${here}/make_parts.py ${out}/parts.cpp ${parts_1x} ${parts_2x}
    DEPENDS ${here}/make_parts.py ${parts_1x} ${parts_2x}
    COMMENT "Taking the desktop's pictures of controls" VERBATIM)

  set(FORMS_ICON_NAME ${name})
  string(TOUPPER ${name} FORMS_ICON_RESOURCE)
  string(MAKE_C_IDENTIFIER ${FORMS_ICON_RESOURCE} FORMS_ICON_RESOURCE)
  set(FORMS_ICON_FILE ${out}/${name}.ico)
  set(FORMS_MANIFEST ${here}/program.manifest)
  set(FORMS_FONT_RESOURCES "")
  foreach(font ${ARGN})
    get_filename_component(file ${font} NAME)
    string(TOUPPER ${file} resource)
    string(MAKE_C_IDENTIFIER ${resource} resource)
    string(APPEND FORMS_FONT_RESOURCES "${resource} RCDATA \"${font}\"\n")
  endforeach()
  string(REPLACE "." "," FORMS_VERSION_COMMAS "${PROJECT_VERSION}.0")
  configure_file(${here}/program.rc.in ${out}/${name}.rc @ONLY)
  set_source_files_properties(${out}/${name}.rc PROPERTIES OBJECT_DEPENDS "${out}/${name}.ico;${here}/program.manifest;${ARGN}")

  foreach(variant shipped testing)
    set(program ${name})
    if(variant STREQUAL testing)
      set(program ${name}-testing)
    endif()
    add_executable(${program} ${main} ${here}/entry.cpp ${out}/parts.cpp ${out}/${name}.rc)
    target_link_libraries(${program} PRIVATE ${library} forms_win32)
    if(variant STREQUAL testing)
      target_sources(${program} PRIVATE ${here}/testing.cpp)
      target_link_libraries(${program} PRIVATE oleaut32)
      # A console program, so that the checks read its answers on its standard output.
      target_link_options(${program} PRIVATE -mconsole)
    endif()
    # Without its symbols: the shipped file is what a teacher copies.
    target_link_options(${program} PRIVATE -s)
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  endforeach()
endfunction()
