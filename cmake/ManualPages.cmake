# Section-1 manual pages made at build time from each program's own --help by help2man, so a
# page never tells less than the program does; man/<program>.h2m adds what --help leaves out
# (synopsis, files, environment, see also). Installed gzipped, as man and Debian expect.
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

# scriv_manual_page(TARGET "one-line description" COMPONENT): man1/<program>.1.gz.
function(scriv_manual_page target description component)
    get_target_property(program ${target} OUTPUT_NAME)
    if(NOT program)
        set(program ${target})
    endif()
    scriv_manual_page_of(${program} "$<TARGET_FILE:${target}>" ${target} "${description}"
        ${component})
endfunction()

# scriv_manual_page_of(PROGRAM PATH DEPENDS "one-line description" COMPONENT): the same for a
# program that is no target of its own (a script), run from PATH once DEPENDS is built.
function(scriv_manual_page_of program path depends description component)
    set(include "${CMAKE_SOURCE_DIR}/man/${program}.h2m")
    set(page "${CMAKE_BINARY_DIR}/man/${program}.1")
    # The program runs without a display, and a sanitised build's leak report is no part of
    # its --help.
    add_custom_command(OUTPUT "${page}.gz"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            ${HELP2MAN} --no-info --section=1 --name=${description}
            --version-string=${PROJECT_VERSION} --include=${include} --output=${page}
            ${path}
        COMMAND ${GZIP} -9 -n -f "${page}"
        DEPENDS ${depends} "${include}"
        COMMENT "Manual page ${program}(1)"
        VERBATIM)
    add_custom_target(${program}_manual ALL DEPENDS "${page}.gz")
    install(FILES "${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT ${component})
endfunction()
