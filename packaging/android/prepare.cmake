# Writes the phone project's own files from the one publisher file (cmake/Publisher.cmake):
# the manifest with the application id and version, the game's activity in the Java package
# of that id, and the id in the project's app/build.gradle (SDL's names its own). Run as:
#   cmake [-DCROWNKEEP_APP_ID=...] -DANDROID_PROJECT=DIR -P packaging/android/prepare.cmake
# DIR is a copy of SDL2's android-project; its app/src/main gets the files.
cmake_minimum_required(VERSION 3.20)
get_filename_component(repo "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
include("${repo}/cmake/Publisher.cmake")
if(NOT ANDROID_PROJECT)
  message(FATAL_ERROR "ANDROID_PROJECT must name a copy of SDL2's android-project")
endif()
# An Android application id is a Java package name of two words or more.
if(NOT CROWNKEEP_APP_ID MATCHES "^[a-zA-Z][a-zA-Z0-9_]*(\\.[a-zA-Z][a-zA-Z0-9_]*)+$")
  message(FATAL_ERROR "CROWNKEEP_APP_ID ${CROWNKEEP_APP_ID} is no Android application id "
    "(words of letters, digits and _ joined by dots)")
endif()
# The version is the project's (CMakeLists.txt); its code counts up with it: 1.2.3 is 10203.
file(STRINGS "${repo}/CMakeLists.txt" line REGEX "^project\\(crownkeep VERSION [0-9.]+" LIMIT_COUNT 1)
string(REGEX REPLACE ".* VERSION ([0-9.]+).*" "\\1" PROJECT_VERSION "${line}")
string(REPLACE "." ";" version_numbers "${PROJECT_VERSION}.0.0")
list(GET version_numbers 0 major)
list(GET version_numbers 1 minor)
list(GET version_numbers 2 patch)
math(EXPR CROWNKEEP_VERSION_CODE "${major} * 10000 + ${minor} * 100 + ${patch}")
if(CROWNKEEP_VERSION_CODE LESS 1)
  set(CROWNKEEP_VERSION_CODE 1)
endif()

set(main "${ANDROID_PROJECT}/app/src/main")
string(REPLACE "." "/" package_dir "${CROWNKEEP_APP_ID}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/AndroidManifest.xml.in" "${main}/AndroidManifest.xml" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/CrownKeepActivity.java.in"
  "${main}/java/${package_dir}/CrownKeepActivity.java" @ONLY)
set(gradle "${ANDROID_PROJECT}/app/build.gradle")
if(EXISTS "${gradle}")
  file(READ "${gradle}" text)
  string(REGEX REPLACE "(applicationId|namespace)([ \t=]+)[\"'][^\"']*[\"']"
    "\\1\\2\"${CROWNKEEP_APP_ID}\"" text "${text}")
  file(WRITE "${gradle}" "${text}")
endif()
message(STATUS "Phone project files for ${CROWNKEEP_APP_ID} ${PROJECT_VERSION} in ${main}")
