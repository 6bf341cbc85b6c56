# Run by cpack once it has built the packages (CPACK_POST_BUILD_SCRIPTS in Packaging.cmake).
# CPack gives every package with a library under /usr/lib a postinst and a postrm that call
# ldconfig. Debian renews the loader's cache through the ldconfig trigger instead
# (packaging/debian/triggers), and lintian warns on such scripts (maintscript-calls-ldconfig):
# each package is built again without them, everything else as it was.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    set(tree "${deb}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND "${DPKG_DEB}" --raw-extract "${deb}" "${tree}"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "dpkg-deb could not unpack ${deb}")
    endif()
    set(changed FALSE)
    foreach(script postinst postrm)
        set(path "${tree}/DEBIAN/${script}")
        if(NOT EXISTS "${path}")
            continue()
        endif()
        # Only CPack's own: nothing but the shell's frame around the ldconfig call.
        file(STRINGS "${path}" lines)
        list(FILTER lines EXCLUDE REGEX "^[ \t]*(#.*|set -e|if .*configure.*|if .*remove.*|then|ldconfig|fi)?[ \t]*$")
        if(lines)
            message(FATAL_ERROR "${deb}: ${script} does more than call ldconfig: ${lines}")
        endif()
        file(REMOVE "${path}")
        set(changed TRUE)
    endforeach()
    if(changed)
        execute_process(COMMAND "${DPKG_DEB}" --root-owner-group --build "${tree}" "${deb}"
            OUTPUT_QUIET RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "dpkg-deb could not build ${deb} again")
        endif()
    endif()
    file(REMOVE_RECURSE "${tree}")
endforeach()
