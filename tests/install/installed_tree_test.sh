#!/usr/bin/env bash
# The installed tree on its own: installed with DESTDIR for one prefix, moved to another
# folder, with the release tree it came from renamed away. A C program builds and runs
# against the engine through pkg-config and through the CMake package, the programs run,
# and nothing resolves into a build tree.
# Usage: SOURCE RELEASE_TREE WORK DATA VERSION TEST_BUILD
set -euo pipefail
source=$1 release=$2 work=$3 data=$4 version=$5 testbuild=$6
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check.sh"
start_check "$release" "$work"
prefix=/opt/scrivlock-check
DESTDIR="$work/stage" cmake --install "$release" --prefix "$prefix" >"$work/install.log"

# The tree as installed: every file where the layout puts it.
stage="$work/stage$prefix"
for f in bin/handheld bin/stylomatch bin/scrivctl bin/dlgshot bin/scrivlock-setup \
    bin/scrivlock-lock libexec/scrivlock/auth_scrivlock \
    "$libdir/libstylomatch.so.$version" \
    "$libdir/scrivlock/libscrivlock.so" "$libdir/scrivlock/libsyscore.so" \
    "$libdir/scrivlock/libscrivframework.so" "$libdir/scrivlock/libscrivplatform.so" \
    include/stylomatch.h include/scrivlock.h "$libdir/pkgconfig/stylomatch.pc" \
    "$libdir/cmake/Stylomatch/StylomatchConfig.cmake" \
    "$libdir/cmake/Stylomatch/StylomatchConfigVersion.cmake" \
    "$libdir/cmake/Stylomatch/StylomatchTargets.cmake" \
    "$libdir/libstylotrace.so.1.0.0" include/stylotrace.h "$libdir/pkgconfig/stylotrace.pc" \
    "$libdir/cmake/Stylotrace/StylotraceConfig.cmake" \
    "$libdir/cmake/Stylotrace/StylotraceConfigVersion.cmake" \
    "$libdir/cmake/Stylotrace/StylotraceTargets.cmake" \
    share/man/man1/stylomatch.1.gz share/man/man1/scrivctl.1.gz \
    share/man/man1/handheld.1.gz share/man/man1/dlgshot.1.gz \
    share/man/man1/scrivlock-setup.1.gz share/man/man1/scrivlock-lock.1.gz \
    share/doc/scrivlock/README.md share/doc/scrivlock/docs/handheld.md \
    share/doc/scrivlock/docs/handheld-13-gate.png \
    share/doc/scrivlock/examples/scrivlock-lock.desktop; do
    [ -f "$stage/$f" ] || fail "not installed: $f"
done
# Every note and picture of docs/, which the README and the notes link to.
for f in "$source"/docs/*.md "$source"/docs/*.png; do
    [ -f "$stage/share/doc/scrivlock/docs/${f##*/}" ] || fail "not installed: docs/${f##*/}"
done
major=${version%%.*}
expect_eq "libstylomatch.so.$major" "libstylomatch.so.$version" \
    "$(readlink "$stage/$libdir/libstylomatch.so.$major")"
expect_eq "libstylomatch.so" "libstylomatch.so.$major" "$(readlink "$stage/$libdir/libstylomatch.so")"
expect_eq "SONAME" "libstylomatch.so.$major" \
    "$(readelf -d "$stage/$libdir/libstylomatch.so.$version" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')"
expect_eq "libstylotrace SONAME" "libstylotrace.so.1" \
    "$(readelf -d "$stage/$libdir/libstylotrace.so.1.0.0" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')"
expect_eq "libstylotrace exports" "trAverageDistance trCheckReference trGetVersion trJudge trMakeReference trScore" \
    "$(nm -D --defined-only "$stage/$libdir/libstylotrace.so.1.0.0" | awk '$2 == "T" { print $3 }' | sort | tr '\n' ' ' | sed 's/ $//')"
# The Debian copyright and changelog come only with the packages.
[ ! -e "$stage/share/doc/libstylomatch$major" ] || fail "Debian files in a plain install"
# A page per program, with the program's own words in it.
zcat "$stage/share/man/man1/stylomatch.1.gz" | grep -qF 'enroll \fB\-o\fR TEMPLATE' ||
    fail "stylomatch(1) lacks the enroll command"
zcat "$stage/share/man/man1/scrivctl.1.gz" | grep -q '^\.TH SCRIVCTL "1"' || fail "scrivctl(1) header"
zcat "$stage/share/man/man1/scrivlock-setup.1.gz" | grep -q '^\.SH SYNOPSIS' ||
    fail "scrivlock-setup(1) has no SYNOPSIS"
# The lock's page: its description once, no headings made of --help lines, no literal
# backticks (pages set names in bold, not in quotes).
lock_page=$(zcat "$stage/share/man/man1/scrivlock-lock.1.gz")
expect_eq "scrivlock-lock(1) descriptions" 1 "$(grep -c 'authentication module' <<<"$lock_page")"
! grep -q '^\.SS' <<<"$lock_page" || fail "scrivlock-lock(1) has headings: $(grep '^\.SS' <<<"$lock_page")"
for p in "$stage"/share/man/man1/*.gz; do
    ! zcat "$p" | grep -v '^\.\\"' | grep -q '`' || fail "${p##*/} shows backticks"
