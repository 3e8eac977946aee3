#!/usr/bin/env bash
# Installs what is missing, builds the program in build/ and starts it. Without a display it
# starts a virtual one, saves a screenshot of it and keeps running until Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")/.."

headless=
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    headless=1
    scripts/deps.sh xvfb xauth imagemagick
else
    scripts/deps.sh
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUM_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)" --target kestrum
program=build/src/app/kestrum

if [ -z "$headless" ]; then
    exec "$program"
fi

display=$(scripts/free-display.sh)

xvfb_pid=
program_pid=
stop() {
    trap - INT TERM EXIT
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    echo "Stopped Kestrum and the virtual display :$display."
}
trap 'stop; exit 0' INT TERM
trap stop EXIT

echo "No display found: starting Kestrum on the virtual display :$display (Xvfb)."
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
export DISPLAY=":$display"

"$program" &
program_pid=$!
sleep 3
screenshot=$(mktemp --tmpdir kestrum-screenshot-XXXXXX.png)
if import -window root "$screenshot"; then
    echo "Screenshot of the window saved to $screenshot"
fi
echo "Kestrum is running on the virtual display :$display. Press Ctrl-C to stop it."
wait "$program_pid" || true
program_pid=
