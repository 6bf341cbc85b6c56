# How a C or C++ program finds the installed engine: stylomatch.pc for pkg-config and the
# CMake package Stylomatch (find_package(Stylomatch 1.3) gives Stylomatch::stylomatch). Both
# locate the tree from where they lie, so they work from any prefix.
include(CMakePackageConfigHelpers)

set(SCRIV_CMAKE_PACKAGE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Stylomatch")

install(EXPORT StylomatchTargets NAMESPACE Stylomatch:: FILE StylomatchTargets.cmake
    DESTINATION "${SCRIV_CMAKE_PACKAGE_DIR}" COMPONENT devel)
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/StylomatchConfig.cmake.in"
    "${CMAKE_BINARY_DIR}/cmake/StylomatchConfig.cmake"
    INSTALL_DESTINATION "${SCRIV_CMAKE_PACKAGE_DIR}")
# The SONAME's major version is the interface's: a caller built for 1.x runs with any 1.y.
write_basic_package_version_file("${CMAKE_BINARY_DIR}/cmake/StylomatchConfigVersion.cmake"
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_BINARY_DIR}/cmake/StylomatchConfig.cmake"
    "${CMAKE_BINARY_DIR}/cmake/StylomatchConfigVersion.cmake"
    DESTINATION "${SCRIV_CMAKE_PACKAGE_DIR}" COMPONENT devel)

# pkg-config: the prefix is found from the .pc file's own folder (${pcfiledir}).
function(scriv_prefix_relative out dir)
    if(IS_ABSOLUTE "${dir}")
        file(RELATIVE_PATH way "${CMAKE_INSTALL_PREFIX}" "${dir}")
    else()
        set(way "${dir}")
    endif()
    set(${out} "${way}" PARENT_SCOPE)
endfunction()
scriv_prefix_relative(SCRIV_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
scriv_prefix_relative(SCRIV_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
file(RELATIVE_PATH SCRIV_PC_UP "${CMAKE_INSTALL_PREFIX}/${SCRIV_PC_LIBDIR}/pkgconfig"
    "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/$" "" SCRIV_PC_UP "${SCRIV_PC_UP}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/stylomatch.pc.in" "${CMAKE_BINARY_DIR}/stylomatch.pc"
    @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/stylomatch.pc"
    DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT devel)
