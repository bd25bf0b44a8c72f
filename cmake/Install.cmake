# Where the game's files live. The program finds them relative to itself: "assets/" beside it
# in a build tree, "<prefix>/share/crownkeep/" when installed; no path is compiled in.

# Every program of the build sits at its root, beside assets/.
if(NOT CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
endif()

# The build tree's assets/: the hand-made files linked from the sources (edits show at once),
# the generated sounds and font written beside them.
file(MAKE_DIRECTORY "${CROWNKEEP_GENERATED_ASSETS}")
foreach(dir data sprites policy)
  if(NOT EXISTS "${CROWNKEEP_GENERATED_ASSETS}/${dir}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/assets/${dir}" "${CROWNKEEP_GENERATED_ASSETS}/${dir}"
      SYMBOLIC)
  endif()
endforeach()

# No build folder inside the program: file names in messages are relative to the sources.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=" "-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")

include(GNUInstallDirs)
set(CROWNKEEP_SHARE "${CMAKE_INSTALL_DATADIR}/crownkeep")

# The desktop entry and the metainfo name the publisher's id (cmake/Publisher.cmake); a
# homepage only when one is set.
set(CROWNKEEP_HOMEPAGE_LINE "")
if(CROWNKEEP_HOMEPAGE)
  set(CROWNKEEP_HOMEPAGE_LINE "  <url type=\"homepage\">${CROWNKEEP_HOMEPAGE}</url>\n")
endif()
foreach(file crownkeep.desktop crownkeep.metainfo.xml)
  configure_file("${CMAKE_SOURCE_DIR}/packaging/${file}.in" "${CMAKE_BINARY_DIR}/packaging/${file}"
    @ONLY)
endforeach()

function(crownkeep_install_rules)
  install(TARGETS crownkeep RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/data" "${CMAKE_SOURCE_DIR}/assets/sprites"
    "${CMAKE_SOURCE_DIR}/assets/policy" DESTINATION "${CROWNKEEP_SHARE}")
  install(DIRECTORY "${CROWNKEEP_GENERATED_ASSETS}/sound" DESTINATION "${CROWNKEEP_SHARE}"
    FILES_MATCHING PATTERN "*.wav")
  install(FILES "${CROWNKEEP_FONT_FILE}" DESTINATION "${CROWNKEEP_SHARE}/fonts")
  install(FILES "${CMAKE_BINARY_DIR}/packaging/crownkeep.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" RENAME "${CROWNKEEP_APP_ID}.desktop")
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/crownkeep.svg"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
    RENAME "${CROWNKEEP_APP_ID}.svg")
  install(FILES "${CMAKE_BINARY_DIR}/packaging/crownkeep.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" RENAME "${CROWNKEEP_APP_ID}.metainfo.xml")
  install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/assets/fonts/OFL.txt"
    DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endfunction()
