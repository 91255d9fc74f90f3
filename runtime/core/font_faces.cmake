# forms_add_font_faces(TARGET FONTS): the metrics of the font files that TARGET embeds, as the
# table that embeddedFaces() returns (core/font_faces.h), generated at build time from the files
# themselves. FONTS: PATH:WEIGHT entries, 400 regular and 700 bold.
function(forms_add_font_faces target fonts)
  set(table ${CMAKE_CURRENT_BINARY_DIR}/${target}-font-faces.cpp)
  set(files)
  foreach(entry IN LISTS fonts)
    string(REGEX REPLACE ":[0-9]+$" "" file "${entry}")
    list(APPEND files ${file})
  endforeach()
  add_custom_command(OUTPUT ${table}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/make_font_faces.py ${table} ${fonts}
    DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/make_font_faces.py ${files}
    COMMENT "Reading the font metrics for ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${table})
endfunction()
