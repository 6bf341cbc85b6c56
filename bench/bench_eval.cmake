# The evaluation as the stylomatch tool runs it, on the engine's shared library.
target_link_libraries(${name} PRIVATE stylomatch_cli_engine)
