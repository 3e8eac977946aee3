#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan and UBSan and runs each for a while, seeded
# with the corpus kept in fuzz/corpus/<target>/.
# Usage: scripts/fuzz.sh [--merge] [--jobs N] [SECONDS] [TARGET...]
#   SECONDS  per target, default 20; all targets, or the ones named, run side by side
#   --jobs N run at most N targets at a time (each takes one core)
#   --merge  after a clean run, minimise the kept corpus together with what the run found, so
#            the kept corpus covers both; commit fuzz/corpus/ afterwards
# Fails on any finding; prints the executions and the coverage each target reached.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "Usage: $0 [--merge] [--jobs N] [SECONDS] [TARGET...]" >&2
    exit 2
}
merge=0
jobs=0
seconds=20
while [ $# -gt 0 ]; do
    case "$1" in
        --merge) merge=1 ;;
        --jobs)
            [ $# -ge 2 ] || usage
            jobs=$2
            shift
            ;;
        *) break ;;
    esac
    shift
done
case "$jobs" in '' | *[!0-9]*) usage ;; esac
if [ $# -gt 0 ]; then
    case "$1" in '' | *[!0-9]*) ;; *) seconds=$1; shift ;; esac
fi
[ "$seconds" -gt 0 ] || usage # libFuzzer takes 0 for no limit at all

all=(fuzz_hextexttocardinal fuzz_hextexttobytes fuzz_strtoint fuzz_safestrtoint
     fuzz_renderchunk fuzz_encodetxtext fuzz_frame fuzz_frameparser fuzz_nmea
     fuzz_rxpanelayout)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
    [[ " ${all[*]} " == *" $t "* ]] || { echo "$0: no fuzz target $t" >&2; usage; }
done
[ "$jobs" -gt 0 ] || jobs=${#targets[@]}

scripts/deps.sh clang libclang-rt-14-dev

dir=build-fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DKESTRUM_WITH_APP=OFF -DKESTRUM_FUZZ=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target fuzz_all

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
logs="$dir/fuzz-logs"
mkdir -p "$logs"

# New inputs go to the run's own folder, so the kept corpus changes only through --merge.
run() {
    local t=$1 found="$dir/corpus/$1" kept="fuzz/corpus/$1"
    mkdir -p "$found" "$kept"
    # A finding is written to the log folder as crash-*, leak-* or timeout-*.
    "$dir/fuzz/$t" "$found" "$kept" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$logs/$t-" >"$logs/$t.log" 2>&1
}

declare -A target_of=() status=()
# Waits for one running target and notes how it ended.
reap() {
    local pid rc=0
    wait -n -p pid "${!target_of[@]}" || rc=$?
    status[${target_of[$pid]}]=$rc
    unset "target_of[$pid]"
}
for t in "${targets[@]}"; do
    [ ${#target_of[@]} -lt "$jobs" ] || reap
    run "$t" &
    target_of[$!]=$t
done
while [ ${#target_of[@]} -gt 0 ]; do
    reap
done

failed=0
printf '%-24s %14s %8s %8s  %s\n' target executions cov ft result
for t in "${targets[@]}"; do
    if [ "${status[$t]}" -eq 0 ]; then result=clean; else result="FINDING (see $logs/$t.log)"; failed=1; fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$t.log" | tail -n 1)
    # The last status line libFuzzer printed: "#N ... cov: C ft: F ...".
    last=$(grep -E '^#[0-9]+.* cov: [0-9]+ ft: [0-9]+' "$logs/$t.log" | tail -n 1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    printf '%-24s %14s %8s %8s  %s\n' "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done

if [ "$merge" -eq 1 ]; then
    for t in "${targets[@]}"; do
        [ "${status[$t]}" -eq 0 ] || { echo "$t: not merged, the run had a finding"; continue; }
        kept="fuzz/corpus/$t"
        fresh="$dir/merge/$t"
        rm -rf "$fresh"
        mkdir -p "$fresh"
        # Into an empty folder: a small set of inputs that reach every feature of both.
        "$dir/fuzz/$t" -set_cover_merge=1 "$fresh" "$kept" "$dir/corpus/$t" \
            >"$logs/$t-merge.log" 2>&1
        before=$(find "$kept" -type f | wc -l)
        rm -rf "$kept"
        mv "$fresh" "$kept"
        echo "$t: kept corpus $before -> $(find "$kept" -type f | wc -l) inputs," \
             "$(find "$kept" -type f -printf '%s\n' | awk '{n += $1} END {print n + 0}') bytes"
    done
fi
exit "$failed"
