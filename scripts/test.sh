#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
# Usage: scripts/test.sh            plain build in build/
#        scripts/test.sh address    ASan + UBSan build in build-address/
#        scripts/test.sh thread     TSan build in build-thread/ (the port tests)
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize="${1:-}"
scripts/deps.sh

dir=build${sanitize:+-$sanitize}
jobs=$(nproc)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUM_WERROR=ON \
      -DKESTRUM_SANITIZE="$sanitize" >/dev/null
case "$sanitize" in
    thread) targets=(--target port_tests) ;; # the threads live in the port object
    *)      targets=() ;;
esac
cmake --build "$dir" -j "$jobs" "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
filter=()
[ "$sanitize" = thread ] && filter=(-L port)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${filter[@]}"
