# The owner gate's dialogs and flow, on the offscreen platform: the pad, enrollment and
# verification with real signatures, the tips, the password prompt and the gate itself.
# The tests link the applet's objects directly; one test loads the built libscrivlock.so.
if(TARGET scrivlock AND TARGET scriv_signature_input)
    foreach(name full_screen_dlg_test sign_dlg_pen_test sign_flow_test gate_lockout_test sign_tips_dlg_test
            sign_pad_pictures_test gate_attack_test)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
            scriv_add_test(${name} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp
                LIBS scrivlock_internal scriv_signature_input)
        endif()
    endforeach()
    # The attack tests hold the registry store's locks with a connection of their own.
    if(TARGET gate_attack_test)
        find_package(SQLite3 REQUIRED)
        target_link_libraries(gate_attack_test PRIVATE SQLite::SQLite3)
    endif()
    if(TARGET sign_pad_pictures_test)
        target_compile_definitions(sign_pad_pictures_test PRIVATE
            SCRIV_DOCS_DIR="${CMAKE_SOURCE_DIR}/docs")
    endif()

    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/prompt_for_passwd_test.cpp)
        scriv_add_test(prompt_for_passwd_test
            SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/prompt_for_passwd_test.cpp
            LIBS scrivlock_internal scriv_signature_input)
        target_compile_definitions(prompt_for_passwd_test PRIVATE
            SCRIVLOCK_SO="$<TARGET_FILE:scrivlock>")
        add_dependencies(prompt_for_passwd_test scrivlock)
    endif()
endif()
