# Where an installed tree puts each kind of file, and the helpers that install one program or
# one private library of ours. Every installed binary finds our libraries relative to itself,
# so the tree works from any prefix it is installed in or moved to.
#
#   <prefix>/bin/                      the programs
#   <prefix>/<libdir>/                 libstylomatch.so.1 (the public engine)
#   <prefix>/<libdir>/scrivlock/       our private libraries: the applet, libsyscore.so, the
#                                      framework and the platform (off the linker's path)
#   <prefix>/<libexecdir>/scrivlock/   helpers that only our programs run
#   <prefix>/include/                  stylomatch.h, scrivlock.h

# One documentation folder named for the package, as Debian keeps it.
set(CMAKE_INSTALL_DOCDIR "share/doc/scrivlock" CACHE PATH "Documentation (DATAROOTDIR/doc/scrivlock)")
# On a multiarch system the libraries go in lib/<triplet> under every prefix, not only under
# /usr as GNUInstallDirs would have it: so the packages, built from a /usr/local tree, are
# multiarch, and Debian's loader and pkg-config search /usr/local/lib/<triplet> as well.
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH "Object code libraries")
endif()
include(GNUInstallDirs)

# The shell and the applet look for the applet and libsyscore.so in the folder of
# libscrivplatform.so (platform/library_dir.h): they stay together in this one folder.
set(SCRIV_INSTALL_PRIVATE_LIBDIR "${CMAKE_INSTALL_LIBDIR}/scrivlock")
set(SCRIV_INSTALL_LIBEXECDIR "${CMAKE_INSTALL_LIBEXECDIR}/scrivlock")

# scriv_origin_path(OUT FROM TO): "$ORIGIN" followed by the way from the install folder FROM
# to the install folder TO (both as install() destinations), computed from the real
# GNUInstallDirs folders rather than assumed to be "../lib".
function(scriv_origin_path out from to)
    foreach(dir from to)
        if(IS_ABSOLUTE "${${dir}}")
            set(${dir}_full "${${dir}}")
        else()
            set(${dir}_full "${CMAKE_INSTALL_PREFIX}/${${dir}}")
        endif()
    endforeach()
    file(RELATIVE_PATH way "${from_full}" "${to_full}")
    if(way STREQUAL "")
        set(${out} "$ORIGIN" PARENT_SCOPE)
    else()
        set(${out} "$ORIGIN/${way}" PARENT_SCOPE)
    endif()
endfunction()

# Run paths of the installed binaries. CMake's own editor can only rewrite a run path in
# place, so for an installed path longer than the build tree's it pads the build tree's with
# empty entries, which the loader takes for the working directory: a library planted there
# would be loaded. So every binary keeps the build tree's run path exactly as it is linked
# (BUILD_WITH_INSTALL_RPATH of that same path), and its installed copy gets its own from
# patchelf, as a DT_RPATH like the build tree's (see the top CMakeLists.txt).
find_program(PATCHELF patchelf REQUIRED)

# scriv_install_binary(TARGET KIND DIR BUILD_RPATH INSTALLED_RPATH COMPONENT)
function(scriv_install_binary target kind dir build_rpath installed_rpath component)
    set_target_properties(${target} PROPERTIES
        BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${build_rpath}")
    install(TARGETS ${target} ${kind} DESTINATION "${dir}" COMPONENT ${component})
    if(IS_ABSOLUTE "${dir}")
        set(file "\$ENV{DESTDIR}${dir}/$<TARGET_FILE_NAME:${target}>")
    else()
        set(file "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dir}/$<TARGET_FILE_NAME:${target}>")
    endif()
    install(CODE "
        execute_process(COMMAND \"${PATCHELF}\" --force-rpath --set-rpath
            \"${installed_rpath}\" \"${file}\" RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR \"patchelf could not set the run path of ${file}\")
        endif()"
        COMPONENT ${component})
endfunction()

# The build tree's run paths: programs in build/bin, libraries in build/lib.
file(RELATIVE_PATH SCRIV_BUILD_BIN_TO_LIB "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    "${CMAKE_LIBRARY_OUTPUT_DIRECTORY}")
set(SCRIV_BUILD_PROGRAM_RPATH "$ORIGIN/${SCRIV_BUILD_BIN_TO_LIB}")
set(SCRIV_BUILD_LIBRARY_RPATH "$ORIGIN")

# scriv_install_program(TARGET [LIBEXEC] [COMPONENT NAME] [MANUAL "what it does"])
# Installs a program in bin/ (LIBEXEC: in libexec/scrivlock/, for a helper that only our
# programs or a host's configuration start) with the run path of that folder: first our
# private folder, then the library folder. COMPONENT is its Debian package's component
# (default: scrivlock, the applet's package). MANUAL adds a section-1 page made from the
# program's --help, the text given being its one-line description.
function(scriv_install_program target)
    cmake_parse_arguments(P "LIBEXEC" "COMPONENT;MANUAL" "" ${ARGN})
    if(P_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "scriv_install_program(${target}): unknown ${P_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT P_COMPONENT)
        set(P_COMPONENT scrivlock)
    endif()
    if(P_LIBEXEC)
        set(dir "${SCRIV_INSTALL_LIBEXECDIR}")
    else()
        set(dir "${CMAKE_INSTALL_BINDIR}")
    endif()
    scriv_origin_path(private "${dir}" "${SCRIV_INSTALL_PRIVATE_LIBDIR}")
    scriv_origin_path(public "${dir}" "${CMAKE_INSTALL_LIBDIR}")
    scriv_install_binary(${target} RUNTIME "${dir}" "${SCRIV_BUILD_PROGRAM_RPATH}"
        "${private}:${public}" ${P_COMPONENT})
    if(P_MANUAL)
        scriv_manual_page(${target} "${P_MANUAL}" ${P_COMPONENT})
    endif()
endfunction()

# scriv_install_private_library(TARGET): one of our own libraries into the private folder.
# It finds its siblings beside itself and the public engine one folder up.
function(scriv_install_private_library target)
    scriv_install_binary(${target} LIBRARY "${SCRIV_INSTALL_PRIVATE_LIBDIR}"
        "${SCRIV_BUILD_LIBRARY_RPATH}" "$ORIGIN:$ORIGIN/.." scrivlock)
endfunction()

include(ManualPages)
