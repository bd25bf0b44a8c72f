# The phone build, for SDL2's android-project: its Gradle file points at this project's
# CMakeLists.txt, with CROWNKEEP_ANDROID_LIBS naming a folder of the libraries' sources
# (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, box2d, and sqlite holding the amalgamation). The
# program becomes the package's libmain.so; the game's files go in the package's assets,
# read there through SDL's file reading; the manifest and the window hint keep it upright.
# See packaging/android/README.md.
if(NOT ANDROID)
  function(crownkeep_android_rules)
  endfunction()
  return()
endif()

set(CROWNKEEP_ANDROID_LIBS "" CACHE PATH "Folder of the libraries' sources for the phone build")
if(NOT IS_DIRECTORY "${CROWNKEEP_ANDROID_LIBS}/SDL2")
  message(FATAL_ERROR "CROWNKEEP_ANDROID_LIBS must hold SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, box2d and sqlite")
endif()
set(libs "${CROWNKEEP_ANDROID_LIBS}")
add_subdirectory("${libs}/SDL2" SDL2)
set(SDL2IMAGE_VENDORED OFF)
set(SDL2IMAGE_BACKEND_STB ON)
set(SDL2IMAGE_SAMPLES OFF)
add_subdirectory("${libs}/SDL2_image" SDL2_image)
set(SDL2TTF_VENDORED ON)  # with the FreeType SDL2_ttf's own sources carry
set(SDL2TTF_HARFBUZZ OFF)
set(SDL2TTF_SAMPLES OFF)
add_subdirectory("${libs}/SDL2_ttf" SDL2_ttf)
foreach(codec OPUS FLAC MOD MIDI MP3 SAMPLES)
  set(SDL2MIXER_${codec} OFF)
endforeach()
set(SDL2MIXER_VORBIS STB)
add_subdirectory("${libs}/SDL2_mixer" SDL2_mixer)
set(BOX2D_BUILD_UNIT_TESTS OFF)
set(BOX2D_BUILD_TESTBED OFF)
add_subdirectory("${libs}/box2d" box2d)
# One thread, as the game uses it.
add_library(sqlite3 STATIC "${libs}/sqlite/sqlite3.c")
target_include_directories(sqlite3 PUBLIC "${libs}/sqlite")
target_compile_definitions(sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)

# The names the desktop's package finder gives the same libraries.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES
  "SDL2::SDL2;SDL2_image::SDL2_image;SDL2_ttf::SDL2_ttf;SDL2_mixer::SDL2_mixer")
add_library(PkgConfig::SQLITE INTERFACE IMPORTED)
set_target_properties(PkgConfig::SQLITE PROPERTIES INTERFACE_LINK_LIBRARIES sqlite3)
if(NOT TARGET box2d::box2d)
  add_library(box2d::box2d ALIAS box2d)
endif()
get_target_property(SDL2_INCLUDE_DIRS SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)

function(crownkeep_android_rules)
  set_target_properties(crownkeep PROPERTIES OUTPUT_NAME main)
  target_link_libraries(crownkeep PRIVATE android log)
  # The package's assets folder: the data and sprites, the font and a native build's sounds.
  set(CROWNKEEP_ANDROID_ASSETS "" CACHE PATH "The phone project's app/src/main/assets folder")
  set(CROWNKEEP_NATIVE_SOUNDS "" CACHE PATH "The sound folder of a native build")
  if(CROWNKEEP_ANDROID_ASSETS)
    add_custom_target(android_assets ALL
      COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets/data"
        "${CROWNKEEP_ANDROID_ASSETS}/data"
      COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets/sprites"
        "${CROWNKEEP_ANDROID_ASSETS}/sprites"
      COMMAND ${CMAKE_COMMAND} -E copy_directory "${CROWNKEEP_NATIVE_SOUNDS}"
        "${CROWNKEEP_ANDROID_ASSETS}/sound"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CROWNKEEP_ANDROID_ASSETS}/fonts"
      COMMAND ${CMAKE_COMMAND} -E copy "${CROWNKEEP_FONT_FILE}" "${CROWNKEEP_ANDROID_ASSETS}/fonts/"
      DEPENDS font VERBATIM)
  endif()
endfunction()
