# Assertions shared by the install and package checks (sourced).

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
failures=0

# A value from a build tree's CMakeCache.txt.
cache_value() {  # TREE NAME
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

# A check's start: nothing found through the environment, the release tree's library folder
# in $libdir, an empty work folder.
start_check() {  # RELEASE_TREE WORK
    unset LD_LIBRARY_PATH
    libdir=$(cache_value "$1" CMAKE_INSTALL_LIBDIR)
    rm -rf "$2"
    mkdir -p "$2"
}

expect_eq() {  # WHAT EXPECTED ACTUAL
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

is_elf() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }

# The entries of a binary's DT_RPATH (and DT_RUNPATH, which must not be there), one string.
run_path() {
    readelf -d "$1" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\1 \2/p'
}

# The Debian hardening a binary shows in its headers: read-only relocations bound at start
# (relro, bind-now) and, for a program, a position-independent executable. Fortified calls
# and the stack protector are lintian's to judge (debian_packages_test).
check_hardening() {  # FILE [program]
    local file=$1 kind=${2:-library} headers dynamic
    is_elf "$file" || return 0
    headers=$(readelf -lhW "$file") || { fail "readelf $file"; return; }
    dynamic=$(readelf -dW "$file")
    grep -q 'GNU_RELRO' <<<"$headers" || fail "$file: no relro"
    grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "$file: no bind-now"
    [ "$kind" = program ] || return 0
    grep -qE 'Type: *DYN' <<<"$headers" && grep -qE '\(FLAGS_1\).*PIE' <<<"$dynamic" ||
        fail "$file: not a position-independent executable"
}

# Every library the loader resolves for FILE: none missing; outside ROOT none of ours
# (libscriv*, libstylomatch*, libsyscore) and nothing in a forbidden folder.
check_resolution() {  # FILE ROOT FORBIDDEN...
    local file=$1 root=$2 line name path real listing
    shift 2
    is_elf "$file" || return 0  # a script (scrivlock-lock) loads nothing of ours
    listing=$(ldd "$file") || { fail "ldd $file"; return; }
    while read -r line; do
        case $line in *"=>"*) ;; *) continue ;; esac
        name=${line%% *}
        path=$(echo "$line" | sed -n 's/.*=> \([^ ]*\).*/\1/p')
        [ "$path" != "not" ] || { fail "$file: $name not found"; continue; }
        real=$(realpath -m "$path")
        case $real in "$root"/*) continue ;; esac
        for forbidden in "$@"; do
            case $real in "$forbidden"/*) fail "$file: $name resolves into $forbidden ($real)" ;; esac
        done
        case $name in
            libscriv* | libstylomatch* | libsyscore*) fail "$file: $name from outside $root ($real)" ;;
        esac
    done <<<"$listing"
}

# A shipped library exports nothing of the tests: not the framework's test driver
# (framework::testing), not GoogleTest or GoogleMock.
check_no_test_symbols() {  # FILE
    local file=$1 symbols found
    is_elf "$file" || return 0
    symbols=$(nm -DC --defined-only "$file") || { fail "nm -D $file"; return; }
    found=$(grep -E '(^|[^A-Za-z0-9_])testing::|gtest|gmock' <<<"$symbols" | head -3) || true
    [ -z "$found" ] || fail "$file exports test symbols: $found"
}
