# The shipped font: ASCII, every character of both language files and the few texts the code
# writes itself, cut from the system's CJK face (19 MB) at build time.
find_program(CROWNKEEP_PYFTSUBSET pyftsubset REQUIRED)
find_file(CROWNKEEP_FONT_SOURCE NAMES NotoSansCJK-Regular.ttc
  PATHS /usr/share/fonts/opentype/noto /usr/share/fonts/truetype/noto
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CROWNKEEP_FONT_TEXTS
  "${CMAKE_SOURCE_DIR}/assets/data/language1.xml"
  "${CMAKE_SOURCE_DIR}/assets/data/language2.xml"
  "${CMAKE_SOURCE_DIR}/assets/fonts/extra-text.txt")
set(CROWNKEEP_FONT_FILE "${CROWNKEEP_GENERATED_ASSETS}/fonts/crownkeep.otf")
set(font_text_args)
foreach(text ${CROWNKEEP_FONT_TEXTS})
  list(APPEND font_text_args "--text-file=${text}")
endforeach()
# Face 2 of the collection is the Simplified Chinese one.
add_custom_command(OUTPUT "${CROWNKEEP_FONT_FILE}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CROWNKEEP_GENERATED_ASSETS}/fonts"
  COMMAND ${CROWNKEEP_PYFTSUBSET} "${CROWNKEEP_FONT_SOURCE}" --font-number=2 ${font_text_args}
    --unicodes=U+0020-007E --no-hinting --layout-features=kern,liga,locl,vert --name-IDs=*
    --output-file=${CROWNKEEP_FONT_FILE}
  DEPENDS ${CROWNKEEP_FONT_TEXTS}
  COMMENT "Cutting the font down to the game's characters"
  VERBATIM)
add_custom_target(font ALL DEPENDS "${CROWNKEEP_FONT_FILE}")
