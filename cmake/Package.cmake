# `cpack` (or `make package`) makes a Debian package of the installed layout.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME crownkeep)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${CROWNKEEP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Portrait action game: keep the king on his tower")
set(CPACK_PACKAGE_DESCRIPTION
  "Soldiers climb the king's tower in waves; throw balls, bombs and logs from\nits top to keep them off, collect their gems, level up and beat your best\ntime.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends is worked out when the package is made (packaging/depends.cmake.in), each library
# once, rather than by CPack's own pass, which would list SQLite twice.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
configure_file("${CMAKE_SOURCE_DIR}/packaging/depends.cmake.in"
  "${CMAKE_BINARY_DIR}/packaging/depends.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/packaging/depends.cmake")
set(CPACK_STRIP_FILES ON)
include(CPack)
