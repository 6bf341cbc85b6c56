# Include roots that show a target only the folders it may use, as the layer table of
# docs/architecture.md lists them, and keep the spelling from the top of the tree
# ("platform/clock.h"): each root is a folder of the build holding symbolic links to just those
# folders (or single headers) of the source tree. A folder reaches another only by linking the
# library that exports it, so an #include the table forbids does not compile;
# tests/layers/include_layers_test.cpp checks the finer rules the table states per header.
#
#   scriv_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <path>...)
#
# <path> is relative to the source tree: a folder ("platform") or one header
# ("platform/pen_rate.h"). Exported roots stand only in the build tree: an installed package
# carries its public headers alone.
function(scriv_include_root target scope)
    set(root "${CMAKE_BINARY_DIR}/include-roots/${target}.${scope}")
    # Links left from an earlier configuration with a longer list go first (the links only,
    # never what they point to).
    file(GLOB_RECURSE old_links LIST_DIRECTORIES false "${root}/*")
    foreach(link IN LISTS old_links)
        if(IS_SYMLINK "${link}")
            file(REMOVE "${link}")
        endif()
    endforeach()
    foreach(path IN LISTS ARGN)
        if(NOT EXISTS "${CMAKE_SOURCE_DIR}/${path}")
            message(FATAL_ERROR "scriv_include_root(${target}): no ${path} in the source tree")
        endif()
        get_filename_component(parent "${root}/${path}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${path}" "${root}/${path}" SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} "$<BUILD_INTERFACE:${root}>")
endfunction()
