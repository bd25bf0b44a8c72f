# The native program links a Box2D built once from Debian's source package, statically and
# with its step clock compiled out (tools/box2d/build.sh, kept in ~/.cache). A browser build
# brings its own (box2d_DIR, web/build-deps.sh).
function(crownkeep_find_box2d)
  if(NOT CMAKE_CROSSCOMPILING)
    execute_process(COMMAND bash "${CMAKE_SOURCE_DIR}/tools/box2d/build.sh"
      OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "Box2D could not be built from Debian's source package (see above)")
    endif()
    # Forced: another source version or compiler builds into another folder.
    set(box2d_DIR "${prefix}/lib/cmake/box2d" CACHE PATH "Box2D's CMake package" FORCE)
  endif()
  find_package(box2d CONFIG REQUIRED)
endfunction()
