# `cpack` (or `make package`) makes a Debian package of the installed layout.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME crownkeep)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${CROWNKEEP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Portrait action game: keep the king on his tower")
set(CPACK_PACKAGE_DESCRIPTION
  "Soldiers climb the king's tower in waves; throw balls, bombs and logs from its top to keep\nthem off, collect their gems, level up and beat your best time.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries' own version needs come from the program; the store's STRICT tables need
# SQLite 3.37, newer than the library's soname promises.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsqlite3-0 (>= 3.37)")
set(CPACK_STRIP_FILES ON)
include(CPack)
