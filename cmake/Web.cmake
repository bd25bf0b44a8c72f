# The browser build (configured with emcmake; `make web`). The same program as WebAssembly,
# its files packed into one .data download, started by our own page (web/index.html).
# web/build-deps.sh builds the libraries it links.
if(NOT EMSCRIPTEN)
  function(crownkeep_web_rules)
  endfunction()
  return()
endif()

# The game reports faults through exceptions; the browser build must catch them too.
add_compile_options(-fexceptions)
# This toolchain's library has coroutines only under their pre-standard name (Coroutine.h),
# and its inline script blocks name their arguments $0, $1.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)

function(crownkeep_web_rules)
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/library-functions.json"
    CONTENT "[\"$autoResumeAudioContext\",\"$dynCall\"]\n" @ONLY)
  # The synthesiser runs on the build machine: the sounds come from a native build's
  # folder, and ship as Ogg Vorbis, a tenth of the WAVs' size. They are not in the .data
  # file: the page fetches them after the title shows (web/site.py, web/index.html).
  set(CROWNKEEP_NATIVE_SOUNDS "" CACHE PATH "The sound folder of a native build")
  if(NOT IS_DIRECTORY "${CROWNKEEP_NATIVE_SOUNDS}")
    message(FATAL_ERROR "CROWNKEEP_NATIVE_SOUNDS must name a native build's assets/sound folder")
  endif()
  find_program(CROWNKEEP_OGGENC oggenc REQUIRED)
  set(ogg_dir "${CMAKE_BINARY_DIR}/web-sound")
  set(oggs)
  foreach(recipe ${SOUND_RECIPES})
    get_filename_component(name "${recipe}" NAME_WE)
    set(wav "${CROWNKEEP_NATIVE_SOUNDS}/${name}.wav")
    add_custom_command(OUTPUT "${ogg_dir}/${name}.ogg"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${ogg_dir}"
      COMMAND ${CROWNKEEP_OGGENC} --quiet --quality=3 -o "${ogg_dir}/${name}.ogg" "${wav}"
      DEPENDS "${wav}" VERBATIM)
    list(APPEND oggs "${ogg_dir}/${name}.ogg")
  endforeach()
  # The list of the sounds' kinds, by which the mixer gives cues their turn.
  add_custom_command(OUTPUT "${ogg_dir}/kinds.txt"
    COMMAND ${CMAKE_COMMAND} -E copy "${CROWNKEEP_NATIVE_SOUNDS}/kinds.txt" "${ogg_dir}/kinds.txt"
    DEPENDS "${CROWNKEEP_NATIVE_SOUNDS}/kinds.txt" VERBATIM)
  list(APPEND oggs "${ogg_dir}/kinds.txt")
  add_custom_target(web_sounds DEPENDS ${oggs})
  add_dependencies(crownkeep web_sounds)

  target_sources(crownkeep PRIVATE "${CMAKE_SOURCE_DIR}/app/BrowserLoop.cpp")
  file(GLOB shipped CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/data/*"
    "${CMAKE_SOURCE_DIR}/assets/sprites/*")
  set_property(TARGET crownkeep APPEND PROPERTY LINK_DEPENDS
    ${shipped} ${oggs} "${CROWNKEEP_FONT_FILE}" "${CMAKE_SOURCE_DIR}/web/pre.js"
    "${CMAKE_BINARY_DIR}/library-functions.json")
  # SDL's base folder in a page is "/": the files go where the program looks, /assets.
  target_link_options(crownkeep PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/data@/assets/data"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/sprites@/assets/sprites"
    "SHELL:--preload-file ${ogg_dir}/kinds.txt@/assets/sound/kinds.txt"
    "SHELL:--preload-file ${CROWNKEEP_GENERATED_ASSETS}/fonts@/assets/fonts"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    -lidbfs.js
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXPORTED_RUNTIME_METHODS=FS,ccall
    # SDL's sound resumes the page's audio when the player first touches it, and its
    # callbacks go through dynCall. (In a file: "$" does not survive the build's quoting.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json"
    -sDISABLE_EXCEPTION_CATCHING=0)

  # The site folder, build/web/site: only what is served, each file with its compressed
  # copies, the app icons drawn from the SVG, the service worker (web/site.py).
  find_program(CROWNKEEP_RSVG rsvg-convert REQUIRED)
  find_program(CROWNKEEP_BROTLI brotli REQUIRED)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set_property(TARGET crownkeep APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_SOURCE_DIR}/web/sw.js"
    "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${CMAKE_SOURCE_DIR}/web/site.py"
    "${CMAKE_SOURCE_DIR}/assets/policy/privacy.html")
  add_custom_command(TARGET crownkeep POST_BUILD
    COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/web/site.py" "${CMAKE_BINARY_DIR}"
      "${CMAKE_BINARY_DIR}/site"
    VERBATIM)
endfunction()
