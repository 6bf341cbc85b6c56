#!/usr/bin/env bash
# The Debian packages as cpack builds them from the release tree: each file where the install
# rules put it (dpkg-deb --contents), the dependencies between ours and on the system's
# libraries, lintian without errors, and the programs run from the unpacked packages.
# Usage: RELEASE_TREE WORK DATA VERSION TEST_BUILD
set -euo pipefail
release=$1 work=$2 data=$3 version=$4 testbuild=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check.sh"
start_check "$release" "$work"
(cd "$release" && cpack -G DEB -B "$work") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
major=${version%%.*}
runtime=libstylomatch$major
deb() { echo "$work/${1}_${version}_$arch.deb"; }
trace=libstylotrace1
for p in "$runtime" libstylomatch-dev "$trace" libstylotrace-dev scrivlock scrivlock-dev; do
    [ -f "$(deb "$p")" ] || fail "no package $p"
    expect_eq "$p version" "$version" "$(dpkg-deb -f "$(deb "$p")" Version)"
done
[ "$failures" -eq 0 ] || exit 1

# The files and links of a package, directories and the docs folder's pictures left out.
contents() {
    dpkg-deb --contents "$(deb "$1")" | awk '$1 !~ /^d/ { print $6 ($7 == "->" ? " -> " $8 : "") }' |
        grep -v '^\./usr/share/doc/scrivlock/docs/' | sort
}
doc() { printf './usr/share/doc/%s/changelog.gz\n./usr/share/doc/%s/copyright\n' "$1" "$1"; }
l=./usr/$libdir
# A verification library's two packages: the runtime with the versioned library, the -dev
# package with the header, the link name, pkg-config and the CMake package.
# Usage: NAME (stylomatch) CMAKE_NAME (Stylomatch) RUNTIME_PACKAGE SONAME_VERSION FILE_VERSION
expect_library_packages() {
    local name=$1 cmake=$2 runtime_package=$3 so=$4 file=$5
    expect_eq "$runtime_package contents" "$( {
        echo "$l/lib$name.so.$so -> lib$name.so.$file"
        echo "$l/lib$name.so.$file"
        doc "$runtime_package"
    } | sort)" "$(contents "$runtime_package")"
    expect_eq "lib$name-dev contents" "$( {
        echo "./usr/include/$name.h"
        echo "$l/lib$name.so -> lib$name.so.$so"
        echo "$l/pkgconfig/$name.pc"
        for f in Config ConfigVersion Targets Targets-release; do
            echo "$l/cmake/$cmake/$cmake$f.cmake"
        done
        doc "lib$name-dev"
    } | sort)" "$(contents "lib$name-dev")"
}
expect_library_packages stylomatch Stylomatch "$runtime" "$major" "$version"
expect_library_packages stylotrace Stylotrace "$trace" 1 1.0.0
expect_eq "scrivlock contents" "$( {
    for p in handheld stylomatch scrivctl dlgshot scrivlock-setup scrivlock-lock; do
        echo "./usr/bin/$p"
        echo "./usr/share/man/man1/$p.1.gz"
    done
    for f in libscrivlock.so libsyscore.so libscrivframework.so libscrivplatform.so; do
        echo "$l/scrivlock/$f"
    done
    echo ./usr/libexec/scrivlock/auth_scrivlock
    echo ./usr/share/doc/scrivlock/README.md
    echo ./usr/share/doc/scrivlock/examples/scrivlock-lock.desktop
    doc scrivlock
} | sort)" "$(contents scrivlock)"
expect_eq "scrivlock-dev contents" "$( {
    echo ./usr/include/scrivlock.h
    doc scrivlock-dev
} | sort)" "$(contents scrivlock-dev)"
pictures=$(dpkg-deb --contents "$(deb scrivlock)" | grep -c '/usr/share/doc/scrivlock/docs/.*\.png$' || true)
[ "$pictures" -ge 30 ] || fail "scrivlock holds $pictures docs pictures"

# Dependencies: ours at the version built with them, the system's from the binaries.
depends() { dpkg-deb -f "$(deb "$1")" Depends | tr ',' '\n' | sed 's/^ *//'; }
expect_eq "libstylomatch-dev depends" "$runtime (= $version)" "$(depends libstylomatch-dev)"
expect_eq "scrivlock-dev depends" "scrivlock (= $version)" "$(depends scrivlock-dev)"
expect_eq "libstylotrace-dev depends" "$( printf '%s\n' "libstylomatch-dev (= $version)" "$trace (= $version)" | sort)" \
    "$(depends libstylotrace-dev | sort)"
