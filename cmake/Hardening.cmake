# Debian's hardening flags (what `dpkg-buildflags` gives with hardening=+all) on every binary
# we build, so that the packaged ones are hardened and tested as they ship: stack protector,
# format checks, read-only relocations bound at start, position-independent executables, and
# in an optimised build the fortified C library calls. They change no arithmetic: the
# engine's floating-point rules (engine/CMakeLists.txt) stay as they are.
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(-Wl,-z,relro -Wl,-z,now)
# _FORTIFY_SOURCE needs the optimiser, and a sanitised build checks every access already.
if(NOT SCRIV_SANITIZE)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()
