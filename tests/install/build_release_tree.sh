#!/usr/bin/env bash
# Configures and builds an optimised tree without tests, as a packager would, for the
# install and package checks. Usage: SOURCE TREE DATA GENERATOR CC CXX
set -euo pipefail
source=$1 tree=$2 data=$3 generator=$4 cc=$5 cxx=$6
mkdir -p "$tree"
log="$tree/../release-build.log"
if ! { cmake -S "$source" -B "$tree" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
        -DSCRIV_BUILD_TESTS=OFF -DSCRIV_DATA_DIR="$data" \
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" &&
        cmake --build "$tree" -j "$(nproc)"; } >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "the release tree did not build (log: $log)" >&2
    exit 1
fi