done

# Run paths: relative to each binary, as DT_RPATH (the handheld's copy of the applet in
# \Windows finds the engine through the program's), through the real install folders.
up=$(realpath -m --relative-to="/x/bin" "/x/$libdir")
for p in handheld stylomatch scrivctl dlgshot scrivlock-setup; do
    expect_eq "run path of $p" "RPATH \$ORIGIN/$up/scrivlock:\$ORIGIN/$up" "$(run_path "$stage/bin/$p")"
done
for l in libscrivlock.so libsyscore.so libscrivframework.so libscrivplatform.so; do
    expect_eq "run path of $l" 'RPATH $ORIGIN:$ORIGIN/..' "$(run_path "$stage/$libdir/scrivlock/$l")"
done
expect_eq "run path of libstylomatch" "" "$(run_path "$stage/$libdir/libstylomatch.so.$version")"
# The release tree's own binaries keep theirs without empty entries, which the loader would
# take for the working directory.
for f in "$release"/bin/* "$release"/lib/*.so*; do
    [ -L "$f" ] && continue
    is_elf "$f" || continue
    entries=$(run_path "$f" | cut -s -d' ' -f2-)
    case ":$entries:" in *::*) [ -z "$entries" ] || fail "$f: empty run path entry: $entries" ;; esac
done

# No shipped binary knows a knob that only the tests may turn: another system password
# library, another applet to install, the test module's own variables.
for f in "$stage"/bin/* "$stage"/libexec/scrivlock/* "$stage/$libdir"/*.so* \
    "$stage/$libdir"/scrivlock/*.so; do
    [ -L "$f" ] && continue
    knobs=$(strings -a "$f" | grep -oE 'SCRIVLOCK_(SYSCORE|APPLET|TEST_[A-Z_]*)' | sort -u |
        tr '\n' ' ') || true
    [ -z "$knobs" ] || fail "${f#"$stage"/} knows test knobs: $knobs"
done

# What the release tree says, to compare the installed programs with.
features_file="$data/svc2004-task1/U1S1.TXT"
expected_features=$("$release/bin/stylomatch" features "$features_file")

# The tree moves; the release tree is out of reach until the end.
tree="$work/moved/elsewhere"
mkdir -p "$work/moved"
mv "$stage" "$tree"
rm -rf "$work/stage"
away="$release.away"
mv "$release" "$away"
trap 'mv "$away" "$release"' EXIT
forbidden=("$release" "$away" "$testbuild" "$source")

# A C program through pkg-config. The file names the paths it was installed to; the moved
# tree is found by its new prefix.
export PKG_CONFIG_PATH="$tree/$libdir/pkgconfig"
expect_eq "stylomatch.pc prefix" "$prefix" "$(pkg-config --variable=prefix stylomatch)"
expect_eq "stylomatch.pc libdir" "$prefix/$libdir" "$(pkg-config --variable=libdir stylomatch)"
expect_eq "stylomatch.pc includedir" "$prefix/include" "$(pkg-config --variable=includedir stylomatch)"
pc() { pkg-config --define-variable=prefix="$tree" "$@" stylomatch; }
expect_eq "pkg-config version" "$version" "$(pc --modversion)"
mkdir -p "$work/pkg-config"
cc -std=c11 -Wall -Wextra -Werror $(pc --cflags) \
    "$here/consumer/enroll_verify.c" -o "$work/pkg-config/enroll_verify" $(pc --libs)
verdicts="enrolled from 3, U1S6 0, U2S1 1"
out=$(LD_LIBRARY_PATH="$(pc --variable=libdir)" \
    "$work/pkg-config/enroll_verify" "$data/svc2004-task1") || fail "pkg-config program: $out"
expect_eq "pkg-config program" "$verdicts" "${out#*: }"
LD_LIBRARY_PATH="$(pc --variable=libdir)" \
    check_resolution "$work/pkg-config/enroll_verify" "$tree" "${forbidden[@]}"
# The trajectory verifier through its own .pc file, which brings the engine's header along.
expect_eq "stylotrace.pc libdir" "$prefix/$libdir" "$(pkg-config --variable=libdir stylotrace)"
tpc() { pkg-config --define-variable=prefix="$tree" "$@" stylotrace; }
expect_eq "pkg-config stylotrace version" "1.0.0" "$(tpc --modversion)"
cc -std=c11 -Wall -Wextra -Werror $(tpc --cflags) \
    "$here/consumer/trajectory_score.c" -o "$work/pkg-config/trajectory_score" $(tpc --libs)
trajectory_verdicts="U1S11.TXT accepted U2S11.TXT rejected"
out=$(LD_LIBRARY_PATH="$(tpc --variable=libdir)" \
    "$work/pkg-config/trajectory_score" "$data/svc2004-task1") || fail "pkg-config trajectory program: $out"
expect_eq "pkg-config trajectory program" "$trajectory_verdicts" "${out#*: }"
unset PKG_CONFIG_PATH

# The same through the CMake package, which also refuses a major version it is not.
cmake -S "$here/consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$tree" >"$work/cmake.log" 2>&1 ||
    fail "find_package(Stylomatch 1.3): $(cat "$work/cmake.log")"
cmake --build "$work/cmake" >>"$work/cmake.log" 2>&1 || fail "CMake consumer build: $(cat "$work/cmake.log")"
out=$("$work/cmake/enroll_verify" "$data/svc2004-task1") || fail "CMake program: $out"
expect_eq "CMake program" "$verdicts" "${out#*: }"
check_resolution "$work/cmake/enroll_verify" "$tree" "${forbidden[@]}"
out=$("$work/cmake/trajectory_score" "$data/svc2004-task1") || fail "CMake trajectory program: $out"
expect_eq "CMake trajectory program" "$trajectory_verdicts" "${out#*: }"
check_resolution "$work/cmake/trajectory_score" "$tree" "${forbidden[@]}"
if cmake -S "$here/consumer" -B "$work/cmake-2" -DCMAKE_PREFIX_PATH="$tree" \
    -DSTYLOMATCH_WANTED=2 >"$work/cmake-2.log" 2>&1; then
    fail "find_package(Stylomatch 2) accepted version $version"
fi

# The installed programs, from the moved tree.
expect_eq "stylomatch features" "$expected_features" "$("$tree/bin/stylomatch" features "$features_file")"
usage=$("$tree/bin/handheld" --help) || fail "handheld --help"
expect_eq "handheld --help" "usage: handheld" "${usage:0:15}"
# The lock script finds the module where the layout put it.
expect_eq "scrivlock-lock --xss-lock-line" "xss-lock --transfer-sleep-lock -- $(realpath "$tree/bin/scrivlock-lock")" \
    "$("$tree/bin/scrivlock-lock" --xss-lock-line)"

# On Wayland the lock says what works instead, naming the installed notes.
wayland=$(WAYLAND_DISPLAY=wayland-0 "$tree/bin/scrivlock-lock" 2>&1) && fail "scrivlock-lock ran on Wayland"
notes="$(realpath "$tree")/share/doc/scrivlock/docs/desktop.md"
[ -f "$notes" ] || fail "not installed: $notes"
case "$wayland" in *"$notes"*"Wayland, on paper"*) ;; *) fail "scrivlock-lock on Wayland: $wayland" ;; esac
# A device that is not set up still locks, with the account password only, and says so. The
# stand-in xsecurelock needs no display, but the script asks for one to lock.
export DISPLAY=:scrivlock-check
mkdir -p "$work/fakebin"
printf '#!/bin/sh\necho "xsecurelock ran"\n' >"$work/fakebin/xsecurelock"
chmod +x "$work/fakebin/xsecurelock"
unset_device=$(PATH="$work/fakebin:$PATH" WAYLAND_DISPLAY= SCRIVLOCK_DEVICE="$work/no-device" \
    "$tree/bin/scrivlock-lock" 2>&1) || fail "scrivlock-lock without a device: $unset_device"
case "$unset_device" in
    *"not set up"*"$work/no-device"*"account password only"*"xsecurelock ran"*) ;;
    *) fail "scrivlock-lock without a device: $unset_device" ;;
esac
[ ! -e "$work/no-device" ] || fail "scrivlock-lock created a device"
# A device folder without the applet is there, only not set up: the message says which.
mkdir -m 0700 "$work/empty-device"
empty_device=$(PATH="$work/fakebin:$PATH" WAYLAND_DISPLAY= SCRIVLOCK_DEVICE="$work/empty-device" \
    "$tree/bin/scrivlock-lock" 2>&1) || fail "scrivlock-lock on an empty device: $empty_device"
case "$empty_device" in
    *"not set up"*"no Scrivlock on the device at $work/empty-device"*"account password only"*) ;;
    *) fail "scrivlock-lock on an empty device: $empty_device" ;;
esac

# The shell finds the applet beside its platform library and installs it on a device that
# exists; it never makes one for install.
"$tree/bin/handheld" --device "$work/device" install >/dev/null 2>&1 && fail "handheld install made a device"
mkdir -m 0700 "$work/device"
"$tree/bin/handheld" --device "$work/device" install >/dev/null || fail "handheld install"
cmp -s "$tree/$libdir/scrivlock/libscrivlock.so" "$work/device/Windows/Scrivlock.cpl" ||
    fail "the device's applet is not the installed one"

set_up=$(PATH="$work/fakebin:$PATH" WAYLAND_DISPLAY= SCRIVLOCK_DEVICE="$work/device" \
    "$tree/bin/scrivlock-lock" 2>&1) || fail "scrivlock-lock: $set_up"
expect_eq "scrivlock-lock on a set-up device" "xsecurelock ran" "$set_up"
unset DISPLAY

for f in "$tree"/bin/* "$tree"/libexec/scrivlock/* "$tree/$libdir"/scrivlock/*.so "$tree/$libdir/libstylomatch.so.$version" \
    "$tree/$libdir/libstylotrace.so.1.0.0"; do
    check_resolution "$f" "$tree" "${forbidden[@]}"
done
for f in "$tree"/bin/* "$tree"/libexec/scrivlock/*; do check_hardening "$f" program; done
for f in "$tree/$libdir"/scrivlock/*.so "$tree/$libdir/libstylomatch.so.$version" \
    "$tree/$libdir/libstylotrace.so.1.0.0"; do
    check_hardening "$f"
    check_no_test_symbols "$f"
done

[ "$failures" -eq 0 ] || { echo "$failures failed checks" >&2; exit 1; }
echo "installed tree: all checks passed"
