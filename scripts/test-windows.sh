#!/usr/bin/env bash
# Cross-builds core, port and the file unit with their tests for Windows (MinGW-w64) and runs
# the tests under Wine, in a private prefix whose COM ports sit on pseudo-terminals.
# Usage: scripts/test-windows.sh    build in build-windows/, Wine prefix in build-windows/wineprefix
#        KESTRUM_WINEPREFIX=/tmp/x scripts/test-windows.sh    the prefix elsewhere (never ~/.wine)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh g++-mingw-w64-x86-64-posix wine wine64 googletest python3

dir=build-windows
prefix=${KESTRUM_WINEPREFIX:-$PWD/$dir/wineprefix}
jobs=$(nproc)
# Made first, so that the test discovery after each link does not wait for it.
python3 tests/wine/winerun.py "$prefix"
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKESTRUM_WERROR=ON -DKESTRUM_WINEPREFIX="$prefix" >/dev/null
cmake --build "$dir" -j "$jobs"

status=0
ctest --test-dir "$dir" --output-on-failure -j "$jobs" || status=$?
# The prefix's server would otherwise linger for a minute after the last test.
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
exit "$status"
