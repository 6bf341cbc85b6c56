# Tests of the setup and set-password dialogs and of the Control Panel entry.
if(TARGET scrivlock)
    foreach(t setup_dlg_test set_password_dlg_test)
        scriv_add_test(${t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp LIBS scrivlock_internal)
        add_dependencies(${t} syscore)
    endforeach()

    # Through dlopen of the built library, as a host uses it.
    scriv_add_test(cpl_applet_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/cpl_applet_test.cpp
        LIBS scriv_framework)
    target_include_directories(cpl_applet_test PRIVATE ${CMAKE_SOURCE_DIR}/include)
    add_dependencies(cpl_applet_test scrivlock syscore)
endif()
