# Tests of the setup and set-password dialogs and of the Control Panel entry.
if(TARGET scrivlock)
    # The dialog classes are hidden inside libscrivlock.so, so the dialog tests build the
    # library's own sources into a static copy.
    if(NOT TARGET scrivlock_dialogs)
        get_target_property(SCRIVLOCK_DIALOG_SOURCES scrivlock SOURCES)
        add_library(scrivlock_dialogs STATIC EXCLUDE_FROM_ALL ${SCRIVLOCK_DIALOG_SOURCES})
        target_include_directories(scrivlock_dialogs PUBLIC
            ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/include)
        target_link_libraries(scrivlock_dialogs PUBLIC
            scrivlock_state scriv_framework scriv_platform stylomatch scrivlock_resources)
    endif()
    foreach(t setup_dlg_test set_password_dlg_test)
        scriv_add_test(${t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp LIBS scrivlock_dialogs)
        add_dependencies(${t} syscore)
    endforeach()

    # Through dlopen of the built library, as a host uses it.
    scriv_add_test(cpl_applet_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/cpl_applet_test.cpp
        LIBS scriv_framework)
    target_include_directories(cpl_applet_test PRIVATE ${CMAKE_SOURCE_DIR}/include)
    add_dependencies(cpl_applet_test scrivlock syscore)
endif()
