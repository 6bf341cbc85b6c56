# What an installed tree holds, and in which Debian package (install component) each part
# ships. The folders and the helpers are in InstallLayout.cmake.
#
#   runtime        libstylomatch1     the engine's shared library
#   devel          libstylomatch-dev  its header, link name, pkg-config file, CMake package
#   trace_runtime  libstylotrace1     the trajectory verifier's shared library
#   trace_devel    libstylotrace-dev  its header, link name, pkg-config file, CMake package
#   scrivlock      scrivlock          the applet, its private libraries, the programs, docs
#   scrivlock_dev  scrivlock-dev      the applet's export header, for hosts that load it
#
# A new program is one line below: scriv_install_program(<target>), with MANUAL "..." for a
# page from its --help and LIBEXEC for a helper in libexec/scrivlock/.

# The engine: libstylomatch.so.1.3.0 with its SONAME link for the runtime, the unversioned
# link name for the development package.
install(TARGETS stylomatch EXPORT StylomatchTargets
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT runtime NAMELINK_COMPONENT devel
    INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(FILES "${CMAKE_SOURCE_DIR}/include/stylomatch.h"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT devel)
include(StylomatchPackage)

# The trajectory verifier beside it, installed the same way.
install(TARGETS stylotrace EXPORT StylotraceTargets
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT trace_runtime
    NAMELINK_COMPONENT trace_devel
    INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(FILES "${CMAKE_SOURCE_DIR}/include/stylotrace.h"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT trace_devel)
include(StylotracePackage)

# Our private libraries, together in lib/scrivlock/.
scriv_install_private_library(scriv_platform)
scriv_install_private_library(scriv_framework)
scriv_install_private_library(syscore)
scriv_install_private_library(scrivlock)
install(FILES "${CMAKE_SOURCE_DIR}/include/scrivlock.h"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT scrivlock_dev)

# The programs.
scriv_install_program(handheld MANUAL "the handheld device with the Scrivlock applet, on a desktop")
scriv_install_program(stylomatch_cli MANUAL "run the Stylomatch signature engine on signature files")
scriv_install_program(scrivctl MANUAL "examine and administer a Scrivlock device")
scriv_install_program(dlgshot MANUAL "render the Scrivlock dialogs and the device screen to PNG")
# The desktop lock: its setup, the xsecurelock module (started only by xsecurelock) and the
# script that starts xsecurelock with it.
scriv_install_program(scrivlock-setup MANUAL "set up the signature lock of this desktop session")
scriv_install_program(auth_scrivlock LIBEXEC)
install(PROGRAMS "${CMAKE_BINARY_DIR}/bin/scrivlock-lock" DESTINATION "${CMAKE_INSTALL_BINDIR}"
    COMPONENT scrivlock)
scriv_manual_page_of(scrivlock-lock "${CMAKE_BINARY_DIR}/bin/scrivlock-lock"
    "${CMAKE_SOURCE_DIR}/hosts/desktop/scrivlock-lock.in"
    "lock this X11 session with the owner's signature" scrivlock)

# An example of the session's autostart entry that scrivlock-setup writes (with its own
# path) when the owner asks to lock on idle and before suspend.
install(FILES "${CMAKE_SOURCE_DIR}/packaging/examples/scrivlock-lock.desktop"
    DESTINATION "${CMAKE_INSTALL_DOCDIR}/examples" COMPONENT scrivlock)

# The README and the pictures and notes it links to.
add_subdirectory("${CMAKE_SOURCE_DIR}/docs" "${CMAKE_BINARY_DIR}/docs")
