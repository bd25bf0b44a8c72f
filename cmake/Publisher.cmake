# Who publishes this build: the one place that names them. A publisher sets these here (or
# with -D on the cmake line) before shipping; unset, the build names no one and points nowhere
# it does not ship: its policy is the page installed beside the program, its homepage is left
# out, and the id and maintainer say it is an unpublished build.
set(CROWNKEEP_APP_ID "local.crownkeep.game" CACHE STRING
  "Reverse-DNS application id: the desktop entry's, icon's and AppStream metainfo's name")
set(CROWNKEEP_PUBLISHER_NAME "The Crown Keep developers" CACHE STRING
  "Who makes the game, as stores show it")
set(CROWNKEEP_HOMEPAGE "" CACHE STRING "The game's https homepage (empty: none is named)")
set(CROWNKEEP_MAINTAINER "Crown Keep unpublished build <unpublished@crownkeep.invalid>" CACHE STRING
  "The package's maintainer, \"Name <address>\"")
# A relative address names a page the game ships: found beside the program's assets natively,
# beside index.html in the browser; both languages are in it.
set(CROWNKEEP_POLICY_URL "policy/privacy.html" CACHE STRING
  "The privacy policy the title and the settings open (an https address, or a shipped page)")
# Empty: the stand-in video offers, made in the game, that send nothing anywhere.
set(CROWNKEEP_ADS_APP_ID "" CACHE STRING "Advertising network application id")
set(CROWNKEEP_AD_PLACEMENT_ID "rewarded-main" CACHE STRING "Rewarded-video placement id")

foreach(address CROWNKEEP_HOMEPAGE CROWNKEEP_POLICY_URL)
  if(${address} MATCHES "^[a-z]+:" AND NOT ${address} MATCHES "^https://[^/]+")
    message(FATAL_ERROR "${address} must be an https address or a shipped page, not ${${address}}")
  endif()
endforeach()
if(NOT CROWNKEEP_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "CROWNKEEP_MAINTAINER must read \"Name <address>\", not ${CROWNKEEP_MAINTAINER}")
endif()
