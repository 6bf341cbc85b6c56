# The capture path through the shared library, as a host calls it.
target_link_libraries(${name} PRIVATE stylomatch)
