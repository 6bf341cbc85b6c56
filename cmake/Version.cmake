# One generated header with the version (scriv_version.h), for whoever says it:
# target_link_libraries(<target> PRIVATE scriv_version).
# The applet's build number, shown after the package version in its dialogs.
set(SCRIV_APPLET_BUILD 1012)
configure_file("${CMAKE_CURRENT_LIST_DIR}/scriv_version.h.in"
    "${CMAKE_BINARY_DIR}/generated/scriv_version.h" @ONLY)
add_library(scriv_version INTERFACE)
target_include_directories(scriv_version INTERFACE "${CMAKE_BINARY_DIR}/generated")
