# Debian packages of the installed tree, one per install component (Install.cmake), built by
# `make package` (or cpack) into the build folder:
#   libstylomatch1      the engine's shared library
#   libstylomatch-dev   its development files
#   libstylotrace1      the trajectory verifier's shared library
#   libstylotrace-dev   its development files
#   scrivlock           the applet, its private libraries, the programs and the docs
#   scrivlock-dev       the applet's export header
# Each package's dependencies on the system's libraries come from its binaries
# (dpkg-shlibdeps); those between our packages from the component dependencies below, at
# the exact version built together.

set(SCRIV_PACKAGE_MAINTAINER "Scrivlock maintainers <maintainers@scrivlock.example>"
    CACHE STRING "Maintainer field of the Debian packages")

# The Debian changelog names the version it packages: a release bumps it with project().
file(STRINGS "${CMAKE_SOURCE_DIR}/packaging/debian/changelog" SCRIV_CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT SCRIV_CHANGELOG_HEAD MATCHES "^scrivlock \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog does not start with version "
        "${PROJECT_VERSION}: ${SCRIV_CHANGELOG_HEAD}")
endif()

# What Debian wants in each package's doc folder: the copyright and the changelog,
# compressed. Only the packages get them (EXCLUDE_FROM_ALL): a plain `cmake --install`
# leaves them out.
set(SCRIV_DEBIAN_CHANGELOG "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
add_custom_command(OUTPUT "${SCRIV_DEBIAN_CHANGELOG}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
    COMMAND ${GZIP} -9 -n -c "${CMAKE_SOURCE_DIR}/packaging/debian/changelog"
        > "${SCRIV_DEBIAN_CHANGELOG}"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/debian/changelog"
    VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS "${SCRIV_DEBIAN_CHANGELOG}")

# The runtime package is named for the SONAME it holds.
get_target_property(SCRIV_STYLOMATCH_SOVERSION stylomatch SOVERSION)
set(SCRIV_PACKAGE_runtime libstylomatch${SCRIV_STYLOMATCH_SOVERSION})
set(SCRIV_PACKAGE_devel libstylomatch-dev)
set(SCRIV_PACKAGE_scrivlock scrivlock)
set(SCRIV_PACKAGE_scrivlock_dev scrivlock-dev)
set(SCRIV_PACKAGE_trace_runtime libstylotrace${SCRIV_STYLOTRACE_SOVERSION})
set(SCRIV_PACKAGE_trace_devel libstylotrace-dev)
foreach(component runtime devel trace_runtime trace_devel scrivlock scrivlock_dev)
    set(doc "${CMAKE_INSTALL_DATAROOTDIR}/doc/${SCRIV_PACKAGE_${component}}")
    install(FILES "${CMAKE_SOURCE_DIR}/packaging/debian/copyright" "${SCRIV_DEBIAN_CHANGELOG}"
        DESTINATION "${doc}" COMPONENT ${component} EXCLUDE_FROM_ALL)
    string(TOUPPER "${component}" upper)
    set(CPACK_DEBIAN_${upper}_PACKAGE_NAME "${SCRIV_PACKAGE_${component}}")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scrivlock)
set(CPACK_PACKAGE_VENDOR "The Scrivlock and Stylomatch authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${SCRIV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime devel trace_runtime trace_devel scrivlock scrivlock_dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE scrivlock)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The dialogs are laid out in dialog units of Liberation Sans.
set(CPACK_DEBIAN_SCRIVLOCK_PACKAGE_DEPENDS fonts-liberation)
# scrivlock-lock starts xsecurelock; the xss-lock line locks on idle and suspend.
set(CPACK_DEBIAN_SCRIVLOCK_PACKAGE_RECOMMENDS "xsecurelock, xss-lock")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEVEL_DEPENDS runtime)
set(CPACK_COMPONENT_SCRIVLOCK_DEPENDS runtime trace_runtime)
# stylotrace.h includes stylomatch.h.
set(CPACK_COMPONENT_TRACE_DEVEL_DEPENDS trace_runtime devel)
set(CPACK_COMPONENT_SCRIVLOCK_DEV_DEPENDS scrivlock)

