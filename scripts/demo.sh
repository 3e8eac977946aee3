#!/usr/bin/env bash
# Starts the simulated tracker and the unchanged program together, so that a first start
# without a tracker shows live position reports on "COM1".
# Usage: scripts/demo.sh [SECONDS]
#   With a display the program runs until you close it. Without one it runs under Xvfb for
#   SECONDS (default 8), then a screenshot is saved and its path printed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-8}"
case "$seconds" in
    '' | *[!0-9]*) echo "Usage: $0 [SECONDS]" >&2; exit 2 ;;
esac
headless=
[ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && headless=yes

if [ -n "$headless" ]; then scripts/deps.sh xvfb xauth imagemagick; else scripts/deps.sh; fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUM_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)" --target kestrum tracker-sim

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrum-demo.XXXXXX")
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

build/tools/tracker-sim/tracker-sim --period 1000 --stats >"$work/sim.out" 2>"$work/sim.log" &
pids+=($!)
for _ in $(seq 50); do
    [ -s "$work/sim.out" ] && break
    sleep 0.1
done
slave=$(head -n 1 "$work/sim.out")
if [ -z "$slave" ]; then
    echo "demo: the simulated tracker did not start:" >&2
    cat "$work/sim.log" >&2
    exit 1
fi
echo "Simulated tracker on $slave (reports every second)"

status=0
scripts/with-com1.sh "$slave" -- true || status=$?
if [ "$status" -eq 77 ]; then
    cat >&2 <<MSG

demo: the program cannot be shown the simulated tracker on this machine (reason above).
The program offers only COM1 to COM64 (/dev/ttyS0 to /dev/ttyS63) and the system's own
serial ports, never a pseudo-terminal's path, so the tracker must appear as one of those:
  - run this demo as root, or allow unprivileged user namespaces, and it does it for you;
  - or, as root, bind it yourself for the whole machine while you try it:
      tracker-sim & mount --bind /dev/pts/N /dev/ttyS0   (undo with umount /dev/ttyS0)
    then start build/src/app/kestrum, which opens COM1 on its first start.
MSG
    exit 77
elif [ "$status" -ne 0 ]; then
    exit "$status"
fi

# A private settings folder, so the program starts as on a fresh machine: COM1 at 9600.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"

if [ -z "$headless" ]; then
    echo "Starting kestrum on COM1; close its window to end the demo."
    scripts/with-com1.sh "$slave" -- build/src/app/kestrum || true
    exit 0
fi

display=$(scripts/free-display.sh)
Xvfb ":$display" -screen 0 1280x900x24 -nolisten tcp 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "demo: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"

echo "No display: running kestrum under Xvfb ($DISPLAY) for $seconds seconds."
scripts/with-com1.sh "$slave" -- build/src/app/kestrum >"$work/kestrum.log" 2>&1 &
pids+=($!)
sleep "$seconds"
if ! kill -0 "${pids[-1]}" 2>/dev/null; then
    echo "demo: kestrum ended early:" >&2
    cat "$work/kestrum.log" >&2
    exit 1
fi
shot="$PWD/build/demo-screenshot.png"
import -display "$DISPLAY" -window root "$shot"
kill -USR1 "${pids[0]}"
sleep 0.2
echo "Screenshot: $shot"
echo "Tracker: $(grep -o 'bytes out [0-9]*' "$work/sim.log" | tail -n 1) sent to the program"
