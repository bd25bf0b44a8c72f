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
# A game's program goes in games/, as Debian has it; the files are found from there all the same.
set(CROWNKEEP_GAMES_DIR games)

# The shipped program is hardened as Debian builds its own: checked buffers where the size is
# known, a read-only relocation table bound at start. (An optimised build only: the checks
# need the optimiser; the sanitizer and fuzzing builds have their own.)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CROWNKEEP_SANITIZE AND NOT CROWNKEEP_FUZZ)
  add_compile_options("$<$<CONFIG:Release,MinSizeRel,RelWithDebInfo>:-D_FORTIFY_SOURCE=2>"
    -fstack-protector-strong)
  add_link_options(-Wl,-z,relro,-z,now)
endif()

# The desktop entry and the metainfo name the publisher's id (cmake/Publisher.cmake); a
# homepage only when one is set.
set(CROWNKEEP_HOMEPAGE_LINE "")
if(CROWNKEEP_HOMEPAGE)
  set(CROWNKEEP_HOMEPAGE_LINE "  <url type=\"homepage\">${CROWNKEEP_HOMEPAGE}</url>\n")
endif()
foreach(file crownkeep.desktop crownkeep.metainfo.xml copyright changelog)
  configure_file("${CMAKE_SOURCE_DIR}/packaging/${file}.in" "${CMAKE_BINARY_DIR}/packaging/${file}"
    @ONLY)
endforeach()

function(crownkeep_install_rules)
  install(TARGETS crownkeep RUNTIME DESTINATION "${CROWNKEEP_GAMES_DIR}")
  # A stripped install (the package's) also drops the compiler's notes.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CROWNKEEP_GAMES_DIR}/crownkeep\")
  endif()")
  if(NOT CMAKE_CROSSCOMPILING)
    # The manual page, from the program's own option table; the changelog; both compressed
    # as Debian ships them (no name or time stamp inside, so every build makes the same bytes).
    set(man "${CMAKE_BINARY_DIR}/packaging/crownkeep.6.gz")
    set(changes "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
    add_custom_command(OUTPUT "${man}"
      COMMAND sh -c "\"$1\" --help | python3 \"$2\" \"$3\" | gzip -9n > \"$4\"" sh
        "$<TARGET_FILE:crownkeep>" "${CMAKE_SOURCE_DIR}/packaging/manpage.py"
        "${PROJECT_VERSION}" "${man}"
      DEPENDS crownkeep "${CMAKE_SOURCE_DIR}/packaging/manpage.py"
      COMMENT "Writing the manual page from the option table" VERBATIM)
    add_custom_command(OUTPUT "${changes}"
      COMMAND gzip -9nc "${CMAKE_BINARY_DIR}/packaging/changelog" > "${changes}"
      DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog.in")
    add_custom_target(package_files DEPENDS "${man}" "${changes}")
    install(FILES "${man}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
    install(FILES "${changes}" "${CMAKE_BINARY_DIR}/packaging/copyright"
      DESTINATION "${CMAKE_INSTALL_DOCDIR}")
  endif()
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
endfunction()
