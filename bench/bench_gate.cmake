# The gate's dialogs and flow built in, on the offscreen platform, with the sample signatures.
set(BENCH_GATE_SOURCES full_screen_dlg.cpp sign_dlg.cpp sign_accept.cpp sign_tips_dlg.cpp
    password_prompt_dlg.cpp owner_gate.cpp prompt_for_passwd.cpp)
list(TRANSFORM BENCH_GATE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/applet/)
target_sources(${name} PRIVATE ${BENCH_GATE_SOURCES})
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/include)
target_link_libraries(${name} PRIVATE scrivlock_state scriv_framework scriv_platform stylomatch
    scrivlock_resources scriv_signature_input)
