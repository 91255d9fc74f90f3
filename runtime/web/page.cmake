# The browser backend (built by emscripten): the page's elements, its timers, its dialogs. Its page
# side (page.h) is the program's choice: the browser's DOM (page.cpp) in the page, elements of its
# own (page_recorder.cpp) where the window's first frame is made at build time.
add_library(forms_web STATIC
  core/model_steps.cpp
  web/controls.cpp
  web/form_impl.cpp web/form_impl.h
  web/page.h
  web/runtime.cpp web/runtime.h
  web/styles.cpp web/styles.h
)
target_link_libraries(forms_web PUBLIC forms_core)
target_compile_options(forms_web PRIVATE -Wall -Wextra)

# A checked build of the pages for finding faults of memory (make web-checked): "address", the
# address sanitizer on every part of the program, or "safe-heap", every load and store checked
# against the program's memory; either with the loader's own checks and the stack's canaries. Its
# pages are not the shipped ones (the normal build has none of it).
set(STOKES_WEB_CHECKS "" CACHE STRING "A checked build of the pages: address, safe-heap or none")
if(STOKES_WEB_CHECKS STREQUAL "address")
  target_compile_options(forms_core PUBLIC -fsanitize=address)
  target_link_options(forms_core PUBLIC -fsanitize=address)
elseif(NOT STOKES_WEB_CHECKS MATCHES "^(safe-heap)?$")
  message(FATAL_ERROR "STOKES_WEB_CHECKS=${STOKES_WEB_CHECKS}: address, safe-heap or empty")
endif()

# Run-time errors are exceptions caught at the handler boundary, in every part of the program:
# WebAssembly's own exceptions, which cost nothing until one is thrown (emscripten's JavaScript
# ones send every call that may throw through JavaScript).
target_compile_options(forms_core PUBLIC -fwasm-exceptions)
target_link_options(forms_core PUBLIC -fwasm-exceptions)

