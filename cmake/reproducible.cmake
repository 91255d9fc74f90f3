# The same sources give the same program and package, whichever folder they are built in and
# whenever: the paths of the source and build folders are kept out of the objects (their debug
# information, and so the build id that is hashed from it), and the tools that stamp a time (the
# resource compiler's file times) are given the last commit's, or SOURCE_DATE_EPOCH where the caller
# sets it. make package hands cpack the same time for the package's archives.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(STOKES_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE STOKES_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  RESULT_VARIABLE no_commit)
  if(no_commit OR NOT STOKES_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    set(STOKES_SOURCE_DATE_EPOCH 0) # sources outside a clone: no time of theirs to give
  endif()
endif()

add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}/= -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
# Every custom command (the resource compiler's among them) runs with that time.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${STOKES_SOURCE_DATE_EPOCH}")