set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds our private libraries through the binaries' $ORIGIN run paths inside
# the package; libstylomatch.so.1, which is in another of our packages, it finds here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_LIBRARY_OUTPUT_DIRECTORY}")
# The shlibs file of the engine's package: programs linked against it depend on this
# version or a later one of the same SONAME. Written here rather than by cpack, which would
# look for a SONAME version in the private libraries of the applet's package as well.
configure_file("${CMAKE_SOURCE_DIR}/packaging/debian/shlibs.in"
    "${CMAKE_BINARY_DIR}/packaging/shlibs" @ONLY)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    "${CMAKE_SOURCE_DIR}/packaging/debian/triggers" "${CMAKE_BINARY_DIR}/packaging/shlibs")
# The same for the trajectory verifier's package.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/packaging/trace")
file(WRITE "${CMAKE_BINARY_DIR}/packaging/trace/shlibs"
    "libstylotrace ${SCRIV_STYLOTRACE_SOVERSION} ${SCRIV_PACKAGE_trace_runtime} (>= ${PROJECT_VERSION})\n")
set(CPACK_DEBIAN_TRACE_RUNTIME_PACKAGE_CONTROL_EXTRA
    "${CMAKE_SOURCE_DIR}/packaging/debian/triggers" "${CMAKE_BINARY_DIR}/packaging/trace/shlibs")
# The trigger alone renews the loader's cache: the ldconfig calls CPack adds go again.
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/DebianTriggersOnly.cmake")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVEL_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TRACE_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_TRACE_DEVEL_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_SCRIVLOCK_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_SCRIVLOCK_DEV_PACKAGE_SECTION devel)

set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "dynamic handwritten-signature verification engine
Stylomatch judges a handwritten signature by 13 dynamic features computed
from its timed pen samples, not by its picture. It enrolls a template from a
few signatures, verifies new ones against it, adapts it to the writer's hand
and hands out a compressed copy of the signature's shape.
.
This package holds the shared library libstylomatch.so.1.")
set(CPACK_DEBIAN_DEVEL_DESCRIPTION "dynamic handwritten-signature verification engine (development)
Stylomatch judges a handwritten signature by 13 dynamic features computed
from its timed pen samples, not by its picture.
.
This package holds the C header stylomatch.h, the link name libstylomatch.so,
the pkg-config file stylomatch.pc and the CMake package Stylomatch
(find_package(Stylomatch) gives the target Stylomatch::stylomatch).")
set(CPACK_DEBIAN_TRACE_RUNTIME_DESCRIPTION "trajectory verifier of handwritten signatures
Stylotrace compares the whole timed pen trajectory of a handwritten signature
with the owner's enrollment signatures by dynamic time warping over position,
direction, curvature, tempo and time. It is the strong judge beside the
Stylomatch engine: a skilled forgery rarely passes it.
.
This package holds the shared library libstylotrace.so.1.")
set(CPACK_DEBIAN_TRACE_DEVEL_DESCRIPTION "trajectory verifier of handwritten signatures (development)
Stylotrace compares the whole timed pen trajectory of a handwritten signature
with the owner's enrollment signatures by dynamic time warping.
.
This package holds the C header stylotrace.h, the link name libstylotrace.so,
the pkg-config file stylotrace.pc and the CMake package Stylotrace
(find_package(Stylotrace) gives the target Stylotrace::stylotrace).")
set(CPACK_DEBIAN_SCRIVLOCK_DESCRIPTION "lock that opens only for its owner's handwritten signature
Scrivlock locks a handheld behind its owner's handwritten secret sign: the
owner enrolls the sign once, and at power-on a full-screen signature pad
stands in front of the device until a matching signature (or, if allowed, the
fallback password) is given. After three failures in a row the configured
action follows.
.
This package holds the Scrivlock applet with its private libraries, the
handheld (the device's shell and Control Panel on a desktop), the desktop
lock (scrivlock-setup, and scrivlock-lock with its xsecurelock module
auth_scrivlock), the engine's command-line tool stylomatch, the
administration tool scrivctl and the dialog renderer dlgshot.")
set(CPACK_DEBIAN_SCRIVLOCK_DEV_DESCRIPTION "lock that opens only for its owner's handwritten signature (development)
Scrivlock locks a handheld behind its owner's handwritten secret sign.
.
This package holds the C header scrivlock.h: the applet's two exports and
the Control Panel protocol, for a host program that loads the applet.")

include(CPack)