# forms_add_page(NAME MAIN LIBRARY TITLE ICON FONTS [PARTS@1x PARTS@2x]): NAME.html, the shipped
# page, and NAME-testing.html, the same page with the test hooks (window.formsTesting), each one file
# with everything inside. TITLE is the window's caption, the page's title before its script runs
# (the browser checks hold it to the caption that the program sets). PARTS are the desktop's
# pictures of controls (make_page.py).
function(forms_add_page name main library title icon fonts)
  set(parts)
  if(ARGC GREATER 6)
    set(parts --parts ${ARGV6} ${ARGV7})
  endif()
  set(FORMS_WEB_DIR ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  # The fonts cut down for the page (page_fonts.py), once for both pages: what the page embeds and
  # what its text measure reads are the same files.
  set(cut_fonts)
  set(cut_files)
  foreach(entry IN LISTS fonts)
    string(REGEX MATCH "[0-9]+$" weight "${entry}")
    string(REGEX REPLACE ":[0-9]+$" "" file "${entry}")
    get_filename_component(base "${file}" NAME_WE)
    set(cut ${CMAKE_CURRENT_BINARY_DIR}/${name}-fonts/${base}.ttf)
    add_custom_command(OUTPUT ${cut}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/${name}-fonts
      COMMAND /usr/bin/python3 ${FORMS_WEB_DIR}/page_fonts.py ${file} ${cut}
      DEPENDS ${FORMS_WEB_DIR}/page_fonts.py ${file}
      COMMENT "Cutting ${base} down for the page" VERBATIM)
    list(APPEND cut_fonts "${cut}:${weight}")
    list(APPEND cut_files ${cut})
  endforeach()
  # The window's first frame: the program's start played under Node at build time (page_recorder.cpp),
  # the window as it stands once shown, as HTML; the page shows it until its program has built its own.
  set(first_frame_program ${name}-first-frame)
  add_executable(${first_frame_program} ${main} ${FORMS_WEB_DIR}/page_recorder.cpp)
  set_source_files_properties(${main} TARGET_DIRECTORY ${first_frame_program} PROPERTIES COMPILE_OPTIONS -fno-exceptions)
  target_link_libraries(${first_frame_program} PRIVATE ${library})
  forms_add_font_faces(${first_frame_program} "${cut_fonts}")
  target_link_options(${first_frame_program} PRIVATE -O1 -fwasm-exceptions -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                      -sFILESYSTEM=0 -sEXIT_RUNTIME=0 -sWASM_ASYNC_COMPILATION=0)
  set_target_properties(${first_frame_program} PROPERTIES SUFFIX .js)
  set(first_frame ${CMAKE_CURRENT_BINARY_DIR}/${name}-first-frame.html)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 node) # Node itself, without emcmake's options for it
  add_custom_command(OUTPUT ${first_frame}
    COMMAND ${node} $<TARGET_FILE:${first_frame_program}> > ${first_frame}
    DEPENDS ${first_frame_program}
    COMMENT "Making the first frame of ${name}" VERBATIM)

  set(exports _main,_malloc,_free)
  # The program's memory grows as it needs: a run-time error, not an abort, where it cannot.
  # Functions with one caller are not inlined: WebKit lets a WebAssembly exception thrown inside
  # such an inlined body, once the optimizer has merged its blocks, pass by its C++ catch.
  set(allocator -sMALLOC=emmalloc)
  set(checks)
  if(STOKES_WEB_CHECKS STREQUAL "address")
    set(allocator) # the sanitizer's own
    set(checks -sASSERTIONS=2 -sSTACK_OVERFLOW_CHECK=2)
  elseif(STOKES_WEB_CHECKS STREQUAL "safe-heap")
    set(checks -sSAFE_HEAP=1 -sASSERTIONS=2 -sSTACK_OVERFLOW_CHECK=2)
  endif()
  set(common -Oz -fwasm-exceptions -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=0
             -sENVIRONMENT=web ${allocator} -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0 ${checks}
             -sSINGLE_FILE=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
             -sEXPORTED_RUNTIME_METHODS=callMain,ccall "SHELL:--pre-js ${FORMS_WEB_DIR}/module.js"
             "SHELL:--post-js ${FORMS_WEB_DIR}/events.js")
  foreach(variant shipped testing)
    set(program ${name}-${variant})
    add_executable(${program} ${main} ${FORMS_WEB_DIR}/exports.cpp ${FORMS_WEB_DIR}/page.cpp)
    # The program goes on after main hands the page back to the browser, with the objects that main
    # made still on its stack: main has no clean-up code, which a WebAssembly exception would run
    # on the way out (an exception in main ends the program all the same).
    set_source_files_properties(${main} TARGET_DIRECTORY ${program} PROPERTIES COMPILE_OPTIONS -fno-exceptions)
    target_link_libraries(${program} PRIVATE ${library})
    forms_add_font_faces(${program} "${cut_fonts}")
    set(options ${common})
    if(variant STREQUAL testing)
      target_sources(${program} PRIVATE ${FORMS_WEB_DIR}/testing.cpp)
      # The functions keep their names (the same code otherwise), so that a trap in a check's engine
      # says where it came from.
      list(APPEND options "SHELL:--post-js ${FORMS_WEB_DIR}/testing.js" --profiling-funcs)
      set(page ${PROJECT_BINARY_DIR}/${name}-testing.html)
    else()
      set(page ${PROJECT_BINARY_DIR}/${name}.html)
    endif()
    target_link_options(${program} PRIVATE ${options})
    set_target_properties(${program} PROPERTIES SUFFIX .js LINK_DEPENDS
      "${FORMS_WEB_DIR}/module.js;${FORMS_WEB_DIR}/events.js;${FORMS_WEB_DIR}/testing.js")
    string(REPLACE ";" " " font_list "${cut_fonts}")
    separate_arguments(font_arguments UNIX_COMMAND "${font_list}")
    add_custom_command(OUTPUT ${page}
      COMMAND /usr/bin/python3 ${FORMS_WEB_DIR}/make_page.py ${FORMS_WEB_DIR}/page.html ${FORMS_WEB_DIR}/page.css
              $<TARGET_FILE:${program}> ${icon} ${page} --title ${title}
              --first-frame ${first_frame} ${FORMS_WEB_DIR}/inflate.js ${FORMS_WEB_DIR}/start.js ${parts} ${font_arguments}
      DEPENDS ${program} ${first_frame} ${FORMS_WEB_DIR}/make_page.py ${FORMS_WEB_DIR}/page.html
              ${FORMS_WEB_DIR}/page.css ${FORMS_WEB_DIR}/inflate.js ${FORMS_WEB_DIR}/start.js ${icon}
              ${ARGV6} ${ARGV7} ${cut_files}
      COMMENT "Making the page ${page}" VERBATIM)
    add_custom_target(${program}-page ALL DEPENDS ${page})
  endforeach()
endfunction()
