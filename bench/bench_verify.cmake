# The deployed library, as a host links it.
target_link_libraries(${name} PRIVATE stylomatch)
