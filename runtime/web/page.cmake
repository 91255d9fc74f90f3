# The browser backend (built by emscripten): the page's elements, its timers, its dialogs. Its page
# side (page.h) is the program's choice: the browser's DOM (page.cpp) in the page, elements of its
# own (page_recorder.cpp) where the window's first frame is made at build time.
add_library(forms_web STATIC
  core/model_steps.cpp
  web/controls.cpp
  web/form_elements.cpp web/input.cpp web/web_form.cpp web/web_form.h
  web/element_shape.h web/page.h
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
  # A handler waits inside ShowMessage until its box is closed: the program's stack from the page's
  # event down to the wait is unwound meanwhile and wound up again after (Asyncify), and only the
  # functions that can be on that stack are changed for it. A first link of the same program
  # (NAME-VARIANT-waits, its output unused) finds them: from the wait and the script's guarded call
  # (runtime.cpp) up through their callers, and asyncify-add.txt adds the calls of handlers through
  # function objects, which that search does not follow (asyncify_list.py). None of them may hold a
  # C++ catch, or an object that a throw must destroy, across a call that can wait: the link stops
  # there ("unexpected expression type"), for Asyncify cannot unwind one.
  set(waits -sASYNCIFY "-sASYNCIFY_IMPORTS=[js_guarded]")
  foreach(variant shipped testing)
    set(program ${name}-${variant})
    set(waiting ${CMAKE_CURRENT_BINARY_DIR}/${program}-waits.txt)
    foreach(target ${program}-waits ${program})
      add_executable(${target} ${main} ${FORMS_WEB_DIR}/exports.cpp ${FORMS_WEB_DIR}/page.cpp)
      # The program goes on after main hands the page back to the browser, with the objects that main
      # made still on its stack: main has no clean-up code, which a WebAssembly exception would run
      # on the way out (an exception in main ends the program all the same).
      set_source_files_properties(${main} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -fno-exceptions)
      target_link_libraries(${target} PRIVATE ${library})
      forms_add_font_faces(${target} "${cut_fonts}")
      set(options ${common})
      if(variant STREQUAL testing)
        target_sources(${target} PRIVATE ${FORMS_WEB_DIR}/testing.cpp)
        # The functions keep their names (the same code otherwise), so that a trap in a check's engine
        # says where it came from.
        list(APPEND options "SHELL:--post-js ${FORMS_WEB_DIR}/testing.js" --profiling-funcs)
      endif()
      set_target_properties(${target} PROPERTIES SUFFIX .js LINK_DEPENDS
        "${FORMS_WEB_DIR}/module.js;${FORMS_WEB_DIR}/events.js;${FORMS_WEB_DIR}/testing.js")
    endforeach()
    target_link_options(${program}-waits PRIVATE ${options} ${waits} -sASYNCIFY_IGNORE_INDIRECT=1 -sASYNCIFY_ADVISE=1 --profiling-funcs)
    set_target_properties(${program}-waits PROPERTIES CXX_LINKER_LAUNCHER
      "/usr/bin/python3;${FORMS_WEB_DIR}/asyncify_list.py;${waiting}.new;${FORMS_WEB_DIR}/asyncify-add.txt;--")
    set_property(TARGET ${program}-waits APPEND PROPERTY LINK_DEPENDS
      "${FORMS_WEB_DIR}/asyncify_list.py;${FORMS_WEB_DIR}/asyncify-add.txt")
    add_custom_command(OUTPUT ${waiting}
      COMMAND ${CMAKE_COMMAND} -E copy ${waiting}.new ${waiting}
      DEPENDS ${program}-waits COMMENT "The functions of ${program} that can wait" VERBATIM)
    add_custom_target(${program}-waits-list DEPENDS ${waiting})
    target_link_options(${program} PRIVATE ${options} ${waits} -sASYNCIFY_ONLY=@${waiting})
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${waiting})
    add_dependencies(${program} ${program}-waits-list)
    if(variant STREQUAL testing)
      set(page ${PROJECT_BINARY_DIR}/${name}-testing.html)
    else()
      set(page ${PROJECT_BINARY_DIR}/${name}.html)
    endif()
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
