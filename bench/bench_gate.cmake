# The gate's dialogs and flow built in, on the offscreen platform, with the sample signatures.
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/include)
target_link_libraries(${name} PRIVATE scrivlock_internal scriv_signature_input)
