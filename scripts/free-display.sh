#!/usr/bin/env bash
# Prints the first X display number from 99 up that no server holds: high, so that a virtual
# display never takes the number a desktop or a test nearby is about to use.
set -euo pipefail
display=${1:-99}
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
echo "$display"