depends "$trace" | grep -q '^libc6 (>= ' || fail "$trace does not depend on libc6"
! depends "$trace" | grep -q libqt6 || fail "the trajectory verifier's package depends on Qt"
for want in "$runtime (= $version)" "$trace (= $version)" "libc6 (>= " "libqt6widgets6 (>= " "libsodium23 (>= " \
    "libsqlite3-0 (>= " fonts-liberation; do
    depends scrivlock | grep -qF "$want" || fail "scrivlock does not depend on $want"
done
depends "$runtime" | grep -q '^libc6 (>= ' || fail "$runtime does not depend on libc6"
! depends "$runtime" | grep -q libqt6 || fail "the engine's package depends on Qt"
for p in "$runtime" scrivlock; do
    ! depends "$p" | grep -qE 'libasan|libubsan' || fail "$p depends on a sanitiser"
done
# The engine's package tells dpkg-shlibdeps what a program linked against it needs, and
# has the loader's cache renewed.
dpkg-deb -e "$(deb "$runtime")" "$work/control"
expect_eq "$runtime shlibs" "libstylomatch $major $runtime (>= $version)" "$(cat "$work/control/shlibs")"
expect_eq "$runtime triggers" "activate-noawait ldconfig" "$(cat "$work/control/triggers")"
dpkg-deb -e "$(deb "$trace")" "$work/trace-control"
expect_eq "$trace shlibs" "libstylotrace 1 $trace (>= $version)" "$(cat "$work/trace-control/shlibs")"
# The trigger alone: no maintainer script of ours calls ldconfig.
for p in "$runtime" libstylomatch-dev "$trace" libstylotrace-dev scrivlock scrivlock-dev; do
    rm -rf "$work/scripts"
    dpkg-deb -e "$(deb "$p")" "$work/scripts"
    for s in preinst postinst prerm postrm; do
        [ ! -e "$work/scripts/$s" ] || fail "$p has a $s: $(cat "$work/scripts/$s")"
    done
done

# lintian, pedantic and with its notes: no errors, every binary hardened as Debian builds
# them, no ldconfig in a maintainer script; the other warnings and notes go to the log.
lintian --pedantic --display-info --fail-on error --tag-display-limit 0 "$work"/*.deb \
    >"$work/lintian.log" 2>&1 || fail "lintian: $(grep '^E:' "$work/lintian.log" || cat "$work/lintian.log")"
! grep -E ' (hardening-no-[a-z-]*|[a-z-]*ldconfig[a-z-]*) ' "$work/lintian.log" ||
    fail "lintian finds binaries without Debian's hardening or ldconfig calls (above)"
grep -E '^[EW]:' "$work/lintian.log" || true

# Unpacked into a root of their own, the programs find all they need inside it.
root="$work/root"
for p in "$runtime" libstylomatch-dev "$trace" libstylotrace-dev scrivlock; do dpkg -x "$(deb "$p")" "$root"; done
# stylomatch.pc names the paths the package installs to.
for v in "prefix /usr" "libdir /usr/$libdir" "includedir /usr/include"; do
    expect_eq "stylomatch.pc ${v% *}" "${v#* }" \
        "$(PKG_CONFIG_PATH="$root/usr/$libdir/pkgconfig" pkg-config --variable="${v% *}" stylomatch)"
    expect_eq "stylotrace.pc ${v% *}" "${v#* }" \
        "$(PKG_CONFIG_PATH="$root/usr/$libdir/pkgconfig" pkg-config --variable="${v% *}" stylotrace)"
done
expect_eq "stylomatch features" "$("$release/bin/stylomatch" features "$data/svc2004-task1/U1S1.TXT")" \
    "$("$root/usr/bin/stylomatch" features "$data/svc2004-task1/U1S1.TXT")"
usage=$("$root/usr/bin/handheld" --help) || fail "handheld --help"
expect_eq "handheld --help" "usage: handheld" "${usage:0:15}"
for f in "$root"/usr/bin/* "$root"/usr/libexec/scrivlock/* "$root/$l"/scrivlock/*.so; do
    check_resolution "$f" "$root" "$release" "$testbuild"
done

[ "$failures" -eq 0 ] || { echo "$failures failed checks" >&2; exit 1; }
echo "Debian packages: all checks passed"
