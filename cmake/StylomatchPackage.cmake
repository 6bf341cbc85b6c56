# How a C or C++ program finds the installed engine: stylomatch.pc for pkg-config and the
# CMake package Stylomatch (find_package(Stylomatch 1.3) gives Stylomatch::stylomatch). The
# CMake package locates the tree from where it lies; stylomatch.pc names its installed paths.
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

# pkg-config: plain installed paths, as pkg-config expects them (it hides its own system
# folders only when they are spelt so). The prefix is the one the tree is installed under,
# known only at install time: cpack installs this tree under /usr. A tree moved after its
# install is found with pkg-config --define-variable=prefix=<where it is now>.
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
set(SCRIV_PC_PREFIX "@SCRIV_INSTALLED_PREFIX@")  # filled in by the install below
configure_file("${CMAKE_CURRENT_LIST_DIR}/stylomatch.pc.in" "${CMAKE_BINARY_DIR}/stylomatch.pc.in"
    @ONLY)
set(SCRIV_PC_INSTALLED "${CMAKE_BINARY_DIR}/pkgconfig/stylomatch.pc")
install(CODE "
    set(SCRIV_INSTALLED_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${CMAKE_BINARY_DIR}/stylomatch.pc.in\" \"${SCRIV_PC_INSTALLED}\" @ONLY)"
    COMPONENT devel)
install(FILES "${SCRIV_PC_INSTALLED}"
    DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT devel)
