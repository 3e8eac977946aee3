#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan and UBSan and runs each for a while.
# Usage: scripts/fuzz.sh [SECONDS]   (default 20 per target; the targets run side by side)
# Fails on any finding; prints the executions each target reached.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
case "$seconds" in
    '' | *[!0-9]*) echo "Usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

scripts/deps.sh clang libclang-rt-14-dev

dir=build-fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DKESTRUM_WITH_APP=OFF -DKESTRUM_FUZZ=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target fuzz_all

targets=(fuzz_hextexttocardinal fuzz_hextexttobytes fuzz_strtoint fuzz_safestrtoint
         fuzz_renderchunk fuzz_encodetxtext fuzz_frame fuzz_frameparser fuzz_nmea
         fuzz_rxpanelayout)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
logs="$dir/fuzz-logs"
mkdir -p "$logs"

pids=()
for t in "${targets[@]}"; do
    corpus="$dir/corpus/$t"
    mkdir -p "$corpus"
    # A finding is written to the log folder as crash-*, leak-* or timeout-*.
    "$dir/fuzz/$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$logs/$t-" >"$logs/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
printf '%-24s %14s  %s\n' target executions result
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then result=clean; else result="FINDING (see $logs/$t.log)"; failed=1; fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$t.log" | tail -n 1)
    printf '%-24s %14s  %s\n' "$t" "${runs:-?}" "$result"
done
exit "$failed"
