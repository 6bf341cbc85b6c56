# How a C or C++ program finds the installed trajectory verifier, as StylomatchPackage.cmake
# does for the engine: stylotrace.pc for pkg-config and the CMake package Stylotrace
# (find_package(Stylotrace 1.0) gives Stylotrace::stylotrace). Its header includes the
# engine's for PenSample, so both ask for the engine's development files as well.
include(CMakePackageConfigHelpers)

set(SCRIV_TRACE_PACKAGE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Stylotrace")
get_target_property(SCRIV_STYLOTRACE_VERSION stylotrace VERSION)
get_target_property(SCRIV_STYLOTRACE_SOVERSION stylotrace SOVERSION)

install(EXPORT StylotraceTargets NAMESPACE Stylotrace:: FILE StylotraceTargets.cmake
    DESTINATION "${SCRIV_TRACE_PACKAGE_DIR}" COMPONENT trace_devel)
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/StylotraceConfig.cmake.in"
    "${CMAKE_BINARY_DIR}/cmake/StylotraceConfig.cmake"
    INSTALL_DESTINATION "${SCRIV_TRACE_PACKAGE_DIR}")
write_basic_package_version_file("${CMAKE_BINARY_DIR}/cmake/StylotraceConfigVersion.cmake"
    VERSION ${SCRIV_STYLOTRACE_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_BINARY_DIR}/cmake/StylotraceConfig.cmake"
    "${CMAKE_BINARY_DIR}/cmake/StylotraceConfigVersion.cmake"
    DESTINATION "${SCRIV_TRACE_PACKAGE_DIR}" COMPONENT trace_devel)

# The .pc file with plain installed paths, written at install time as the engine's is
# (StylomatchPackage.cmake, which sets the SCRIV_PC_* values used here).
configure_file("${CMAKE_CURRENT_LIST_DIR}/stylotrace.pc.in" "${CMAKE_BINARY_DIR}/stylotrace.pc.in"
    @ONLY)
set(SCRIV_TRACE_PC_INSTALLED "${CMAKE_BINARY_DIR}/pkgconfig/stylotrace.pc")
install(CODE "
    set(SCRIV_INSTALLED_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${CMAKE_BINARY_DIR}/stylotrace.pc.in\" \"${SCRIV_TRACE_PC_INSTALLED}\" @ONLY)"
    COMPONENT trace_devel)
install(FILES "${SCRIV_TRACE_PC_INSTALLED}"
    DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT trace_devel)
